/*
 * Parses configuration text into a key tree in two passes. lex splits the text into tokens and
 * checks quotes and brace balance. Parser then builds keys from the token list by index, setting
 * `error` and returning null at the first problem. create_from_text runs both passes, turns a bad
 * start or leftover tokens into error codes, and stores the final code in last_error_.
 */
#include "config/conf_key_factory.h"

#include <vector>

namespace basic {

namespace {

using Tokens = std::vector<std::string>;

bool is_blank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\b' || c == '\v';
}

// Splits the text into tokens line by line; comments end a line's content, quotes make one
// token of what they hold. Answers 0 or the lexical error.
int lex(const std::string& text, Tokens& tokens) {
    int depth = 0;
    std::size_t pos = 0;
    // `<=` makes sure the last line is read when the text does not end in a line feed. Empty text
    // still runs one pass.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        std::string current;
        bool in_token = false, quoted = false;
        auto flush = [&] {
            if (in_token) tokens.push_back(current);
            current.clear();
            in_token = false;
        };
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                if (c == '"')
                    quoted = false;
                else
                    current += c;
                continue;
            }
            if (c == '"') {
                // in_token is set here so that a quoted empty string still yields an empty token.
                quoted = true;
                in_token = true;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                // "//" starts a comment only outside quotes; a single "/" stays part of a token.
                break;
            } else if (c == '=' || c == '{' || c == '}') {
                flush();
                tokens.emplace_back(1, c);
                if (c == '{') ++depth;
                // Too many closing braces fail at once, while unclosed ones fail after the last
                // line.
                if (c == '}' && --depth < 0) return ConfKeyFactory::Lexical;
            } else if (is_blank(c)) {
                flush();
            } else {
                current += c;
                in_token = true;
            }
        }
        // Quotes cannot span lines, because the quoted state is kept per line.
        if (quoted) return ConfKeyFactory::Lexical;
        flush();
        pos = end + 1;
    }
    return depth == 0 ? 0 : ConfKeyFactory::Lexical;
}

struct Parser {
    const Tokens& t;
    std::size_t n;
    int error = 0;

    bool starts_key(std::size_t p) const {
        // A key needs a name, "=" and one more token, none of which may be "=".
        return p + 2 < n && t[p + 1] == "=" && t[p] != "=" && t[p + 2] != "=";
    }

    std::unique_ptr<ConfKeyContentInterface> value(std::size_t& p) {
        if (p >= n) {
            error = ConfKeyFactory::ValueMissing;
            return nullptr;
        }
        if (t[p] == "{") return list(p);
        if (t[p] == "=" || t[p] == "}") {
            error = ConfKeyFactory::BadToken;
            return nullptr;
        }
        return std::make_unique<ConfKeyContentString>(t[p++]);
    }

    std::unique_ptr<ConfKeyContentInterface> list(std::size_t& p) {
        auto items = std::make_unique<ConfKeyContentMulti>();
        ++p; // "{"
        while (true) {
            if (p >= n) {
                error = ConfKeyFactory::ListNotClosed;
                return nullptr;
            }
            if (t[p] == "}") {
                ++p;
                return items;
            }
            auto item = value(p);
            if (!item) {
                if (error == ConfKeyFactory::ValueMissing) error = ConfKeyFactory::ListNotClosed;
                return nullptr;
            }
            items->add_item(std::move(item));
        }
    }

    std::unique_ptr<ConfKeyInterface> key(std::size_t& p) {
        const std::string& name = t[p];
        // The tokens a = { b = c } make a multi key because t[4] is "=". By contrast, a = { b c }
        // and a = { } make a data key holding a list.
        if (t[p + 2] == "{" && p + 4 < n && t[p + 4] == "=") {
            auto multi = std::make_unique<ConfKeyMulti>(name);
            p += 3;
            while (true) {
                if (p < n && t[p] == "}") {
                    ++p;
                    return multi;
                }
                // A child plus the closing brace needs at least four tokens, for example b = c }.
                if (n - p < 4 || !starts_key(p)) {
                    error = ConfKeyFactory::KeyNotClosed;
                    return nullptr;
                }
                auto child = key(p);
                if (!child) return nullptr;
                multi->append_key(std::move(child));
            }
        }
        p += 2;
        auto content = value(p);
        if (!content) return nullptr;
        return std::make_unique<ConfKeyData>(name, std::move(content));
    }
};

} // namespace

ConfKeyFactory& ConfKeyFactory::shared() {
    // A function-local static, built on the first call; C++ makes that initialization thread-safe.
    static ConfKeyFactory factory;
    return factory;
}

std::unique_ptr<ConfKeyInterface> ConfKeyFactory::create_from_text(const std::string& text,
                                                                   int& error) {
    Tokens tokens;
    error = lex(text, tokens);
    std::unique_ptr<ConfKeyInterface> result;
    // Empty or comment-only text gives no key, with error 0.
    if (error == 0 && !tokens.empty()) {
        Parser parser{tokens, tokens.size()};
        std::size_t p = 0;
        try {
            if (parser.starts_key(0)) {
                result = parser.key(p);
                error = parser.error;
                // "a = 1 b = 2" parses a and leaves b unread, so the key comes back with
                // TokensLeft.
                if (result && p < tokens.size()) error = TokensLeft;
            } else {
                // Exactly "a =" gives NothingAfterEquals; any other start that is not a key gives
                // BadToken.
                error = (tokens.size() == 2 && tokens[1] == "=") ? NothingAfterEquals : BadToken;
            }
        } catch (const std::exception&) {
            // A name with a path separator in the text.
            result.reset();
            error = BadToken;
        }
    }
    // The stored code, including 0, replaces the previous one.
    last_error_.store(error, std::memory_order_relaxed);
    return result;
}

} // namespace basic
