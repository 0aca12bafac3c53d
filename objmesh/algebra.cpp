#include "algebra.h"

#include <cmath>

// ---- Constants -------------------------------------------------------------------------------
// Constructors are constexpr and the arrays constant, so all of these are constant-initialised:
// no unit can observe them before they hold their values, whatever the order of static
// initialisation.

namespace {

constexpr float kMat4Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kMat3Identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr float kMat4Zero[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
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

float vec3::normalize() {
    const float factor = inverseOrZero(std::sqrt(x * x + y * y + z * z));
    x *= factor;
    y *= factor;
    z *= factor;
    return factor;
}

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
    const float k = s;
    u.x += v.x * k;
    u.y += v.y * k;
    u.z += v.z * k;
    return u;
}

vec3& scale(vec3& u, const vec3& v, const float& s) {
    const float k = s;
    u.x = v.x * k;
    u.y = v.y * k;
    u.z = v.z * k;
    return u;
}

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
    const float* m = M.m;
    return vec3(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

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
    return (-algebraEpsilon < w && w < algebraEpsilon) ? 1.0f : 1.0f / w;
}

}  // namespace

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
