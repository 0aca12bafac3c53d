/*
 * Provides single-precision vector, matrix and quaternion arithmetic, with geometry helpers for
 * tangent frames, trackball drags, cube map directions and triangle circles built on top of it.
 * Matrices are column-major and multiply column vectors from the left; the matrix code below
 * reaches elements by row and column through the `at` helpers. Many functions write into their
 * first argument and return it, forming the result in a local where that argument could also be an
 * operand. Rotations pass between axis and angle, quaternion and mat3 forms before they enter a
 * mat4. The only state that changes between calls is that of the C random generator behind
 * randomScalar.
 */
#include "algebra.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// ---- Constants -------------------------------------------------------------------------------
// Constructors are constexpr and the arrays constant, so all of these are constant-initialised:
// no unit can observe them before they hold their values, whatever the order of static
// initialisation.

namespace {

constexpr float kMat4Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kMat3Identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr float kMat4Zero[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Listed column by column, so the last four numbers are the translation column. The matrix maps a
// coordinate x to 0.5 * x + 0.5: -1 becomes 0 and 1 becomes 1.
constexpr float kMat4ScaleBias[16] = {0.5f, 0, 0,    0, 0,    0.5f, 0,    0,
                                      0,    0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};

}  // namespace

const vec2 vec2Zero(0.0f, 0.0f);
const vec4 vec4One(1.0f, 1.0f, 1.0f, 1.0f);
const vec3 vec3One(1.0f, 1.0f, 1.0f);
const vec3 vec3Zero(0.0f, 0.0f, 0.0f);
const vec3 vec3X(1.0f, 0.0f, 0.0f);
const vec3 vec3Y(0.0f, 1.0f, 0.0f);
const vec3 vec3Z(0.0f, 0.0f, 1.0f);
const vec3 vec3NegX(-1.0f, 0.0f, 0.0f);
const vec3 vec3NegY(0.0f, -1.0f, 0.0f);
const vec3 vec3NegZ(0.0f, 0.0f, -1.0f);
const vec4 vec4Zero(0.0f, 0.0f, 0.0f, 0.0f);
const vec4 vec4X(1.0f, 0.0f, 0.0f, 0.0f);
const vec4 vec4NegX(-1.0f, 0.0f, 0.0f, 0.0f);
const vec4 vec4Y(0.0f, 1.0f, 0.0f, 0.0f);
const vec4 vec4NegY(0.0f, -1.0f, 0.0f, 0.0f);
const vec4 vec4Z(0.0f, 0.0f, 1.0f, 0.0f);
const vec4 vec4NegZ(0.0f, 0.0f, -1.0f, 0.0f);
const vec4 vec4W(0.0f, 0.0f, 0.0f, 1.0f);
const vec4 vec4NegW(0.0f, 0.0f, 0.0f, -1.0f);
// The scalar part w comes last, after the vector part x, y, z.
const quat quatIdentity(0.0f, 0.0f, 0.0f, 1.0f);
const mat4 mat4Identity(kMat4Identity);
const mat3 mat3Identity(kMat3Identity);
const mat4 mat4Zero(kMat4Zero);
const mat4 mat4ScaleBias(kMat4ScaleBias);

// ---- Vectors ---------------------------------------------------------------------------------

namespace {

// The one threshold rule of every normalize: NaN fails the comparison and gives 0 as well.
inline float inverseOrZero(float len) {
    return len > algebraEpsilon ? 1.0f / len : 0.0f;
}

}  // namespace

float vec3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

float vec3::squaredLength() const {
    return x * x + y * y + z * z;
}

// Returns the factor applied, not the old length. A return of 0 tells the caller that the vector
// was too short to have a direction and that its finite components are now zero.
float vec3::normalize() {
    const float factor = inverseOrZero(std::sqrt(x * x + y * y + z * z));
    x *= factor;
    y *= factor;
    z *= factor;
    return factor;
}

// Subtracts the projection onto v, which is right only for a v of unit length. With v = (0, 0, 1),
// the vector (1, 0, 5) has d = 5 and becomes (1, 0, 0).
void vec3::orthogonalize(const vec3& v) {
    const vec3 self(*this);
    const float d = dot(v, self);
    const vec3 res(d * v.x, d * v.y, d * v.z);
    x -= res.x;
    y -= res.y;
    z -= res.z;
}

vec2& operator*=(vec2& v, float s) {
    v.x *= s;
    v.y *= s;
    return v;
}

vec4& operator*=(vec4& v, float s) {
    v.x *= s;
    v.y *= s;
    v.z *= s;
    v.w *= s;
    return v;
}

float length(const vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float squaredLength(const vec3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

vec2& normalize(vec2& u) {
    const float k = inverseOrZero(std::sqrt(u.x * u.x + u.y * u.y));
    u *= k;
    return u;
}

vec3& normalize(vec3& u) {
    const float k = inverseOrZero(std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z));
    u *= k;
    return u;
}

vec4& normalize(vec4& u) {
    const float k = inverseOrZero(std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z + u.w * u.w));
    u *= k;
    return u;
}

// The two-operand cross returns a new vector before u is assigned, so u may be v or w.
vec3& cross(vec3& u, const vec3& v, const vec3& w) {
    u = cross(v, w);
    return u;
}

float& dot(float& s, const vec3& v, const vec3& w) {
    s = v.x * w.x + v.y * w.y + v.z * w.z;
    return s;
}

float& dot(float& s, const vec4& v, const vec4& w) {
    s = v.x * w.x + v.y * w.y + v.z * w.z + v.w * w.w;
    return s;
}

float dot(const vec4& v, const vec4& w) {
    return v.x * w.x + v.y * w.y + v.z * w.z + v.w * w.w;
}

// Computes 2(n.l)n - l for a unit n, with l pointing away from the surface like the result. For n
// = (0, 0, 1) and l = (1, 0, 1) the doubled dot product is 2, and (-1, 0, -1) + (0, 0, 2) gives
// (-1, 0, 1).
vec3& reflect(vec3& r, const vec3& n, const vec3& l) {
    float n_dot_l = dot(n, l);
    n_dot_l = 2.0f * n_dot_l;
    // Built in a local: r may be n or l.
    vec3 res;
    scale(res, l, -1.0f);
    madd(res, n, n_dot_l);
    r = res;
    return r;
}

vec3& madd(vec3& u, const vec3& v, const float& s) {
    // s is a reference and may name a component of u. Without this copy, writing u.x could change
    // the factor used for y and z.
    const float k = s;
    u.x += v.x * k;
    u.y += v.y * k;
    u.z += v.z * k;
    return u;
}

vec3& scale(vec3& u, const vec3& v, const float& s) {
    // Copied for the same reason as in madd: s may refer to a component of u.
    const float k = s;
    u.x = v.x * k;
    u.y = v.y * k;
    u.z = v.z * k;
    return u;
}

// A component-wise product. Each component depends on nothing but its own operands, so u may be v
// or w; the same holds for sub and add below.
vec3& mult(vec3& u, const vec3& v, const vec3& w) {
    u.x = v.x * w.x;
    u.y = v.y * w.y;
    u.z = v.z * w.z;
    return u;
}

vec3& sub(vec3& u, const vec3& v, const vec3& w) {
    u.x = v.x - w.x;
    u.y = v.y - w.y;
    u.z = v.z - w.z;
    return u;
}

vec3& add(vec3& u, const vec3& v, const vec3& w) {
    u.x = v.x + w.x;
    u.y = v.y + w.y;
    u.z = v.z + w.z;
    return u;
}

// ---- Matrix times vector ---------------------------------------------------------------------
// Each result is formed in a local and then assigned, so the result may be the operand.

vec3 operator*(const mat3& M, const vec3& v) {
    // v is a column vector: the result is the columns of M weighted by v.x, v.y and v.z.
    const float* m = M.m;
    return vec3(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

// v is a row vector here, which gives the same result as multiplying by the transpose of M. For a
// pure rotation that is the inverse rotation.
vec3 operator*(const vec3& v, const mat3& M) {
    const float* m = M.m;
    return vec3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

vec3& mult(vec3& u, const mat3& M, const vec3& v) {
    u = M * v;
    return u;
}

vec3& mult(vec3& u, const vec3& v, const mat3& M) {
    u = v * M;
    return u;
}

vec4 operator*(const mat4& M, const vec4& v) {
    const float* m = M.m;
    return vec4(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

vec4 operator*(const vec4& v, const mat4& M) {
    const float* m = M.m;
    return vec4(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
                m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w);
}

vec4& mult(vec4& u, const mat4& M, const vec4& v) {
    u = M * v;
    return u;
}

vec4& mult(vec4& u, const vec4& v, const mat4& M) {
    u = v * M;
    return u;
}

namespace {

// A w that is too close to zero is not divided by: the point is left as the affine part gives it.
inline float projectiveFactor(float w) {
    // Both bounds are strict, so a w of exactly algebraEpsilon is still divided by, and a negative
    // w keeps its sign. A NaN w fails the test and spreads NaN into the point.
    return (-algebraEpsilon < w && w < algebraEpsilon) ? 1.0f : 1.0f / w;
}

}  // namespace

// Extends v with a fourth component of 1, applies M and divides by the resulting w. With a bottom
// row of (0, 0, -1, 0), a point at z = -4 has w = 4, so its coordinates are multiplied by 0.25.
vec3& transformPointProjective(vec3& u, const mat4& M, const vec3& v) {
    const float* m = M.m;
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    const float factor = projectiveFactor(w);
    const float x = (m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) * factor;
    const float y = (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) * factor;
    const float z = (m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]) * factor;
    u = vec3(x, y, z);
    return u;
}

// Applies the transpose of M as a projective transform: the translation is read from m[3], m[7]
// and m[11], and w from m[12] to m[15].
vec3& transformPointProjectiveTransposed(vec3& u, const vec3& v, const mat4& M) {
    const float* m = M.m;
    const float w = m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15];
    const float factor = projectiveFactor(w);
    const float x = (m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3]) * factor;
    const float y = (m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7]) * factor;
    const float z = (m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]) * factor;
    u = vec3(x, y, z);
    return u;
}

// Takes the bottom row as (0, 0, 0, 1) without reading it. For a matrix with a perspective row,
// transformPointProjective is the one that divides.
vec3& transformPointAffine(vec3& u, const mat4& M, const vec3& v) {
    const float* m = M.m;
    u = vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
             m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
             m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
    return u;
}

vec3& transformPointAffineTransposed(vec3& u, const vec3& v, const mat4& M) {
    const float* m = M.m;
    u = vec3(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3],
             m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
             m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]);
    return u;
}

