#pragma once

// Scales the three consecutive floats at `xyz` to unit length, in place, in single precision.
// A vector of length exactly zero, or with a component that is infinite or not a number, has no
// direction: it becomes (0, 0, 1) and one "." (no line end) goes to standard error, so that a run
// shows how many degenerate vectors it met. A finite vector whose squared length overflows, or
// is nonzero but below the normal floats, is still scaled to unit length. So the result is always a
// unit vector or (0, 0, 1). Null does nothing.
void normalizeFloat3(float* xyz);
