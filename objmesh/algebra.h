#pragma once

// Fixed-size single-precision vector, matrix and quaternion algebra.
//
// Conventions shared by every operation below:
// - Every product, sum, quotient and square root is a 32-bit float operation, and the terms
//   of a sum are added left to right in the order the code writes them (x term first). The
//   tree builds with -ffp-contract=off so no a*b+c is fused; later stages compare results
//   bit for bit.
// - Matrices are column-major and act on column vectors: component k of an N by N matrix is
//   row k % N, column k / N. A mat4's translation is components 12, 13, 14.
// - An operation that takes a result argument (u, r, s, M, ...) writes it and returns it by
//   reference; the others return a new value. Unless a declaration says otherwise the result
//   may be the same object as an operand: results are formed in locals before they are
//   written.
// - Nothing here checks its arguments or reports errors. Short vectors are handled by the
//   rule of normalize (length at most algebraEpsilon becomes zero), a vanishing w by the
//   rule of the projective transforms; everything else, division by zero included, follows
//   IEEE single precision.

// The tolerance of the whole algebra (the float nearest to 1e-5, slightly below it).
inline constexpr float algebraEpsilon = 1e-5f;

struct vec4;

struct vec2 {
    vec2() = default;  // components unset
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}

    float x, y;
};

struct vec3 {
    vec3() = default;  // components unset: locals that are assigned later
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Takes x, y, z of the vec4; its w is dropped, never divided by.
    constexpr vec3(const vec4& v);

    // Component i by value: 0 is x, 1 is y, 2 is z. An index below 0 reads x and one above
    // 2 reads z, so a stray index never reads outside the vector.
    float operator[](int i) const { return i <= 0 ? x : (i == 1 ? y : z); }

    // s is copied first, so it may be a component of this vector (v *= v.x).
    vec3& operator*=(const float& s) {
        const float k = s;
        x *= k;
        y *= k;
        z *= k;
        return *this;
    }
    vec3& operator+=(const vec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    float length() const;         // sqrt(x*x + y*y + z*z)
    float squaredLength() const;  // x*x + y*y + z*z

    // Scales the vector to unit length in place and returns the factor used. A vector whose
    // length is at most algebraEpsilon (or not a number) is multiplied by 0, so a finite
    // short vector becomes the zero vector; 0 is returned then.
    float normalize();

    // Subtracts the projection on v: the result is orthogonal to v when v has unit length.
    // v is neither normalized nor changed (and may be this vector).
    void orthogonalize(const vec3& v);

    float x, y, z;
};

struct vec4 {
    vec4() = default;  // components unset
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // A point: x, y, z of the vec3 and w = 1.
    constexpr vec4(const vec3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

    float x, y, z, w;
};

constexpr vec3::vec3(const vec4& v) : x(v.x), y(v.y), z(v.z) {}

// w is the scalar part; (0, 0, 0, 1) is the identity rotation.
struct quat {
    quat() = default;  // components unset
    constexpr quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float x, y, z, w;
};

// 3 by 3 matrix, column-major: element (row r, column c) is m[c * 3 + r].
struct mat3 {
    mat3() = default;  // components unset
    // Copies a[0] to a[8] into components 0 to 8; a must hold nine floats.
    constexpr explicit mat3(const float* a)
        : m{a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]} {}

    // Element (row, column), that is component column * 3 + row. Indices outside 0 to 2 are
    // clamped into that range, so the reference always names an element of this matrix.
    float& operator()(const int& row, const int& column) { return m[index(row, column)]; }
    const float& operator()(const int& row, const int& column) const {
        return m[index(row, column)];
    }

    float m[9];

  private:
    static constexpr int clamp3(int i) { return i < 0 ? 0 : (i > 2 ? 2 : i); }
    static constexpr int index(int row, int column) { return clamp3(column) * 3 + clamp3(row); }
};

// 4 by 4 matrix, column-major: element (row r, column c) is m[c * 4 + r].
struct mat4 {
    mat4() = default;  // components unset
    // Copies a[0] to a[15] into components 0 to 15, so the array is read column-major; a must
    // hold sixteen floats.
    constexpr explicit mat4(const float* a)
        : m{a[0], a[1], a[2],  a[3],  a[4],  a[5],  a[6],  a[7],
            a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]} {}
    // The arguments fill components 0 to 15 in order: they are given column by column.
    constexpr mat4(const float& f0, const float& f1, const float& f2, const float& f3,
                   const float& f4, const float& f5, const float& f6, const float& f7,
                   const float& f8, const float& f9, const float& f10, const float& f11,
                   const float& f12, const float& f13, const float& f14, const float& f15)
        : m{f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15} {}

    float m[16];
};

