#pragma once

#include "dsp/algo.h"
#include "heavy_patch.h"

#include <algorithm>
#include <string>
#include <vector>

// The heavy patch set on an algorithm directly, each text read by its parameter's own parser.
// Host or setup thread; allocates. False when a setting names no parameter or does not parse.
inline bool apply_heavy_patch(Algo& algo) {
    std::vector<std::string> names;
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        names.push_back(buf);
    }
    bool all = true;
    for (const PatchSetting& s : heavy_patch(names)) {
        const auto it = std::find(names.begin(), names.end(), s.name);
        if (it == names.end()) {
            all = false;
            continue;
        }
        zevu::NormalizedParamInterface* p = algo.use_param(static_cast<int>(it - names.begin()));
        float x = s.value;
        if (!s.text.empty()) {
            bool ok = false;
            const double v = p->parse(s.text.c_str(), ok);
            if (!ok) {
                all = false;
                continue;
            }
            x = p->to_normalized(v);
        }
        p->change_normalized(x);
    }
    return all;
}
