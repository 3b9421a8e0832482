#pragma once

#include "config/conf_key.h"

#include <atomic>
#include <memory>
#include <string>

namespace basic {

// Reads configuration text back into a key tree. Each read keeps its own state, so loads on
// two threads never disturb each other; the last error is kept for the callers that ask.
class ConfKeyFactory {
public:
    enum Error {
        TokensLeft = -1015,
        ValueMissing = -1016,
        ListNotClosed = -1017,
        NothingAfterEquals = -1018,
        KeyNotClosed = -1019,
        Lexical = -1020,
        BadToken = -1024,
    };

    // The instance the library shares.
    static ConfKeyFactory& shared();

    // A new key, or null: then `error` (and the last error) says why; 0 when the text holds no
    // key at all. With -1015 the key read so far is returned.
    std::unique_ptr<ConfKeyInterface> create_from_text(const std::string& text, int& error);
    std::unique_ptr<ConfKeyInterface> create_from_text(const std::string& text) {
        int error = 0;
        return create_from_text(text, error);
    }
    int get_last_error() const { return last_error_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> last_error_{0};
};

} // namespace basic
