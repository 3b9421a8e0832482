/*
 * Starts programs with posix_spawnp from an argument vector, optionally capturing their standard
 * output through a pipe, and answers the exit status or -1. It also searches PATH for an
 * executable and checks the environment for an X11 or Wayland display.
 */
#include "sys/spawn_posix.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sys {

int run_program(const std::vector<std::string>& argv, std::string* output) {
    if (argv.empty()) return -1;
    // The char pointers point into argv's strings, so argv must outlive the spawn. The list ends
    // with the null that posix_spawnp expects.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipe_fd[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (pipe(pipe_fd) != 0) return -1;
        // In the child, the write end becomes standard output and both original descriptors are
        // closed, so the child keeps no extra copy of either end.
        posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_fd[1]);
    }
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        // The parent must close its write end before reading, or read would never see end of file
        // and the loop would block after the child exits.
        close(pipe_fd[1]);
        if (started == 0) {
            char buf[4096];
            ssize_t n = 0;
            while ((n = read(pipe_fd[0], buf, sizeof(buf))) > 0)
                output->append(buf, static_cast<std::size_t>(n));
        }
        close(pipe_fd[0]);
    }
    if (started != 0) return -1;
    // Output is read fully before waiting, so a child that fills the pipe cannot block forever. A
    // child ended by a signal answers -1.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool program_exists(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string dirs = path;
    std::size_t pos = 0;
    // Empty PATH entries are skipped: "/usr/bin::/bin" checks only /usr/bin and /bin.
    while (pos <= dirs.size()) {
        const auto cut = dirs.find(':', pos);
        const std::string dir =
            dirs.substr(pos, cut == std::string::npos ? std::string::npos : cut - pos);
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0)
            return true;
        if (cut == std::string::npos) break;
        pos = cut + 1;
    }
    return false;
}

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && x[0] != '\0') || (w != nullptr && w[0] != '\0');
}

} // namespace sys