// Leaves out the translation column, because a direction has no position. The length is not
// restored, so a scaling M gives a scaled direction.
vec3& transformDirection(vec3& u, const mat4& M, const vec3& v) {
    const float* m = M.m;
    u = vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
             m[2] * v.x + m[6] * v.y + m[10] * v.z);
    return u;
}

vec3& transformDirectionTransposed(vec3& u, const vec3& v, const mat4& M) {
    const float* m = M.m;
    u = vec3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
             m[8] * v.x + m[9] * v.y + m[10] * v.z);
    return u;
}

// ---- In-place matrix sums --------------------------------------------------------------------

mat4& operator+=(mat4& A, const mat4& B) {
    for (int k = 0; k < 16; ++k) A.m[k] += B.m[k];
    return A;
}

mat3& operator+=(mat3& A, const mat3& B) {
    for (int k = 0; k < 9; ++k) A.m[k] += B.m[k];
    return A;
}

// ---- Matrix sums and products ----------------------------------------------------------------

namespace {

// Element (row r, column c) of a column-major matrix.
inline float& at(mat4& M, int r, int c) {
    // Row 0, column 3 of a mat4 is m[12], the x translation. In a mat3 the column step is 3, so
    // row 0, column 2 is m[6].
    return M.m[c * 4 + r];
}
inline float at(const mat4& M, int r, int c) {
    return M.m[c * 4 + r];
}
inline float& at(mat3& M, int r, int c) {
    return M.m[c * 3 + r];
}
inline float at(const mat3& M, int r, int c) {
    return M.m[c * 3 + r];
}

void addInto(mat4& M, const mat4& A, const mat4& B) {
    for (int k = 0; k < 16; ++k) M.m[k] = A.m[k] + B.m[k];
}

void addInto(mat3& M, const mat3& A, const mat3& B) {
    for (int k = 0; k < 9; ++k) M.m[k] = A.m[k] + B.m[k];
}

// C must be neither A nor B: an element written early would be read again as an operand for later
// ones. The public mult functions check for this and pass a temporary when needed.
void multInto(mat4& C, const mat4& A, const mat4& B) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            at(C, r, c) = at(A, r, 0) * at(B, 0, c) + at(A, r, 1) * at(B, 1, c) +
                          at(A, r, 2) * at(B, 2, c) + at(A, r, 3) * at(B, 3, c);
}

void multInto(mat3& C, const mat3& A, const mat3& B) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            at(C, r, c) =
                at(A, r, 0) * at(B, 0, c) + at(A, r, 1) * at(B, 1, c) + at(A, r, 2) * at(B, 2, c);
}

}  // namespace

