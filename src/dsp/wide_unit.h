#pragma once

// The widest vector unit of this processor that the wide loops can use, in bits: 512
// (AVX-512 with 256-bit forms), 256 (AVX2) or 0. Asked once; any thread, never blocks. Defined
// in a file built for the baseline instruction set, so every caller may run it.
int wide_unit();
