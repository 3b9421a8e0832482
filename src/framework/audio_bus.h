#pragma once

#include <string>
#include <utility>

namespace zevu {

// One group of audio channels as the algorithm describes it to the host: a mono or stereo bus
// with a display name and a name per channel.
class AudioBus {
public:
    AudioBus(std::string name, std::string first, std::string second)
        : name_(std::move(name)), channels_{std::move(first), std::move(second)}, count_(2) {}
    AudioBus(std::string name, std::string only)
        : name_(std::move(name)), channels_{std::move(only), std::string()}, count_(1) {}

    int get_nbr_channels() const { return count_; }
    const std::string& get_name() const { return name_; }
    const std::string& get_channel_name(int k) const { return channels_[k == 0 ? 0 : 1]; }

private:
    std::string name_;
    std::string channels_[2];
    int count_;
};

} // namespace zevu