// The result is written directly unless it is an operand; then the elements go to mTemp first
// so that no operand element is overwritten before it has been read.
mat4& add(mat4& M, const mat4& A, const mat4& B) {
    if (&M == &A || &M == &B) {
        mat4 mTemp;
        addInto(mTemp, A, B);
        M = mTemp;
    } else {
        addInto(M, A, B);
    }
    return M;
}

mat3& add(mat3& M, const mat3& A, const mat3& B) {
    if (&M == &A || &M == &B) {
        mat3 mTemp;
        addInto(mTemp, A, B);
        M = mTemp;
    } else {
        addInto(M, A, B);
    }
    return M;
}

// Forms C = A * B. Applied to a column vector, B acts first and A second, so a translation times a
// rotation rotates and then moves.
mat4& mult(mat4& C, const mat4& A, const mat4& B) {
    if (&C == &A || &C == &B) {
        mat4 mTemp;
        multInto(mTemp, A, B);
        C = mTemp;
    } else {
        multInto(C, A, B);
    }
    return C;
}

mat3& mult(mat3& C, const mat3& A, const mat3& B) {
    if (&C == &A || &C == &B) {
        mat3 mTemp;
        multInto(mTemp, A, B);
        C = mTemp;
    } else {
        multInto(C, A, B);
    }
    return C;
}

mat4 mat4::operator*(const mat4& B) const {
    mat4 mTemp;
    multInto(mTemp, *this, B);
    return mTemp;
}

// ---- Transposes and determinants -------------------------------------------------------------

mat3& transpose(mat3& M) {
    // Visits the elements above the diagonal and swaps each with its mirror. Starting c at r + 1
    // matters: a loop over the full square would swap each pair twice and leave M unchanged.
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c) {
            const float t = at(M, r, c);
            at(M, r, c) = at(M, c, r);
            at(M, c, r) = t;
        }
    return M;
}

mat4& transpose(mat4& M) {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            const float t = at(M, r, c);
            at(M, r, c) = at(M, c, r);
            at(M, c, r) = t;
        }
    return M;
}

mat4& transpose(mat4& B, const mat4& A) {
    // Filled apart from B, so B may be A.
    mat4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) at(t, r, c) = at(A, c, r);
    B = t;
    return B;
}

mat3& transpose(mat3& B, const mat3& A) {
    mat3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(t, r, c) = at(A, c, r);
    B = t;
    return B;
}

// Takes the elements row by row: a, b is the first row and c, d the second.
float det2x2(float a, float b, float c, float d) {
    return a * d - c * b;
}

// Expands along a1, b1, c1. Transposing a matrix does not change its determinant, so the nine
// values may come row by row, as determinant passes them, or column by column, as the 4x4 invert
// does.
float det3x3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
             float c3) {
    return a1 * det2x2(b2, b3, c2, c3) - b1 * det2x2(a2, a3, c2, c3) + c1 * det2x2(a2, a3, b2, b3);
}

float determinant(const mat3& M) {
    return det3x3(at(M, 0, 0), at(M, 0, 1), at(M, 0, 2), at(M, 1, 0), at(M, 1, 1), at(M, 1, 2),
                  at(M, 2, 0), at(M, 2, 1), at(M, 2, 2));
}

// ---- Inverses --------------------------------------------------------------------------------
// Each inverse is built in a local and then copied, so B may be A.

mat4& invert(mat4& B, const mat4& A) {
    // Builds the adjugate and divides it by the determinant. Element (r, c) of the inverse is the
    // signed minor of A at (c, r), which is why the loops below skip column r and row c rather
    // than the other way round.
    mat4 inv;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // The minor of A without row c and column r, column by column, top to bottom.
            float minor[9];
            int n = 0;
            for (int col = 0; col < 4; ++col) {
                if (col == r) continue;
                for (int row = 0; row < 4; ++row) {
                    if (row == c) continue;
                    minor[n++] = at(A, row, col);
                }
            }
            const float d = det3x3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5],
                                   minor[6], minor[7], minor[8]);
            // The checkerboard of cofactor signs: (0, 0) keeps its sign, (0, 1) is negated, (1, 1)
            // keeps it.
            at(inv, r, c) = ((r + c) % 2 != 0) ? -d : d;
        }
    }
    // The first row of A times the first column of the adjugate gives the determinant from
    // cofactors already computed.
    const float det = at(A, 0, 0) * at(inv, 0, 0) + at(A, 0, 1) * at(inv, 1, 0) +
                      at(A, 0, 2) * at(inv, 2, 0) + at(A, 0, 3) * at(inv, 3, 0);
    // A must be invertible. There is no test for a zero determinant: k is then infinite and the
    // elements of the result become infinite or NaN.
    const float k = 1.0f / det;
    for (int i = 0; i < 16; ++i) inv.m[i] *= k;
    B = inv;
    return B;
}

// Inverts a matrix that holds only a rotation and a translation: the rotation is transposed and
// the translation t becomes -(transposed rotation) * t. With no rotation and t = (1, 2, 3) the new
// translation is (-1, -2, -3). A scale would come out wrong, since transposing a diagonal 2 leaves
// it 2 instead of 0.5; use invert for such matrices.
mat4& invertRigid(mat4& B, const mat4& A) {
    mat4 inv;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(inv, r, c) = at(A, c, r);
    // The bottom row is carried over as it stands, which is correct for the (0, 0, 0, 1) of a
    // rigid transform.
    for (int c = 0; c < 4; ++c) at(inv, 3, c) = at(A, 3, c);
    const vec3 t(at(A, 0, 3), at(A, 1, 3), at(A, 2, 3));
    for (int r = 0; r < 3; ++r)
        at(inv, r, 3) = -(at(A, 0, r) * t.x + at(A, 1, r) * t.y + at(A, 2, r) * t.z);
    B = inv;
    return B;
}

