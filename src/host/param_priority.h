#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zevu {

// Who last changed one parameter, with which priority and when. Read and written by every
// thread that changes parameters; each field is an atomic of its own.
class ParamPriority {
public:
    static constexpr double DefaultHold = 0.5;

    virtual ~ParamPriority() = default;

    // A priority passes when it is at least the holder's, or when the hold has run out.
    bool test(int priority, double now) const {
        return priority >= holder_.load(std::memory_order_relaxed) ||
               last_claim_.load(std::memory_order_relaxed) + hold_ < now;
    }
    bool claim(int priority, double now) {
        if (!test(priority, now)) return false;
        last_claim_.store(now, std::memory_order_relaxed);
        holder_.store(priority, std::memory_order_relaxed);
        return true;
    }
    void release(int priority) {
        int expected = priority;
        holder_.compare_exchange_strong(expected, 0, std::memory_order_relaxed);
    }
    int holder() const { return holder_.load(std::memory_order_relaxed); }

private:
    std::atomic<double> last_claim_{0.0};
    double hold_ = DefaultHold;
    std::atomic<int> holder_{0};
};

// One record per parameter, and the clock the commands read. Tests give their own clock.
class ParamPriorityList {
public:
    using Clock = std::function<double()>;

    explicit ParamPriorityList(Clock clock);

    void resize(int count);
    int size() const { return static_cast<int>(records_.size()); }
    ParamPriority& at(int index) { return *records_[static_cast<std::size_t>(index)]; }
    double now() const { return clock_(); }

private:
    Clock clock_;
    std::vector<std::unique_ptr<ParamPriority>> records_;
};

} // namespace zevu
