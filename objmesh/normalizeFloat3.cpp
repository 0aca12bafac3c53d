#include "normalizeFloat3.h"

#include <cmath>
#include <cstdio>

void normalizeFloat3(float* xyz) {
    if (xyz == nullptr) return;
    const float length = std::sqrt((xyz[0] * xyz[0] + xyz[1] * xyz[1]) + xyz[2] * xyz[2]);
    if (length == 0.0f) {
        std::fputc('.', stderr);
        xyz[0] = 0.0f;
        xyz[1] = 0.0f;
        xyz[2] = 1.0f;
        return;
    }
    const float inverse = 1.0f / length;
    xyz[0] *= inverse;
    xyz[1] *= inverse;
    xyz[2] *= inverse;
}