// Uses the same adjugate method as the 4x4 case with the nine cofactors written out. A must be
// invertible here too, as the determinant is divided by without a test.
mat3& invert(mat3& B, const mat3& A) {
    mat3 inv;
    at(inv, 0, 0) = at(A, 1, 1) * at(A, 2, 2) - at(A, 2, 1) * at(A, 1, 2);
    at(inv, 1, 0) = -(at(A, 1, 0) * at(A, 2, 2) - at(A, 2, 0) * at(A, 1, 2));
    at(inv, 2, 0) = at(A, 1, 0) * at(A, 2, 1) - at(A, 2, 0) * at(A, 1, 1);
    at(inv, 0, 1) = -(at(A, 0, 1) * at(A, 2, 2) - at(A, 2, 1) * at(A, 0, 2));
    at(inv, 1, 1) = at(A, 0, 0) * at(A, 2, 2) - at(A, 2, 0) * at(A, 0, 2);
    at(inv, 2, 1) = -(at(A, 0, 0) * at(A, 2, 1) - at(A, 2, 0) * at(A, 0, 1));
    at(inv, 0, 2) = at(A, 0, 1) * at(A, 1, 2) - at(A, 1, 1) * at(A, 0, 2);
    at(inv, 1, 2) = -(at(A, 0, 0) * at(A, 1, 2) - at(A, 1, 0) * at(A, 0, 2));
    at(inv, 2, 2) = at(A, 0, 0) * at(A, 1, 1) - at(A, 1, 0) * at(A, 0, 1);
    const float det =
        at(A, 0, 0) * at(inv, 0, 0) + at(A, 0, 1) * at(inv, 1, 0) + at(A, 0, 2) * at(inv, 2, 0);
    const float k = 1.0f / det;
    for (int i = 0; i < 9; ++i) inv.m[i] *= k;
    B = inv;
    return B;
}

// ---- Camera matrices -------------------------------------------------------------------------

mat4& lookAt(mat4& M, const vec3& eye, const vec3& center, const vec3& up) {
    // The camera's z axis points from the target back to the eye, so the view looks along negative
    // z. For an eye at (0, 0, 5), a center at the origin and up (0, 1, 0), the axes are the unit
    // x, y and z vectors.
    vec3 z = eye - center;
    normalize(z);
    vec3 y = up;
    // up need not be perpendicular to the view direction, since y is rebuilt on the next line. It
    // must not be parallel to it: the cross product would be zero, and rows x and y with it.
    vec3 x = cross(y, z);
    y = cross(z, x);  // from the unnormalized x
    normalize(x);
    normalize(y);
    const vec3* rows[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        const vec3& v = *rows[r];
        at(M, r, 0) = v.x;
        at(M, r, 1) = v.y;
        at(M, r, 2) = v.z;
        // Minus the axis times the eye position, so that the eye lands on the origin. With the eye
        // at (0, 0, 5), row z gets -5 and the world origin appears at z = -5.
        at(M, r, 3) = (-v.x) * eye.x - v.y * eye.y - v.z * eye.z;
    }
    at(M, 3, 0) = 0.0f;
    at(M, 3, 1) = 0.0f;
    at(M, 3, 2) = 0.0f;
    at(M, 3, 3) = 1.0f;
    return M;
}

mat4& frustum(mat4& M, float l, float r, float b, float t, float n, float f) {
    // Clears the elements that are not set below, including (3, 3), which must be 0 here so that w
    // is exactly -z. The ranges l to r, b to t and n to f must not be empty, as their widths are
    // divisors.
    M = mat4Zero;
    at(M, 0, 0) = (2.0f * n) / (r - l);
    at(M, 0, 2) = (r + l) / (r - l);
    at(M, 1, 1) = (2.0f * n) / (t - b);
    at(M, 1, 2) = (t + b) / (t - b);
    at(M, 2, 2) = -(f + n) / (f - n);
    // Together with the line above this sends z = -n to depth -1 and z = -f to 1. For n = 1 and f
    // = 3 the two elements are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w =
    // 3.
    at(M, 2, 3) = -((2.0f * f) * n) / (f - n);
    at(M, 3, 2) = -1.0f;
    return M;
}

// fovy is the full vertical angle in degrees and aspect is width over height. The half angle sets
// the top of the near plane: 90 degrees gives tan(45 degrees) = 1, so ymax equals n, and the
// frustum is symmetric about the axis.
mat4& perspective(mat4& M, float fovy, float aspect, float n, float f) {
    const float pi = 3.1415927f;
    const float ymax = n * std::tan(((fovy * pi) / 180.0f) * 0.5f);
    const float ymin = -ymax;
    const float xmin = ymin * aspect;
    const float xmax = ymax * aspect;
    return frustum(M, xmin, xmax, ymin, ymax, n, f);
}

// Maps the box to -1 to 1 on each axis without perspective, keeping w at 1. For l = 0 and r = 4, x
// becomes 0.5 * x - 1, so 0 goes to -1 and 4 to 1. n and f are distances along negative z, hence
// the negative depth scale.
mat4& ortho(mat4& M, float l, float r, float b, float t, float n, float f) {
    M = mat4Zero;
    at(M, 0, 0) = 2.0f / (r - l);
    at(M, 0, 3) = -(r + l) / (r - l);
    at(M, 1, 1) = 2.0f / (t - b);
    at(M, 1, 3) = -(t + b) / (t - b);
    at(M, 2, 2) = -2.0f / (f - n);
    at(M, 2, 3) = -(f + n) / (f - n);
    at(M, 3, 3) = 1.0f;
    return M;
}

// ---- Quaternions -----------------------------------------------------------------------------

namespace {

// The cyclic successor of a coordinate index.
constexpr int kNext[3] = {1, 2, 0};

}  // namespace

// angle is in radians and axis may have any non-zero length, because il takes the length out
// again. For axis (0, 0, 2) and an angle of pi, sh is 1 * 0.5, which gives z = 1 and w close to 0.
quat::quat(const vec3& axis, float angle) {
    const float len = length(axis);
    if (len == 0.0f) {
        // No axis, no rotation: a defined value rather than unset components.
        *this = quatIdentity;
        return;
    }
    const float il = 1.0f / len;
    const float h = angle / 2.0f;
    const float sh = std::sin(h) * il;
    x = sh * axis.x;
    y = sh * axis.y;
    z = sh * axis.z;
    w = std::cos(h);
}

quat::quat(const mat3& M) {
    fromMatrix(M);
}

// This is the conjugate, which equals the inverse only for a unit quaternion; call normalize first
// if rounding has built up.
quat quat::inverse() const {
    return quat(-x, -y, -z, w);
}

void quat::normalize() {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // The threshold is zero rather than algebraEpsilon, so very short quaternions are scaled too.
    // A zero quaternion, or one whose length is NaN, stays unchanged.
    if (len > 0.0f) {
        const float k = 1.0f / len;
        x *= k;
        y *= k;
        z *= k;
        w *= k;
    }
}

