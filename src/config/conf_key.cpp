/*
 * Builds and writes a configuration tree: ConfKeyMulti holds ordered child keys, and ConfKeyData
 * holds one content, which is a string or a list of contents. Writing goes through
 * do_write_to_string, which rejects an unnamed key and then calls write_body. A multi key writes
 * its children one level deeper. Lookups walk paths split by split_key_path_first, and clone
 * copies the whole tree, appending children so that repeated names survive.
 */
#include "config/conf_key.h"

#include <stdexcept>

namespace basic {

namespace {

std::string indent(const ConfKeyFormat& f) {
    // Depth 2 gives six spaces.
    return std::string(static_cast<std::size_t>(3 * f.depth), ' ');
}

// A name or string is quoted when it holds a blank, a TAB, a line feed or a comma, and also
// when it holds "//", "=", "{" or "}" (bare, those would read back as a comment or as
// structure: a web address would lose everything after "http:"), or is empty.
std::string token(const std::string& s) {
    // For example, abc stays bare, while a b, x=1 and the empty string come out quoted.
    const bool plain = !s.empty() && s.find_first_of(" \t\n,={}") == std::string::npos &&
                       s.find("//") == std::string::npos;
    return plain ? s : "\"" + s + "\"";
}

} // namespace

int ConfKeyContentString::write(std::string& out, const ConfKeyFormat&) const {
    out += token(value_);
    return 0;
}

std::unique_ptr<ConfKeyContentInterface> ConfKeyContentString::clone() const {
    return std::make_unique<ConfKeyContentString>(value_);
}

int ConfKeyContentMulti::write(std::string& out, const ConfKeyFormat& format) const {
    // Items a and b write "{ a b }", and an empty list writes "{ }". The first item error is
    // returned at once, leaving the partial text in out.
    out += "{ ";
    for (const auto& item : items_) {
        if (const int e = item->write(out, format); e != 0) return e;
        out += ' ';
    }
    out += '}';
    return 0;
}

std::unique_ptr<ConfKeyContentInterface> ConfKeyContentMulti::clone() const {
    auto copy = std::make_unique<ConfKeyContentMulti>();
    for (const auto& item : items_)
        copy->add_item(item->clone());
    return copy;
}

ConfKeyInterface::ConfKeyInterface(std::string name) : name_(std::move(name)) {
    check_name_throw(name_);
}

void ConfKeyInterface::check_name_throw(const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("basic::ConfKeyInterface::check_name_throw() : Invalid name.");
}

void ConfKeyInterface::set_name(const std::string& name) {
    check_name_throw(name);
    name_ = name;
}

int ConfKeyInterface::do_write_to_string(std::string& out, const ConfKeyFormat& format) const {
    // A default-constructed ConfKeyMulti has an empty name, so it throws here until it is named.
    if (name_.empty())
        throw std::runtime_error(
            "basic::ConfKeyInterface::do_write_to_string() : Key can't be anonymous.");
    return write_body(out, format);
}

ConfKeyData::ConfKeyData(const std::string& name, std::unique_ptr<ConfKeyContentInterface> content)
    : ConfKeyInterface(name), content_(std::move(content)) {}

ConfKeyData::ConfKeyData(const std::string& name, const std::string& value)
    : ConfKeyInterface(name), content_(std::make_unique<ConfKeyContentString>(value)) {}

std::unique_ptr<ConfKeyInterface> ConfKeyData::clone() const {
    auto copy = std::make_unique<ConfKeyData>(get_name(), content_->clone());
    copy->set_comment(get_comment());
    return copy;
}

int ConfKeyData::write_body(std::string& out, const ConfKeyFormat& format) const {
    out += indent(format) + token(get_name()) + " = ";
    if (const int e = content_->write(out, format); e != 0) return e;
    if (!get_comment().empty()) out += "\t// " + get_comment();
    return 0;
}

void ConfKeyMulti::add_key(std::unique_ptr<ConfKeyInterface> key) {
    // Replacing in place keeps the child's position in the order.
    for (auto& child : children_)
        if (child->get_name() == key->get_name()) {
            child = std::move(key);
            return;
        }
    children_.push_back(std::move(key));
}

int ConfKeyMulti::find_child(const std::string& name, int first) const {
    // A negative start counts as 0. Data keys are skipped even when their name matches.
    for (int i = std::max(first, 0); i < get_nbr_children(); ++i)
        if (use_child(i).get_name() == name &&
            dynamic_cast<const ConfKeyMulti*>(&use_child(i)) != nullptr)
            return i;
    return -1;
}

ConfKeyInterface* ConfKeyMulti::find_key(const std::string& path) const {
    const auto [first, rest] = split_key_path_first(path);
    // Only the first child with the name is followed. For "a/b" where the first "a" is a data key,
    // the answer is null even if a later "a" has children.
    for (const auto& child : children_) {
        if (child->get_name() != first) continue;
        if (rest.empty()) return child.get();
        const auto* multi = dynamic_cast<const ConfKeyMulti*>(child.get());
        return multi != nullptr ? multi->find_key(rest) : nullptr;
    }
    return nullptr;
}

std::string ConfKeyMulti::get_string(const std::string& path) const {
    const auto* data = dynamic_cast<const ConfKeyData*>(find_key(path));
    if (data == nullptr) return {};
    // A list value also gives the empty string.
    const auto* s = dynamic_cast<const ConfKeyContentString*>(&data->use_content());
    return s != nullptr ? s->get_string() : std::string();
}

std::unique_ptr<ConfKeyInterface> ConfKeyMulti::clone() const {
    auto copy = std::make_unique<ConfKeyMulti>(get_name());
    copy->set_comment(get_comment());
    for (const auto& child : children_)
        copy->append_key(child->clone());
    return copy;
}

int ConfKeyMulti::write_body(std::string& out, const ConfKeyFormat& format) const {
    const std::string pad = indent(format);
    // A multi key m with one child x = 1 at depth 0 writes "m =", "{", "   x = 1" and "}" on four
    // lines. Its comment, if any, goes on a line above.
    if (!get_comment().empty()) out += pad + "// " + get_comment() + "\n";
    out += pad + token(get_name()) + " =\n" + pad + "{\n";
    const ConfKeyFormat inner{format.depth + 1};
    for (const auto& child : children_) {
        if (const int e = child->do_write_to_string(out, inner); e != 0) return e;
        out += '\n';
    }
    out += pad + "}";
    return 0;
}

std::pair<std::string, std::string> split_key_path_first(const std::string& path) {
    // "midi/port_in/name" splits into "midi" and "port_in/name", and "midi" gives an empty rest.
    // "/midi" throws, while "midi/" reads as "midi".
    const auto cut = path.find_first_of("/\\");
    std::string first = path.substr(0, cut);
    if (first.empty())
        throw std::runtime_error("basic::ConfKeyMulti::split_key_path_first() : Invalid key path.");
    return {first, cut == std::string::npos ? std::string() : path.substr(cut + 1)};
}

} // namespace basic
