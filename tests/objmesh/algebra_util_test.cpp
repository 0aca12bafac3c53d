/*
 * Checks the algebra library's rotations, matrix parts, norms, tangent frames, trackball, cube-map
 * directions, triangle circles, cosine polynomials, random scalars and finite-number assertions.
 * Expected values come from special cases worked out by hand, from a second route to the same
 * result, or from geometric properties tested on random input. The geometric loops draw from
 * mt19937 generators with fixed seeds and put the iteration number or the input in a SCOPED_TRACE,
 * so a failure can be found again. The random scalar tests depend instead on the process-wide
 * state of std::rand. Exact comparison is used where the rounding is predictable, and a tolerance
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "algebra.h"
#include "algebra_test_support.h"

using namespace algebra_test;

namespace {

const float kPi = 3.1415927f;

// tangentBasis leaves its frame in rows: the direction of growing s in row 0, that of growing t in
// row 1 and the normal in row 2.
vec3 row(const mat3& B, int r) {
    return vec3(B(r, 0), B(r, 1), B(r, 2));
}

// Fills B before a tangentBasis call, since that call can depend on the rows it finds there when
// the texture coordinates are degenerate.
void setRows(mat3& B, const vec3& r0, const vec3& r1, const vec3& r2) {
    const vec3 rows[3] = {r0, r1, r2};
    for (int r = 0; r < 3; ++r) {
        B(r, 0) = rows[r].x;
        B(r, 1) = rows[r].y;
        B(r, 2) = rows[r].z;
    }
}

vec3 randomUnit(std::mt19937& gen) {
    std::uniform_real_distribution<float> c(-1.0f, 1.0f);
    for (;;) {
        vec3 v(c(gen), c(gen), c(gen));
        // Draws near the origin are thrown away, because dividing by a tiny length would magnify
        // rounding error and a zero vector has no direction. The directions are not spread evenly:
        // the cube's corners hold more of the volume.
        if (v.length() < 0.1f) continue;
        normalize(v);
        return v;
    }
}

void expectRotation(const mat3& M, float tol) {
    mat3 T, P;
    transpose(T, M);
    // M times its transpose being the identity proves the rows orthonormal but also admits
    // mirrorings; the determinant of +1 rules those out.
    expectMat3Near(mult(P, M, T), mat3Identity, tol);
    EXPECT_NEAR(determinant(M), 1.0f, tol);
}

}  // namespace

// ---- Rotation matrices -----------------------------------------------------------------------

TEST(AlgebraRotation, QuarterTurnAboutZFromAxisAndAngle) {
    mat3 M;
    rotationFromAxisAngle(M, kPi / 2, vec3Z);
    const float c = std::cos(kPi / 2);  // not exactly 0 in single precision
    // The sine of kPi / 2 rounds to exactly 1, so these elements can be compared exactly. Vectors
    // are columns on the right: M(1, 0) = 1 is what carries x to y.
    EXPECT_EQ(M(0, 1), -1.0f);
    EXPECT_EQ(M(1, 0), 1.0f);
    EXPECT_EQ(M(2, 2), 1.0f);
    EXPECT_EQ(M(0, 0), c);
    EXPECT_EQ(M(1, 1), c);
    for (const auto& rc : {std::pair<int, int>{0, 2}, {2, 0}, {1, 2}, {2, 1}})
        EXPECT_EQ(M(rc.first, rc.second), 0.0f) << rc.first << "," << rc.second;
    // The tolerance takes in the cosine, about -4.4e-8, which remains in the x component.
    expectVecNear(M * vec3X, vec3Y, 1e-7f);
}

TEST(AlgebraRotation, AxisAngleAgreesWithTheQuaternionAndKeepsTheAxis) {
    std::mt19937 gen(17);
    std::uniform_real_distribution<float> angle(-6.0f, 6.0f);
    for (int i = 0; i < 500; ++i) {
        const vec3 axis = randomUnit(gen);
        const float theta = angle(gen);
        SCOPED_TRACE(i);
        mat3 M;
        rotationFromAxisAngle(M, theta, axis);
        expectRotation(M, 2e-6f);
        // A rotation leaves its own axis in place, which catches a matrix that is orthonormal but
        // turns about something else.
        expectVecNear(M * axis, axis, 2e-6f);
        quat q;
        mat3 fromQuat;
        // axisToQuat takes the axis before the angle, the reverse of rotationFromAxisAngle.
        axisToQuat(q, axis, theta).toMatrix(fromQuat);
        expectMat3Near(M, fromQuat, 2e-6f);
    }
}

TEST(AlgebraRotation, FromToSpecialCases) {
    mat3 M;
    rotationFromTo(M, vec3X, vec3Y);
    mat3 want = mat3Identity;
    // A quarter turn from x to y about z: column 0 becomes (0, 1, 0) and column 1 becomes (-1, 0,
    // 0), without rounding.
    want(0, 0) = want(1, 1) = 0;
    want(0, 1) = -1;
    want(1, 0) = 1;
    expectMat3(M, want);

    rotationFromTo(M, vec3X, vec3X);
    expectMat3(M, mat3Identity);

    rotationFromTo(M, vec3X, vec3NegX);  // a point reflection, not a rotation
    // Opposite vectors fix no single plane to turn in. The expected result is minus the identity,
    // which does take x to -x but has determinant -1.
    mat3 negI = mat3Identity;
    negate(negI);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(M.m[k], negI.m[k]) << k;
}

TEST(AlgebraRotation, FromToTakesUOntoV) {
    std::mt19937 gen(23);
    for (int i = 0; i < 1000; ++i) {
        const vec3 u = randomUnit(gen), v = randomUnit(gen);
        SCOPED_TRACE(i);
        mat3 M;
        rotationFromTo(M, u, v);
        expectVecNear(M * u, v, 3e-6f);
        // For unit vectors this length is the sine of the angle between them, so pairs within
        // about 0.6 degrees of parallel or opposite are held to the mapping above but not to being
        // a rotation.
        if (length(cross(u, v)) > 0.01f) expectRotation(M, 3e-6f);
    }
}

// ---- Parts of a mat4 -------------------------------------------------------------------------

TEST(AlgebraMat4Parts, SettersWriteOnlyWhatTheyName) {
    // The elements of start all differ, so one that is moved or overwritten outside the rotation
    // block shows up.
    const mat4 start = distinctMat4();
    // (1, 2, 2) has length 3, so the division gives a unit axis.
    const vec3 axis = vec3(1, 2, 2) / 3.0f;
    mat3 R;
    rotationFromAxisAngle(R, 0.7f, axis);
    quat q;
    axisToQuat(q, axis, 0.7f);
    mat3 fromQuat, fromTo;
    q.toMatrix(fromQuat);
    rotationFromTo(fromTo, vec3X, vec3Z);

    // Lambdas without captures convert to plain function pointers, so each case receives all the
    // sources and uses just the one it needs. The expected matrices come from the standalone
    // functions and must match exactly, without a tolerance.
    const struct {
        const char* name;
        void (*apply)(mat4&, const mat3&, const quat&, const vec3&);
        const mat3* expected;
    } cases[] = {
        {"mat3", [](mat4& M, const mat3& r, const quat&, const vec3&) { M.setRotation(r); }, &R},
        {"quat", [](mat4& M, const mat3&, const quat& qq, const vec3&) { M.setRotation(qq); },
         &fromQuat},
        {"angle and axis",
         [](mat4& M, const mat3&, const quat&, const vec3& a) { M.setRotation(0.7f, a); }, &R},
        {"from to",
         [](mat4& M, const mat3&, const quat&, const vec3&) { M.setRotation(vec3X, vec3Z); },
         &fromTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mat4 M = start;
        c.apply(M, R, q, axis);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) {
                if (r < 3 && col < 3)
                    EXPECT_EQ(el(M, r, col), (*c.expected)(r, col)) << r << "," << col;
                else
                    EXPECT_EQ(el(M, r, col), el(start, r, col)) << r << "," << col;
            }
        // Reading the block back must return the same nine values, with no renormalizing on the
        // way.
        mat3 back;
        expectMat3(M.getRotation(back), *c.expected);
    }
}

TEST(AlgebraMat4Parts, ScaleAndTranslationRoundTrip) {
    mat4 M = mat4Identity;
    M.setRotation(0.5f, vec3Z);
    const mat4 rotated = M;
    // setScale replaces the diagonal rather than multiplying it, so the cosines of the rotation
    // are lost there.
    M.setScale(vec3(2, 3, 4));
    for (int k = 0; k < 16; ++k) {
        if (k == 0 || k == 5 || k == 10) continue;
        EXPECT_EQ(M.m[k], rotated.m[k]) << k;  // off-diagonal rotation elements kept
    }
    vec3 s;
    // The scale is read from the diagonal and not from column lengths: column 0 still holds
    // sin(0.5), about 0.48, so its length is above 2.
    expectVec(M.getScale(s), vec3(2, 3, 4));
    M.setTranslation(vec3(-1, 5, 7));
    vec3 t;
    expectVec(M.getTranslation(t), vec3(-1, 5, 7));
    EXPECT_EQ(M.m[12], -1.0f);
    EXPECT_EQ(M.m[13], 5.0f);
    EXPECT_EQ(M.m[14], 7.0f);
    EXPECT_EQ(M.m[15], 1.0f);
    // Asked again after setTranslation, to show that the translation did not disturb the diagonal.
    expectVec(M.getScale(s), vec3(2, 3, 4));

    mat4 P = mat4Identity;
    P.setRotation(1.1f, vec3Y);
    quat fromMat4, fromBlock;
    mat3 block;
    // Two routes to one quaternion, straight from the mat4 and through its 3x3 block, must agree
    // exactly, signs included.
    P.getRotation(fromMat4);
    fromBlock.fromMatrix(P.getRotation(block));
    expectQuat(fromMat4, fromBlock);
}

// ---- Norms and negation ----------------------------------------------------------------------

TEST(AlgebraNorms, ColumnAndRowSums) {
    mat3 Z;
    for (float& f : Z.m) f = 0;
    EXPECT_EQ(norm1(Z), 0.0f);
    EXPECT_EQ(normInf(Z), 0.0f);

    mat3 M = Z;
    M(0, 0) = 1;
    M(1, 0) = -2;
    M(2, 0) = 3;
    // The only filled column sums to 1 + 2 + 3 = 6 in magnitude, while the largest row sum is 3.
    // Without absolute values the -2 would give a column sum of 2.
    EXPECT_EQ(norm1(M), 6.0f);
    EXPECT_EQ(normInf(M), 3.0f);

    // Rows (1, -2, 3), (0, 5, 0), (-4, 0, 0): columns sum to 5, 7, 3; rows to 6, 5, 4.
    mat3 G = Z;
    G(0, 0) = 1, G(0, 1) = -2, G(0, 2) = 3, G(1, 1) = 5, G(2, 0) = -4;
    EXPECT_EQ(norm1(G), 7.0f);
    EXPECT_EQ(normInf(G), 6.0f);

    // A NaN sum never wins.
    mat3 N = G;
    // This spoils column 0 and row 0. The remaining columns sum to 7 and 3 and the remaining rows
    // to 5 and 4, so the results are 7 and 5.
    N(0, 0) = kNaN;
    EXPECT_EQ(norm1(N), 7.0f);
    EXPECT_EQ(normInf(N), 5.0f);
}

TEST(AlgebraNegate, FlipsEverySignAndTwiceRestores) {
    mat4 M = distinctMat4();
    // Zeros of both signs tell a true sign flip from subtraction: 0 - 0 gives +0, which sameFloat
    // does not accept as -0.
    M.m[3] = 0.0f;
    M.m[4] = -0.0f;
    const mat4 start = M;
    negate(M);
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(sameFloat(M.m[k], -start.m[k])) << k;
    expectMat4(negate(M), start);
    mat3 N = distinctMat3();
    const mat3 n0 = N;
    negate(N);
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(sameFloat(N.m[k], -n0.m[k])) << k;
    expectMat3(negate(N), n0);
}

// ---- Tangent basis ---------------------------------------------------------------------------

TEST(AlgebraTangentBasis, UnitRightTriangle) {
    // s grows along x and t along y, so the frame is the coordinate axes themselves.
    const vec3 P0(0, 0, 0), P1(1, 0, 0), P2(0, 1, 0);
    const vec2 T0(0, 0), T1(1, 0), T2(0, 1);
    mat3 B;
    tangentBasis(B, P0, P1, P2, T0, T1, T2, vec3Z);
    expectMat3(B, mat3Identity);

    // A normal on the other side flips row 2 only.
    tangentBasis(B, P0, P1, P2, T0, T1, T2, vec3NegZ);
    expectVec(row(B, 0), vec3X);
    expectVec(row(B, 1), vec3Y);
    expectVec(row(B, 2), vec3NegZ);

    // Stretched positions: the rows are still unit directions of growing s and t.
    tangentBasis(B, P0, vec3(2, 0, 0), vec3(0, 3, 0), T0, T1, T2, vec3Z);
    expectMat3(B, mat3Identity);
}

TEST(AlgebraTangentBasis, DegenerateTextureCoordinatesKeepTheEntryRows) {
    const vec3 P0(0, 0, 0), P1(1, 0, 0), P2(0, 1, 0);
    const vec2 T0(0, 0), T1(1, 0);
    mat3 B;
    // Rows 0 and 1 enter with lengths 2 and 3 and must leave as unit x and y, so kept rows are
    // still normalized. The nines in row 2 must be replaced by the normal.
    setRows(B, vec3(2, 0, 0), vec3(0, 3, 0), vec3(9, 9, 9));
    tangentBasis(B, P0, P1, P2, T0, T1, T1, vec3Z);  // T1 == T2
    expectMat3(B, mat3Identity);
}

TEST(AlgebraTangentBasis, ZeroRowsStayFinite) {
    const vec3 P0(0, 0, 0), P1(1, 0, 0), P2(0, 1, 0);
    const vec2 T0(0, 0), T1(1, 0);
    mat3 B;
    setRows(B, vec3Zero, vec3Zero, vec3(9, 9, 9));
    tangentBasis(B, P0, P1, P2, T0, T1, T1, vec3Z);
    // Row 2 is zero as well, although the corners span a proper triangle and vec3Z is passed in:
    // the normal follows from rows 0 and 1, which give none here.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(B.m[k], 0.0f) << k;

    // Collinear corners give a zero normal: it is not divided by.
    tangentBasis(B, P0, P1, vec3(2, 0, 0), T0, T1, vec2(0, 1), vec3Z);
    // The texture coordinates are sound in this case, but position changes by (1, 0, 0) along s
    // and by (2, 0, 0) along t. These are parallel, so their cross product is zero.
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(std::isfinite(B.m[k])) << k;
    expectVec(row(B, 2), vec3Zero);
}

TEST(AlgebraTangentBasis, RandomTrianglesGiveAnOrthonormalFrame) {
    std::mt19937 gen(31);
    std::uniform_real_distribution<float> c(-5.0f, 5.0f);
    std::uniform_real_distribution<float> uv(0.0f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        const vec3 P0(c(gen), c(gen), c(gen)), P1(c(gen), c(gen), c(gen)),
            P2(c(gen), c(gen), c(gen));
        const vec2 T0(uv(gen), uv(gen)), T1(uv(gen), uv(gen)), T2(uv(gen), uv(gen));
        // Twice the signed area of the triangle in texture space, and the divisor in dPds below.
        const float st = (T1.x - T0.x) * (T2.y - T0.y) - (T1.y - T0.y) * (T2.x - T0.x);
        const vec3 faceNormal = cross(P1 - P0, P2 - P0);
        // Thin triangles in either space magnify rounding error beyond the tolerances used here.
        if (std::fabs(st) < 0.05f || faceNormal.length() < 0.5f) continue;
        // Alternating the side of the given normal makes the frame come out on both sides of the
        // face.
        const vec3 N = (i % 2) ? faceNormal : vec3Zero - faceNormal;
        SCOPED_TRACE(i);
        mat3 B;
        tangentBasis(B, P0, P1, P2, T0, T1, T2, N);
        const vec3 t = row(B, 0), b = row(B, 1), n = row(B, 2);
        EXPECT_NEAR(t.length(), 1.0f, 1e-5f);
        EXPECT_NEAR(b.length(), 1.0f, 1e-5f);
        EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
        EXPECT_NEAR(dot(n, t), 0.0f, 1e-4f);
        EXPECT_NEAR(dot(n, b), 0.0f, 1e-4f);
        // The directions of s and t are seldom perpendicular on a random triangle, so this holds
        // because the frame is made orthogonal, not because of the input.
        EXPECT_NEAR(dot(t, b), 0.0f, 1e-5f);
        EXPECT_GE(dot(n, N), 0.0f);
        // Row 0 points along the derivative of position with respect to s.
        const vec3 e1 = P1 - P0, e2 = P2 - P0;
        const float dt1 = T1.y - T0.y, dt2 = T2.y - T0.y;
        // With e1 = ds1 * dPds + dt1 * dPdt and e2 likewise, dt2 * e1 - dt1 * e2 cancels dPdt and
        // leaves st * dPds.
        const vec3 dPds = (dt2 * e1 - dt1 * e2) / st;
        EXPECT_GT(dot(t, dPds), 0.0f);
        // As t has unit length, this quotient is the sine of the angle between the two directions.
        EXPECT_LT(length(cross(t, dPds)) / dPds.length(), 1e-4f);
    }
}

// ---- Trackball -------------------------------------------------------------------------------

TEST(AlgebraTrackball, ProjectionIsSphereInsideAndHyperbolaOutside) {
    // With d the distance of (x, y) from the centre, z is sqrt(r * r - d * d) near the centre and
    // (r * r / 2) / d farther out. For r = 1, d = 0.5 gives sqrt(0.75) and d = 3 gives about 0.5 /
    // 3. The expected values carry the rounding of 0.70710677 squared, so they compare exactly.
    const struct {
        float r, x, y, z;
    } cases[] = {
        {1, 0, 0, 1},
        {1, 0.5f, 0, std::sqrt(0.75f)},
        {1, 1, 0, 0.49999997f},
        {2, 0, 0, 2},
        {1, 0, -3, (0.70710677f * 0.70710677f) / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.x << "," << c.y);
        EXPECT_EQ(trackballProject(c.r, c.x, c.y), c.z);
    }
    // The pieces meet at d = r / sqrt(2).
    const float d = 1.0f / std::sqrt(2.0f);
    // The neighbouring floats on either side of d take different formulas, and both must give
    // about 0.7071.
    EXPECT_NEAR(trackballProject(1, std::nextafter(d, 0.0f), 0),
                trackballProject(1, std::nextafter(d, 1.0f), 0), 1e-6f);
}

TEST(AlgebraTrackball, NoRadiusGivesNoHeight) {
    // NaN fails ordered comparisons, so a test of r > 0 turns it away with the others while a test
    // of r <= 0 would let it through.
    for (float r : {0.0f, -1.0f, kNaN}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(trackballProject(r, 0, 0), 0.0f);
        EXPECT_EQ(trackballProject(r, 0.3f, -2), 0.0f);
    }
}

TEST(AlgebraTrackball, EqualPointsOrNoSizeGiveTheIdentity) {
    const struct {
        vec2 a, b;
        float size;
    } cases[] = {
        {{0.2f, 0.3f}, {0.2f, 0.3f}, 1},  {{0.2f, 0.3f}, {0.2f, 0.3f}, 0},
        {{0.2f, 0.3f}, {0.2f, 0.3f}, -1}, {{0, 0}, {0.5f, 0}, 0},
        {{0, 0}, {0.5f, 0}, -2},          {{0, 0}, {0.5f, 0}, kNaN},
    };
    for (const auto& c : cases) {
        // The sevens make a call that returns without writing its result show up.
        quat q(7, 7, 7, 7);
        expectQuat(trackball(q, c.a, c.b, c.size), quatIdentity);
    }
}

TEST(AlgebraTrackball, DragRotatesTheFirstPointTowardsTheSecond) {
    const vec2 pt1(0, 0), pt2(0.3f, 0.1f);
    const float size = 1.0f;
    quat q;
    trackball(q, pt1, pt2, size);
    const vec3 p1(pt1.x, pt1.y, trackballProject(size, pt1.x, pt1.y));
    const vec3 p2(pt2.x, pt2.y, trackballProject(size, pt2.x, pt2.y));
    // The angle is twice the arcsine of the chord over the size. Here the chord is about 0.32,
    // giving a turn of about 0.65 radians, roughly double the angle between p1 and p2. So the
    // checks below look at the plane and sense of the turn, not at its landing on p2.
    const float t = length(p1 - p2) / size;
    quat want;
    expectQuat(q, axisToQuat(want, cross(p1, p2), 2.0f * std::asin(t)));

    mat3 R;
    q.toMatrix(R);
    vec3 a = p1, b = p2;
    normalize(a);
    normalize(b);
    // p1 turns in the plane of p1 and p2, in the sense that takes it towards p2.
    const vec3 turned = R * a;
    vec3 planeNormal = cross(a, b);
    normalize(planeNormal);
    EXPECT_NEAR(dot(turned, planeNormal), 0.0f, 1e-6f);
    EXPECT_GT(dot(cross(a, turned), planeNormal), 0.0f);
    // A drag longer than the ball is clamped to half a turn.
    trackball(q, vec2(-3, 0), vec2(3, 0), 1);
    // Both points lie at the same height, so the chord is 6 and the ratio 6, whose arcsine would
    // be NaN. Clamped to 1 it gives a turn of pi, and w is the cosine of half of that.
    EXPECT_NEAR(q.w, std::cos(kPi / 2), 1e-7f);
}

// ---- Cube-map directions ---------------------------------------------------------------------

TEST(AlgebraCubeMap, CentreTexelsPointAlongTheMajorAxes) {
    // Faces are numbered +x, -x, +y, -y, +z, -z. With one texel per face, its centre is the face
    // centre, so the axis comes out exactly.
    const vec3* axes[6] = {&vec3X, &vec3NegX, &vec3Y, &vec3NegY, &vec3Z, &vec3NegZ};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        vec3 dir;
        cubeMapDirection(face, 0, 0, 1, dir);
        EXPECT_EQ(dir.x, axes[face]->x);
        EXPECT_EQ(dir.y, axes[face]->y);
        EXPECT_EQ(dir.z, axes[face]->z);
    }
    vec3 dir;
    // In a 2 by 2 face, texel (0, 0) has its centre a quarter of the way in, at -0.5 on both face
    // coordinates. On +z that is (-0.5, 0.5, 1), which is divided by its length sqrt(1.5).
    expectVecNear(cubeMapDirection(4, 0, 0, 2, dir), vec3(-0.40825f, 0.40825f, 0.81650f), 1e-5f);
}

TEST(AlgebraCubeMap, UnknownFaceOrNoTexelsOnlyNormalizes) {
    const struct { int face, size; } cases[] = {{6, 4}, {-1, 4}, {100, 1}, {0, 0}, {2, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.face << " " << c.size);
        // dir is input as well as output: with no valid face or size the caller's vector is kept
        // and scaled to unit length, here by 1/5. A zero vector must stay zero rather than become
        // NaN.
        vec3 dir(0, 3, 4);
        expectVec(cubeMapDirection(c.face, 1, 1, c.size, dir), vec3(0, 0.6f, 0.8f));
        vec3 zero = vec3Zero;
        expectVec(cubeMapDirection(c.face, 1, 1, c.size, zero), vec3Zero);
    }
}

TEST(AlgebraCubeMap, DirectionsLookUpTheSameTexel) {
    // The cube-map lookup rule: the face of the largest component, then per face the
    // coordinates (sc, tc) divided by that component's magnitude.
    std::mt19937 gen(41);
    for (int n = 0; n < 2000; ++n) {
        const int size = 1 + static_cast<int>(gen() % 64);
        const int face = static_cast<int>(gen() % 6);
        const int i = static_cast<int>(gen() % static_cast<unsigned>(size));
        const int j = static_cast<int>(gen() % static_cast<unsigned>(size));
        vec3 r;
        cubeMapDirection(face, i, j, size, r);
        SCOPED_TRACE(::testing::Message() << face << " " << i << "," << j << " of " << size);
        EXPECT_NEAR(r.length(), 1.0f, 1e-6f);
        const float ax = std::fabs(r.x), ay = std::fabs(r.y), az = std::fabs(r.z);
        int found;
        float sc, tc, ma;
        // Texel centres lie strictly inside a face, so the major component is the largest by a
        // clear margin and the order of these tests settles no real ties.
        if (ax >= ay && ax >= az) {
            found = r.x > 0 ? 0 : 1;
            sc = r.x > 0 ? -r.z : r.z;
            tc = -r.y;
            ma = ax;
        } else if (ay >= az) {
            found = r.y > 0 ? 2 : 3;
            sc = r.x;
            tc = r.y > 0 ? r.z : -r.z;
            ma = ay;
        } else {
            found = r.z > 0 ? 4 : 5;
            sc = r.z > 0 ? r.x : -r.x;
            tc = -r.y;
            ma = az;
        }
        EXPECT_EQ(found, face);
        const float s = (sc / ma + 1) / 2, t = (tc / ma + 1) / 2;
        // The centre of texel i lies at s * size = i + 0.5, so rounding would have to shift it by
        // half a texel to change the result of floor.
        EXPECT_EQ(static_cast<int>(std::floor(s * static_cast<float>(size))), i);
        EXPECT_EQ(static_cast<int>(std::floor(t * static_cast<float>(size))), j);
    }
}

// ---- Triangle measures -----------------------------------------------------------------------

TEST(AlgebraTriangle, MeasuresOfTheUnitRightTriangle) {
    const vec3 A(0, 0, 0), B(1, 0, 0), C(0, 1, 0);
    EXPECT_EQ(triangleArea(A, B, C), 0.5f);
    EXPECT_NEAR(trianglePerimeter(A, B, C), 2.0f + std::sqrt(2.0f), 1e-6f);
    vec3 center;
    const float inR = inCircle(center, A, B, C);
    // The in-radius is the area over half the perimeter: 0.5 / ((2 + sqrt(2)) / 2) = 1 - sqrt(2) /
    // 2, about 0.293. The circle touches both legs, so its centre is that far from each.
    const float k = 1.0f - std::sqrt(2.0f) / 2.0f;
    expectVecNear(center, vec3(k, k, 0), 1e-6f);
    EXPECT_NEAR(inR, k, 1e-6f);
    const float circR = circumCircle(center, A, B, C);
    // The circumcentre of a right triangle is the midpoint of the hypotenuse.
    expectVecNear(center, vec3(0.5f, 0.5f, 0), 1e-6f);
    EXPECT_NEAR(circR, std::sqrt(2.0f) / 2.0f, 1e-6f);
}

TEST(AlgebraTriangle, DegenerateTrianglesGiveTheFirstCornerAndNoRadius) {
    const vec3 A(1, 2, 3);
    const struct {
        const char* name;
        vec3 B, C;
    } cases[] = {
        {"coincident", A, A},
        {"collinear", {2, 3, 4}, {3, 4, 5}},
        {"two equal", A, {4, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The nines prove that center is written even when there is no circle.
        vec3 center(9, 9, 9);
        EXPECT_EQ(inCircle(center, A, c.B, c.C), 0.0f);
        expectVec(center, A);
        center = vec3(9, 9, 9);
        EXPECT_EQ(circumCircle(center, A, c.B, c.C), 0.0f);
        expectVec(center, A);
    }

    // The in-circle needs an area of at least 0.00001: legs of 0.004 give 0.000008, legs of
    // 0.005 give 0.0000125.
    const struct {
        float leg;
        bool hasCircle;
    } small[] = {{0.004f, false}, {0.005f, true}};
    for (const auto& c : small) {
        SCOPED_TRACE(c.leg);
        const vec3 O(0, 0, 0), B(c.leg, 0, 0), C(0, c.leg, 0);
        vec3 center(9, 9, 9);
        const float r = inCircle(center, O, B, C);
        if (c.hasCircle) {
            EXPECT_GT(r, 0.0f);
            // The factor is 1 - sqrt(2) / 2 again, scaled by the leg.
            expectVecNear(center, vec3(c.leg * 0.29289f, c.leg * 0.29289f, 0), 1e-7f);
        } else {
            EXPECT_EQ(r, 0.0f);
            expectVec(center, O);
        }
    }
}

TEST(AlgebraTriangle, CirclesTouchTheCornersAndTheSides) {
    std::mt19937 gen(53);
    std::uniform_real_distribution<float> c(-3.0f, 3.0f);
    for (int n = 0; n < 500; ++n) {
        const vec3 A(c(gen), c(gen), c(gen)), B(c(gen), c(gen), c(gen)), C(c(gen), c(gen), c(gen));
        const float area = triangleArea(A, B, C);
        // Slivers put the circumcentre far away and would swamp the tolerances, which are relative
        // to the size of each result.
        if (area < 0.5f) continue;
        SCOPED_TRACE(n);
        EXPECT_NEAR(area, 0.5f * length(cross(B - A, C - A)), 1e-4f * area);
        vec3 cc;
        const float R = circumCircle(cc, A, B, C);
        for (const vec3* p : {&A, &B, &C}) EXPECT_NEAR(length(*p - cc), R, 1e-3f * R);
        vec3 ic;
        const float r = inCircle(ic, A, B, C);
        const vec3* corners[3] = {&A, &B, &C};
        for (int s = 0; s < 3; ++s) {
            const vec3& p = *corners[s];
            const vec3& q = *corners[(s + 1) % 3];
            // Distance from the centre to the line through p and q: the parallelogram's area
            // divided by its base. It must equal r for all three sides.
            const float distance = length(cross(q - p, ic - p)) / length(q - p);
            EXPECT_NEAR(distance, r, 1e-3f * r);
        }
    }
}

// ---- Cosine polynomials ----------------------------------------------------------------------

namespace {

// The polynomials rebuilt from the coefficient bits, to compare bit for bit.
float referenceFastCos(float x) {
    // Nested evaluation in x squared. The order of operations matters as much as the coefficients,
    // since another grouping may round differently and fail the bit comparison.
    const float y = x * x;
    return (fromBits(0x3D17C1BE) * y - fromBits(0x3EFE4F76)) * y + 1.0f;
}

float referenceFastCosPrecise(float x) {
    const float y = x * x;
    // Highest power first, from x^10 down to the constant, with alternating signs.
    return ((((-fromBits(0x348BDAD9) * y + fromBits(0x37CFB5A1)) * y - fromBits(0x3AB609BA)) * y +
             fromBits(0x3D2AAAA4)) *
                y -
            0.5f) *
               y +
           1.0f;
}

}  // namespace

TEST(AlgebraFastCos, CoefficientsHaveTheirBits) {
    EXPECT_EQ(bits(0.03705f), 0x3D17C1BEu);
    EXPECT_EQ(bits(0.4967f), 0x3EFE4F76u);
    EXPECT_EQ(bits(2.605e-7f), 0x348BDAD9u);
    EXPECT_EQ(bits(2.47609e-5f), 0x37CFB5A1u);
    EXPECT_EQ(bits(0.0013888397f), 0x3AB609BAu);
    EXPECT_EQ(bits(0.04166664f), 0x3D2AAAA4u);
    for (int k = -4000; k <= 4000; ++k) {
        const float x = static_cast<float>(k) / 1000.0f;
        // ASSERT rather than EXPECT, so a wrong coefficient stops at the first x instead of
        // reporting thousands of them.
        ASSERT_TRUE(sameFloat(fastCos(x), referenceFastCos(x))) << x;
        ASSERT_TRUE(sameFloat(fastCosPrecise(x), referenceFastCosPrecise(x))) << x;
    }
    // Large arguments isolate the leading coefficients.
    for (float x : {1024.0f, 65536.0f, 1e6f}) {
        EXPECT_TRUE(sameFloat(fastCos(x), referenceFastCos(x))) << x;
        // At 65536 and 1e6 the x^10 term exceeds the float range, so both sides must reach minus
        // infinity.
        EXPECT_TRUE(sameFloat(fastCosPrecise(x), referenceFastCosPrecise(x))) << x;
    }
}

TEST(AlgebraFastCos, KnownValuesAndAccuracy) {
    EXPECT_EQ(fastCos(0), 1.0f);
    EXPECT_EQ(fastCosPrecise(0), 1.0f);
    EXPECT_NEAR(fastCos(1), 0.54035f, 1e-6f);
    EXPECT_NEAR(fastCosPrecise(1), 0.5403023f, 1e-7f);
    // Beyond a quarter turn the short polynomial drifts far from the cosine, which is -1 here;
    // these two lines pin the polynomials' own values, not their accuracy.
    EXPECT_NEAR(fastCos(kPi), -0.2932f, 1e-4f);
    EXPECT_NEAR(fastCosPrecise(kPi), -1.0008f, 1e-4f);
    for (int k = -1000; k <= 1000; ++k) {
        const float x = static_cast<float>(k) * (kPi / 2) / 1000.0f;
        // Computed in double so that the reference adds practically no error to the 2e-7 bound.
        const double exact = std::cos(static_cast<double>(x));
        EXPECT_NEAR(fastCos(x), exact, 1.2e-3) << x;
        EXPECT_NEAR(fastCosPrecise(x), exact, 2e-7) << x;
        // x enters only as its square, so the results for x and -x are identical.
        EXPECT_EQ(fastCos(-x), fastCos(x));
    }
}

// ---- Random scalar ---------------------------------------------------------------------------

TEST(AlgebraRandomScalar, StaysInRangeOnTheGridAndSpreadsEvenly) {
    // The steps run from -16383 to 16384, so the top value lies slightly above 1, at about
    // 1.00006.
    const float top = 16384.0f / 16383.0f;
    int buckets[8] = {};
    const int draws = 80000;
    for (int n = 0; n < draws; ++n) {
        const float v = randomScalar();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, top);
        // One of the 32768 steps (r - 16383) / 16383.
        const float r = std::round(v * 16383.0f) + 16383.0f;
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 32767.0f);
        ASSERT_EQ(static_cast<float>(static_cast<int>(r) - 16383) / 16383.0f, v);
        // 32768 steps over 8 buckets makes 4096 steps each. About 10000 draws are expected per
        // bucket, and the allowed 1000 is over ten standard deviations.
        ++buckets[static_cast<int>(r) / 4096];
    }
    for (int b = 0; b < 8; ++b) EXPECT_NEAR(buckets[b], draws / 8, draws / 8 / 10) << b;
}

TEST(AlgebraRandomScalar, IsTheGeneratorsNextValueOnItsStep) {
    // The generator's values under a fixed seed, far enough to meet both ends of the range.
    const unsigned seed = 20240611u;
    std::srand(seed);
    std::vector<int> steps(400000);
    for (int& r : steps) r = std::rand() % 32768;
    // Guards the test itself: without both extreme steps in the sequence, the end-value checks
    // below would pass without running.
    ASSERT_NE(std::find(steps.begin(), steps.end(), 0), steps.end());
    ASSERT_NE(std::find(steps.begin(), steps.end(), 32767), steps.end());

    // Seeding again replays the same sequence. randomScalar must take exactly one value from
    // std::rand per call, or the later draws would all be out of step.
    std::srand(seed);
    size_t mismatches = 0;
    for (size_t n = 0; n < steps.size(); ++n) {
        // 16383.0 is a double, so the division is done in double and rounded once to float.
        const float want = static_cast<float>(static_cast<float>(steps[n] - 16383) / 16383.0);
        const float got = randomScalar();
        // The counter moves only on a mismatch, and its old value is 0 just once, so the first one
        // is reported in full and the rest are only counted.
        if (!sameFloat(got, want) && mismatches++ == 0)
            ADD_FAILURE() << "draw " << n << ": r = " << steps[n] << " gives " << got;
        if (steps[n] == 32767) {
            EXPECT_EQ(got, static_cast<float>(16384.0 / 16383.0));
        } else if (steps[n] == 0) {
            EXPECT_EQ(got, -1.0f);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// ---- Finite-number assertions ----------------------------------------------------------------

TEST(AlgebraAssertValid, FiniteValuesPass) {
    // The smallest denormal and the largest finite floats lie at the edges of what must be
    // accepted. The test passes by getting past the calls without being stopped.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    assertValid(vec3(0, -0.0f, 1));
    assertValid(vec3(huge, -huge, tiny));
    assertValid(0.0f);
    assertValid(-huge);
    assertValid(tiny);
    SUCCEED();
}

#ifndef NDEBUG
TEST(AlgebraAssertValidDeathTest, NaNOrInfinityStopsWithTheExpressionAndLine) {
    // These strings are regular expressions, so the parentheses and dots of the message are
    // escaped. The file and line are part of the match and must agree with what the library
    // prints.
    const char* vecReport =
        "Assertion failed: !_isnan\\(v\\.x\\) && !_isnan\\(v\\.y\\) && !_isnan\\(v\\.z\\) && "
        "_finite\\(v\\.x\\) && _finite\\(v\\.y\\) && _finite\\(v\\.z\\), file algebra, line 1735";
    // EXPECT_DEATH runs the statement in a child process, so the test itself lives on to the next
    // case. The four vectors put a bad value in each component in turn.
    EXPECT_DEATH(assertValid(vec3(1, kNaN, 0)), vecReport);
    EXPECT_DEATH(assertValid(vec3(kNaN, 0, 0)), vecReport);
    EXPECT_DEATH(assertValid(vec3(0, 0, -kInf)), vecReport);
    EXPECT_DEATH(assertValid(vec3(kInf, 0, 0)), vecReport);
    const char* scalarReport =
        "Assertion failed: !_isnan\\(lambda\\) && _finite\\(lambda\\), file algebra, line 1740";
    EXPECT_DEATH(assertValid(kInf), scalarReport);
    EXPECT_DEATH(assertValid(-kInf), scalarReport);
    EXPECT_DEATH(assertValid(kNaN), scalarReport);
}
#else
TEST(AlgebraAssertValid, DoesNothingWhenAssertionsAreOff) {
    // With NDEBUG defined, the inputs that stop the program in the other branch must simply
    // return.
    assertValid(vec3(1, kNaN, 0));
    assertValid(kInf);
    SUCCEED();
}
#endif

// ---- Scalar times vector ---------------------------------------------------------------------

TEST(AlgebraScalarProduct, ScalesEveryComponent) {
    expectVec(2.0f * vec3(1, 2, 3), vec3(2, 4, 6));
    // -0.5 * 0 gives -0, but expectVec treats both zeros alike, so the sign of z is not tested
    // here.
    expectVec(-0.5f * vec3(4, -2, 0), vec3(-2, 1, -0.0f));
}
