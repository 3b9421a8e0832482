#pragma once

#include <cmath>

namespace zevu {

class BankManager;
class DspInterface;
class HostGuiInterface;
class ProgramSlot;

// How a preset morph blends two programs, and the moves between the preset memories, the
// algorithm and the host that every blend shares. Everything runs on the editor thread; the
// links are not owned and must outlive the interpolator's use.
class ProgStLdInterface {
public:
    // Editor thread (the preset manager's owner).
    virtual ~ProgStLdInterface() = default;

    // Editor thread; allocates (sizes `out`). `out` takes `to`'s value count and extra bytes;
    // `ratio` runs from 0 (all `from`) to 1 (all `to`).
    virtual void interpolate(ProgramSlot& out, const ProgramSlot& from, const ProgramSlot& to,
                             double ratio) = 0;

    // Editor thread, while initialising; no allocation. Null links leave the helpers inert.
    void set_links(BankManager* memories, HostGuiInterface* host, DspInterface* algo) {
        memories_ = memories;
        host_ = host;
        algo_ = algo;
    }
    // Editor thread; no allocation.
    BankManager* use_memories() const { return memories_; }
    // Editor thread; no allocation.
    HostGuiInterface* use_host() const { return host_; }
    // Editor thread; no allocation.
    DspInterface* use_algo() const { return algo_; }

    // Editor thread; allocates (copies the slot). An index outside the memories is ignored.
    void store_memory(int index, const ProgramSlot& slot);
    // Editor thread; allocates (copies the slot). An index outside the memories is ignored.
    void load_memory(int index, ProgramSlot& slot) const;
    // Editor thread; allocates: the algorithm's current program name and values.
    void capture_current(ProgramSlot& slot) const;
    // Editor thread; allocates: straight into the algorithm, without priority or host notice.
    void apply_current(const ProgramSlot& slot);
    // Editor thread; allocates: one blend of the two, loaded through the host at the morph's
    // priority, so it is claimed, echoed to MIDI and recorded as automation.
    void morph_step(const ProgramSlot& from, const ProgramSlot& to, double ratio);

protected:
    // Any thread; pure. Exactly `to` at ratio 1 and `from` at 0, whatever rounding the
    // difference takes, so a finished morph sits exactly on its target.
    static float blend(float from, float to, double ratio) {
        return static_cast<float>(
            std::lerp(static_cast<double>(from), static_cast<double>(to), ratio));
    }

private:
    BankManager* memories_ = nullptr;
    HostGuiInterface* host_ = nullptr;
    DspInterface* algo_ = nullptr;
};

} // namespace zevu