// M must be a pure rotation; a scale would distort the square roots below. The result is one of
// the two quaternions, q and -q, that stand for the same rotation.
void quat::fromMatrix(const mat3& M) {
    const float trace = at(M, 0, 0) + at(M, 1, 1) + at(M, 2, 2);
    // For a rotation the trace is 4 * w * w - 1, so a positive trace means w is above 0.5 and can
    // be divided by with little loss. The identity has trace 3: s is 2, w is 1, and the
    // differences make x, y and z zero.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        w = 0.5f * s;
        s = 0.5f / s;
        x = s * (at(M, 2, 1) - at(M, 1, 2));
        y = s * (at(M, 0, 2) - at(M, 2, 0));
        z = s * (at(M, 1, 0) - at(M, 0, 1));
        return;
    }
    // w may be near zero here, so the largest diagonal element picks the largest of x, y and z to
    // divide by instead. The half turn about x, with diagonal (1, -1, -1), gives i = 0, s = 2, x =
    // 1 and w = 0.
    int i = 0;
    if (at(M, 1, 1) > at(M, 0, 0)) i = 1;
    if (at(M, 2, 2) > at(M, i, i)) i = 2;
    // i, j and k must follow each other cyclically; in another order the difference that gives w
    // would have the wrong sign.
    const int j = kNext[i];
    const int k = kNext[j];
    float* v[3] = {&x, &y, &z};
    float s = std::sqrt(at(M, i, i) - at(M, j, j) - at(M, k, k) + 1.0f);
    *v[i] = 0.5f * s;
    s = 0.5f / s;
    w = s * (at(M, k, j) - at(M, j, k));
    *v[j] = s * (at(M, j, i) + at(M, i, j));
    *v[k] = s * (at(M, k, i) + at(M, i, k));
}

// Expects a unit quaternion and does not normalize. A quarter turn about z has z = w = 0.7071, so
// twz and tzz are about 1: (0, 0) is 0, (0, 1) is -1 and (1, 0) is 1, which turns the x axis into
// the y axis.
void quat::toMatrix(mat3& M) const {
    const float tx = 2.0f * x, ty = 2.0f * y, tz = 2.0f * z;
    const float twx = tx * w, twy = ty * w, twz = tz * w;
    const float txx = tx * x, txy = ty * x, txz = tz * x;
    const float tyy = ty * y, tyz = tz * y, tzz = tz * z;
    at(M, 0, 0) = 1.0f - (tyy + tzz);
    at(M, 0, 1) = txy - twz;
    at(M, 0, 2) = txz + twy;
    at(M, 1, 0) = txy + twz;
    at(M, 1, 1) = 1.0f - (txx + tzz);
    at(M, 1, 2) = tyz - twx;
    at(M, 2, 0) = txz - twy;
    at(M, 2, 1) = tyz + twx;
    at(M, 2, 2) = 1.0f - (txx + tyy);
}

// Multiplies q on the right, so q is the rotation applied first. The product is complete before
// *this is overwritten, and q may be *this.
quat& quat::operator*=(const quat& q) {
    const quat product = *this * q;
    *this = product;
    return *this;
}

// The order matters: p * q rotates by q first and then by p, matching the matrix product of the
// two rotations.
quat operator*(const quat& p, const quat& q) {
    return quat(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z,
                p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x,
                p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
}

quat& conjugate(quat& q) {
    q.x = -q.x;
    q.y = -q.y;
    q.z = -q.z;
    return q;
}

quat& conjugate(quat& p, const quat& q) {
    p = quat(-q.x, -q.y, -q.z, q.w);
    return p;
}

mat3& quatToMatrix(mat3& M, const quat& q) {
    q.toMatrix(M);
    return M;
}

quat& matrixToQuat(quat& q, const mat3& M) {
    q.fromMatrix(M);
    return q;
}

// Reads the upper-left 3x3 part, which must hold a rotation without scale, and ignores the
// translation.
quat& matrixToQuat(quat& q, const mat4& M) {
    mat3 m;
    M.getRotation(m);
    q.fromMatrix(m);
    return q;
}

// Does the job of the axis and angle constructor, but with the threshold of normalize: an axis no
// longer than algebraEpsilon turns into the zero vector, leaving x, y and z at 0 and w at cos(h).
quat& axisToQuat(quat& q, const vec3& axis, float angle) {
    vec3 v = axis;
    normalize(v);
    const float h = angle / 2.0f;
    const float sh = std::sin(h);
    q.x = sh * v.x;
    q.y = sh * v.y;
    q.z = sh * v.z;
    q.w = std::cos(h);
    return q;
}

// The order is the reverse of operator*: the result equals q2 * q1, so q1 is the first rotation
// and q2 the second. The cross product terms below are q2 x q1 for that reason.
quat& composeQuats(quat& p, const quat& q1, const quat& q2) {
    const vec3 t1(q1.x * q2.w, q1.y * q2.w, q1.z * q2.w);
    const vec3 t2(q2.x * q1.w, q2.y * q1.w, q2.z * q1.w);
    // Formed in a local: p may be q1 or q2.
    const quat r((q2.y * q1.z - q2.z * q1.y) + t1.x + t2.x,
                 (q2.z * q1.x - q2.x * q1.z) + t1.y + t2.y,
                 (q2.x * q1.y - q2.y * q1.x) + t1.z + t2.z,
                 q1.w * q2.w - (q1.x * q2.x + q1.y * q2.y + q1.z * q2.z));
    p = r;
    return p;
}

float& dot(float& s, const quat& p, const quat& q) {
    s = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    return s;
}

float dot(const quat& p, const quat& q) {
    return p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
}

// Moves along the arc between two unit quaternions at constant angular speed: s = 0 gives q1 and s
// = 1 gives q2. q2 and -q2 are the same rotation but lie on different arcs, and the sign is used
// as passed.
quat& slerp(quat& p, float s, const quat& q1, const quat& q2) {
    float c = dot(q1, q2);
    // Rounding can push the dot product of two unit quaternions slightly past 1, where acos would
    // return NaN.
    if (c < -1.0f)
        c = -1.0f;
    else if (c > 1.0f)
        c = 1.0f;
    const float a = std::acos(c);
    // For nearly equal inputs sin(a) is close to zero and could not be divided by; q1 is then as
    // good as any point between them.
    if (std::fabs(a) < algebraEpsilon) {
        p = q1;
        return p;
    }
    const float k = 1.0f / std::sin(a);
    // The two weights come from the sine rule on the arc. For a right angle and s = 0.5 both are
    // sin(45 degrees) / 1, about 0.7071, which keeps the result at unit length.
    const float k1 = std::sin((1.0f - s) * a) * k;
    const float k2 = std::sin(s * a) * k;
    // The weights are final by now and each component reads just its own counterparts, so p may be
    // q1 or q2.
    p.x = k1 * q1.x + k2 * q2.x;
    p.y = k1 * q1.y + k2 * q2.y;
    p.z = k1 * q1.z + k2 * q2.z;
    p.w = k1 * q1.w + k2 * q2.w;
    return p;
}

// ---- Rotation matrices and the parts of a mat4 -----------------------------------------------

void rotationFromAxisAngle(mat3& M, const float& theta, const vec3& v) {
    // theta is in radians and v must have unit length. The matrix is the sum of the part along v,
    // which stays, the part across v scaled by the cosine, and the cross product with v scaled by
    // the sine. A quarter turn about z gives -1 at (0, 1) and 1 at (1, 0).
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float xx = v.x * v.x, yy = v.y * v.y, zz = v.z * v.z;
    const float xy = v.x * v.y, xz = v.x * v.z, yz = v.y * v.z;
    mat3 R;
    at(R, 0, 0) = xx + c * (1.0f - xx);
    at(R, 1, 1) = yy + c * (1.0f - yy);
    at(R, 2, 2) = zz + c * (1.0f - zz);
    at(R, 0, 1) = xy + c * (-xy) + s * (-v.z);
    at(R, 1, 0) = xy + c * (-xy) + s * v.z;
    at(R, 0, 2) = xz + c * (-xz) + s * v.y;
    at(R, 2, 0) = xz + c * (-xz) + s * (-v.y);
    at(R, 1, 2) = yz + c * (-yz) + s * (-v.x);
    at(R, 2, 1) = yz + c * (-yz) + s * v.x;
    M = R;
}

// Builds the rotation that turns u into v without going through an angle. Both must be unit
// vectors: phi is then the cosine of the angle between them, and lambda the square of its sine.
// For u = x and v = y, w is (0, 0, 1), phi is 0 and h is 1, which gives the quarter turn about z.
void rotationFromTo(mat3& M, const vec3& u, const vec3& v) {
    const vec3 w = cross(u, v);
    const float phi = dot(u, v);
    const float lambda = dot(w, w);
    // Nearly parallel or opposite vectors are not divided by their tiny cross product.
    const float h = (lambda > 1e-5f) ? (1.0f - phi) / lambda : lambda;
    const float hxy = (w.x * w.y) * h;
    const float hxz = (w.x * w.z) * h;
    const float hyz = (w.y * w.z) * h;
    mat3 R;
    at(R, 0, 0) = phi + (w.x * w.x) * h;
    at(R, 1, 1) = phi + (w.y * w.y) * h;
    at(R, 2, 2) = phi + (w.z * w.z) * h;
    at(R, 0, 1) = hxy - w.z;
    at(R, 1, 0) = hxy + w.z;
    at(R, 0, 2) = hxz + w.y;
    at(R, 2, 0) = hxz - w.y;
    at(R, 1, 2) = hyz - w.x;
    at(R, 2, 1) = hyz + w.x;
    M = R;
}

void mat4::setRotation(const quat& q) {
    mat3 rot;
    q.toMatrix(rot);
    setRotation(rot);
}

void mat4::setRotation(const float& theta, const vec3& v) {
    mat3 rot;
    rotationFromAxisAngle(rot, theta, v);
    setRotation(rot);
}

void mat4::setRotation(const vec3& u, const vec3& v) {
    mat3 rot;
    rotationFromTo(rot, u, v);
    setRotation(rot);
}

// Replaces the upper-left 3x3 part and leaves the translation and the bottom row alone. A scale
// stored there earlier is lost; the other setRotation overloads end here too.
void mat4::setRotation(const mat3& R) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(*this, r, c) = at(R, r, c);
}