// Named constants, one definition for the whole library. They are constant-initialised, so
// they hold their values before any code of any unit runs.
extern const vec2 vec2Zero;      // (0, 0)
extern const vec4 vec4One;       // (1, 1, 1, 1)
extern const vec3 vec3One;       // (1, 1, 1)
extern const vec3 vec3Zero;      // (0, 0, 0)
extern const vec3 vec3X;         // (1, 0, 0)
extern const vec3 vec3Y;         // (0, 1, 0)
extern const vec3 vec3Z;         // (0, 0, 1)
extern const vec3 vec3NegX;      // (-1, 0, 0)
extern const vec3 vec3NegY;      // (0, -1, 0)
extern const vec3 vec3NegZ;      // (0, 0, -1)
extern const vec4 vec4Zero;      // (0, 0, 0, 0)
extern const vec4 vec4X;         // (1, 0, 0, 0)
extern const vec4 vec4NegX;      // (-1, 0, 0, 0)
extern const vec4 vec4Y;         // (0, 1, 0, 0)
extern const vec4 vec4NegY;      // (0, -1, 0, 0)
extern const vec4 vec4Z;         // (0, 0, 1, 0)
extern const vec4 vec4NegZ;      // (0, 0, -1, 0)
extern const vec4 vec4W;         // (0, 0, 0, 1)
extern const vec4 vec4NegW;      // (0, 0, 0, -1)
extern const quat quatIdentity;  // (0, 0, 0, 1)
extern const mat4 mat4Identity;
extern const mat3 mat3Identity;
extern const mat4 mat4Zero;
// Diagonal (0.5, 0.5, 0.5, 1), translation (0.5, 0.5, 0.5): maps -1 to 0 and 1 to 1 in x, y, z.
extern const mat4 mat4ScaleBias;

// ---- Vectors ---------------------------------------------------------------------------------

// Every component multiplied by s in place (vec3 has the member form above).
vec2& operator*=(vec2& v, float s);
vec4& operator*=(vec4& v, float s);

float length(const vec3& v);
float squaredLength(const vec3& v);

// Scale the argument to unit length in place and return it. A vector of length at most
// algebraEpsilon (or of length not a number) is multiplied by 0. A caller that still needs
// the unscaled vector normalizes a copy.
vec2& normalize(vec2& u);
vec3& normalize(vec3& u);
vec4& normalize(vec4& u);

// u = v x w.
vec3& cross(vec3& u, const vec3& v, const vec3& w);
inline vec3 cross(const vec3& a, const vec3& b) {
    return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float& dot(float& s, const vec3& v, const vec3& w);
inline float dot(const vec3& v, const vec3& w) {
    return v.x * w.x + v.y * w.y + v.z * w.z;
}
float& dot(float& s, const vec4& v, const vec4& w);
float dot(const vec4& v, const vec4& w);

// r = 2 (n.l) n - l: l mirrored about n (n of unit length).
vec3& reflect(vec3& r, const vec3& n, const vec3& l);
// u += v * s, componentwise. s is read once, before u is written, so it may be a component of u.
vec3& madd(vec3& u, const vec3& v, const float& s);
// u = v * s; s may be a component of u, as for madd.
vec3& scale(vec3& u, const vec3& v, const float& s);
// u = v * w componentwise.
vec3& mult(vec3& u, const vec3& v, const vec3& w);
vec3& sub(vec3& u, const vec3& v, const vec3& w);
vec3& add(vec3& u, const vec3& v, const vec3& w);

inline vec3 operator+(const vec3& a, const vec3& b) {
    return vec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline vec3 operator-(const vec3& a, const vec3& b) {
    return vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
// Three divisions, not a multiplication by 1/s, so results match a plain quotient.
inline vec3 operator/(const vec3& a, float s) {
    return vec3(a.x / s, a.y / s, a.z / s);
}

// a when b > a, otherwise b: on a tie (0 and -0 included) or a NaN operand, b.
inline float minFloat(const float& a, const float& b) {
    return b > a ? a : b;
}
// a when a > b, otherwise b: on a tie (0 and -0 included) or a NaN operand, b.
inline float maxFloat(const float& a, const float& b) {
    return a > b ? a : b;
}

// ---- Matrix times vector ---------------------------------------------------------------------
// "M v" treats v as a column on the right of M; "v M" as a row on the left (= transpose(M) v).

vec3& mult(vec3& u, const mat3& M, const vec3& v);  // M v
vec3& mult(vec3& u, const vec3& v, const mat3& M);  // v M
vec3 operator*(const mat3& M, const vec3& v);
vec3 operator*(const vec3& v, const mat3& M);
vec4& mult(vec4& u, const mat4& M, const vec4& v);  // M v
vec4& mult(vec4& u, const vec4& v, const mat4& M);  // v M
vec4 operator*(const mat4& M, const vec4& v);
vec4 operator*(const vec4& v, const mat4& M);

// The point (v, 1) through M (or (v, 1) M), divided by the resulting w. A w strictly between
// -algebraEpsilon and algebraEpsilon is not divided by (factor 1).
vec3& transformPointProjective(vec3& u, const mat4& M, const vec3& v);
vec3& transformPointProjectiveTransposed(vec3& u, const vec3& v, const mat4& M);
// The point (v, 1) through M (or (v, 1) M), w ignored: no division.
vec3& transformPointAffine(vec3& u, const mat4& M, const vec3& v);
vec3& transformPointAffineTransposed(vec3& u, const vec3& v, const mat4& M);
// The upper-left 3 by 3 block times v (or v times it): translation ignored.
vec3& transformDirection(vec3& u, const mat4& M, const vec3& v);
vec3& transformDirectionTransposed(vec3& u, const vec3& v, const mat4& M);

// ---- In-place matrix sums --------------------------------------------------------------------

mat4& operator+=(mat4& A, const mat4& B);
mat3& operator+=(mat3& A, const mat3& B);
