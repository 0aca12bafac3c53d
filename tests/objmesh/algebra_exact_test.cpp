// Results that must come out bit for bit: every product, sum and quotient rounded in the
// documented order. The expected values are computed here, term by term in that order, on
// inputs whose roundings differ when the order changes; sine, cosine and tangent are the same
// runtime functions the library calls, so the results match on every platform.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "algebra.h"
#include "algebra_test_support.h"

using namespace algebra_test;

namespace {

using Floats = std::vector<float>;

// Keeps the compiler from evaluating a runtime math call at build time, where it may round
// differently from the runtime library.
float opaque(float x) {
    // The compiler must perform both the write and the read of a volatile, so it can't carry a
    // constant from the test's tables through to std::sin, std::cos or std::tan.
    volatile float v = x;
    return v;
}

// Copies the sixteen floats in storage order, the layout that at() indexes with n = 4. A mismatch
// reported at index 7 is therefore column 1, row 3.
Floats floatsOf(const mat4& M) {
    return Floats(M.m, M.m + 16);
}
// The same for nine floats: index 5 is column 1, row 2.
Floats floatsOf(const mat3& M) {
    return Floats(M.m, M.m + 9);
}
// The order x, y, z, w has to match the brace lists returned by hamilton and composed, since
// results are compared by position.
Floats floatsOf(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Element (r, c) of column-major storage with n rows.
float& at(Floats& m, int n, int r, int c) {
    // With n = 4, element (2, 3) is at 3 * 4 + 2 = 14. Nothing checks the range, so r and c must
    // both stay below n, and m must already have its full size.
    return m[static_cast<size_t>(c * n + r)];
}
float at(const Floats& m, int n, int r, int c) {
    return m[static_cast<size_t>(c * n + r)];
}

// ---- The expected results, step by step ----------------------------------------------------

namespace expected {

// Takes the entries column by column, (a, b) then (c, d). Two products are rounded, then their
// difference: (1, 2, 3, 4) gives 4 - 6 = -2.
float det2(float a, float b, float c, float d) {
    return a * d - c * b;
}

// Expands along a1, b1, c1, each times the determinant left when its row and column are removed.
// For (1, 0, 5, 2, 1, 6, 3, 4, 0) the terms are -24, -40 and -15, and (-24 + 40) - 15 = 1.
float det3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
           float c3) {
    const float first = a1 * det2(b2, b3, c2, c3);
    const float second = b1 * det2(a2, a3, c2, c3);
    const float third = c1 * det2(a2, a3, b2, b3);
    return (first - second) + third;
}

// Inverts through the adjugate: B first holds the signed cofactors at their transposed places,
// then every element is multiplied by one over the determinant. A singular input isn't caught; its
// determinant of 0 makes k infinite.
Floats invert4(const Floats& A) {
    Floats B(16);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Cofactor of A(c, r): the three remaining columns, each from top to bottom.
            float nine[9];
            // Runs from 0 to 8 as the cofactor's entries are collected. For r = 1, c = 0 they come
            // from columns 0, 2 and 3, rows 1 to 3, in the column-by-column order det3 expects.
            int k = 0;
            for (int col = 0; col < 4; ++col) {
                if (col == r) continue;
                for (int row = 0; row < 4; ++row)
                    if (row != c) nine[k++] = at(A, 4, row, col);
            }
            const float d = det3(nine[0], nine[1], nine[2], nine[3], nine[4], nine[5], nine[6],
                                 nine[7], nine[8]);
            // Signs alternate like a chessboard, negative where r + c is odd. Negating is exact,
            // so it adds no rounding of its own.
            at(B, 4, r, c) = (r + c) % 2 == 1 ? -d : d;
        }
    }
    // Row 0 of A times column 0 of B gives the determinant. This has to happen while B still holds
    // unscaled cofactors, so it comes before the loop that multiplies by k.
    float det = at(A, 4, 0, 0) * at(B, 4, 0, 0);
    det = det + at(A, 4, 0, 1) * at(B, 4, 1, 0);
    det = det + at(A, 4, 0, 2) * at(B, 4, 2, 0);
    det = det + at(A, 4, 0, 3) * at(B, 4, 3, 0);
    // The reciprocal is rounded once and each product again. Dividing each element by det would
    // round only once and could differ in the last bit.
    const float k = 1.0f / det;
    for (float& b : B) b = b * k;
    return B;
}

