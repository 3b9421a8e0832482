#pragma once

#include "framework/program_values_interface.h"
#include "presets/serializable_interface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zevu {

// One program: the normalized value of every parameter in registry order, a name, an opaque
// byte block and an opaque word carried along unchanged. Its image is one record of a bank.
class ProgramSlot final : public basic::SerializableInterface, public ProgramValuesInterface {
public:
    static constexpr int NameField = 64;
    static constexpr int HeaderSize = 12;

    int get_nbr_params() const override { return static_cast<int>(params_.size()); }
    void resize_params(int count) override {
        params_.resize(static_cast<std::size_t>(count), 0.0f);
    }
    float get_param(int index) const override { return params_[static_cast<std::size_t>(index)]; }
    void set_param(int index, float value) override {
        params_[static_cast<std::size_t>(index)] = value;
    }

    std::string get_name() const { return name_; }
    void set_name(const std::string& name) { name_ = name; }

    int get_extra_size() const { return static_cast<int>(extra_.size()); }
    void resize_extra(int count) { extra_.resize(static_cast<std::size_t>(count), 0); }
    std::uint8_t* use_extra() { return extra_.data(); }
    const std::uint8_t* use_extra() const { return extra_.data(); }

    std::uint32_t get_tag() const { return tag_; }
    void set_tag(std::uint32_t tag) { tag_ = tag; }

    // The record's own counts win: a record with another value count resizes the slot. A
    // record whose counts reach past `available` is refused (-1) and changes nothing.
    int deserialize(const std::uint8_t* src, std::size_t available) override;
    int serialize(std::uint8_t* dst) const override;
    int get_serialized_size() const override;

    // The size a record at src says it has, or 0 when even its header does not fit.
    static std::size_t record_size(const std::uint8_t* src, std::size_t available);

    bool operator==(const ProgramSlot& o) const {
        return params_ == o.params_ && extra_ == o.extra_ && name_ == o.name_ && tag_ == o.tag_;
    }

private:
    std::vector<float> params_;
    std::vector<std::uint8_t> extra_;
    std::string name_ = "Default";
    std::uint32_t tag_ = 0;
};

} // namespace zevu
