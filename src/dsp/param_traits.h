#pragma once

// What distinguishes one parameter kind from another: its mapping between the normalized value
// and the natural value, its unit, how a value is shown and how a text is read. Every kind is
// one row of constants; TabledParam turns a row into a parameter object.

enum class ParamMap {
    Linear,      // lo + (hi - lo) * n
    Exponential, // lo * (hi / lo)^n
    Steps,       // floor(hi * n + 0.5): hi + 1 integer steps from 0
    Curve,       // hi * (curve^n - 1) / (curve - 1): fine near 0, for gains and tap times
};

enum class ParamText {
    Percent, // "%.Nf" of 100 v
    Fixed,   // "%.Nf" of v
    Hz,      // "%f" below 999.5, else the rounded integer
    Db,      // "%.1f" of 20 log10 v
    LevelDb, // "-oo" at or below 0.00001, else as Db
    Choice,  // the name of choice round(v)
    Pan,     // "Mid", "L n", "R n"
};

enum class ParamParse {
    None,    // no text entry
    Number,  // "%lf", clamped to lo..hi
    Percent, // "%lf" * 0.01, clamped
    Db,      // dB to a linear gain, clamped
    LevelDb, // as Db, and "-oo" is silence (0)
    Pan,     // "mid", or a percentage after "L" or "R"
};

struct ParamTraits {
    const char* suffix;
    const char* unit;
    ParamMap map;
    double lo, hi, curve;
    ParamText text;
    int decimals;
    ParamParse parse;
    double parse_lo, parse_hi;
    const char* const* choices;
    int choice_count;
    bool discrete;
};

namespace param_traits {

double from_normalized(const ParamTraits& t, float n);
float to_normalized(const ParamTraits& t, double v);
void display(const ParamTraits& t, char* text, int capacity, double v);
double parse(const ParamTraits& t, const char* text, bool& ok);

} // namespace param_traits