// Works like invert4, with the nine cofactors written out. Element (r, c) of B comes from A
// without row c and column r.
Floats invert3(const Floats& A) {
    auto a = [&](int r, int c) { return at(A, 3, r, c); };
    Floats B(9);
    at(B, 3, 0, 0) = a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2);
    // The minus applies to the finished difference. When both products are equal this gives -0,
    // where swapping the products would give +0.
    at(B, 3, 1, 0) = -(a(1, 0) * a(2, 2) - a(2, 0) * a(1, 2));
    at(B, 3, 2, 0) = a(1, 0) * a(2, 1) - a(2, 0) * a(1, 1);
    at(B, 3, 0, 1) = -(a(0, 1) * a(2, 2) - a(2, 1) * a(0, 2));
    at(B, 3, 1, 1) = a(0, 0) * a(2, 2) - a(2, 0) * a(0, 2);
    at(B, 3, 2, 1) = -(a(0, 0) * a(2, 1) - a(2, 0) * a(0, 1));
    at(B, 3, 0, 2) = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    at(B, 3, 1, 2) = -(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2));
    at(B, 3, 2, 2) = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    // As in invert4, the determinant is taken from the first column of B before B is scaled.
    const float det =
        (a(0, 0) * at(B, 3, 0, 0) + a(0, 1) * at(B, 3, 1, 0)) + a(0, 2) * at(B, 3, 2, 0);
    const float k = 1.0f / det;
    for (float& b : B) b = b * k;
    return B;
}

// Builds the projection for a view volume that need not be symmetric. r and l, t and b, and f and
// n must differ pairwise, or a division by zero makes elements non-finite. For n = 1, f = 3,
// element (2, 2) is -4 / 2 = -2 and (2, 3) is -6 / 2 = -3.
Floats frustum(float l, float r, float b, float t, float n, float f) {
    Floats M(16, 0.0f);
    at(M, 4, 0, 0) = (2 * n) / (r - l);
    at(M, 4, 0, 2) = (r + l) / (r - l);
    at(M, 4, 1, 1) = (2 * n) / (t - b);
    at(M, 4, 1, 2) = (t + b) / (t - b);
    at(M, 4, 2, 2) = -(f + n) / (f - n);
    // Doubling f is exact short of overflow, so the numerator is rounded just once, in the
    // multiplication by n.
    at(M, 4, 2, 3) = -((2 * f) * n) / (f - n);
    // Makes the fourth output coordinate equal to -z, the divisor of the perspective division.
    at(M, 4, 3, 2) = -1;
    return M;
}

// fovy is the full vertical angle in degrees. For 60 the steps give 188.496, then 1.0472, then a
// half angle of 0.5236 radians. With n = 0.1, ymax is 0.1 * tan(0.5236), about 0.0577.
Floats perspective(float fovy, float aspect, float n, float f) {
    const float pi = 3.1415927f;
    float half = fovy * pi;
    half = half / 180;
    half = half * 0.5f;
    const float ymax = n * std::tan(opaque(half));
    const float ymin = -ymax;
    // The left and bottom bounds are the exact negatives of right and top, so the sums r + l and t
    // + b in frustum are zero and elements (0, 2) and (1, 2) vanish.
    return frustum(ymin * aspect, ymax * aspect, ymin, ymax, n, f);
}

// Carries the vectors of the expected side, whose arithmetic is spelled out on plain floats and so
// doesn't depend on the vec3 operators being tested.
struct V3 {
    float x, y, z;
};

