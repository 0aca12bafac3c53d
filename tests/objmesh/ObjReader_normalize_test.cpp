// normalizeFloat3: unit length in place, (0, 0, 1) and a "." for a vector of no direction.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "normalizeFloat3.h"

namespace {

struct Case {
    const char* what;
    float in[3];
    float out[3];
    const char* stderrText;
};

TEST(NormalizeFloat3, ScalesToUnitLengthOrReportsNoDirection) {
    const Case cases[] = {
        {"3-4-5", {3, 4, 0}, {0.6f, 0.8f, 0}, ""},
        {"already unit", {0, -1, 0}, {0, -1, 0}, ""},
        {"long", {0, 0, -2.5e10f}, {0, 0, -1}, ""},
        {"tiny, square still a normal float", {1e-18f, 0, 0}, {1, 0, 0}, ""},
        {"zero", {0, 0, 0}, {0, 0, 1}, "."},
        {"negative zero", {-0.0f, 0, -0.0f}, {0, 0, 1}, "."},
        // The squares vanish in single precision: the length is exactly zero.
        {"length underflows", {1e-30f, -1e-30f, 1e-30f}, {0, 0, 1}, "."},
        // The squares are below the smallest normal float and keep only a few bits: the
        // direction is still there.
        {"square of the length is subnormal", {3e-23f, -4e-23f, 0}, {0.6f, -0.8f, 0}, ""},
        // The squares overflow, the direction does not.
        {"length overflows", {3e20f, -4e20f, 0}, {0.6f, -0.8f, 0}, ""},
        {"near the float limit",
         {3e38f, 3e38f, 3e38f},
         {0.57735026f, 0.57735026f, 0.57735026f},
         ""},
        // Sums that overflowed upstream: no direction.
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 1, 0}, {0, 0, 1}, "."},
        {"infinite", {0, -std::numeric_limits<float>::infinity(), 0}, {0, 0, 1}, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        testing::internal::CaptureStderr();
        normalizeFloat3(v);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(v[i], c.out[i]) << i;
    }
}

TEST(NormalizeFloat3, NullDoesNothing) {
    testing::internal::CaptureStderr();
    normalizeFloat3(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(NormalizeFloat3, UnitLengthAndSameDirectionOverManyVectors) {
    std::mt19937 random(20090101u);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-15, 15);
    for (int n = 0; n < 20000; ++n) {
        const float scale = std::ldexp(1.0f, exponent(random));
        const float in[3] = {component(random) * scale, component(random) * scale,
                             component(random) * scale};
        float v[3] = {in[0], in[1], in[2]};
        normalizeFloat3(v);
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        ASSERT_NEAR(length, 1.0f, 1e-6f) << n;
        // Parallel and pointing the same way: the input's length times the unit vector.
        const double inLength =
            std::sqrt(static_cast<double>(in[0]) * in[0] + static_cast<double>(in[1]) * in[1] +
                      static_cast<double>(in[2]) * in[2]);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NEAR(v[i] * inLength, in[i], 1e-6 * inLength) << n << " component " << i;
        }
    }
}

}  // namespace