// Overwrites the three diagonal elements instead of multiplying by them. On a matrix that holds a
// rotation this replaces part of the rotation, so it fits a matrix whose upper part is diagonal.
void mat4::setScale(const vec3& s) {
    at(*this, 0, 0) = s.x;
    at(*this, 1, 1) = s.y;
    at(*this, 2, 2) = s.z;
}

// Reads the diagonal back, which is the scale only as long as no rotation is mixed in.
vec3& mat4::getScale(vec3& s) const {
    s = vec3(at(*this, 0, 0), at(*this, 1, 1), at(*this, 2, 2));
    return s;
}

void mat4::setTranslation(const vec3& t) {
    at(*this, 0, 3) = t.x;
    at(*this, 1, 3) = t.y;
    at(*this, 2, 3) = t.z;
}

vec3& mat4::getTranslation(vec3& t) const {
    t = vec3(at(*this, 0, 3), at(*this, 1, 3), at(*this, 2, 3));
    return t;
}

// Copies the upper-left 3x3 part as it is, including any scale.
mat3& mat4::getRotation(mat3& R) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) at(R, r, c) = at(*this, r, c);
    return R;
}

// The 3x3 part must be free of scale, because fromMatrix expects a pure rotation.
quat& mat4::getRotation(quat& q) const {
    mat3 rot;
    getRotation(rot);
    q.fromMatrix(rot);
    return q;
}

// ---- Norms and negation ----------------------------------------------------------------------

float norm1(const mat3& M) {
    // The largest column sum of absolute values. A sum that is NaN fails the comparison below and
    // is passed over.
    float result = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float sum = std::fabs(at(M, 0, c)) + std::fabs(at(M, 1, c)) + std::fabs(at(M, 2, c));
        if (sum > result) result = sum;
    }
    return result;
}

// The largest row sum of absolute values, which equals norm1 of the transpose.
float normInf(const mat3& M) {
    float result = 0.0f;
    for (int r = 0; r < 3; ++r) {
        const float sum = std::fabs(at(M, r, 0)) + std::fabs(at(M, r, 1)) + std::fabs(at(M, r, 2));
        if (sum > result) result = sum;
    }
    return result;
}

mat4& negate(mat4& M) {
    // Subtracting from -0.0 flips the sign of zeros as well: 0 becomes -0, whereas 0.0f - 0 would
    // stay 0.
    for (int k = 0; k < 16; ++k) M.m[k] = -0.0f - M.m[k];
    return M;
}

mat3& negate(mat3& M) {
    for (int k = 0; k < 9; ++k) M.m[k] = -0.0f - M.m[k];
    return M;
}

// ---- Geometry --------------------------------------------------------------------------------

namespace {

// Scales row r of B to unit length. A row whose reciprocal length is not finite (zero, tiny or
// NaN) is left as it is rather than filled with infinities or NaN.
void normalizeRow(mat3& B, int r) {
    const float len = std::sqrt(at(B, r, 0) * at(B, r, 0) + at(B, r, 1) * at(B, r, 1) +
                                at(B, r, 2) * at(B, r, 2));
    // Dividing first and testing the quotient also catches lengths so small that their reciprocal
    // overflows.
    const float k = 1.0f / len;
    if (!std::isfinite(k)) return;
    at(B, r, 0) *= k;
    at(B, r, 1) *= k;
    at(B, r, 2) *= k;
}

}  // namespace

