#pragma once

// The DSP's control grid. Every parameter-derived value (LFOs, delay targets, gains, filter
// coefficients) is recomputed at the start of a control block and ramped across it; the grid
// runs on its own across the host's calls, so the output does not depend on how the host cuts
// its blocks. Ramps, crossfades and work buffers that span "one block" span this many samples.
inline constexpr int ControlBlock = 256;