// Right-handed: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1). Swapping the arguments flips the sign of
// the result.
V3 crossOf(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A vector of length 1e-5 or less becomes zero rather than being divided by a tiny number. In
// lookAt this turns a degenerate axis into a row of zeros.
void normalizeIt(V3& v) {
    const float len = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
    const float k = len > 1e-5f ? 1.0f / len : 0.0f;
    v = {v.x * k, v.y * k, v.z * k};
}

// The x and y products are added first, then z. The other grouping can round differently.
float dotOf(const V3& a, const V3& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

// The rows are the camera's axes in world coordinates and the last column moves the eye to the
// origin. z points from center back to eye, so the camera looks along -z.
Floats lookAt(const V3& eye, const V3& center, const V3& up) {
    V3 z = {eye.x - center.x, eye.y - center.y, eye.z - center.z};
    normalizeIt(z);
    V3 y = up;
    // x and y are both derived before either is normalized: y comes from the unscaled x.
    // Normalizing x earlier would describe the same axes but change the roundings.
    V3 x = crossOf(y, z);
    y = crossOf(z, x);
    normalizeIt(x);
    normalizeIt(y);
    Floats M(16, 0.0f);
    const V3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        const V3& v = rows[r];
        at(M, 4, r, 0) = v.x;
        at(M, 4, r, 1) = v.y;
        at(M, 4, r, 2) = v.z;
        // Minus the dot product of axis and eye. For the axis (0, 0, 1) and the eye (0, 0, 5) it
        // is -5.
        at(M, 4, r, 3) = ((-v.x) * eye.x - v.y * eye.y) - v.z * eye.z;
    }
    at(M, 4, 3, 3) = 1;
    return M;
}

// Gives a rotation matrix when the quaternion has unit length, which isn't checked. For (0, 0, h,
// h) with h = 0.7071068, twz and tzz are about 1, so (0, 1) is -1 and (1, 0) is 1: a quarter turn
// about z.
Floats quatMatrix(float x, float y, float z, float w) {
    const float tx = 2 * x, ty = 2 * y, tz = 2 * z;
    const float twx = tx * w, twy = ty * w, twz = tz * w;
    const float txx = tx * x, txy = ty * x, txz = tz * x;
    const float tyy = ty * y, tyz = tz * y, tzz = tz * z;
    Floats M(9);
    // The two squares are added before the subtraction from 1; subtracting them one after the
    // other could round differently.
    at(M, 3, 0, 0) = 1 - (tyy + tzz);
    at(M, 3, 0, 1) = txy - twz;
    at(M, 3, 0, 2) = txz + twy;
    at(M, 3, 1, 0) = txy + twz;
    at(M, 3, 1, 1) = 1 - (txx + tzz);
    at(M, 3, 1, 2) = tyz - twx;
    at(M, 3, 2, 0) = txz - twy;
    at(M, 3, 2, 1) = tyz + twx;
    at(M, 3, 2, 2) = 1 - (txx + tyy);
    return M;
}

// The product p * q, each component summed from left to right beginning with the p.w term.
// Swapping p and q changes the signs of the cross terms.
Floats hamilton(const quat& p, const quat& q) {
    return {((p.w * q.x + p.x * q.w) + p.y * q.z) - p.z * q.y,
            ((p.w * q.y + p.y * q.w) + p.z * q.x) - p.x * q.z,
            ((p.w * q.z + p.z * q.w) + p.x * q.y) - p.y * q.x,
            ((p.w * q.w - p.x * q.x) - p.y * q.y) - p.z * q.z};
}

// Mathematically this is hamilton(q2, q1), but grouped as a cross product plus two scaled vectors,
// with the dot product summed before it is subtracted in w. The bits can therefore differ from
// hamilton's.
Floats composed(const quat& q1, const quat& q2) {
    const V3 t1 = {q1.x * q2.w, q1.y * q2.w, q1.z * q2.w};
    const V3 t2 = {q2.x * q1.w, q2.y * q1.w, q2.z * q1.w};
    return {((q2.y * q1.z - q2.z * q1.y) + t1.x) + t2.x,
            ((q2.z * q1.x - q2.x * q1.z) + t1.y) + t2.y,
            ((q2.x * q1.y - q2.y * q1.x) + t1.z) + t2.z,
            q1.w * q2.w - ((q1.x * q2.x + q1.y * q2.y) + q1.z * q2.z)};
}

// theta is in radians and v must have unit length, which isn't checked. The result adds the part
// along the axis, the cosine part across it and the sine part. For the axis (0, 0, 1) and a
// quarter turn, (1, 0) is about 1 and (0, 1) about -1.
Floats axisAngle(float theta, const V3& v) {
    const float c = std::cos(opaque(theta));
    const float s = std::sin(opaque(theta));
    const float xx = v.x * v.x, yy = v.y * v.y, zz = v.z * v.z;
    const float xy = v.x * v.y, xz = v.x * v.z, yz = v.y * v.z;
    Floats M(9);
    at(M, 3, 0, 0) = xx + c * (1 - xx);
    at(M, 3, 1, 1) = yy + c * (1 - yy);
    at(M, 3, 2, 2) = zz + c * (1 - zz);
    // xy + c * (-xy) equals xy * (1 - c) on paper but is rounded in different places, so it must
    // not be simplified.
    at(M, 3, 0, 1) = (xy + c * (-xy)) + s * (-v.z);
    at(M, 3, 1, 0) = (xy + c * (-xy)) + s * v.z;
    at(M, 3, 0, 2) = (xz + c * (-xz)) + s * v.y;
    at(M, 3, 2, 0) = (xz + c * (-xz)) + s * (-v.y);
    at(M, 3, 1, 2) = (yz + c * (-yz)) + s * (-v.x);
    at(M, 3, 2, 1) = (yz + c * (-yz)) + s * v.x;
    return M;
}

// Builds the rotation that turns unit vector u onto unit vector v without any trigonometric call:
// phi is the cosine of the angle between them and lambda the squared sine.
Floats fromTo(const V3& u, const V3& v) {
    const V3 w = crossOf(u, v);
    const float phi = dotOf(u, v);
    const float lambda = dotOf(w, w);
    // At or below 1e-5, h takes lambda itself, which avoids dividing by almost zero. With lambda =
    // 4.1e-6 the terms multiplied by h are at most about 1.7e-11.
    const float h = lambda > 1e-5f ? (1 - phi) / lambda : lambda;
    const float hxy = (w.x * w.y) * h, hxz = (w.x * w.z) * h, hyz = (w.y * w.z) * h;
    Floats M(9);
    at(M, 3, 0, 0) = phi + (w.x * w.x) * h;
    at(M, 3, 1, 1) = phi + (w.y * w.y) * h;
    at(M, 3, 2, 2) = phi + (w.z * w.z) * h;
    at(M, 3, 0, 1) = hxy - w.z;
    at(M, 3, 1, 0) = hxy + w.z;
    at(M, 3, 0, 2) = hxz + w.y;
    at(M, 3, 2, 0) = hxz - w.y;
    at(M, 3, 1, 2) = hyz - w.x;
    at(M, 3, 2, 1) = hyz + w.x;
    return M;
}

V3 minus(const V3& a, const V3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The circle's radius, then its centre.
Floats circumscribed(const V3& A, const V3& B, const V3& C) {
    // Dot products of the two edges leaving A, B and C in turn. For A = (0, 0, 0), B = (1, 0, 0),
    // C = (0, 1, 0) they are 0, 1 and 1.
    const float d1 = dotOf(minus(C, A), minus(B, A));
    const float d2 = dotOf(minus(C, B), minus(A, B));
    const float d3 = dotOf(minus(A, C), minus(B, C));
    const float c1 = d2 * d3, c2 = d3 * d1, c3 = d1 * d2;
    // In exact arithmetic the sum is four times the squared area, so it is zero for collinear
    // points and the reciprocal is then infinite.
    const float oo_c = 1 / ((c1 + c2) + c3);
    // Weights of the three corners, adding up to twice c1 + c2 + c3; that is why the centre is
    // later scaled by half of oo_c. In the right triangle above they are 0, 1 and 1, giving the
    // centre (0.5, 0.5, 0).
    const float wa = c2 + c3, wb = c3 + c1, wc = c1 + c2;
    V3 center = {wa * A.x, wa * A.y, wa * A.z};
    center = {center.x + wb * B.x, center.y + wb * B.y, center.z + wb * B.z};
    center = {center.x + wc * C.x, center.y + wc * C.y, center.z + wc * C.z};
    const float half = oo_c * 0.5f;
    center = {center.x * half, center.y * half, center.z * half};
    // Each sum of two dot products is the squared length of one side. The right triangle has 1, 2
    // and 1, so the radius is 0.5 * sqrt(2), about 0.707.
    const float radius = 0.5f * std::sqrt((((d1 + d2) * (d2 + d3)) * (d3 + d1)) * oo_c);
    return {radius, center.x, center.y, center.z};
}

Floats tangentFrame(const V3& P0, const V3& P1, const V3& P2, const vec2& T0, const vec2& T1,
                    const vec2& T2, const V3& N) {
    // Rows: tangent, binormal, normal, starting as the identity the library's B is given.
    float rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float p0[3] = {P0.x, P0.y, P0.z}, p1[3] = {P1.x, P1.y, P1.z}, p2[3] = {P2.x, P2.y, P2.z};
    // For each coordinate k, the position and both texture coordinates span a plane whose normal
    // is cp. Its slopes are the change of position per unit of the first texture coordinate (row
    // 0) and of the second (row 1).
    for (int k = 0; k < 3; ++k) {
        const V3 e0 = {p1[k] - p0[k], T1.x - T0.x, T1.y - T0.y};
        const V3 e1 = {p2[k] - p0[k], T2.x - T0.x, T2.y - T0.y};
        const V3 cp = crossOf(e0, e1);
        // cp.x depends on the texture coordinates alone, so it is the same for all three k. Either
        // both rows are replaced completely or, for a triangle with almost no texture area, the
        // starting identity rows remain.
        if (std::fabs(cp.x) > 1e-5f) {
            rows[0][k] = -cp.y / cp.x;
            rows[1][k] = -cp.z / cp.x;
        }
    }
    // Has no length threshold, unlike normalizeIt, so the row passed in must not be zero.
    auto scaleToUnit = [](float* row) {
        const float k = 1 / std::sqrt((row[0] * row[0] + row[1] * row[1]) + row[2] * row[2]);
        for (int i = 0; i < 3; ++i) row[i] = row[i] * k;
    };
    scaleToUnit(rows[0]);
    scaleToUnit(rows[1]);
    const float* t = rows[0];
    // Tangent and binormal need not be perpendicular, so their cross product can be shorter than 1
    // and is scaled again below.
    rows[2][0] = t[1] * rows[1][2] - t[2] * rows[1][1];
    rows[2][1] = t[2] * rows[1][0] - t[0] * rows[1][2];
    rows[2][2] = t[0] * rows[1][1] - t[1] * rows[1][0];
    scaleToUnit(rows[2]);
    const float* n = rows[2];
    // Rebuilds the binormal from the normal and the tangent so that the three rows are
    // perpendicular. Both inputs are perpendicular unit vectors, so no further scaling follows.
    rows[1][0] = n[1] * t[2] - n[2] * t[1];
    rows[1][1] = n[2] * t[0] - n[0] * t[2];
    rows[1][2] = n[0] * t[1] - n[1] * t[0];
    // Only the sign of the dot product matters, so N need not be normalized. The flip has to
    // follow the binormal's computation: n points at row 2, and an earlier flip would reverse the
    // binormal too.
    if ((n[0] * N.x + n[1] * N.y) + n[2] * N.z < 0)
        for (int i = 0; i < 3; ++i) rows[2][i] = -rows[2][i];
    Floats B(9);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(B, 3, r, c) = rows[r][c];
    return B;
}

}  // namespace expected

using expected::V3;

vec3 v3(const V3& v) {
    return vec3(v.x, v.y, v.z);
}

// Pairs the library call with its hand-written counterpart. Both must return the same number of
// floats in the same order.
struct ExactCase {
    std::string name;
    std::function<Floats()> actual;
    std::function<Floats()> expected;
};

// The closures run after this function has returned, so they capture their inputs by value; a
// reference to the local tables would dangle.
std::vector<ExactCase> exactCases() {
    std::vector<ExactCase> cases;

    // The values are in column-major storage order, the first four being column 0. The library
    // side and the expected side read the same array.
    const Floats m4[2] = {
        {-1.50330675f, -1.06550992f, -0.883265257f, -1.63377428f, 0.343037128f, 0.280266523f,
         1.87838292f, -0.3282938f, 0.244120836f, -0.528627038f, -1.92541087f, 1.25197983f,
         1.20253062f, -0.840960026f, -1.06810284f, 0.869566441f},
        {0.191631079f, -0.410984039f, 0.79808259f, -0.890243173f, -1.01675534f, 1.74499226f,
         -1.2534914f, -0.145029545f, -1.55766737f, 1.40915585f, -0.903762937f, -1.14893055f,
         -1.95899987f, -1.99950564f, 0.517438889f, -1.62841487f},
    };
    const Floats m3[2] = {
        {-1.08169115f, -1.89044964f, 0.137655735f, 0.681869984f, 1.65584803f, -0.330780745f,
         -0.171180725f, 0.234759331f, -0.277205706f},
        {1.38624597f, -1.29206157f, -1.68141818f, 1.87852955f, 0.0209844112f, -0.811926603f,
         -1.73885393f, -0.84852469f, -0.287510633f},
    };
    for (int i = 0; i < 2; ++i) {
        const Floats a4 = m4[i], a3 = m3[i];
        cases.push_back({"invert mat4 " + std::to_string(i),
                         [a4] {
                             mat4 B;
                             return floatsOf(invert(B, mat4(a4.data())));
                         },
                         [a4] { return expected::invert4(a4); }});
        cases.push_back({"invert mat3 " + std::to_string(i),
                         [a3] {
                             mat3 B;
                             return floatsOf(invert(B, mat3(a3.data())));
                         },
                         [a3] { return expected::invert3(a3); }});
    }

    const struct {
        float fovy, aspect, n, f;
    } projections[2] = {{60, 1.7777778f, 0.1f, 1000}, {37.5f, 1.3333334f, 0.5f, 250}};
    for (const auto& p : projections) {
        cases.push_back({"perspective " + std::to_string(p.fovy),
                         [p] {
                             mat4 M;
                             return floatsOf(perspective(M, p.fovy, p.aspect, p.n, p.f));
                         },
                         [p] { return expected::perspective(p.fovy, p.aspect, p.n, p.f); }});
    }

    // The second up vector is neither of unit length nor perpendicular to the view direction.
    const struct {
        V3 eye, center, up;
    } views[2] = {{{3, 4.5f, -2}, {0.5f, -1, 1.25f}, {0, 1, 0}},
                  {{-7.25f, 2, 9.5f}, {1, 1.5f, -3}, {0.2f, 0.9f, -0.1f}}};
    for (int i = 0; i < 2; ++i) {
        const auto v = views[i];
        cases.push_back({"lookAt " + std::to_string(i),
                         [v] {
                             mat4 M;
                             return floatsOf(lookAt(M, v3(v.eye), v3(v.center), v3(v.up)));
                         },
                         [v] { return expected::lookAt(v.eye, v.center, v.up); }});
    }

    // The first two are converted to matrices; the pairs further down use 2 with 3 and 1 with 4.
    const quat quats[5] = {quat(-0.607860386f, -0.452200264f, -0.240363374f, 0.606832743f),
                           quat(0.389867812f, 0.428351402f, -0.047010038f, 0.813823283f),
                           quat(0.822367907f, -0.158428654f, 0.0595647097f, -0.543197453f),
                           quat(0.389094234f, -0.42659539f, -0.37410298f, -0.725719631f),
                           quat(0.0229237806f, 0.713800788f, -0.49512592f, 0.494786054f)};
    for (int i = 0; i < 2; ++i) {
        const quat q = quats[i];
        cases.push_back({"quat to matrix " + std::to_string(i),
                         [q] {
                             mat3 M;
                             q.toMatrix(M);
                             return floatsOf(M);
                         },
                         [q] { return expected::quatMatrix(q.x, q.y, q.z, q.w); }});
    }
    const std::pair<quat, quat> pairs[2] = {{quats[2], quats[3]}, {quats[1], quats[4]}};
    for (int i = 0; i < 2; ++i) {
        const quat p = pairs[i].first, q = pairs[i].second;
        cases.push_back({"quat product " + std::to_string(i), [p, q] { return floatsOf(p * q); },
                         [p, q] { return expected::hamilton(p, q); }});
        cases.push_back({"composeQuats " + std::to_string(i),
                         [p, q] {
                             quat r;
                             return floatsOf(composeQuats(r, p, q));
                         },
                         [p, q] { return expected::composed(p, q); }});
    }

    // Both axes have unit length to within rounding, as axisAngle requires.
    const struct {
        float theta;
        V3 axis;
    } rotations[2] = {{-0.581923485f, {-0.55529201f, 0.636070251f, 0.535784781f}},
                      {1.38984287f, {-0.925094247f, 0.123872764f, 0.358965427f}}};
    for (int i = 0; i < 2; ++i) {
        const auto r = rotations[i];
        cases.push_back({"rotationFromAxisAngle " + std::to_string(i),
                         [r] {
                             mat3 M;
                             rotationFromAxisAngle(M, r.theta, v3(r.axis));
                             return floatsOf(M);
                         },
                         [r] { return expected::axisAngle(r.theta, r.axis); }});
    }

    // Nearly parallel and nearly opposite: |u x v|^2 is about 4.1e-6 and 4.5e-6, below 0.00001.
    // The first pair's cross product has no z component, so elements (0, 1) and (1, 0) are
    // the products with h alone.
    const struct {
        V3 u, v;
    } near[2] = {
        {{0.75f, 0.5f, 0.433012694f}, {0.749267578125f, 0.49951171875f, 0.434840351f}},
        {{0.30657953f, 0.603140116f, 0.736363351f}, {-0.304812133f, -0.60269171f, -0.737463355f}}};
    for (int i = 0; i < 2; ++i) {
        const V3 u = near[i].u, v = near[i].v;
        cases.push_back({"rotationFromTo " + std::to_string(i),
                         [u, v] {
                             mat3 M;
                             rotationFromTo(M, v3(u), v3(v));
                             return floatsOf(M);
                         },
                         [u, v] { return expected::fromTo(u, v); }});
    }

    const struct {
        V3 A, B, C;
    } triangles[2] = {{{-0.397590399f, 0.111675262f, 0.292267084f},
                       {-1.31134987f, 1.89144182f, -1.92527592f},
                       {-1.2736485f, -0.0521990061f, 0.896254539f}},
                      {{0.641640425f, 0.129616022f, -1.40350759f},
                       {1.26488376f, 0.139822483f, 1.32713437f},
                       {0.772741556f, -0.855119109f, -1.71000445f}}};
    for (int i = 0; i < 2; ++i) {
        const auto t = triangles[i];
        cases.push_back({"circumCircle " + std::to_string(i),
                         [t] {
                             vec3 center;
                             // The call fills center and returns the radius, so it must finish
                             // before the list below reads center.
                             const float radius = circumCircle(center, v3(t.A), v3(t.B), v3(t.C));
                             return Floats{radius, center.x, center.y, center.z};
                         },
                         [t] { return expected::circumscribed(t.A, t.B, t.C); }});
    }

    const struct {
        V3 P0, P1, P2;
        vec2 T0, T1, T2;
        V3 N;
    } frames[2] = {
        {{0.944708228f, -0.577903926f, -2.54989767f},
         {-2.48907924f, 0.819016218f, -1.54977417f},
         {0.193694606f, -1.40863729f, -2.01954556f},
         {0.751732171f, 0.229061142f},
         {0.318244725f, 0.188799441f},
         {0.364092141f, 0.0283780098f},
         {0, 0, 1}},
        // The normal given points away: row 2 is turned round.
        {{-1.22856998f, 1.34920073f, -0.0791175812f},
         {-0.643381238f, -0.0811052546f, 0.323903143f},
         {0.0940060914f, -0.32964626f, 2.80431437f},
         {0.744503081f, 0.567888975f},
         {0.422680825f, 0.893436551f},
         {0.328746319f, 0.578584194f},
         {1, 1, 1}},
    };
    for (int i = 0; i < 2; ++i) {
        const auto f = frames[i];
        cases.push_back(
            {"tangentBasis " + std::to_string(i),
             [f] {
                 // The starting value matters because tangentBasis may leave entries as they were;
                 // it has to match the identity rows in tangentFrame.
                 mat3 B = mat3Identity;
                 return floatsOf(
                     tangentBasis(B, v3(f.P0), v3(f.P1), v3(f.P2), f.T0, f.T1, f.T2, v3(f.N)));
             },
             [f] { return expected::tangentFrame(f.P0, f.P1, f.P2, f.T0, f.T1, f.T2, f.N); }});
    }
    return cases;
}

}  // namespace

TEST(AlgebraExact, ResultsAreRoundedInTheDocumentedOrder) {
    for (const ExactCase& c : exactCases()) {
        SCOPED_TRACE(c.name);
        const Floats got = c.actual();
        const Floats want = c.expected();
        // A size mismatch ends the test here, which keeps the loop below from reading past the end
        // of want. A differing element is reported with its storage index and the loop goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(sameFloat(got[k], want[k])) << k;
    }
}
