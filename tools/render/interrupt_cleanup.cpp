#include "render/interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace offline {

namespace {

// A handler may only touch lock-free atomics and async-signal-safe calls: fixed slots, each a
// path buffer guarded by a flag set after the path is complete.
constexpr int Slots = 8;
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> armed{false};
    char path[PATH_MAX];
};
Slot slots[Slots];

extern "C" void on_interrupt(int sig) {
    for (Slot& s : slots)
        if (s.armed.load(std::memory_order_acquire)) ::unlink(s.path);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void install_interrupt_cleanup() {
    for (int sig : Signals) {
        struct sigaction sa {};
        sa.sa_handler = on_interrupt;
        sigemptyset(&sa.sa_mask);
        // A signal the user's shell set to be ignored (nohup) stays ignored.
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

int remove_on_interrupt(const char* path) {
    if (std::strlen(path) >= PATH_MAX) return -1;
    for (int i = 0; i < Slots; ++i) {
        bool expected = false;
        if (!slots[i].taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            continue;
        std::strcpy(slots[i].path, path);
        slots[i].armed.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void forget_on_interrupt(int slot) {
    if (slot < 0 || slot >= Slots) return;
    slots[slot].armed.store(false, std::memory_order_release);
    slots[slot].taken.store(false, std::memory_order_release);
}

InterruptsHeld::InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : Signals)
        sigaddset(&held, sig);
    ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

InterruptsHeld::~InterruptsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

} // namespace offline
