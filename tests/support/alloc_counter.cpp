/*
 * Replaces the global allocation functions so that each scalar or array new bumps one shared
 * counter before taking memory from malloc, and every delete form hands memory back to free.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace testing_support {

std::atomic<long>& allocation_count() {
    // A function-local static, so the counter exists before any allocation made during static
    // initialization.
    static std::atomic<long> count{0};
    return count;
}

} // namespace testing_support

void* operator new(std::size_t n) {
    testing_support::allocation_count().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
