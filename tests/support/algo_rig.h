#pragma once

#include "dsp/algo.h"
#include "framework/host_dsp_interface.h"
#include "support/test_params.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// Answers the algorithm's host questions as a test wants.
class FakeHost : public zevu::HostDspInterface {
public:
    double can_tempo = 0.0;
    bool right_connected = true;
    zevu::MidiMapSetupInterface* midi = nullptr;

    double get_num_property(const char* name) override {
        return std::string(name) == "can_tempo" ? can_tempo : 0.0;
    }
    void get_tempo_info(zevu::TempoInfo& info) override { info.no_time_info = true; }
    bool is_input_connected(int, int) override { return true; }
    bool is_output_connected(int, int channel) override { return channel == 0 || right_connected; }
    zevu::MidiMapSetupInterface* use_midi_mgr() override { return midi; }
};

// An algorithm started as a host starts it, with helpers to set parameters by name and run
// audio in host blocks.
struct AlgoRig {
    explicit AlgoRig(float rate = 44100.0f, FakeHost* host = nullptr) {
        algo = std::make_unique<Algo>();
        if (host != nullptr) algo->set_host(host);
        algo->init();
        algo->reset_params();
        algo->set_sample_rate(rate);
        algo->reset();
    }

    zevu::NormalizedParamInterface* param(const std::string& name) {
        for (int i = 0; i < algo->get_nbr_params(); ++i)
            if (name_of(*algo->use_param(i)) == name) return algo->use_param(i);
        throw std::runtime_error("no parameter " + name);
    }
    // Sets a natural value the way the host does: through its normalized value.
    void set(const std::string& name, double v) {
        zevu::NormalizedParamInterface* p = param(name);
        p->change_normalized(p->to_normalized(v));
    }
    void set_text(const std::string& name, const char* text) {
        zevu::NormalizedParamInterface* p = param(name);
        bool ok = false;
        const double v = p->parse(text, ok);
        if (!ok) throw std::runtime_error("cannot read " + std::string(text));
        p->change_normalized(p->to_normalized(v));
    }

    // Processes stereo input in host blocks of `block` frames; `at` holds actions to run before
    // the frame they are keyed by, and host blocks are cut there so every block size sees them
    // at the same sample.
    std::vector<std::vector<float>> run(const std::vector<float>& in_l,
                                        const std::vector<float>& in_r, int block,
                                        const std::map<std::size_t, std::function<void()>>& at = {},
                                        bool adding = false) {
        const std::size_t n = in_l.size();
        std::vector<std::vector<float>> out(2, std::vector<float>(n, adding ? 0.5f : 0.0f));
        std::vector<float> l = in_l, r = in_r;
        std::size_t pos = 0;
        while (pos < n) {
            if (auto it = at.find(pos); it != at.end()) it->second();
            std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(block), n - pos);
            if (auto next = at.upper_bound(pos); next != at.end())
                len = std::min(len, next->first - pos);
            float* ins[2] = {l.data() + pos, r.data() + pos};
            float* outs[2] = {out[0].data() + pos, out[1].data() + pos};
            if (adding)
                algo->process_adding(outs, ins, static_cast<int>(len), 0);
            else
                algo->process_replacing(outs, ins, static_cast<int>(len), 0);
            pos += len;
        }
        return out;
    }

    std::unique_ptr<Algo> algo;
};

} // namespace testing_support
