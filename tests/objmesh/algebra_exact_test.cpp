// Results that must come out bit for bit: every product, sum and quotient rounded in the
// documented order. The expected values are computed here, term by term in that order, on
// inputs whose roundings differ when the order changes; sine, cosine and tangent are the same
// runtime functions the library calls, so the results match on every platform.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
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

// ---- Sums and their other groupings -------------------------------------------------------
// Every sum of three or more terms in the expected results goes through sum(), named after the
// sum of the library it stands for; it adds the terms from left to right (a difference is the
// sum with the negated term, which is exact). A probe has one named sum added in another
// grouping instead, so that a test can show that the inputs tell every grouping apart.

// One way to add n terms two at a time; the order of the two operands of one addition does
// not count, since floating-point addition does not see it.
struct Grouping {
    std::string text;
    std::function<float(const float*)> add;
};

// All groupings of the terms in mask (bit i for term i), each once: the part holding the
// lowest term is the left operand.
std::vector<Grouping> groupingsOf(unsigned mask) {
    std::vector<Grouping> out;
    const unsigned lowest = mask & (0u - mask);
    if (mask == lowest) {
        int i = 0;
        while (!(lowest & (1u << i))) ++i;
        out.push_back({"t" + std::to_string(i), [i](const float* t) { return t[i]; }});
        return out;
    }
    for (unsigned left = (mask - 1) & mask; left != 0; left = (left - 1) & mask) {
        if (!(left & lowest)) continue;
        for (const Grouping& a : groupingsOf(left)) {
            for (const Grouping& b : groupingsOf(mask & ~left)) {
                const auto addA = a.add, addB = b.add;
                out.push_back({"(" + a.text + " + " + b.text + ")",
                               [addA, addB](const float* t) { return addA(t) + addB(t); }});
            }
        }
    }
    return out;
}

// The groupings of n terms, from left to right first: (2n - 3)!! of them (3 for three terms,
// 15 for four).
std::vector<Grouping> groupings(size_t n) {
    std::vector<Grouping> all = groupingsOf((1u << n) - 1);
    std::string leftToRight = "t0";
    for (size_t i = 1; i < n; ++i)
        leftToRight = "(" + leftToRight + " + t" + std::to_string(i) + ")";
    for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].text == leftToRight) std::swap(all[0], all[k]);
    }
    return all;
}

struct SumProbe {
    std::string sum;      // the sum to regroup
    size_t grouping = 0;  // its grouping, an index into groupings(); 0 is left to right
    std::map<std::string, size_t> seen;  // every named sum met, with its number of terms
};
SumProbe* probe = nullptr;

float sum(const char* name, std::initializer_list<float> terms) {
    const std::vector<float> t(terms);
    if (probe != nullptr) {
        probe->seen[name] = t.size();
        if (probe->sum == name) return groupings(t.size()).at(probe->grouping).add(t.data());
    }
    float s = t[0];
    for (size_t i = 1; i < t.size(); ++i) s = s + t[i];
    return s;
}

// ---- The expected results, step by step ----------------------------------------------------

namespace expected {

// Takes the entries column by column, (a, b) then (c, d). Two products are rounded, then their
// difference: (1, 2, 3, 4) gives 4 - 6 = -2.
float det2(float a, float b, float c, float d) {
    return a * d - c * b;
}

float det3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
           float c3) {
    const float first = a1 * det2(b2, b3, c2, c3);
    const float second = b1 * det2(a2, a3, c2, c3);
    const float third = c1 * det2(a2, a3, b2, b3);
    return sum("det3x3", {first, -second, third});
}

Floats invert4(const Floats& A) {
    Floats B(16);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Cofactor of A(c, r): the three remaining columns, each from top to bottom.
            float nine[9];
            int k = 0;
            for (int col = 0; col < 4; ++col) {
                if (col == r) continue;
                for (int row = 0; row < 4; ++row)
                    if (row != c) nine[k++] = at(A, 4, row, col);
            }
            const float d = det3(nine[0], nine[1], nine[2], nine[3], nine[4], nine[5], nine[6],
                                 nine[7], nine[8]);
            at(B, 4, r, c) = (r + c) % 2 == 1 ? -d : d;
        }
    }
    const float det =
        sum("mat4 determinant", {at(A, 4, 0, 0) * at(B, 4, 0, 0), at(A, 4, 0, 1) * at(B, 4, 1, 0),
                                 at(A, 4, 0, 2) * at(B, 4, 2, 0), at(A, 4, 0, 3) * at(B, 4, 3, 0)});
    const float k = 1.0f / det;
    for (float& b : B) b = b * k;
    return B;
}

