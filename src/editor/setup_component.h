#pragma once

namespace zevu {

class SetupMgr;

// What every part of the setup menu shares: the manager that owns it and holds the links to
// the editor, the MIDI side and the settings. Lives as long as the manager.
class SetupComponent {
public:
    // Editor thread, while the manager is built; no allocation.
    explicit SetupComponent(SetupMgr& owner) : owner_(owner) {}
    // Editor thread or shutdown, with the manager.
    virtual ~SetupComponent() = default;
    SetupComponent(const SetupComponent&) = delete;
    SetupComponent& operator=(const SetupComponent&) = delete;

    // Editor thread; wait-free.
    SetupMgr& use_owner() const { return owner_; }

protected:
    SetupMgr& owner_;
};

} // namespace zevu
