/*
 * Checks matrix products, transposes, determinants, inverses and camera matrices against
 * hand-worked values and on seeded random input. The library functions write into their first
 * argument and return it, so calls can sit directly inside a check. Where the destination may also
 * be an operand, a result computed into a separate matrix serves as the reference. Exact
 * comparison is used where small integers or powers of two leave nothing to round, and tolerances
 * where random values or a tangent are involved. Each test builds its own matrices and generators,
 * so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "algebra.h"
#include "algebra_test_support.h"

using namespace algebra_test;

namespace {

// The diagonal sits at every fifth storage index, whether storage runs by rows or by columns.
mat4 diag4(float a, float b, float c, float d) {
    mat4 M = mat4Zero;
    M.m[0] = a;
    M.m[5] = b;
    M.m[10] = c;
    M.m[15] = d;
    return M;
}

// Random matrices that stay well away from singular: small entries plus a dominant diagonal.
mat4 randomInvertible4(std::mt19937& gen) {
    std::uniform_real_distribution<float> entry(-1.0f, 1.0f);
    mat4 M;
    for (int k = 0; k < 16; ++k) M.m[k] = entry(gen);
    // Every diagonal entry ends up with a magnitude of at least 3, while the other three in its
    // row add up to at most 3. That dominance keeps the determinant away from zero.
    for (int d = 0; d < 4; ++d) M.m[d * 5] += (entry(gen) > 0 ? 4.0f : -4.0f);
    return M;
}

mat3 randomInvertible3(std::mt19937& gen) {
    std::uniform_real_distribution<float> entry(-1.0f, 1.0f);
    mat3 M;
    for (int k = 0; k < 9; ++k) M.m[k] = entry(gen);
    // The same idea with the diagonal at indices 0, 4 and 8: magnitude at least 2, against at most
    // 2 for the other two entries together.
    for (int d = 0; d < 3; ++d) M.m[d * 4] += (entry(gen) > 0 ? 3.0f : -3.0f);
    return M;
}

}  // namespace

// ---- Sums and products -----------------------------------------------------------------------

TEST(AlgebraMatrixProduct, ResultMayBeEitherOrBothOperands) {
    const mat4 A = distinctMat4();
    mat4 B = mat4ScaleBias;
    // Puts values off the diagonal, at (1, 0) and (3, 1).
    B.m[1] = 2.5f;
    B.m[7] = -1.25f;
    mat4 distinct;
    mult(distinct, A, B);

    // A product that stored elements while still reading its operands would use overwritten values
    // here and differ from distinct. C is reloaded before each call because the previous one
    // replaced it.
    mat4 C = A;
    expectMat4(mult(C, C, B), distinct);
    C = B;
    expectMat4(mult(C, A, C), distinct);
    mat4 square;
    mult(square, A, A);
    C = A;
    expectMat4(mult(C, C, C), square);
    expectMat4(A * B, distinct);

    mat4 S = A;
    add(S, S, S);
    // Doubling a float is exact, so no tolerance is needed.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(S.m[k], 2 * A.m[k]) << k;
    mat4 sum;
    add(sum, A, B);
    C = B;
    expectMat4(add(C, A, C), sum);

    const mat3 A3 = distinctMat3();
    mat3 B3 = mat3Identity;
    B3(0, 2) = 3.0f;
    B3(1, 0) = -0.5f;
    mat3 distinct3, C3 = A3;
    mult(distinct3, A3, B3);
    expectMat3(mult(C3, C3, B3), distinct3);
    C3 = B3;
    expectMat3(mult(C3, A3, C3), distinct3);
    mat3 S3 = A3;
    add(S3, S3, S3);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(S3.m[k], 2 * A3.m[k]) << k;
}

TEST(AlgebraMatrixProduct, IdentityIsNeutralAndTheRightFactorActsFirst) {
    const mat4 A = distinctMat4();
    mat4 C;
    expectMat4(mult(C, mat4Identity, A), A);
    expectMat4(mult(C, A, mat4Identity), A);
    expectMat4(mat4Identity * A, A);
    const mat3 A3 = distinctMat3();
    mat3 C3;
    expectMat3(mult(C3, mat3Identity, A3), A3);
    expectMat3(mult(C3, A3, mat3Identity), A3);

    // translate * scale applied to a point scales first.
    mat4 T = mat4Identity, S = diag4(2, 3, 4, 1);
    // T * S takes (1, 1, 1) to (2, 3, 4) and then to (12, 23, 34). S * T moves first, to (11, 21,
    // 31), and then scales to (22, 63, 124).
    T.setTranslation(vec3(10, 20, 30));
    vec3 p;
    transformPointAffine(p, T * S, vec3(1, 1, 1));
    expectVec(p, vec3(12, 23, 34));
    transformPointAffine(p, S * T, vec3(1, 1, 1));
    expectVec(p, vec3(22, 63, 124));
}

TEST(AlgebraMatrixProduct, ElementSumsRunLeftToRight) {
    // Row 0 of A is (1e8, 1, -1e8, 1); column 0 of B is ones: ((1e8 + 1) - 1e8) + 1 = 1.
    mat4 A = mat4Zero, B = mat4Zero;
    // Floats near 1e8 are 8 apart, so 1e8 + 1 rounds back to 1e8 and the first 1 is lost; the last
    // 1 survives. Summing from right to left would lose both and give 0, and exact arithmetic
    // would give 2.
    el(A, 0, 0) = 1e8f;
    el(A, 0, 1) = 1;
    el(A, 0, 2) = -1e8f;
    el(A, 0, 3) = 1;
    for (int r = 0; r < 4; ++r) el(B, r, 0) = 1;
    mat4 C;
    EXPECT_EQ(el(mult(C, A, B), 0, 0), 1.0f);
    EXPECT_EQ(el(A * B, 0, 0), 1.0f);
}

// ---- Transposes and determinants -------------------------------------------------------------

TEST(AlgebraTranspose, InPlaceAndCopyingFormsAgree) {
    const mat4 A = distinctMat4();
    mat4 B, C = A;
    transpose(B, A);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(el(B, r, c), el(A, c, r));
    // The one-argument form changes C itself, so the next call starts from the transposed matrix.
    expectMat4(transpose(C), B);
    expectMat4(transpose(C), A);  // twice gives back the matrix
    C = A;
    expectMat4(transpose(C, C), B);  // the result may be the operand

    const mat3 A3 = distinctMat3();
    mat3 B3, C3 = A3;
    transpose(B3, A3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(B3(r, c), A3(c, r));
    expectMat3(transpose(C3), B3);
    expectMat3(transpose(C3), A3);
    C3 = A3;
    expectMat3(transpose(C3, C3), B3);
}

TEST(AlgebraDeterminant, KnownValues) {
    EXPECT_EQ(det2x2(1, 2, 3, 4), -2.0f);
    EXPECT_EQ(det3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1.0f);
    // Columns (1, 0, 5), (2, 1, 6), (3, 4, 0): rows (1, 2, 3), (0, 1, 4), (5, 6, 0).
    EXPECT_EQ(det3x3(1, 0, 5, 2, 1, 6, 3, 4, 0), 1.0f);
    // All intermediate values are small integers, so the determinant is exactly 1, both here and
    // for the transpose.
    const float rows[9] = {1, 0, 5, 2, 1, 6, 3, 4, 0};  // column-major storage of those rows
    const mat3 M(rows);
    EXPECT_EQ(M(0, 1), 2.0f);
    EXPECT_EQ(determinant(M), 1.0f);
    mat3 T;
    EXPECT_EQ(determinant(transpose(T, M)), 1.0f);
    EXPECT_EQ(determinant(mat3Identity), 1.0f);
    mat3 swapped = mat3Identity;  // two rows exchanged
    // Chained assignments clear two diagonal entries and set the two mirrored ones; element (2, 2)
    // keeps its 1.
    swapped(0, 0) = swapped(1, 1) = 0;
    swapped(0, 1) = swapped(1, 0) = 1;
    EXPECT_EQ(determinant(swapped), -1.0f);
}

// ---- Inverses --------------------------------------------------------------------------------

TEST(AlgebraInverse, IdentityAndDiagonalInvertExactly) {
    mat4 B;
    expectMat4(invert(B, mat4Identity), mat4Identity);
    // The determinant is 64, a power of two, so its reciprocal and all products are exact.
    invert(B, diag4(2, 4, 8, 1));
    // EXPECT_EQ treats -0 and 0 as equal, which matters because a negated zero cofactor is -0.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(B.m[k], diag4(0.5f, 0.25f, 0.125f, 1).m[k]) << k;

    mat3 B3, D3 = mat3Identity;
    expectMat3(invert(B3, mat3Identity), mat3Identity);
    D3(0, 0) = 2;
    D3(1, 1) = 4;
    D3(2, 2) = 8;
    invert(B3, D3);
    EXPECT_EQ(B3(0, 0), 0.5f);
    EXPECT_EQ(B3(1, 1), 0.25f);
    EXPECT_EQ(B3(2, 2), 0.125f);
    EXPECT_EQ(B3(0, 1), 0.0f);
}

TEST(AlgebraInverse, NonSymmetricMatrixInvertsToItsKnownInverse) {
    // Unit upper-triangular: the inverse negates the off-diagonal entries, so a cofactor
    // written at the transposed place shows.
    mat4 A = mat4Identity;
    // The two entries couple separate pairs of axes, 0 with 1 and 2 with 3, so each is simply
    // negated in the inverse. The determinant is 1 and nothing is rounded.
    el(A, 0, 1) = 2;
    el(A, 2, 3) = 3;
    mat4 B;
    invert(B, A);
    mat4 want = mat4Identity;
    el(want, 0, 1) = -2;
    el(want, 2, 3) = -3;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(B.m[k], want.m[k]) << k;

    mat3 A3 = mat3Identity, B3;
    A3(0, 2) = 5;
    invert(B3, A3);
    EXPECT_EQ(B3(0, 2), -5.0f);
    // This is where the -5 would land if the cofactors were stored without transposing.
    EXPECT_EQ(B3(2, 0), 0.0f);
}

TEST(AlgebraInverse, ProductWithTheInverseIsTheIdentity) {
    // The fixed seed makes the engine repeat its sequence on each run, so the traced index
    // identifies a failing matrix.
    std::mt19937 gen(2024);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const mat4 A = randomInvertible4(gen);
        mat4 B, P;
        invert(B, A);
        expectMat4Near(mult(P, A, B), mat4Identity, 2e-6f);
        // The inverse is checked on both sides, since rounding affects the two products
        // differently.
        expectMat4Near(mult(P, B, A), mat4Identity, 2e-6f);
        mat4 alias = A;
        expectMat4(invert(alias, alias), B);

        const mat3 A3 = randomInvertible3(gen);
        mat3 B3, P3;
        invert(B3, A3);
        expectMat3Near(mult(P3, A3, B3), mat3Identity, 2e-6f);
        mat3 alias3 = A3;
        expectMat3(invert(alias3, alias3), B3);
    }
}

TEST(AlgebraInverse, SingularMatrixGivesNonFiniteElements) {
    mat4 B;
    // The determinant is 0 and its reciprocal infinite; a zero cofactor times infinity is NaN.
    // isfinite is false for NaN and infinity alike.
    invert(B, mat4Zero);
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(std::isfinite(B.m[k])) << k;
    mat3 B3, Z3 = mat3Identity;
    Z3(1, 1) = 0;
    invert(B3, Z3);
    EXPECT_FALSE(std::isfinite(B3(0, 0)));
}

TEST(AlgebraInverse, RigidInverseOfARotationWithTranslation) {
    // 90 degrees about z, (1, 0, 0) to (0, 1, 0), then translation (1, 2, 3).
    const mat4 A(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
    mat4 B;
    invertRigid(B, A);
    const mat4 want(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -2, 1, -3, 1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(B.m[k], want.m[k]) << k;
    mat4 general;
    expectMat4Near(invert(general, A), B, 1e-6f);
    mat4 alias = A;
    expectMat4(invertRigid(alias, alias), B);

    // Row 3 is copied, not transposed or checked.
    mat4 odd = A;
    el(odd, 3, 0) = 7;
    el(odd, 3, 1) = 8;
    el(odd, 3, 2) = 9;
    el(odd, 3, 3) = 2;
    invertRigid(B, odd);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(el(B, 3, c), el(odd, 3, c)) << c;
}

// ---- Camera matrices -------------------------------------------------------------------------

TEST(AlgebraCamera, LookAtDownTheZAxis) {
    mat4 M;
    // The camera axes coincide with the world axes, so only the translation of -5 along z differs
    // from the identity.
    lookAt(M, vec3(0, 0, 5), vec3Zero, vec3Y);
    mat4 want = mat4Identity;
    el(want, 2, 3) = -5;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(M.m[k], want.m[k]) << k;
}

TEST(AlgebraCamera, LookAtMapsEyeToOriginAndCenterOntoMinusZ) {
    std::mt19937 gen(99);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    for (int i = 0; i < 300; ++i) {
        const vec3 eye(coord(gen), coord(gen), coord(gen));
        const vec3 center(coord(gen), coord(gen), coord(gen));
        const float distance = length(eye - center);
        // Skips views whose direction comes from a very short difference, where relative error
        // grows.
        if (distance < 0.5f) continue;
        mat4 M;
        lookAt(M, eye, center, vec3Y);
        SCOPED_TRACE(i);
        vec3 p;
        expectVecNear(transformPointAffine(p, M, eye), vec3Zero, 2e-5f);
        expectVecNear(transformPointAffine(p, M, center), vec3(0, 0, -distance), 5e-5f);
        // The rotation part is orthonormal (up is never parallel to the view here, or skip).
        const vec3 x(el(M, 0, 0), el(M, 0, 1), el(M, 0, 2));
        const vec3 y(el(M, 1, 0), el(M, 1, 1), el(M, 1, 2));
        if (x.length() < 0.5f) continue;
        EXPECT_NEAR(x.length(), 1.0f, 1e-6f);
        EXPECT_NEAR(y.length(), 1.0f, 1e-6f);
        EXPECT_NEAR(dot(x, y), 0.0f, 1e-6f);
        // With up = (0, 1, 0) the unscaled y row has the y component 1 - z.y * z.y, which can't be
        // negative for a unit z.
        EXPECT_GE(y.y, 0.0f);  // up stays up
    }
}

TEST(AlgebraCamera, LookAtWithDegenerateInputStaysFinite) {
    mat4 M;
    // Eye and center coincide, so the view direction is zero and so are all three axes and their
    // translations. What remains is the 1 at (3, 3), storage index 15.
    lookAt(M, vec3(1, 2, 3), vec3(1, 2, 3), vec3Y);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(M.m[k], 0.0f) << k;
    EXPECT_EQ(M.m[15], 1.0f);

    // Up parallel to the view direction: rows 0 and 1 vanish, row 2 keeps z and -z.eye.
    lookAt(M, vec3(0, 5, 0), vec3Zero, vec3Y);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(el(M, 0, c), 0.0f) << c;
        EXPECT_EQ(el(M, 1, c), 0.0f) << c;
    }
    EXPECT_EQ(el(M, 2, 1), 1.0f);
    EXPECT_EQ(el(M, 2, 3), -5.0f);
}

TEST(AlgebraCamera, PerspectiveOfNinetyDegrees) {
    mat4 M;
    perspective(M, 90, 1, 1, 3);
    // Half of 90 degrees has a tangent of 1, but pi and the tangent are rounded, hence the
    // tolerance. The depth entries below use just n = 1 and f = 3: -4 / 2 = -2 and -6 / 2 = -3.
    EXPECT_NEAR(el(M, 0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(el(M, 1, 1), 1.0f, 1e-6f);
    EXPECT_EQ(el(M, 2, 2), -2.0f);
    EXPECT_EQ(el(M, 2, 3), -3.0f);
    EXPECT_EQ(el(M, 3, 2), -1.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Skips the five elements checked above. The r < 3 condition keeps (3, 3) in the loop,
            // where it must be 0.
            if ((r == c && r < 3) || (r == 2 && c == 3) || (r == 3 && c == 2)) continue;
            EXPECT_EQ(el(M, r, c), 0.0f) << r << "," << c;
        }
}

TEST(AlgebraCamera, FrustumMapsItsVolumeOntoTheUnitCube) {
    // The volume is off centre, with l + r = 1 and b + t = 0.5, so elements (0, 2) and (1, 2) take
    // part in the mapping.
    const float l = -2, r = 3, b = -1, t = 1.5f, n = 0.5f, f = 20;
    mat4 M;
    frustum(M, l, r, b, t, n, f);
    // Corners on the far plane are those of the near plane scaled by f / n = 40: x = -2 becomes
    // -80. Eye space looks along -z, so the planes lie at z = -0.5 and z = -20.
    const struct {
        vec3 eyePoint, ndc;
    } cases[] = {
        {{l, b, -n}, {-1, -1, -1}},
        {{r, t, -n}, {1, 1, -1}},
        {{l * f / n, t * f / n, -f}, {-1, 1, 1}},
        {{r * f / n, b * f / n, -f}, {1, -1, 1}},
    };
    for (const auto& c : cases) {
        vec3 p;
        expectVecNear(transformPointProjective(p, M, c.eyePoint), c.ndc, 1e-5f);
    }
    // Together these make the divisor equal to -z, which is positive in front of the eye.
    EXPECT_EQ(el(M, 3, 2), -1.0f);
    EXPECT_EQ(el(M, 3, 3), 0.0f);
}

TEST(AlgebraCamera, OrthoOfTheUnitBox) {
    mat4 M;
    ortho(M, -1, 1, -1, 1, -1, 1);
    const mat4 want = diag4(1, 1, -1, 1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(M.m[k], want.m[k]) << k;

    // near and far are distances along -z, so the box runs from z = -1 to z = -9. Its sides
    // measure 4, 4 and 8, so the divisions are exact.
    ortho(M, 0, 4, -2, 2, 1, 9);
    vec3 p;
    expectVec(transformPointAffine(p, M, vec3(0, -2, -1)), vec3(-1, -1, -1));
    expectVec(transformPointAffine(p, M, vec3(4, 2, -9)), vec3(1, 1, 1));
}
