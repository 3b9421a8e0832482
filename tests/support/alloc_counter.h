#pragma once

#include <atomic>

namespace testing_support {

// Counts every global operator new of the test program (the program links alloc_counter.cpp,
// which replaces the global allocation functions).
std::atomic<long>& allocation_count();

// Allocations made while it is alive.
class AllocationProbe {
public:
    AllocationProbe() : start_(allocation_count().load()) {}
    long count() const { return allocation_count().load() - start_; }

private:
    long start_;
};

} // namespace testing_support
