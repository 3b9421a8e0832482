// A host that switches the process to a locale with a decimal comma (as hosts that follow the
// user's regional settings do) while the plug-in writes and reads its texts. The plug-in must
// keep its own text format and read its texts back to the same values.
#include "instance.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>

namespace validate {

namespace {

// Names of comma locales in the spellings of the C libraries we run on (glibc, Windows' CRT).
constexpr const char* CommaLocales[] = {
    "de_DE.UTF-8",         "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",        "fr_FR.utf8",
    "es_ES.UTF-8",         "it_IT.UTF-8", "nl_NL.UTF-8", "pt_BR.UTF-8",        "ru_RU.UTF-8",
    "German_Germany.1252", "German",      "deu",         "French_France.1252", "French"};

// Sets the first comma locale the C library has; "" when it has none. The locale counts only
// when the C library's own formatting then writes a comma.
std::string set_comma_locale() {
    for (const char* name : CommaLocales) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        if (std::strcmp(buf, "0,5") == 0) return name;
    }
    std::setlocale(LC_ALL, "C");
    return {};
}

// The host's C++ side too, where the C++ library knows the name (not every one does).
bool set_cpp_locale(const std::string& name) {
    try {
        std::locale::global(std::locale(name));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

struct Reading {
    std::string shown;    // the text for the value set
    float parsed = -1.0f; // the value after that text went back in
    std::string reshown;  // the text of the parsed value
    bool accepted = false;
};

// For each parameter and a few values: set, read the text, write it back, read again.
std::vector<Reading> read_texts(Instance& p, const std::vector<float>& values) {
    std::vector<Reading> list;
    vst2::AEffect* e = p.effect();
    for (int i = 0; i < p.params(); ++i)
        for (float v : values) {
            Reading r;
            e->setParameter(e, i, v);
            r.shown = p.text(vst2::effGetParamDisplay, i);
            std::string text = r.shown;
            r.accepted = p.dispatch(vst2::effString2Parameter, i, 0, text.data()) == 1;
            r.parsed = e->getParameter(e, i);
            r.reshown = p.text(vst2::effGetParamDisplay, i);
            list.push_back(r);
        }
    return list;
}

Verdict decimal_comma_locale(const Target& t) {
    const std::vector<float> values = {0.0f, 0.1234567f, 0.5f, 0.777f, 1.0f};
    // The plug-in's own texts, with the C locale every program starts in.
    std::setlocale(LC_ALL, "C");
    Instance before(t);
    if (!before.ok()) return Verdict::fail("no instance");
    const std::vector<Reading> plain = read_texts(before, values);

    const std::string name = set_comma_locale();
    if (name.empty())
        return Verdict::skip("no locale with a decimal comma is installed (tried de_DE.UTF-8, "
                             "German_Germany.1252 and others)");
    const bool cpp = set_cpp_locale(name);
    // A new instance made and used in the comma locale, and the same texts asked of it.
    Instance during(t);
    std::vector<Reading> comma;
    if (during.ok()) comma = read_texts(during, values);
    if (cpp) std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    if (!during.ok()) return Verdict::fail("no instance in the comma locale");

    std::size_t with_digits = 0;
    for (std::size_t k = 0; k < plain.size(); ++k) {
        const int index = static_cast<int>(k / values.size());
        const std::string where =
            "parameter " + std::to_string(index) + " at " + num(values[k % values.size()]);
        const Reading &a = plain[k], &b = comma[k];
        if (b.shown != a.shown)
            return Verdict::fail(where + " shows \"" + b.shown + "\" in " + name + ", \"" +
                                 a.shown + "\" in C");
        if (a.accepted != b.accepted)
            return Verdict::fail(where + ": its text \"" + a.shown + "\" is " +
                                 (b.accepted ? "" : "not ") + "accepted back in " + name + " but " +
                                 (a.accepted ? "" : "not ") + "in C");
        if (b.parsed != a.parsed)
            return Verdict::fail(where + ": \"" + a.shown + "\" reads back as " + num(b.parsed) +
                                 " in " + name + ", " + num(a.parsed) + " in C");
        // The text of the value read back is the text that was read: a value round-trips.
        if (b.accepted && b.reshown != b.shown)
            return Verdict::fail(where + ": \"" + b.shown + "\" read back shows \"" + b.reshown +
                                 "\" in " + name);
        if (b.shown.find_first_of("0123456789") != std::string::npos) ++with_digits;
    }
    if (with_digits == 0) return Verdict::fail("no parameter text holds a number");
    return Verdict::pass(name + (cpp ? " (C and C++)" : " (C library)") + ", " +
                         std::to_string(plain.size()) + " texts");
}

} // namespace

void add_locale_checks(std::vector<Check>& list) {
    list.push_back({"texts written and read in a decimal-comma locale", decimal_comma_locale});
}

} // namespace validate
