// Builds without the eight-lane matrix passes: the four-lane loops do all the work.
#include "dsp/matrix_lanes.h"

int matrix_write_wide(const MatrixWrite&, int) {
    return 0;
}

int matrix_output_wide(const MatrixOutput&, int) {
    return 0;
}
