/*
 * Handles the preset bank load and save buttons: each asks the shared file selector for a path and
 * hands it, with the memories, to the bank file functions. Any nonzero result is reported in a
 * message box.
 */
#include "editor/preset_bank_listeners.h"

#include "presets/bank_file.h"
#include "sys/file_selector.h"
#include "sys/simple_message_box.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zevu {

namespace {

// The message reads the first line, the path, a blank line and "Code" with the result, for example
// "Code 3" for a result of 3.
void show_error(const char* first_line, const std::string& path, int code) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "\n\nCode %d", code);
    sys::SimpleMessageBox box;
    box.show(std::string(first_line) + "\n" + path + tail, "Error");
}

} // namespace

void PresetLoadBankListener::on_action(int code, int) {
    // Only action code 0 acts, and only once both the selector and the memories are set.
    if (code != 0 || selector_ == nullptr || memories_ == nullptr) return;
    selector_->set_title("Load preset bank");
    if (selector_->select_for_load() != sys::FileSelector::Chosen) return;
    const std::string path = selector_->get_path();
    // The memories are replaced only by a bank of their own shape; a failed load leaves them.
    if (const int result = load_bank_file(path, *memories_, true); result != 0)
        show_error("Can't load bank file", path, result);
}

void PresetSaveBankListener::on_action(int code, int) {
    if (code != 0 || selector_ == nullptr || memories_ == nullptr) return;
    selector_->set_title("Save preset bank");
    if (selector_->select_for_save() != sys::FileSelector::Chosen) return;
    const std::string path = selector_->get_path();
    std::error_code error;
    // A failed existence check fills error and counts as no file, so no overwrite question is
    // asked.
    if (std::filesystem::exists(path, error)) {
        sys::SimpleMessageBox box;
        // Any answer other than 0 cancels the save.
        if (box.show(path + "\nalready exists. Overwrite ?", "Conflict",
                     sys::SimpleMessageBox::YesNo) != 0)
            return;
    }
    if (const int result = save_bank_file(path, *memories_); result != 0)
        show_error("Can't save bank file", path, result);
}

} // namespace zevu