// Fills the rows of B with tangent, binormal and normal of a triangle, made perpendicular to each
// other. Rows 0 and 1 keep the caller's values when the texture coordinates span almost no area,
// so B should hold a usable frame on entry.
mat3& tangentBasis(mat3& B, const vec3& P0, const vec3& P1, const vec3& P2, const vec2& T0,
                   const vec2& T1, const vec2& T2, const vec3& N) {
    const float p0[3] = {P0.x, P0.y, P0.z};
    const float p1[3] = {P1.x, P1.y, P1.z};
    const float p2[3] = {P2.x, P2.y, P2.z};
    // Handles one coordinate at a time as a plane over (s, t). The plane's normal cp gives the
    // slopes: -cp.y / cp.x is the change per unit of s and -cp.z / cp.x the change per unit of t.
    // If x grows by 2 while s grows by 1 and t does not change x, cp is (1, -2, 0) and the
    // tangent's x is 2.
    for (int k = 0; k < 3; ++k) {
        const vec3 e0(p1[k] - p0[k], T1.x - T0.x, T1.y - T0.y);
        const vec3 e1(p2[k] - p0[k], T2.x - T0.x, T2.y - T0.y);
        const vec3 cp = cross(e0, e1);
        // cp.x is twice the signed area of the triangle in texture space and does not depend on k,
        // so the test comes out the same for the three coordinates. Below the threshold the slopes
        // would be a division by almost nothing.
        if (std::fabs(cp.x) > 1e-5f) {
            at(B, 0, k) = -cp.y / cp.x;
            at(B, 1, k) = -cp.z / cp.x;
        }
    }
    normalizeRow(B, 0);
    normalizeRow(B, 1);
    // The normal is tangent x binormal, so its side follows the orientation of the texture
    // coordinates rather than N.
    at(B, 2, 0) = at(B, 0, 1) * at(B, 1, 2) - at(B, 0, 2) * at(B, 1, 1);
    at(B, 2, 1) = at(B, 0, 2) * at(B, 1, 0) - at(B, 0, 0) * at(B, 1, 2);
    at(B, 2, 2) = at(B, 0, 0) * at(B, 1, 1) - at(B, 0, 1) * at(B, 1, 0);
    normalizeRow(B, 2);
    // Rebuilds the binormal as normal x tangent, since the two texture directions need not be at
    // right angles. This has to come before the flip below, or the binormal would turn around
    // together with the normal.
    at(B, 1, 0) = at(B, 2, 1) * at(B, 0, 2) - at(B, 2, 2) * at(B, 0, 1);
    at(B, 1, 1) = at(B, 2, 2) * at(B, 0, 0) - at(B, 2, 0) * at(B, 0, 2);
    at(B, 1, 2) = at(B, 2, 0) * at(B, 0, 1) - at(B, 2, 1) * at(B, 0, 0);
    // Turns the normal to the side of N. Tangent and binormal keep following s and t, so a
    // mirrored texture ends up with a left-handed frame.
    if (at(B, 2, 0) * N.x + at(B, 2, 1) * N.y + at(B, 2, 2) * N.z < 0.0f) {
        at(B, 2, 0) = -at(B, 2, 0);
        at(B, 2, 1) = -at(B, 2, 1);
        at(B, 2, 2) = -at(B, 2, 2);
    }
    return B;
}

// Gives the height above the point (x, y): on a sphere of radius r near the centre, on the
// hyperbola r * r / 2 / d further out. The two meet at d = r / sqrt(2) with equal height, so a
// drag crosses the border without a jump. For r = 1, d = 0.5 gives about 0.866 and d = 1 gives
// 0.5.
float trackballProject(float r, float x, float y) {
    // A ball of no size has no height; this also keeps the hyperbola from dividing by d = 0.
    if (!(r > 0.0f)) return 0.0f;
    const float d = std::sqrt(x * x + y * y);
    if (static_cast<double>(r) * 0.7071067811865476 > static_cast<double>(d))
        return std::sqrt(r * r - d * d);
    const float t = r / 1.4142135f;
    return (t * t) / d;
}

quat& trackball(quat& q, const vec2& pt1, const vec2& pt2, float size) {
    // Equal points drag nothing; a trackball of no size cannot turn anything.
    if ((pt1.x == pt2.x && pt1.y == pt2.y) || !(size > 0.0f)) {
        q = quatIdentity;
        return q;
    }
    const vec3 p1(pt1.x, pt1.y, trackballProject(size, pt1.x, pt1.y));
    const vec3 p2(pt2.x, pt2.y, trackballProject(size, pt2.x, pt2.y));
    // The rotation axis is perpendicular to both lifted points; its length does not matter,
    // because axisToQuat normalizes it.
    const vec3 a = cross(p1, p2);
    const vec3 d = p1 - p2;
    // The straight distance between the lifted points relative to the ball size. On the hyperbola
    // part it can exceed 1, which asin would turn into NaN, hence the clamp.
    float t = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / size;
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    // In radians: a distance of half the size gives 2 * 30 = 60 degrees, and a distance of size or
    // more gives 180.
    const float phi = 2.0f * std::asin(t);
    return axisToQuat(q, a, phi);
}

vec3& cubeMapDirection(int face, int i, int j, int size, vec3& dir) {
    // A face without texels is treated like an unknown face: dir stays as passed.
    if (size >= 1) {
        const float fsize = static_cast<float>(size);
        // The added 0.5 aims at the texel centre, and the result runs from -1 to 1 across the
        // face. For size = 2, i = 0 gives -0.5 and i = 1 gives 0.5.
        const float sc = ((static_cast<float>(i) + 0.5f) / fsize) * 2.0f - 1.0f;
        const float tc = ((static_cast<float>(j) + 0.5f) / fsize) * 2.0f - 1.0f;
        // The faces come in the order +x, -x, +y, -y, +z, -z, the usual cube map order, and the
        // signs of sc and tc set how the image lies on each face.
        switch (face) {
            case 0:
                dir = vec3(1.0f, -tc, -sc);
                break;
            case 1:
                dir = vec3(-1.0f, -tc, sc);
                break;
            case 2:
                dir = vec3(sc, 1.0f, tc);
                break;
            case 3:
                dir = vec3(sc, -1.0f, -tc);
                break;
            case 4:
                dir = vec3(sc, -tc, 1.0f);
                break;
            case 5:
                dir = vec3(-sc, -tc, -1.0f);
                break;
            default:
                break;
        }
    }
    // Runs on every path, so a dir kept from the caller is scaled to unit length as well, or to
    // zero if it is too short.
    normalize(dir);
    return dir;
}