Floats invert3(const Floats& A) {
    auto a = [&](int r, int c) { return at(A, 3, r, c); };
    Floats B(9);
    at(B, 3, 0, 0) = a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2);
    at(B, 3, 1, 0) = -(a(1, 0) * a(2, 2) - a(2, 0) * a(1, 2));
    at(B, 3, 2, 0) = a(1, 0) * a(2, 1) - a(2, 0) * a(1, 1);
    at(B, 3, 0, 1) = -(a(0, 1) * a(2, 2) - a(2, 1) * a(0, 2));
    at(B, 3, 1, 1) = a(0, 0) * a(2, 2) - a(2, 0) * a(0, 2);
    at(B, 3, 2, 1) = -(a(0, 0) * a(2, 1) - a(2, 0) * a(0, 1));
    at(B, 3, 0, 2) = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    at(B, 3, 1, 2) = -(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2));
    at(B, 3, 2, 2) = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float det = sum("mat3 determinant", {a(0, 0) * at(B, 3, 0, 0), a(0, 1) * at(B, 3, 1, 0),
                                               a(0, 2) * at(B, 3, 2, 0)});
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

void normalizeIt(V3& v, const char* lengthSum) {
    const float len = std::sqrt(sum(lengthSum, {v.x * v.x, v.y * v.y, v.z * v.z}));
    const float k = len > 1e-5f ? 1.0f / len : 0.0f;
    v = {v.x * k, v.y * k, v.z * k};
}

float dotOf(const V3& a, const V3& b, const char* name) {
    return sum(name, {a.x * b.x, a.y * b.y, a.z * b.z});
}

Floats lookAt(const V3& eye, const V3& center, const V3& up) {
    V3 z = {eye.x - center.x, eye.y - center.y, eye.z - center.z};
    normalizeIt(z, "lookAt length of z");
    V3 y = up;
    V3 x = crossOf(y, z);
    y = crossOf(z, x);
    normalizeIt(x, "lookAt length of x");
    normalizeIt(y, "lookAt length of y");
    Floats M(16, 0.0f);
    const V3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        const V3& v = rows[r];
        at(M, 4, r, 0) = v.x;
        at(M, 4, r, 1) = v.y;
        at(M, 4, r, 2) = v.z;
        at(M, 4, r, 3) =
            sum("lookAt translation", {(-v.x) * eye.x, -(v.y * eye.y), -(v.z * eye.z)});
    }
    at(M, 4, 3, 3) = 1;
    return M;
}

Floats quatMatrix(float x, float y, float z, float w) {
    const float tx = 2 * x, ty = 2 * y, tz = 2 * z;
    const float twx = tx * w, twy = ty * w, twz = tz * w;
    const float txx = tx * x, txy = ty * x, txz = tz * x;
    const float tyy = ty * y, tyz = tz * y, tzz = tz * z;
    Floats M(9);
    at(M, 3, 0, 0) = sum("toMatrix (0,0)", {-tyy, -tzz, 1});
    at(M, 3, 0, 1) = txy - twz;
    at(M, 3, 0, 2) = txz + twy;
    at(M, 3, 1, 0) = txy + twz;
    at(M, 3, 1, 1) = sum("toMatrix (1,1)", {-txx, -tzz, 1});
    at(M, 3, 1, 2) = tyz - twx;
    at(M, 3, 2, 0) = txz - twy;
    at(M, 3, 2, 1) = tyz + twx;
    at(M, 3, 2, 2) = sum("toMatrix (2,2)", {-txx, -tyy, 1});
    return M;
}

Floats hamilton(const quat& p, const quat& q) {
    return {sum("product x", {p.w * q.x, p.x * q.w, p.y * q.z, -(p.z * q.y)}),
            sum("product y", {p.w * q.y, p.y * q.w, p.z * q.x, -(p.x * q.z)}),
            sum("product z", {p.w * q.z, p.z * q.w, p.x * q.y, -(p.y * q.x)}),
            sum("product w", {p.w * q.w, -(p.x * q.x), -(p.y * q.y), -(p.z * q.z)})};
}

Floats composed(const quat& q1, const quat& q2) {
    const V3 t1 = {q1.x * q2.w, q1.y * q2.w, q1.z * q2.w};
    const V3 t2 = {q2.x * q1.w, q2.y * q1.w, q2.z * q1.w};
    return {sum("compose x", {q2.y * q1.z, -(q2.z * q1.y), t1.x, t2.x}),
            sum("compose y", {q2.z * q1.x, -(q2.x * q1.z), t1.y, t2.y}),
            sum("compose z", {q2.x * q1.y, -(q2.y * q1.x), t1.z, t2.z}),
            sum("compose w", {-(q1.x * q2.x), -(q1.y * q2.y), -(q1.z * q2.z), q1.w * q2.w})};
}

