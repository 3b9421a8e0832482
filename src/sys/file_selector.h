#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sys {

// An open or save file dialog: title, file types (description and pattern), the selected
// type and the chosen path. The system's dialog on Windows; elsewhere a graphical chooser when
// the machine has one.
class FileSelector {
public:
    enum Result { Chosen = 0, Cancelled = 1, Failed = -1024 };
    using Types = std::vector<std::pair<std::string, std::string>>;

    FileSelector() : types_{{"All files", "*.*"}} {}

    void set_types(const Types& types) { types_ = types; }
    const Types& get_types() const { return types_; }
    void set_selected_type(int index) { selected_ = index; }
    int get_selected_type() const { return selected_; }
    void set_title(const std::string& title) { title_ = title; }
    const std::string& get_title() const { return title_; }
    const std::string& get_path() const { return path_; }
    void set_path(const std::string& path) { path_ = path; }

    int select_for_load() { return select(false); }
    int select_for_save() { return select(true); }

private:
    // The stand-in's answer when one is installed, else the platform's dialog.
    int select(bool save);
    // The platform's dialog; on Chosen it has set path and selected type.
    int select_system(bool save);

    Types types_;
    int selected_ = 0;
    std::string title_;
    std::string path_;
};

} // namespace sys
