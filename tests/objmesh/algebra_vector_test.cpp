/*
 * Checks an algebra library's vectors and column-major matrices down to individual float results,
 * including rounding, the sign of zero and NaN. Most tests build small tables of inputs and
 * expected values, run the operation, and compare through the shared support helpers, with
 * SCOPED_TRACE naming the failing row. Matrices with distinct entries reveal a swapped row and
 * column, and row-vector or transposed operations are checked against a transpose built by hand.
 * Many operations write into their first argument, so several tests pass the same object as
 * operand and result. The random loops use fixed seeds and check properties such as unit length
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "algebra.h"
#include "algebra_test_support.h"

using namespace algebra_test;

// ---- Types and constants ---------------------------------------------------------------------

TEST(AlgebraTypes, AreBareFloatsInStorageOrder) {
    // Each type must hold its floats and nothing else: padding or an extra field would change the
    // size and break code that treats a value as a plain run of floats.
    EXPECT_EQ(sizeof(vec2), 2 * sizeof(float));
    EXPECT_EQ(sizeof(vec3), 3 * sizeof(float));
    EXPECT_EQ(sizeof(vec4), 4 * sizeof(float));
    EXPECT_EQ(sizeof(quat), 4 * sizeof(float));
    EXPECT_EQ(sizeof(mat3), 9 * sizeof(float));
    EXPECT_EQ(sizeof(mat4), 16 * sizeof(float));
}

TEST(AlgebraConstants, EpsilonIsTheFloatNearestToOneHundredThousandth) {
    // The float is slightly smaller than the double 1e-5, so comparing against a double literal
    // instead of the constant can decide differently for a length right at the threshold.
    EXPECT_EQ(algebraEpsilon, static_cast<float>(1e-5));
    EXPECT_LT(static_cast<double>(algebraEpsilon), 1e-5);
}

TEST(AlgebraConstants, VectorConstantsHoldTheirValues) {
    struct Case {
        const char* name;
        // A reference, so the check reads the library's constant itself and not a copy made for
        // the table.
        const vec3& v;
        vec3 want;
    };
    const Case vec3Cases[] = {
        {"vec3One", vec3One, {1, 1, 1}},    {"vec3Zero", vec3Zero, {0, 0, 0}},
        {"vec3X", vec3X, {1, 0, 0}},        {"vec3Y", vec3Y, {0, 1, 0}},
        {"vec3Z", vec3Z, {0, 0, 1}},        {"vec3NegX", vec3NegX, {-1, 0, 0}},
        {"vec3NegY", vec3NegY, {0, -1, 0}}, {"vec3NegZ", vec3NegZ, {0, 0, -1}},
    };
    for (const Case& c : vec3Cases) {
        SCOPED_TRACE(c.name);
        expectVec(c.v, c.want);
    }
    struct Case4 {
        const char* name;
        const vec4& v;
        vec4 want;
    };
    const Case4 vec4Cases[] = {
        {"vec4One", vec4One, {1, 1, 1, 1}}, {"vec4Zero", vec4Zero, {0, 0, 0, 0}},
        {"vec4X", vec4X, {1, 0, 0, 0}},     {"vec4NegX", vec4NegX, {-1, 0, 0, 0}},
        {"vec4Y", vec4Y, {0, 1, 0, 0}},     {"vec4NegY", vec4NegY, {0, -1, 0, 0}},
        {"vec4Z", vec4Z, {0, 0, 1, 0}},     {"vec4NegZ", vec4NegZ, {0, 0, -1, 0}},
        {"vec4W", vec4W, {0, 0, 0, 1}},     {"vec4NegW", vec4NegW, {0, 0, 0, -1}},
    };
    for (const Case4& c : vec4Cases) {
        SCOPED_TRACE(c.name);
        expectVec(c.v, c.want);
    }
    EXPECT_EQ(vec2Zero.x, 0.0f);
    EXPECT_EQ(vec2Zero.y, 0.0f);
    EXPECT_EQ(quatIdentity.x, 0.0f);
    EXPECT_EQ(quatIdentity.y, 0.0f);
    EXPECT_EQ(quatIdentity.z, 0.0f);
    EXPECT_EQ(quatIdentity.w, 1.0f);
}

TEST(AlgebraConstants, MatrixConstantsHoldTheirStorageOrder) {
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        // In a 4x4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5. For the 3x3
        // identity below, the step is 4: indices 0, 4 and 8.
        EXPECT_EQ(mat4Identity.m[k], (k % 5 == 0) ? 1.0f : 0.0f);
        EXPECT_EQ(mat4Zero.m[k], 0.0f);
    }
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(mat3Identity.m[k], (k % 4 == 0) ? 1.0f : 0.0f);
    }
    // The three trailing halves at 12, 13 and 14 are the translation column. In row-by-row storage
    // they would stand at 3, 7 and 11, so this list also pins the column-major layout.
    const float scaleBias[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(mat4ScaleBias.m[k], scaleBias[k]);
    }
}

TEST(AlgebraConstants, ScaleBiasMapsClipRangeOntoUnitRange) {
    const struct {
        vec3 in, want;
    } cases[] = {
        {{-1, -1, -1}, {0, 0, 0}},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {{1, 1, 1}, {1, 1, 1}},
        {{-1, 0, 1}, {0, 0.5f, 1}},
    };
    // Each coordinate becomes 0.5 * x + 0.5, so -1 goes to 0, 0 to 0.5 and 1 to 1. The bottom row
    // is (0, 0, 0, 1), which makes w equal 1, so the projective transform must agree with the
    // affine one.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        vec3 u;
        expectVec(transformPointAffine(u, mat4ScaleBias, c.in), c.want);
        expectVec(transformPointProjective(u, mat4ScaleBias, c.in), c.want);
    }
}

// ---- Constructors and conversions ------------------------------------------------------------

TEST(AlgebraConstruction, SixteenFloatsFillTheMatrixColumnByColumn) {
    // Element k holds k + 1, so a value found in the wrong slot tells where it came from.
    const mat4 M(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(M.m[k], static_cast<float>(k + 1)) << k;
    // Translation and bottom row, as the transforms read them.
    vec3 t;
    // Transforming the origin cancels the first three columns and leaves only m[12], m[13] and
    // m[14], which hold 13, 14 and 15.
    expectVec(transformPointAffine(t, M, vec3Zero), vec3(13, 14, 15));
    const vec4 bottom = M * vec4One;
    // Multiplying by all ones sums a row. The last row is made of elements 3, 7, 11 and 15, so w
    // is 4 + 8 + 12 + 16 = 40.
    EXPECT_EQ(bottom.w, ((4.0f + 8.0f) + 12.0f) + 16.0f);
    EXPECT_EQ(M.m[3], 4.0f);
    EXPECT_EQ(M.m[7], 8.0f);
    EXPECT_EQ(M.m[11], 12.0f);
    EXPECT_EQ(M.m[15], 16.0f);
}

TEST(AlgebraConstruction, ArrayConstructorsCopyInOrder) {
    float a[16];
    // Values from -7.5 to 7.5 in steps of 1 are all distinct and exact in float. The 3x3
    // constructor gets the same array and must take just its first nine entries.
    for (int k = 0; k < 16; ++k) a[k] = static_cast<float>(k) - 7.5f;
    const mat4 M(a);
    const mat3 N(a);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(M.m[k], a[k]) << k;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(N.m[k], a[k]) << k;
    const mat4 copy(M);
    EXPECT_EQ(std::memcmp(copy.m, M.m, sizeof M.m), 0);
}

TEST(AlgebraConstruction, Vec3AndVec4ConvertAsPoints) {
    expectVec(vec4(vec3One), vec4One);
    expectVec(vec4(vec3(2, -3, 4)), vec4(2, -3, 4, 1));
    expectVec(vec3(vec4W), vec3Zero);
    // w is dropped, never divided by.
    expectVec(vec3(vec4(2, 4, 6, 2)), vec3(2, 4, 6));
}

TEST(AlgebraIndexing, Mat3ElementIsColumnTimesThreePlusRow) {
    mat3 M = distinctMat3();
    // Row 1, column 2 is 2 * 3 + 1 = 7. Comparing addresses proves that the operator returns a
    // reference into m, which the write through M(2, 0) further down depends on.
    EXPECT_EQ(&M(1, 2), &M.m[7]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(&M(r, c), &M.m[c * 3 + r]) << r << "," << c;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(mat3Identity(r, r), 1.0f) << r;
    M(2, 0) = 42.0f;
    EXPECT_EQ(M.m[2], 42.0f);
}

TEST(AlgebraIndexing, OutOfRangeIndicesStayInsideTheValue) {
    mat3 M = distinctMat3();
    // Row and column are clamped to 0..2 separately, before the index is formed. (0, 7) becomes
    // (0, 2), element 6; unclamped it would be 7 * 3 + 0 = 21, far past the nine floats. The
    // vector index follows the same rule, so -5 reads x and 3 reads z.
    EXPECT_EQ(&M(-1, 0), &M.m[0]);
    EXPECT_EQ(&M(3, 3), &M.m[8]);
    EXPECT_EQ(&M(0, 7), &M.m[6]);
    const vec3 v(1, 2, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_EQ(v[-5], 1.0f);
    EXPECT_EQ(v[3], 3.0f);
}

// ---- normalize -------------------------------------------------------------------------------

TEST(AlgebraNormalize, MemberScalesToUnitAndReturnsTheFactor) {
    const float tiny = 1e-5f;  // length exactly algebraEpsilon: not greater, so zero
    // The factor is 1 / length when the length is greater than algebraEpsilon and 0 otherwise: (3,
    // 0, 4) has length 5 and gives 0.2, while (-1e-6, 5e-6, 0) is about 5.1e-6 long and is scaled
    // by zero.
    const struct {
        vec3 in, want;
        float factor;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 0.2f},        {{0, 0, 0}, {0, 0, 0}, 0.0f},
        {{tiny, 0, 0}, {0, 0, 0}, 0.0f},           {{2e-5f, 0, 0}, {1, 0, 0}, 1.0f / 2e-5f},
        {{-1e-6f, 5e-6f, 0}, {-0.0f, 0, 0}, 0.0f}, {{0, -7, 0}, {0, -1, 0}, 1.0f / 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        vec3 v = c.in;
        EXPECT_TRUE(sameFloat(v.normalize(), c.factor));
        // A tolerance of zero demands equal values but still accepts 0 where -0 is listed, and the
        // other way round.
        EXPECT_NEAR(v.x, c.want.x, 0.0f);
        EXPECT_NEAR(v.y, c.want.y, 0.0f);
        EXPECT_NEAR(v.z, c.want.z, 0.0f);
        // The free form follows the same rule and hands back its argument.
        vec3 w = c.in;
        EXPECT_EQ(&normalize(w), &w);
        expectVec(w, v);
    }
}

TEST(AlgebraNormalize, NotANumberGivesFactorZero) {
    vec3 v(kNaN, 2, -3);
    // A NaN component makes the length NaN, and NaN is not greater than the threshold, so the
    // vector takes the same path as one that is too short.
    EXPECT_EQ(v.normalize(), 0.0f);
    // The finite components are multiplied by zero; NaN times zero stays NaN.
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_TRUE(sameFloat(v.y, 0.0f));
    EXPECT_TRUE(sameFloat(v.z, -0.0f));
    vec3 w(kNaN, 2, -3);
    normalize(w);
    expectVec(w, v);
}

TEST(AlgebraNormalize, FreeFormsOfTwoAndFourComponents) {
    // The same strict threshold applies here: a length of 1e-5f collapses to zero, while 1.1e-5f
    // is just long enough to become 1.
    const struct {
        vec2 in, want;
    } cases2[] = {
        {{3, 4}, {0.6f, 0.8f}},
        {{0, 0}, {0, 0}},
        {{1e-5f, 0}, {0, 0}},
        {{1.1e-5f, 0}, {1, 0}},
    };
    for (const auto& c : cases2) {
        SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y);
        vec2 v = c.in;
        EXPECT_EQ(&normalize(v), &v);
        EXPECT_EQ(v.x, c.want.x);
        EXPECT_EQ(v.y, c.want.y);
    }
    const struct {
        vec4 in, want;
    } cases4[] = {
        {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0, 3, 0, 4}, {0, 0.6f, 0, 0.8f}},
        {{0, 0, 0, 1e-5f}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases4) {
        SCOPED_TRACE(::testing::Message()
                     << c.in.x << "," << c.in.y << "," << c.in.z << "," << c.in.w);
        vec4 v = c.in;
        EXPECT_EQ(&normalize(v), &v);
        expectVec(v, c.want);
    }
}

TEST(AlgebraNormalize, AnyLongEnoughVectorBecomesUnitLength) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> component(-100.0f, 100.0f);
    // Scaling by 2^-14 up to 2^20 spreads the lengths over many orders of magnitude, from well
    // below 0.01 to around 1e8, without letting the squares overflow a float.
    std::uniform_int_distribution<int> exponent(-14, 20);
    for (int i = 0; i < 2000; ++i) {
        const float magnitude = std::ldexp(1.0f, exponent(gen));
        vec3 v(component(gen) * magnitude, component(gen) * magnitude, component(gen) * magnitude);
        const float len = v.length();
        // Vectors at or below the threshold would be zeroed, not made unit length. Written as a
        // negation, the test would also skip a NaN length.
        if (!(len > algebraEpsilon)) continue;
        const vec3 before = v;
        const float factor = v.normalize();
        // Exact equality holds only if normalize derives its length the same way as length() does.
        EXPECT_EQ(factor, 1.0f / len);
        EXPECT_NEAR(v.length(), 1.0f, 4e-7f) << before.x << "," << before.y << "," << before.z;
        // Direction kept: the normalized vector is parallel to the original.
        const vec3 c = cross(v, before / len);
        EXPECT_LT(c.length(), 1e-6f);
    }
}

// ---- Products, sums and their order ----------------------------------------------------------

TEST(AlgebraVectorOps, DotAddsItsTermsLeftToRight) {
    // (1 + 1e8) rounds to 1e8, so left to right the 1 is lost; any other order keeps it.
    const vec3 v(1, 1e8f, -1e8f);
    EXPECT_EQ(dot(v, vec3One), 0.0f);
    // Starts at -1, a value no check here expects, so an overload that failed to write its output
    // would be caught.
    float s = -1;
    EXPECT_EQ(&dot(s, v, vec3One), &s);
    EXPECT_EQ(s, 0.0f);
    // Floats near 1e8 are 8 apart, so the first 1 is lost, the large terms cancel to 0 and the
    // last 1 survives. The result is 1, though the exact sum is 2.
    const vec4 w(1e8f, 1, -1e8f, 1);  // ((1e8 + 1) - 1e8) + 1
    EXPECT_EQ(dot(w, vec4One), 1.0f);
    EXPECT_EQ(dot(s, w, vec4One), 1.0f);
}

TEST(AlgebraVectorOps, ProductsAreRoundedBeforeTheyAreAdded) {
    // a*a is 1 + 2^-11 + 2^-24 exactly; rounded it is 1 + 2^-11 and the sum is 0. A fused
    // multiply-add would keep the 2^-24.
    const float a = 1.0f + std::ldexp(1.0f, -12);
    const float b = 1.0f + std::ldexp(1.0f, -11);
    const vec3 v(-b, a, 0), w(1, a, 0);
    EXPECT_EQ(dot(v, w), 0.0f);
    // Elements 0, 3 and 6 form the first row, (-b, a, 0), so the matrix product evaluates the same
    // sum as the dot product above. The temporary array lives until the end of this statement,
    // long enough for the constructor to copy from it.
    const mat3 M(std::array<float, 9>{-b, 0, 0, a, 0, 0, 0, 0, 0}.data());
    EXPECT_EQ((M * vec3(1, a, 0)).x, 0.0f);
}

TEST(AlgebraVectorOps, CrossOfAxesFollowsTheRightHandRule) {
    const struct {
        const vec3 &a, &b, &want;
    } cases[] = {
        {vec3X, vec3Y, vec3Z},    {vec3Y, vec3X, vec3NegZ}, {vec3Y, vec3Z, vec3X},
        {vec3Z, vec3Y, vec3NegX}, {vec3Z, vec3X, vec3Y},    {vec3X, vec3Z, vec3NegY},
        {vec3X, vec3X, vec3Zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.a.x << c.a.y << c.a.z << " x " << c.b.x << c.b.y << c.b.z);
        expectVec(cross(c.a, c.b), c.want);
        vec3 u;
        EXPECT_EQ(&cross(u, c.a, c.b), &u);
        expectVec(u, c.want);
    }
    // The result may be an operand.
    vec3 u(1, 2, 3);
    // (1, 2, 3) x (4, 5, 6) is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4). If x were stored as -3 before y
    // was computed, y would become 3*4 + 3*6 = 30 instead of 6, so the components must be computed
    // before any is overwritten.
    cross(u, u, vec3(4, 5, 6));
    expectVec(u, vec3(-3, 6, -3));
}

TEST(AlgebraVectorOps, OrthogonalizeRemovesTheProjection) {
    // With a unit v the result is u minus dot(u, v) times v: for (1, 2, 3) and the z axis the dot
    // is 3, which leaves (1, 2, 0). A zero v has no projection to remove, so u must come back
    // unchanged and not turn into NaN.
    const struct {
        vec3 u, v, want;
    } cases[] = {
        {{1, 2, 3}, {0, 0, 1}, {1, 2, 0}},
        {{1, 2, 3}, {0, 1, 0}, {1, 0, 3}},
        {{1, 2, 3}, {1, 0, 0}, {0, 2, 3}},
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        vec3 u = c.u;
        const vec3 v = c.v;
        u.orthogonalize(v);
        expectVec(u, c.want);
        expectVec(v, c.v);  // operand untouched
    }
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> component(-10.0f, 10.0f);
    for (int i = 0; i < 500; ++i) {
        vec3 axis(component(gen), component(gen), component(gen));
        // Unit length makes dot(u, axis) the length of the projection itself. The tolerance below
        // covers the rounding left over from components of up to 10.
        normalize(axis);
        vec3 u(component(gen), component(gen), component(gen));
        u.orthogonalize(axis);
        EXPECT_NEAR(dot(u, axis), 0.0f, 1e-5f);
    }
}

TEST(AlgebraVectorOps, ReflectMirrorsAboutTheNormal) {
    // The result is 2 * dot(n, l) * n - l, with l pointing away from the surface. For n = (0, 1,
    // 0) and l = (1, 1, 0) the dot is 1, giving (0, 2, 0) - (1, 1, 0) = (-1, 1, 0). An l
    // perpendicular to n is simply negated.
    const struct {
        vec3 n, l, want;
    } cases[] = {
        {{0, 1, 0}, {1, 1, 0}, {-1, 1, 0}},
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
        {{1, 0, 0}, {0, 3, 4}, {0, -3, -4}},
    };
    for (const auto& c : cases) {
        vec3 r;
        EXPECT_EQ(&reflect(r, c.n, c.l), &r);
        expectVec(r, c.want);
        vec3 aliasL = c.l;  // the result may be l
        expectVec(reflect(aliasL, c.n, aliasL), c.want);
    }
}

TEST(AlgebraVectorOps, ComponentwiseOperationsAcceptTheResultAsOperand) {
    const vec3 a(1, -2, 4), b(0.5f, 3, -1);
    vec3 u;
    expectVec(add(u, a, b), vec3(1.5f, 1, 3));
    expectVec(sub(u, a, b), vec3(0.5f, -5, 5));
    expectVec(mult(u, a, b), vec3(0.5f, -6, -4));
    expectVec(scale(u, a, 2.0f), vec3(2, -4, 8));
    u = a;
    // madd adds the scaled vector to what u already holds: (1, -2, 4) + 2 * (0.5, 3, -1) = (2, 4,
    // 2). That is why u is reset to a before each accumulating call.
    expectVec(madd(u, b, 2.0f), vec3(2, 4, 2));
    u = a;
    expectVec(add(u, u, u), vec3(2, -4, 8));
    u = a;
    expectVec(mult(u, u, b), vec3(0.5f, -6, -4));
    // A scale factor that is a component of the result is read before it is overwritten.
    u = a;
    expectVec(scale(u, u, u.z), vec3(4, -8, 16));
    u = a;
    // The factor is u.x = 1. Were it read again after x had become 2, y would be 0 and z would be
    // 6 instead of -1 and 5.
    expectVec(madd(u, vec3One, u.x), vec3(2, -1, 5));
    u = a;
    u *= u.z;
    expectVec(u, vec3(4, -8, 16));
    u = a;
    u += b;
    expectVec(u, a + b);
    expectVec(a - b, vec3(0.5f, -5, 5));
    EXPECT_EQ(length(vec3(2, 3, 6)), 7.0f);
    EXPECT_EQ(vec3(2, 3, 6).length(), 7.0f);
    EXPECT_EQ(squaredLength(vec3(2, 3, 6)), 49.0f);
    EXPECT_EQ(vec3(2, 3, 6).squaredLength(), 49.0f);
    vec2 p(1, -2);
    p *= 3.0f;
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, -6.0f);
    vec4 q(1, -2, 3, -4);
    q *= -0.5f;
    expectVec(q, vec4(-0.5f, 1, -1.5f, 2));
}

TEST(AlgebraVectorOps, QuotientDividesEachComponent) {
    // 9 / 10 and 9 * (1 / 10) round differently.
    const vec3 q = vec3(9, 13, 1) / 10.0f;
    EXPECT_EQ(q.x, 9.0f / 10.0f);
    EXPECT_NE(q.x, 9.0f * (1.0f / 10.0f));
    EXPECT_EQ(q.y, 13.0f / 10.0f);
    EXPECT_EQ(q.z, 0.1f);
    // No epsilon guard applies to division, unlike normalize: a zero divisor follows IEEE rules,
    // giving signed infinities for nonzero components and NaN for 0 / 0.
    const vec3 inf = vec3(1, -1, 0) / 0.0f;
    EXPECT_EQ(inf.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(inf.y, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(inf.z));
}

TEST(AlgebraVectorOps, MinAndMaxReturnTheSecondOperandOnTiesAndNaN) {
    // The rule is that of a < b ? a : b and a > b ? a : b. Zeros of either sign compare equal and
    // comparisons with NaN are false, so b is returned. Operand order therefore matters: a NaN in
    // a disappears, while a NaN in b comes through.
    const struct {
        float a, b, min, max;
    } cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {0.0f, -0.0f, -0.0f, -0.0f},
        {-0.0f, 0.0f, 0.0f, 0.0f},
        {1, kNaN, kNaN, kNaN},
        {kNaN, 1, 1, 1},
        {-3, -3, -3, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        // Plain equality would not do here, since it treats 0 and -0 as the same and never matches
        // NaN with NaN.
        EXPECT_TRUE(sameFloat(minFloat(c.a, c.b), c.min));
        EXPECT_TRUE(sameFloat(maxFloat(c.a, c.b), c.max));
    }
}

// ---- Matrix times vector ---------------------------------------------------------------------

TEST(AlgebraMatrixVector, Mat3ColumnAndRowProducts) {
    const mat3 M = distinctMat3();
    const vec3 v(1, -2, 0.5f);
    const float* m = M.m;
    // Row r of the column-major matrix is made of elements r, r + 3 and r + 6.
    const vec3 Mv(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                  m[2] * v.x + m[5] * v.y + m[8] * v.z);
    expectVec(M * v, Mv);
    // v M is the transpose of M times v.
    mat3 T;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) T(r, c) = M(c, r);
    expectVec(v * M, T * v);
    vec3 u;
    expectVec(mult(u, M, v), Mv);
    expectVec(mult(u, v, M), T * v);
    u = v;
    expectVec(mult(u, M, u), Mv);  // the result may be the operand
    expectVec(mat3Identity * v, v);
}

TEST(AlgebraMatrixVector, Mat4ColumnAndRowProducts) {
    const mat4 M = distinctMat4();
    const vec4 v(1, -2, 0.5f, 3);
    mat4 T;
    // Swaps row and column of element k: row k % 4 becomes the column and column k / 4 the row.
    // Element 7, for example, comes from 3 * 4 + 1 = 13.
    for (int k = 0; k < 16; ++k) T.m[k] = M.m[(k % 4) * 4 + k / 4];
    const vec4 Mv = M * v;
    for (int r = 0; r < 4; ++r) {
        const float want = M.m[r] * v.x + M.m[4 + r] * v.y + M.m[8 + r] * v.z + M.m[12 + r] * v.w;
        EXPECT_EQ((&Mv.x)[r], want) << r;
    }
    expectVec(v * M, T * v);
    vec4 u;
    expectVec(mult(u, M, v), Mv);
    expectVec(mult(u, v, M), T * v);
    u = v;
    expectVec(mult(u, u, M), T * v);
    expectVec(mat4Identity * v, v);
    // Terms in order x, y, z, w: ((1e8 + 1) - 1e8) + 1 = 1.
    const mat4 order(1e8f, 0, 0, 0, 1, 0, 0, 0, -1e8f, 0, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ((order * vec4One).x, 1.0f);
}

TEST(AlgebraTransforms, AffineAndDirectionTransformsUseTheRightBlocks) {
    const mat4 M = distinctMat4();
    const vec3 v(2, -1, 0.25f);
    const float* m = M.m;
    // Directions use just the upper-left 3x3 block and ignore the translation. Points add elements
    // 12 to 14 on top of that, as the next expected value shows.
    const vec3 dir(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
    const vec3 point(dir.x + m[12], dir.y + m[13], dir.z + m[14]);
    vec3 u;
    expectVec(transformDirection(u, M, v), dir);
    expectVec(transformPointAffine(u, M, v), point);
    mat4 T;
    for (int k = 0; k < 16; ++k) T.m[k] = M.m[(k % 4) * 4 + k / 4];
    vec3 t;
    // The two results go to separate targets, u and t. If both calls wrote to one vector and
    // returned it by reference, the check would compare that vector with itself.
    expectVec(transformDirectionTransposed(u, v, M), transformDirection(t, T, v));
    expectVec(transformPointAffineTransposed(u, v, M), transformPointAffine(t, T, v));
    expectVec(transformPointProjectiveTransposed(u, v, M), transformPointProjective(t, T, v));
    // The result may be the operand.
    u = v;
    expectVec(transformPointAffine(u, M, u), point);
    u = v;
    expectVec(transformDirection(u, M, u), dir);
}

TEST(AlgebraTransforms, ProjectiveDividesByWUnlessItIsTooSmall) {
    const vec3 p(1.5f, -2, 3);
    vec3 u, affine;
    expectVec(transformPointProjective(u, mat4Identity, p), p);

    const float eps = algebraEpsilon;
    // The largest float below the threshold. Together with eps itself it pins the boundary: a w of
    // exactly plus or minus eps still divides, the next value toward zero does not.
    const float inside = std::nextafter(eps, 0.0f);
    const struct {
        const char* name;
        float w;  // the bottom row is (0, 0, 0, w)
        bool divides;
    } cases[] = {
        {"zero", 0.0f, false},
        {"two", 2.0f, true},
        {"+eps", eps, true},
        {"-eps", -eps, true},
        {"just inside +", inside, false},
        {"just inside -", -inside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mat4 M = distinctMat4();
        // With the first three entries of the bottom row cleared, w equals m[15] whatever the
        // point is.
        M.m[3] = M.m[7] = M.m[11] = 0;
        M.m[15] = c.w;
        transformPointAffine(affine, M, p);
        // When w is too small the factor is 1, so the affine result comes back undivided. The
        // expected value multiplies by the reciprocal, which can round differently from dividing
        // each component by w.
        const float factor = c.divides ? 1.0f / c.w : 1.0f;
        const vec3 want(affine.x * factor, affine.y * factor, affine.z * factor);
        expectVec(transformPointProjective(u, M, p), want);
        // The transposed form takes w from column 3 of the same matrix seen transposed.
        mat4 T;
        for (int k = 0; k < 16; ++k) T.m[k] = M.m[(k % 4) * 4 + k / 4];
        expectVec(transformPointProjectiveTransposed(u, p, T), want);
    }
    // Bottom row (0, 0, 0, 2) halves the affine result.
    mat4 H = distinctMat4();
    H.m[3] = H.m[7] = H.m[11] = 0;
    H.m[15] = 2;
    transformPointAffine(affine, H, p);
    expectVec(transformPointProjective(u, H, p), vec3(affine.x / 2, affine.y / 2, affine.z / 2));
    // w comes from the whole bottom row applied to (p, 1).
    mat4 W = mat4Identity;
    W.m[3] = 1;  // w = p.x + 1 = 2.5, and the point is divided by it
    // The reciprocal is 0.4, so (1.5, -2, 3) maps to about (0.6, -0.8, 1.2).
    const float k = 1.0f / 2.5f;
    expectVec(transformPointProjective(u, W, p), vec3(p.x * k, p.y * k, p.z * k));
}

// ---- In-place matrix sums --------------------------------------------------------------------

TEST(AlgebraMatrixSum, AddsEveryComponent) {
    mat4 A = distinctMat4();
    const mat4 B = mat4ScaleBias;
    // The sum overwrites A, so the expected values need a copy taken beforehand.
    const mat4 before = A;
    A += B;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(A.m[k], before.m[k] + B.m[k]) << k;
    A = before;
    // Adding a matrix to itself must read each element before storing it, which doubles every
    // component exactly.
    A += A;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(A.m[k], 2 * before.m[k]) << k;
    mat3 C = distinctMat3();
    const mat3 c0 = C;
    C += mat3Identity;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(C.m[k], c0.m[k] + mat3Identity.m[k]) << k;
}