Floats axisAngle(float theta, const V3& v) {
    const float c = std::cos(opaque(theta));
    const float s = std::sin(opaque(theta));
    const float xx = v.x * v.x, yy = v.y * v.y, zz = v.z * v.z;
    const float xy = v.x * v.y, xz = v.x * v.z, yz = v.y * v.z;
    Floats M(9);
    at(M, 3, 0, 0) = xx + c * (1 - xx);
    at(M, 3, 1, 1) = yy + c * (1 - yy);
    at(M, 3, 2, 2) = zz + c * (1 - zz);
    at(M, 3, 0, 1) = sum("axis angle (0,1)", {xy, c * (-xy), s * (-v.z)});
    at(M, 3, 1, 0) = sum("axis angle (1,0)", {xy, c * (-xy), s * v.z});
    at(M, 3, 0, 2) = sum("axis angle (0,2)", {xz, c * (-xz), s * v.y});
    at(M, 3, 2, 0) = sum("axis angle (2,0)", {xz, c * (-xz), s * (-v.y)});
    at(M, 3, 1, 2) = sum("axis angle (1,2)", {yz, c * (-yz), s * (-v.x)});
    at(M, 3, 2, 1) = sum("axis angle (2,1)", {yz, c * (-yz), s * v.x});
    return M;
}

Floats fromTo(const V3& u, const V3& v) {
    const V3 w = crossOf(u, v);
    const float phi = dotOf(u, v, "phi = u . v");
    const float lambda = dotOf(w, w, "lambda = w . w");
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
    const float d1 = dotOf(minus(C, A), minus(B, A), "d1");
    const float d2 = dotOf(minus(C, B), minus(A, B), "d2");
    const float d3 = dotOf(minus(A, C), minus(B, C), "d3");
    const float c1 = d2 * d3, c2 = d3 * d1, c3 = d1 * d2;
    const float oo_c = 1 / sum("c1 + c2 + c3", {c1, c2, c3});
    const float wa = c2 + c3, wb = c3 + c1, wc = c1 + c2;
    V3 center = {sum("center x", {wa * A.x, wb * B.x, wc * C.x}),
                 sum("center y", {wa * A.y, wb * B.y, wc * C.y}),
                 sum("center z", {wa * A.z, wb * B.z, wc * C.z})};
    const float half = oo_c * 0.5f;
    center = {center.x * half, center.y * half, center.z * half};
    const float radius = 0.5f * std::sqrt((((d1 + d2) * (d2 + d3)) * (d3 + d1)) * oo_c);
    return {radius, center.x, center.y, center.z};
}

