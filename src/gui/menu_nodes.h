#pragma once

#include "gui/id_generator.h"

#include <string>
#include <vector>

namespace diviva {

class MenuListenerInterface;

// A popup menu as the program describes it, whatever shows it: lists of items, sub-lists and
// separators. Kinds are told apart by their class; nothing here is owned by the menu.
class MenuNodeInterface {
public:
    explicit MenuNodeInterface(std::string label = {}) : label_(std::move(label)) {}
    virtual ~MenuNodeInterface() = default;

    // GUI thread; allocates.
    void set_label(const std::string& label) { label_ = label; }
    // GUI thread; no allocation.
    const std::string& get_label() const { return label_; }

private:
    std::string label_;
};

// A command. Its id is unique for the life of the library, copies included, so that the
// command a popup returns names exactly one item.
class MenuItem : public MenuNodeInterface {
public:
    static inline IdGenerator MenuIdGenerator;

    explicit MenuItem(std::string label = {});
    MenuItem(const MenuItem& other);
    MenuItem& operator=(const MenuItem& other);

    // GUI thread; no allocation. The listener is not owned; it learns which item it serves.
    void set_listener(MenuListenerInterface* listener);
    // GUI thread; no allocation.
    MenuListenerInterface* get_listener() const { return listener_; }
    int get_id() const { return id_; }
    // GUI thread; no allocation. Shown disabled.
    void set_grayed(bool on) { grayed_ = on; }
    bool is_grayed() const { return grayed_; }
    // GUI thread; no allocation.
    void set_check_mark(bool on) { check_mark_ = on; }
    bool has_check_mark() const { return check_mark_; }

private:
    int id_;
    MenuListenerInterface* listener_ = nullptr;
    bool grayed_ = false;
    bool check_mark_ = false;
};

// An ordered list of nodes; nested, its label is the text of the entry that opens it.
class MenuList : public MenuNodeInterface {
public:
    using MenuNodeInterface::MenuNodeInterface;

    // GUI thread; allocates. The node is not owned and must outlive the list's use.
    void add(MenuNodeInterface* node) { children_.push_back(node); }
    // GUI thread; no allocation.
    void clear() { children_.clear(); }
    const std::vector<MenuNodeInterface*>& get_children() const { return children_; }

    // GUI thread; no allocation. The item with this command id in this list or its sub-lists
    // (depth first, in order), or null.
    MenuItem* find_item(int id) const;

private:
    std::vector<MenuNodeInterface*> children_;
};

// A separator; with a label it is a disabled title line.
class MenuDelimiter : public MenuNodeInterface {
public:
    using MenuNodeInterface::MenuNodeInterface;
};

} // namespace diviva
