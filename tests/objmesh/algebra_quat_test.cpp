/*
 * Checks quaternions against rotation matrices, products, axis-angle construction, normalization
 * and spherical interpolation. Unit quaternions drawn at random pass through the conversions and
 * products and are compared with the equivalent matrix operations, while special cases such as
 * half turns, zero axes and equal ends use fixed values. Because q and -q describe one rotation,
 * the round trip through a matrix is compared up to sign; other checks also fix the sign.
 * Components are in the order x, y, z, w, and the tests share helpers but no mutable state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "algebra.h"
#include "algebra_test_support.h"

using namespace algebra_test;

namespace {

// Rounded to float, this is slightly above pi, so the cosine of kPi / 2 is about -4.4e-8 rather
// than 0.
const float kPi = 3.1415927f;

quat randomUnitQuat(std::mt19937& gen) {
    std::uniform_real_distribution<float> c(-1.0f, 1.0f);
    for (;;) {
        quat q(c(gen), c(gen), c(gen), c(gen));
        // Draws again when the length is below 0.1, so that normalizing doesn't magnify a nearly
        // zero vector.
        if (dot(q, q) < 0.01f) continue;
        q.normalize();
        return q;
    }
}

mat3 matrixOf(const quat& q) {
    mat3 M;
    q.toMatrix(M);
    return M;
}

// q and -q are the same rotation.
void expectSameRotation(const quat& got, const quat& want, float tol) {
    // A negative dot product means got lies nearer to -want. Negating its components is exact and
    // adds nothing to the error being measured.
    const float sign = dot(got, want) < 0 ? -1.0f : 1.0f;
    expectQuatNear(quat(sign * got.x, sign * got.y, sign * got.z, sign * got.w), want, tol);
}

// Arguments read row by row as on paper. Writing through (row, column) keeps the column-major
// storage out of the tables below.
mat3 fromRows(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    mat3 M;
    M(0, 0) = a, M(0, 1) = b, M(0, 2) = c;
    M(1, 0) = d, M(1, 1) = e, M(1, 2) = f;
    M(2, 0) = g, M(2, 1) = h, M(2, 2) = i;
    return M;
}

}  // namespace

// ---- Matrix conversions ----------------------------------------------------------------------

TEST(AlgebraQuatMatrix, IdentityBothWays) {
    expectMat3(matrixOf(quatIdentity), mat3Identity);
    // Starts from nines so that a component fromMatrix failed to write would show.
    quat q(9, 9, 9, 9);
    q.fromMatrix(mat3Identity);
    expectQuat(q, quat(0, 0, 0, 1));
}

TEST(AlgebraQuatMatrix, HalfTurnsTakeTheLargestDiagonalBranch) {
    // The sine of 45 degrees: a unit axis such as (1, 1, 0) / sqrt(2) has two components of this
    // size. In a half turn w is 0, so x, y and z are the axis itself.
    const float h = 0.7071068f;
    const struct {
        const char* name;
        mat3 M;
        quat want;
    } cases[] = {
        {"about x", fromRows(1, 0, 0, 0, -1, 0, 0, 0, -1), {1, 0, 0, 0}},
        {"about y", fromRows(-1, 0, 0, 0, 1, 0, 0, 0, -1), {0, 1, 0, 0}},
        {"about z", fromRows(-1, 0, 0, 0, -1, 0, 0, 0, 1), {0, 0, 1, 0}},
        // M(0,0) and M(1,1) tie at 0: index 0 is chosen.
        {"about (1,1,0)", fromRows(0, 1, 0, 1, 0, 0, 0, 0, -1), {h, h, 0, 0}},
        {"about (0,1,1)", fromRows(-1, 0, 0, 0, 0, 1, 0, 1, 0), {0, h, h, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quat q(c.M);
        // The tolerance is about one float step just below 1. The sign is compared too, so the
        // conversion must choose the positive axis.
        expectQuatNear(q, c.want, 6e-8f);
        expectMat3Near(matrixOf(q), c.M, 2e-7f);
    }
}

TEST(AlgebraQuatMatrix, TiesOnTheDiagonalGoToTheLowerIndex) {
    // Diagonal matrices, not rotations, so that the chosen index shows in the result: the
    // chosen component gets sqrt(2)/2 and, with no off-diagonal elements, the others 0.
    const struct {
        // The traces are -0.6 for the first three and -1.5 for the last, negative like the -1 of a
        // half turn.
        float d0, d1, d2;
        int chosen;
    } cases[] = {
        {0.2f, 0.2f, -1, 0}, {0.2f, -1, 0.2f, 0}, {-1, 0.2f, 0.2f, 1}, {-0.5f, -0.5f, -0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.d0 << "," << c.d1 << "," << c.d2);
        quat q;
        q.fromMatrix(fromRows(c.d0, 0, 0, 0, c.d1, 0, 0, 0, c.d2));
        const float comps[3] = {q.x, q.y, q.z};
        for (int i = 0; i < 3; ++i) {
            if (i == c.chosen)
                EXPECT_GT(comps[i], 0.0f) << i;
            else
                EXPECT_EQ(comps[i], 0.0f) << i;
        }
        EXPECT_EQ(q.w, 0.0f);
    }
}

TEST(AlgebraQuatMatrix, RoundTripGivesBackTheRotation) {
    std::mt19937 gen(5);
    for (int i = 0; i < 2000; ++i) {
        const quat q = randomUnitQuat(gen);
        const mat3 M = matrixOf(q);
        SCOPED_TRACE(i);
        // A rotation: orthonormal with determinant 1.
        mat3 T, P;
        transpose(T, M);
        // A matrix times its transpose being the identity still allows a reflection, which has
        // determinant -1; the next check excludes it.
        expectMat3Near(mult(P, M, T), mat3Identity, 1e-6f);
        EXPECT_NEAR(determinant(M), 1.0f, 1e-6f);
        quat back;
        matrixToQuat(back, M);
        // The matrix is the same for q and -q, so the sign is lost on the way and has to be
        // ignored.
        expectSameRotation(back, q, 1e-6f);
        mat3 viaFree;
        expectMat3(quatToMatrix(viaFree, q), M);
        // The mat4 form reads the upper-left block only.
        mat4 M4 = distinctMat4();
        M4.setRotation(M);
        quat from4;
        expectQuat(matrixToQuat(from4, M4), back);
    }
}

// ---- Products --------------------------------------------------------------------------------

TEST(AlgebraQuatProduct, OrderOfFactors) {
    // The basis products i * j = k and j * i = -k fix the multiplication order and the sign
    // convention.
    const quat i(1, 0, 0, 0), j(0, 1, 0, 0);
    expectQuat(i * j, quat(0, 0, 1, 0));
    expectQuat(j * i, quat(0, 0, -1, 0));
    quat p;
    expectQuat(composeQuats(p, i, j), quat(0, 0, -1, 0));  // i first, then j: j * i

    std::mt19937 gen(11);
    for (int n = 0; n < 500; ++n) {
        const quat a = randomUnitQuat(gen), b = randomUnitQuat(gen);
        SCOPED_TRACE(n);
        const quat ab = a * b;
        // The matrix of a * b is the matrix of a times the matrix of b: b applied first.
        mat3 product;
        expectMat3Near(matrixOf(ab), mult(product, matrixOf(a), matrixOf(b)), 1e-6f);
        expectQuatNear(composeQuats(p, a, b), b * a, 1e-6f);
        // The destination is also the first operand, so a component stored too early would spoil
        // the ones computed after it.
        quat alias = a;
        expectQuat(composeQuats(alias, alias, b), composeQuats(p, a, b));
        // Identity on either side.
        const quat left = quatIdentity * a, right = a * quatIdentity;
        // Component-wise EXPECT_EQ lets a zero differ in sign; the terms multiplied by 0 leave
        // non-zero components unchanged.
        EXPECT_EQ(left.x, a.x);
        EXPECT_EQ(left.y, a.y);
        EXPECT_EQ(left.z, a.z);
        EXPECT_EQ(left.w, a.w);
        EXPECT_EQ(right.x, a.x);
        EXPECT_EQ(right.w, a.w);
    }
}

TEST(AlgebraQuatProduct, InPlaceProductWithItselfSquares) {
    const quat q(0.1f, -0.5f, 0.3f, 0.8f);
    quat r = q;
    // Both operands and the result are one object, so the old components must be read before any
    // is replaced.
    r *= r;
    expectQuat(r, q * q);
    quat s = q;
    // The argument is the right-hand factor: q * k, not k * q.
    s *= quat(0, 0, 1, 0);
    expectQuat(s, q * quat(0, 0, 1, 0));
}

TEST(AlgebraQuatProduct, InverseAndConjugateNegateTheVectorPart) {
    const quat q(1, 2, 3, 4);
    // There is no division by the squared length, which is 30 here, so inverse() undoes a rotation
    // only for unit quaternions.
    expectQuat(q.inverse(), quat(-1, -2, -3, 4));
    quat c = q;
    expectQuat(conjugate(c), quat(-1, -2, -3, 4));
    quat p;
    expectQuat(conjugate(p, q), quat(-1, -2, -3, 4));
    // For a unit quat the conjugate undoes the rotation.
    std::mt19937 gen(3);
    const quat u = randomUnitQuat(gen);
    expectQuatNear(u * u.inverse(), quatIdentity, 1e-6f);
    float s = 0;
    EXPECT_EQ(dot(s, q, q), 30.0f);
    EXPECT_EQ(dot(q, quat(1, 1, 1, 1)), 10.0f);
}

// ---- Axis and angle --------------------------------------------------------------------------

TEST(AlgebraQuatAxisAngle, QuarterTurnAboutZ) {
    const float h = 0.7071068f;
    // The axis has length 2 and is normalized by the constructor. Half of the 90 degree angle
    // gives sine and cosine h.
    const quat fromCtor(vec3(0, 0, 2), kPi / 2);
    expectQuatNear(fromCtor, quat(0, 0, h, h), 6e-8f);
    quat q;
    expectQuatNear(axisToQuat(q, vec3(0, 0, 2), kPi / 2), quat(0, 0, h, h), 6e-8f);
    // A zero axis: axisToQuat keeps only the cosine.
    expectQuatNear(axisToQuat(q, vec3Zero, kPi / 2), quat(0, 0, 0, h), 6e-8f);
    // The vector part must be exactly zero, which the tolerance in the check above would not
    // prove.
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    // Rotating x by it gives y.
    vec3 v;
    expectVecNear(mult(v, matrixOf(fromCtor), vec3X), vec3Y, 1e-6f);
}

TEST(AlgebraQuatAxisAngle, ZeroAxisConstructsTheIdentity) {
    // With a zero axis the constructor ignores the angle, whereas axisToQuat above keeps its
    // cosine. A component of -0 counts as zero as well.
    expectQuat(quat(vec3Zero, 1.0f), quatIdentity);
    expectQuat(quat(vec3(0, -0.0f, 0), kPi), quatIdentity);
    // Any non-zero axis counts, however short: it is divided by its length.
    expectQuatNear(quat(vec3(0, 1e-12f, 0), kPi), quat(0, 1, 0, std::cos(kPi / 2)), 1e-7f);
}

TEST(AlgebraQuatNormalize, ThresholdIsZero) {
    // A length of 1e-6 is still scaled up to 1; the zero quaternion alone stays as it is. In the
    // last row the length is 5, giving 0.6 and -0.8.
    const struct {
        quat in, want;
    } cases[] = {
        {{0, 0, 0, 2}, {0, 0, 0, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1e-6f, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 3, 0, -4}, {0, 0.6f, 0, -0.8f}},
    };
    for (const auto& c : cases) {
        quat q = c.in;
        q.normalize();
        expectQuat(q, c.want);
    }
}

// ---- slerp -----------------------------------------------------------------------------------

TEST(AlgebraSlerp, EqualEndsAreCopied) {
    // Equal ends enclose an angle of 0, whose sine would be the divisor in the usual formula. The
    // result must hold even for s outside 0 to 1.
    for (float s : {0.0f, 0.3f, 1.0f, 2.0f, -1.0f}) {
        quat p(5, 5, 5, 5);
        expectQuat(slerp(p, s, quatIdentity, quatIdentity), quatIdentity);
    }
}

TEST(AlgebraSlerp, HalfwayToAQuarterTurnIsAnEighthTurn) {
    const float h = 0.7071068f;
    const quat q2(0, 0, h, h);
    quat p;
    // A quarter turn has a half angle of 45 degrees, so the midpoint has 22.5: sine 0.3826834 and
    // cosine 0.9238795.
    expectQuatNear(slerp(p, 0.5f, quatIdentity, q2), quat(0, 0, 0.3826834f, 0.9238795f), 1e-6f);
    expectQuatNear(slerp(p, 0.0f, quatIdentity, q2), quatIdentity, 1e-6f);
    expectQuatNear(slerp(p, 1.0f, quatIdentity, q2), q2, 1e-6f);
    quat alias = quatIdentity;  // p may be q1
    expectQuatNear(slerp(alias, 0.5f, alias, q2), quat(0, 0, 0.3826834f, 0.9238795f), 1e-6f);

    std::mt19937 gen(21);
    for (int i = 0; i < 300; ++i) {
        const quat a = randomUnitQuat(gen), b = randomUnitQuat(gen);
        // Skips ends that are nearly equal or nearly opposite, where the sine of the angle between
        // them is small and rounding errors grow.
        if (std::fabs(dot(a, b)) > 0.99f) continue;
        // Steps through 0, 0.1 and so on up to 1, both ends included.
        const float s = static_cast<float>(i % 11) / 10.0f;
        slerp(p, s, a, b);
        EXPECT_NEAR(std::sqrt(dot(p, p)), 1.0f, 2e-6f) << i;
    }
}

TEST(AlgebraSlerp, FollowsTheLongerArcWhenTheEndsPointApart) {
    // -q2 is the same rotation as q2, but slerp does not flip it: halfway is a 135 degree
    // turn about -z, not the 45 degree turn about +z.
    const float h = 0.7071068f;
    const quat q2(0, 0, -h, -h);
    quat p;
    // The dot product of the ends is -h, so they are 135 degrees apart as four-dimensional
    // vectors. Half of that is 67.5 degrees, with cosine 0.3826834 for w and sine 0.9238795 on the
    // negative z side.
    slerp(p, 0.5f, quatIdentity, q2);
    expectQuatNear(p, quat(0, 0, -0.9238795f, 0.3826834f), 1e-6f);
}
