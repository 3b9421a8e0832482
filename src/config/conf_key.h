#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace basic {

// Writing state: the depth, indented three spaces a level.
struct ConfKeyFormat {
    int depth = 0;
};

// Anything that can be written as configuration text.
class ConfKeyStreamInterface {
public:
    virtual ~ConfKeyStreamInterface() = default;
    virtual int write(std::string& out, const ConfKeyFormat& format) const = 0;
};

// A value: one string, or a list of values.
class ConfKeyContentInterface : public ConfKeyStreamInterface {
public:
    virtual std::unique_ptr<ConfKeyContentInterface> clone() const = 0;
};

class ConfKeyContentString : public ConfKeyContentInterface {
public:
    explicit ConfKeyContentString(std::string value) : value_(std::move(value)) {}
    const std::string& get_string() const { return value_; }
    int write(std::string& out, const ConfKeyFormat& format) const override;
    std::unique_ptr<ConfKeyContentInterface> clone() const override;

private:
    std::string value_;
};

class ConfKeyContentMulti : public ConfKeyContentInterface {
public:
    void add_item(std::unique_ptr<ConfKeyContentInterface> item) {
        items_.push_back(std::move(item));
    }
    int get_nbr_items() const { return static_cast<int>(items_.size()); }
    ConfKeyContentInterface& use_item(int index) const {
        return *items_[static_cast<std::size_t>(index)];
    }
    int write(std::string& out, const ConfKeyFormat& format) const override;
    std::unique_ptr<ConfKeyContentInterface> clone() const override;

private:
    std::deque<std::unique_ptr<ConfKeyContentInterface>> items_;
};

// A named key with an optional comment. Names hold neither "/" nor "\": those separate the
// elements of key paths.
class ConfKeyInterface : public ConfKeyStreamInterface {
public:
    explicit ConfKeyInterface(std::string name = {});

    const std::string& get_name() const { return name_; }
    void set_name(const std::string& name);
    const std::string& get_comment() const { return comment_; }
    void set_comment(const std::string& comment) { comment_ = comment; }

    // Throws for an anonymous key.
    int do_write_to_string(std::string& out, const ConfKeyFormat& format) const;
    int write(std::string& out, const ConfKeyFormat& format) const override {
        return do_write_to_string(out, format);
    }
    virtual std::unique_ptr<ConfKeyInterface> clone() const = 0;
    virtual int write_body(std::string& out, const ConfKeyFormat& format) const = 0;

    static void check_name_throw(const std::string& name);

private:
    std::string name_;
    std::string comment_;
};

// A key whose value is one content.
class ConfKeyData : public ConfKeyInterface {
public:
    ConfKeyData(const std::string& name, std::unique_ptr<ConfKeyContentInterface> content);
    ConfKeyData(const std::string& name, const std::string& value);

    ConfKeyContentInterface& use_content() const { return *content_; }
    std::unique_ptr<ConfKeyInterface> clone() const override;
    int write_body(std::string& out, const ConfKeyFormat& format) const override;

private:
    std::unique_ptr<ConfKeyContentInterface> content_;
};

// A key whose value is an ordered list of child keys.
class ConfKeyMulti : public ConfKeyInterface {
public:
    explicit ConfKeyMulti(const std::string& name = {}) : ConfKeyInterface(name) {}

    // A child of the same name is replaced (the first one); otherwise the key is appended.
    void add_key(std::unique_ptr<ConfKeyInterface> key);
    // Appends even when the name repeats: the reader keeps what the text holds.
    void append_key(std::unique_ptr<ConfKeyInterface> key) { children_.push_back(std::move(key)); }
    int get_nbr_children() const { return static_cast<int>(children_.size()); }
    ConfKeyInterface& use_child(int index) const {
        return *children_[static_cast<std::size_t>(index)];
    }
    // The first child at or after `first` with this name that has children itself; -1 if none.
    int find_child(const std::string& name, int first = 0) const;
    // The key at a path ("midi/port_in/name" or with backslashes); null when none. Throws for
    // an invalid path.
    ConfKeyInterface* find_key(const std::string& path) const;
    // The string at a path, or the empty string.
    std::string get_string(const std::string& path) const;
    int write_to_string(std::string& out) const { return do_write_to_string(out, ConfKeyFormat{}); }

    std::unique_ptr<ConfKeyInterface> clone() const override;
    int write_body(std::string& out, const ConfKeyFormat& format) const override;

private:
    std::deque<std::unique_ptr<ConfKeyInterface>> children_;
};

// The first element of a key path and the rest; throws when the first element is empty.
std::pair<std::string, std::string> split_key_path_first(const std::string& path);

} // namespace basic
