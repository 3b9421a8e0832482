#pragma once

#include <atomic>
#include <thread>

namespace zevu {

// The manager's link to its current input or output device. The audio thread and the threads
// that echo parameters use the device through a short-lived Use; the editor thread replaces it.
// A user never waits. The one replacing the device waits until no user can still hold the old
// one, so the old device may be closed and destroyed right after.
template <typename Device> class MidiDevLink {
public:
    class Use {
    public:
        explicit Use(const MidiDevLink& link) : link_(link) {
            // Sequentially consistent with replace(): either the replacing thread sees this use,
            // or this use sees the new device.
            link_.users_.fetch_add(1, std::memory_order_seq_cst);
            device_ = link_.device_.load(std::memory_order_seq_cst);
        }
        ~Use() { link_.users_.fetch_sub(1, std::memory_order_release); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        Device* get() const { return device_; }
        Device* operator->() const { return device_; }
        explicit operator bool() const { return device_ != nullptr; }

    private:
        const MidiDevLink& link_;
        Device* device_ = nullptr;
    };

    Use use() const { return Use(*this); }
    // For the thread that replaces devices, and for questions that do not touch the device.
    Device* peek() const { return device_.load(std::memory_order_acquire); }

    void replace(Device* device) {
        device_.store(device, std::memory_order_seq_cst);
        while (users_.load(std::memory_order_seq_cst) != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<Device*> device_{nullptr};
    mutable std::atomic<int> users_{0};
};

} // namespace zevu
