/*
 * Gives the algebra tests bit-level access to floats, comparisons that report through gtest, and
 * matrices filled with known, differing values. The vector, quaternion and matrix helpers compare
 * one component at a time, through sameValue or EXPECT_NEAR, so a failure names the component or
 * the row and column. Matrix arrays are read column by column, with element (row, column) of an N
 * by N matrix at m[column * N + row]. These failures are non-fatal, so a test runs on after a
 * mismatch.
 */
#pragma once

// Comparison helpers shared by the algebra tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "algebra.h"

namespace algebra_test {

inline const float kNaN = std::numeric_limits<float>::quiet_NaN();
inline const float kInf = std::numeric_limits<float>::infinity();

inline uint32_t bits(float f) {
    uint32_t u;
    // Copying the bytes is the defined way to read a float's representation; reading it through a
    // cast pointer would break the aliasing rules.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float fromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Bit-exact comparison: tells 0 from -0 and matches NaN with NaN.
inline ::testing::AssertionResult sameFloat(float a, float b) {
    // Two NaNs may carry different bits, so they need their own test beside the bit comparison.
    if (bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)))
        return ::testing::AssertionSuccess();
    // std::hex stays set on the stream, so it covers bits(b) too; the float values are not
    // affected by it.
    return ::testing::AssertionFailure()
           << a << " (0x" << std::hex << bits(a) << ") vs " << b << " (0x" << bits(b) << ")";
}

// Exact value: equal as numbers (0 and -0 alike) or both NaN.
inline ::testing::AssertionResult sameValue(float a, float b) {
    if (a == b || (std::isnan(a) && std::isnan(b))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// The expect* helpers without "Near" compare exact values.
inline void expectVec(const vec3& got, const vec3& want) {
    EXPECT_TRUE(sameValue(got.x, want.x)) << "x";
    EXPECT_TRUE(sameValue(got.y, want.y)) << "y";
    EXPECT_TRUE(sameValue(got.z, want.z)) << "z";
}

inline void expectVec(const vec4& got, const vec4& want) {
    EXPECT_TRUE(sameValue(got.x, want.x)) << "x";
    EXPECT_TRUE(sameValue(got.y, want.y)) << "y";
    EXPECT_TRUE(sameValue(got.z, want.z)) << "z";
    EXPECT_TRUE(sameValue(got.w, want.w)) << "w";
}

// A NaN component fails at any tolerance, even if both sides hold one.
inline void expectVecNear(const vec3& got, const vec3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol) << "x";
    EXPECT_NEAR(got.y, want.y, tol) << "y";
    EXPECT_NEAR(got.z, want.z, tol) << "z";
}

// Signs count here: q and -q describe the same rotation but do not compare equal.
inline void expectQuat(const quat& got, const quat& want) {
    EXPECT_TRUE(sameValue(got.x, want.x)) << "x";
    EXPECT_TRUE(sameValue(got.y, want.y)) << "y";
    EXPECT_TRUE(sameValue(got.z, want.z)) << "z";
    EXPECT_TRUE(sameValue(got.w, want.w)) << "w";
}

inline void expectQuatNear(const quat& got, const quat& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol) << "x";
    EXPECT_NEAR(got.y, want.y, tol) << "y";
    EXPECT_NEAR(got.z, want.z, tol) << "z";
    EXPECT_NEAR(got.w, want.w, tol) << "w";
}

// N cannot be deduced and is given by the caller; M follows from the arguments. With N = 4, k = 7
// reports row 3, column 1.
template <int N, typename M>
void expectMat(const M& got, const M& want) {
    for (int k = 0; k < N * N; ++k)
        EXPECT_TRUE(sameValue(got.m[k], want.m[k])) << "row " << k % N << " column " << k / N;
}

template <int N, typename M>
void expectMatNear(const M& got, const M& want, float tol) {
    for (int k = 0; k < N * N; ++k)
        EXPECT_NEAR(got.m[k], want.m[k], tol) << "row " << k % N << " column " << k / N;
}

inline void expectMat4(const mat4& got, const mat4& want) {
    expectMat<4>(got, want);
}
inline void expectMat3(const mat3& got, const mat3& want) {
    expectMat<3>(got, want);
}
inline void expectMat4Near(const mat4& got, const mat4& want, float tol) {
    expectMatNear<4>(got, want, tol);
}
inline void expectMat3Near(const mat3& got, const mat3& want, float tol) {
    expectMatNear<3>(got, want, tol);
}

// Matrices whose every component differs, so a transposed or shifted index shows.
inline mat4 distinctMat4() {
    mat4 M;
    // Runs from -2.5 to 5 in steps of 0.5, all exact in a float; m[5] is 0.
    for (int k = 0; k < 16; ++k) M.m[k] = static_cast<float>(k + 1) * 0.5f - 3.0f;
    return M;
}

inline mat3 distinctMat3() {
    mat3 M;
    for (int k = 0; k < 9; ++k) M.m[k] = static_cast<float>(k + 1) * 0.75f - 2.0f;
    return M;
}

// Element (row, column) of a mat4.
inline float& el(mat4& M, int r, int c) {
    return M.m[c * 4 + r];
}
inline float el(const mat4& M, int r, int c) {
    return M.m[c * 4 + r];
}

}  // namespace algebra_test
