#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace basic {

// A ring of N elements for exactly one producer thread and one consumer thread. One element
// always stays free, so "full" and "empty" differ without a shared counter: it holds N - 1.
// Each side writes only its own index, and publishes it only after the element is written
// (producer) or copied out (consumer).
template <typename T> class LockFreeRingFifo {
public:
    explicit LockFreeRingFifo(std::size_t capacity)
        : capacity_(capacity < 2 ? 2 : capacity), buffer_(std::make_unique<T[]>(capacity_)) {}

    std::size_t capacity() const { return capacity_; }

    // Producer side. False when full: the element is dropped.
    bool push(const T& item) {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t next = advance(w);
        if (next == read_.load(std::memory_order_acquire)) return false;
        buffer_[w] = item;
        write_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool pop(T& item) {
        const std::size_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return false;
        item = buffer_[r];
        read_.store(advance(r), std::memory_order_release);
        return true;
    }

    bool empty() const {
        return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
    }

private:
    std::size_t advance(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

    const std::size_t capacity_;
    std::unique_ptr<T[]> buffer_;
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

} // namespace basic
