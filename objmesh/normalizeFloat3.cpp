#include "normalizeFloat3.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

void noDirection(float* xyz) {
    std::fputc('.', stderr);
    xyz[0] = 0.0f;
    xyz[1] = 0.0f;
    xyz[2] = 1.0f;
}

}  // namespace

void normalizeFloat3(float* xyz) {
    if (xyz == nullptr) return;
    // Sums that overflowed upstream (coordinates near the float limits, degenerate texture
    // mappings) arrive as infinities or not-a-numbers: such a vector has no direction either.
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
        noDirection(xyz);
        return;
    }
    const float squared = (xyz[0] * xyz[0] + xyz[1] * xyz[1]) + xyz[2] * xyz[2];
    float length = std::sqrt(squared);
    if (length == 0.0f) {
        noDirection(xyz);
        return;
    }
    if (!std::isfinite(length) || squared < std::numeric_limits<float>::min()) {
        // The squares overflowed although the vector is finite, or fell below the normal
        // floats and kept only a few bits: bring the largest component to 1 first, or
        // 1 / length would be 0, or far from the true inverse.
        const float largest =
            std::fmax(std::fabs(xyz[0]), std::fmax(std::fabs(xyz[1]), std::fabs(xyz[2])));
        xyz[0] /= largest;
        xyz[1] /= largest;
        xyz[2] /= largest;
        length = std::sqrt((xyz[0] * xyz[0] + xyz[1] * xyz[1]) + xyz[2] * xyz[2]);
    }
    const float inverse = 1.0f / length;
    xyz[0] *= inverse;
    xyz[1] *= inverse;
    xyz[2] *= inverse;
}