float triangleArea(const vec3& A, const vec3& B, const vec3& C) {
    // The sum of the three cross products equals (B - A) x (C - A), whose length is twice the
    // area. For A at the origin, B = (2, 0, 0) and C = (0, 2, 0) it is (0, 0, 4), so the area is
    // 2.
    vec3 cp_sum = cross(A, B);
    cp_sum += cross(B, C);
    cp_sum += cross(C, A);
    return length(cp_sum) * 0.5f;
}

float trianglePerimeter(const vec3& A, const vec3& B, const vec3& C) {
    return length(A - B) + length(B - C) + length(C - A);
}

float inCircle(vec3& center, const vec3& A, const vec3& B, const vec3& C) {
    const float area = triangleArea(A, B, C);
    // The limit is absolute, so a very small triangle counts as degenerate too and answers with
    // corner A and radius 0.
    if (area < 1e-5f) {
        center = A;
        return 0.0f;
    }
    const float oo_perim = 1.0f / trianglePerimeter(A, B, C);
    // The centre is the average of the corners, each weighted by the length of the opposite side.
    // With the right angle at the origin and legs of 3 on x and 4 on y, the weights 5, 4 and 3
    // over the perimeter 12 give (1, 1, 0), and the radius is 2 * 6 / 12 = 1.
    vec3 c = length(B - C) * A;
    c += length(C - A) * B;
    c += length(A - B) * C;
    c *= oo_perim;
    center = c;
    return (2.0f * area) * oo_perim;
}

float circumCircle(vec3& center, const vec3& A, const vec3& B, const vec3& C) {
    // d1, d2 and d3 are the dot products of the two edges leaving A, B and C. Any two of them add
    // up to a squared side: d1 + d2 is the square of AB.
    const float d1 = dot(C - A, B - A);
    const float d2 = dot(C - B, A - B);
    const float d3 = dot(A - C, B - C);
    const float c1 = d2 * d3;
    const float c2 = d3 * d1;
    const float c3 = d1 * d2;
    const float denominator = c1 + c2 + c3;  // four times the squared area
    const float oo_c = 1.0f / denominator;
    // Collinear or coincident corners have no finite circle: answer as inCircle does.
    if (!(denominator > 0.0f) || !std::isfinite(oo_c)) {
        center = A;
        return 0.0f;
    }
    // For the triangle with legs 3 and 4 and its right angle at A, the dot products are 0, 9 and
    // 16, so c1 is 144 and c2 and c3 are 0. A drops out, B and C get half each, and the centre is
    // the middle of the longest side.
    vec3 c = (c2 + c3) * A;
    c += (c3 + c1) * B;
    c += (c1 + c2) * C;
    c *= oo_c * 0.5f;
    center = c;
    // The product of the three sides over four times the area. In the same example this is 0.5 *
    // sqrt(9 * 25 * 16 / 144) = 2.5.
    return 0.5f * std::sqrt((d1 + d2) * (d2 + d3) * (d3 + d1) * oo_c);
}

// ---- Scalars and checks ----------------------------------------------------------------------

float randomScalar() {
    // r must be uniform over 0 to 32767. Where rand covers more, values beyond the largest
    // multiple of 32768 are drawn again, and the rest is taken modulo 32768.
    constexpr unsigned long long kSteps = 32768;
    // Widened before the addition, because RAND_MAX + 1 can overflow an int.
    constexpr unsigned long long kRange = static_cast<unsigned long long>(RAND_MAX) + 1;
    constexpr unsigned long long kLimit = kRange - kRange % kSteps;
    unsigned long long v;
    do {
        // Draws from the C library's shared generator, so the sequence depends on srand and on
        // other callers of rand. With RAND_MAX = 32767 the limit is 32768 and the first draw is
        // accepted.
        v = static_cast<unsigned long long>(std::rand());
    } while (v >= kLimit);
    const int r = static_cast<int>(v % kSteps);
    // r = 0 gives -1 and r = 16383 gives 0. The top value 32767 gives 16384 / 16383, slightly more
    // than 1, so callers must not rely on 1 as a strict upper bound.
    return static_cast<float>(r - 16383) / 16383.0f;
}

// A short polynomial in x * x, meant for angles in radians between -pi/2 and pi/2. It gives 1 at 0
// and about 0 at pi/2, but there is no range reduction, and at pi it returns about -0.29 instead
// of -1.
float fastCos(float x) {
    const float y = x * x;
    return (0.03705f * y - 0.4967f) * y + 1.0f;
}

// Carries the series up to the tenth power of x, which stays usable over -pi to pi: at pi it
// returns about -1.0008. Larger angles must be reduced by the caller.
float fastCosPrecise(float x) {
    const float y = x * x;
    return ((((-2.605e-7f * y + 2.47609e-5f) * y - 0.0013888397f) * y + 0.04166664f) * y - 0.5f) *
               y +
           1.0f;
}

namespace {

#ifndef NDEBUG
// The reports must carry fixed expression texts, source name and line numbers, which the
// standard assert macro cannot give, so this small function reports in its manner instead and
// stops the program the way a failed assertion does.
[[noreturn]] void reportFailedAssertion(const char* expression, const char* source, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, source, line);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// Each component is widened to double for its test, as the reported expression reads.
inline bool isNaN(float f) {
    return std::isnan(static_cast<double>(f));
}
inline bool isFinite(float f) {
    return std::isfinite(static_cast<double>(f));
}

#endif

}  // namespace

// Stops a debug build when a component is NaN or infinite. With NDEBUG defined the check
// disappears, so callers cannot depend on it to reject bad values.
void assertValid(const vec3& v) {
#ifndef NDEBUG
    if (!(!isNaN(v.x) && !isNaN(v.y) && !isNaN(v.z) && isFinite(v.x) && isFinite(v.y) &&
          isFinite(v.z)))
        reportFailedAssertion(
            "!_isnan(v.x) && !_isnan(v.y) && !_isnan(v.z) && _finite(v.x) && _finite(v.y) && "
            "_finite(v.z)",
            "algebra", 1735);
#else
    (void)v;
#endif
}

// The scalar counterpart, with the same behaviour in debug and NDEBUG builds.
void assertValid(float lambda) {
#ifndef NDEBUG
    if (!(!isNaN(lambda) && isFinite(lambda)))
        reportFailedAssertion("!_isnan(lambda) && _finite(lambda)", "algebra", 1740);
#else
    (void)lambda;
#endif
}
