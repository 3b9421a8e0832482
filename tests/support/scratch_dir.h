#pragma once

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace testing_support {

// A private folder under the system's temporary directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("moxidel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

    // Everything in the folder, hidden files included: leftovers show up here.
    std::set<std::string> names() const {
        std::set<std::string> s;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            s.insert(e.path().filename().string());
        return s;
    }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
