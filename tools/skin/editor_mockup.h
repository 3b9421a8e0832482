#pragma once

#include "canvas.h"
#include "skin_generator.h"

#include <map>
#include <memory>
#include <string>

namespace skin {

// The whole editor put together from the generated pictures and fonts by the layout, with
// sample values, to judge the skin as a user sees it: every control on its printed name.
class EditorMockup {
public:
    explicit EditorMockup(const SkinGenerator& generator);

    std::unique_ptr<Canvas> compose(bool two_lines) const;

private:
    const Canvas& picture(const std::string& name) const;
    void place(Canvas& c, const std::string& name, double x, double y) const;
    void knob(Canvas& c, KnobFamily family, LayoutPoint centre, double value, bool focused,
              int light, bool focus_picture = true) const;
    void text(Canvas& c, int font, LayoutBox area, int alignment, unsigned colour,
              const std::string& text) const;

    std::map<std::string, std::unique_ptr<Canvas>> pictures_;
    std::map<int, BitmapFont> fonts_;
};

} // namespace skin
