#pragma once

// Scales the three consecutive floats at `xyz` to unit length, in place, in single precision.
// A vector of length exactly zero cannot be scaled: it becomes (0, 0, 1) and one "." (no line
// end) goes to standard error, so that a run shows how many degenerate vectors it met. A length
// that is not a number is scaled like any other, so the vector stays not a number. Null does
// nothing.
void normalizeFloat3(float* xyz);