Floats tangentFrame(const V3& P0, const V3& P1, const V3& P2, const vec2& T0, const vec2& T1,
                    const vec2& T2, const V3& N) {
    // Rows: tangent, binormal, normal, starting as the identity the library's B is given.
    float rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float p0[3] = {P0.x, P0.y, P0.z}, p1[3] = {P1.x, P1.y, P1.z}, p2[3] = {P2.x, P2.y, P2.z};
    for (int k = 0; k < 3; ++k) {
        const V3 e0 = {p1[k] - p0[k], T1.x - T0.x, T1.y - T0.y};
        const V3 e1 = {p2[k] - p0[k], T2.x - T0.x, T2.y - T0.y};
        const V3 cp = crossOf(e0, e1);
        if (std::fabs(cp.x) > 1e-5f) {
            rows[0][k] = -cp.y / cp.x;
            rows[1][k] = -cp.z / cp.x;
        }
    }
    auto scaleToUnit = [](float* row, const char* lengthSum) {
        const float k =
            1 / std::sqrt(sum(lengthSum, {row[0] * row[0], row[1] * row[1], row[2] * row[2]}));
        for (int i = 0; i < 3; ++i) row[i] = row[i] * k;
    };
    scaleToUnit(rows[0], "length of row 0");
    scaleToUnit(rows[1], "length of row 1");
    const float* t = rows[0];
    rows[2][0] = t[1] * rows[1][2] - t[2] * rows[1][1];
    rows[2][1] = t[2] * rows[1][0] - t[0] * rows[1][2];
    rows[2][2] = t[0] * rows[1][1] - t[1] * rows[1][0];
    scaleToUnit(rows[2], "length of row 2");
    const float* n = rows[2];
    rows[1][0] = n[1] * t[2] - n[2] * t[1];
    rows[1][1] = n[2] * t[0] - n[0] * t[2];
    rows[1][2] = n[0] * t[1] - n[1] * t[0];
    if (sum("row 2 . N", {n[0] * N.x, n[1] * N.y, n[2] * N.z}) < 0)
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

// The inputs were drawn at random and kept where, over a formula's cases, every other grouping of
// every sum changes some bit of the result (the second test below checks that they still do).
std::vector<ExactCase> exactCases() {
    std::vector<ExactCase> cases;

    const Floats m4[2] = {
        {-1.11247754f, -1.18038011f, 0.931452513f, -0.136473775f, -0.473271608f, 1.05228424f,
         -1.22066188f, 0.129465103f, -0.915348887f, 0.204088449f, -1.0030998f, -1.05947745f,
         -1.39144373f, -0.896082878f, 1.08549476f, -1.93261576f},
        {0.191631079f, -0.410984039f, 0.79808259f, -0.890243173f, -1.01675534f, 1.74499226f,
         -1.2534914f, -0.145029545f, -1.55766737f, 1.40915585f, -0.903762937f, -1.14893055f,
         -1.95899987f, -1.99950564f, 0.517438889f, -1.62841487f},
    };
    const Floats m3[2] = {
        {0.79392457f, 1.6148901f, 1.28751564f, -1.90129519f, 1.59786367f, -0.0330107212f,
         1.32759714f, 0.105020761f, 1.63983083f},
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

    const struct {
        V3 eye, center, up;
    } views[2] = {{{4.64811325f, -6.49260426f, -6.16402578f},
                   {-1.78398824f, 1.89861155f, -2.75995755f},
                   {0.238525361f, 0.901859879f, 0.360214531f}},
                  {{7.94940948f, -7.70112228f, -2.16936684f},
                   {0.405049801f, -0.567451239f, 0.691459179f},
                   {-0.432474345f, 0.896040857f, -0.100382425f}}};
    for (int i = 0; i < 2; ++i) {
        const auto v = views[i];
        cases.push_back({"lookAt " + std::to_string(i),
                         [v] {
                             mat4 M;
                             return floatsOf(lookAt(M, v3(v.eye), v3(v.center), v3(v.up)));
                         },
                         [v] { return expected::lookAt(v.eye, v.center, v.up); }});
    }

    const quat quats[2] = {quat(0.474731356f, 0.505868137f, 0.375828922f, -0.614394248f),
                           quat(0.389867812f, 0.428351402f, -0.047010038f, 0.813823283f)};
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
    // Each of the two products has four sums of four terms, so each has pairs of its own.
    const std::pair<quat, quat> products[2] = {
        {quat(0.612083972f, 0.270056814f, 0.720363021f, -0.183028802f),
         quat(-0.300004274f, -0.680341244f, 0.225630417f, 0.629463375f)},
        {quat(0.424694896f, 0.66893971f, -0.460446179f, 0.400178909f),
         quat(0.788903654f, 0.0656176656f, -0.459625423f, -0.402579069f)}};
    const std::pair<quat, quat> compositions[2] = {
        {quat(0.00640915567f, -0.599197149f, 0.783536792f, -0.164291471f),
         quat(0.626679838f, -0.0664822012f, 0.408100694f, 0.660534859f)},
        {quat(-0.480363339f, 0.041429963f, 0.872810423f, -0.0757405013f),
         quat(-0.342671961f, 0.296158314f, 0.663126707f, 0.59592706f)}};
    for (int i = 0; i < 2; ++i) {
        const quat p = products[i].first, q = products[i].second;
        cases.push_back({"quat product " + std::to_string(i), [p, q] { return floatsOf(p * q); },
                         [p, q] { return expected::hamilton(p, q); }});
    }
    for (int i = 0; i < 2; ++i) {
        const quat p = compositions[i].first, q = compositions[i].second;
        cases.push_back({"composeQuats " + std::to_string(i),
                         [p, q] {
                             quat r;
                             return floatsOf(composeQuats(r, p, q));
                         },
                         [p, q] { return expected::composed(p, q); }});
    }

    const struct {
        float theta;
        V3 axis;
    } rotations[2] = {{-0.0622396469f, {0.806248009f, -0.41561532f, -0.420984507f}},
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
    // the products with h alone. There h = lambda is far too small to show in any other
    // element, so the third pair, at a wide angle, is the one whose lambda shows.
    const struct {
        V3 u, v;
    } pairs[3] = {
        {{0.75f, 0.5f, 0.433012694f}, {0.749267578125f, 0.49951171875f, 0.434840351f}},
        {{0.30657953f, 0.603140116f, 0.736363351f}, {-0.304812133f, -0.60269171f, -0.737463355f}},
        {{0.426323026f, 0.571734548f, 0.70097667f}, {0.262174577f, -0.891580462f, -0.369254261f}}};
    for (int i = 0; i < 3; ++i) {
        const V3 u = pairs[i].u, v = pairs[i].v;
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
    } triangles[2] = {{{-1.70662308f, -1.74542689f, -1.16863775f},
                       {-1.57744205f, -1.57771552f, -1.27926064f},
                       {0.680397034f, 1.9957304f, -0.744305611f}},
                      {{0.707494736f, 0.948809147f, 1.16329002f},
                       {0.387078524f, -1.31634295f, -0.545172572f},
                       {-1.89260292f, 1.17988229f, 1.20148087f}}};
    for (int i = 0; i < 2; ++i) {
        const auto t = triangles[i];
        cases.push_back({"circumCircle " + std::to_string(i),
                         [t] {
                             vec3 center;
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
        {{-1.93617702f, -2.97852445f, 2.20733786f},
         {1.81561184f, -1.25943196f, -1.17880058f},
         {0.511077881f, -1.53147459f, -0.276030779f},
         {0.411178142f, 0.768210888f},
         {0.882634461f, 0.703481853f},
         {0.692708015f, 0.886176288f},
         {0, 0, 1}},
        // A normal given almost in the triangle's plane: the three products of row 2 . N are
        // 1, -(1 + 2^-23) and 1.5 * 2^-24, whose sum is -2^-25 from left to right but 0 in
        // either other grouping. So row 2 is turned round, and only in the documented order.
        {{-1.28185451f, -0.743677616f, -2.10681343f},
         {2.47787476f, -2.71372724f, 0.162423134f},
         {-2.49150515f, -0.459240437f, 0.883685589f},
         {0.926413774f, 0.974019289f},
         {0.524573743f, 0.0344764739f},
         {0.810818613f, 0.671095073f},
         {-2.3705833f, 1.10778797f, -1.05466438e-06f}},
    };
    for (int i = 0; i < 2; ++i) {
        const auto f = frames[i];
        cases.push_back(
            {"tangentBasis " + std::to_string(i),
             [f] {
                 mat3 B = mat3Identity;
                 return floatsOf(
                     tangentBasis(B, v3(f.P0), v3(f.P1), v3(f.P2), f.T0, f.T1, f.T2, v3(f.N)));
             },
             [f] { return expected::tangentFrame(f.P0, f.P1, f.P2, f.T0, f.T1, f.T2, f.N); }});
    }
    return cases;
}

// A formula is the name of its cases without their number.
std::string formulaOf(const ExactCase& c) {
    return c.name.substr(0, c.name.rfind(' '));
}

bool sameBits(const Floats& a, const Floats& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (!sameFloat(a[k], b[k])) return false;
    }
    return true;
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

TEST(AlgebraExact, InputsTellEveryOtherGroupingOfEachSumApart) {
    // Otherwise a library that adds a sum in another order would still pass the test above.
    ASSERT_EQ(groupings(3).size(), 3u);
    ASSERT_EQ(groupings(4).size(), 15u);
    std::map<std::string, std::vector<ExactCase>> formulas;
    for (const ExactCase& c : exactCases()) formulas[formulaOf(c)].push_back(c);
    for (const auto& formula : formulas) {
        SCOPED_TRACE(formula.first);
        std::vector<Floats> documented;
        SumProbe names;
        probe = &names;
        for (const ExactCase& c : formula.second) documented.push_back(c.expected());
        // Only the projection adds no more than two terms at a time.
        EXPECT_EQ(names.seen.empty(), formula.first == "perspective");
        for (const auto& named : names.seen) {
            const std::vector<Grouping> all = groupings(named.second);
            for (size_t g = 1; g < all.size(); ++g) {
                SumProbe regroup;
                regroup.sum = named.first;
                regroup.grouping = g;
                probe = &regroup;
                bool told = false;
                for (size_t i = 0; i < formula.second.size() && !told; ++i)
                    told = !sameBits(formula.second[i].expected(), documented[i]);
                EXPECT_TRUE(told) << named.first << " added as " << all[g].text;
            }
        }
        probe = nullptr;
    }
}
