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
// - Nothing here reports errors (assertValid aside) or checks its arguments beyond the guards
//   stated at each declaration. Short vectors are handled by the rule of normalize (length at
//   most algebraEpsilon becomes zero), a vanishing w by the rule of the projective transforms;
//   everything else, division by zero included, follows IEEE single precision.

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

struct mat3;

// w is the scalar part; (0, 0, 0, 1) is the identity rotation. The unit quat
// (a sin(t/2), cos(t/2)) is the rotation by t radians about the unit axis a; q and -q are the
// same rotation.
struct quat {
    quat() = default;  // components unset
    constexpr quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The rotation by angle (radians) about axis, which need not have unit length: it is
    // divided by its length. An axis of length exactly 0 names no rotation and gives the
    // identity (0, 0, 0, 1).
    quat(const vec3& axis, float angle);
    // fromMatrix(M): M must be a rotation matrix.
    explicit quat(const mat3& M);

    // The conjugate (-x, -y, -z, w): the inverse of a unit quat. Not divided by the squared
    // length.
    quat inverse() const;
    // Scales to unit length in place. The threshold is 0, not algebraEpsilon: only a quat of
    // length 0 (or not a number) is left as it is.
    void normalize();
    // Sets all four components from the rotation matrix M. For a matrix that is not a rotation
    // the result has no meaning (it may hold NaN or infinities).
    void fromMatrix(const mat3& M);
    // Writes all nine elements of M. The quat is taken as a unit quat, not normalized here: any
    // other length gives a scaled, sheared matrix.
    void toMatrix(mat3& M) const;
    // *this = *this * q (q applied first, then *this); q may be this quat.
    quat& operator*=(const quat& q);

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

    // This matrix (left) times B (right): B applied first.
    mat4 operator*(const mat4& B) const;

    // The rotation part is the upper-left 3 by 3 block, the translation column 3 rows 0 to 2,
    // the scale the diagonal (0,0), (1,1), (2,2). Each setter writes only what it names: every
    // setRotation leaves row 3 and column 3 alone, setScale leaves the off-diagonal elements
    // of the rotation part alone.
    void setRotation(const quat& q);                      // q.toMatrix
    void setRotation(const float& theta, const vec3& v);  // as rotationFromAxisAngle
    void setRotation(const vec3& u, const vec3& v);       // as rotationFromTo
    void setRotation(const mat3& R);
    void setScale(const vec3& s);
    vec3& getScale(vec3& s) const;
    void setTranslation(const vec3& t);
    vec3& getTranslation(vec3& t) const;
    mat3& getRotation(mat3& R) const;
    quat& getRotation(quat& q) const;  // fromMatrix of the rotation part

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

// ---- Matrix sums, products, transposes and determinants --------------------------------------
// add and mult may take the result as one or both operands (they then work in a temporary).

mat4& add(mat4& M, const mat4& A, const mat4& B);
mat3& add(mat3& M, const mat3& A, const mat3& B);
// C = A B: B applied first.
mat4& mult(mat4& C, const mat4& A, const mat4& B);
mat3& mult(mat3& C, const mat3& A, const mat3& B);

// In place.
mat3& transpose(mat3& M);
mat4& transpose(mat4& M);
// B = the transpose of A; B may be A.
mat4& transpose(mat4& B, const mat4& A);
mat3& transpose(mat3& B, const mat3& A);

// a d - c b: the determinant of the 2 by 2 matrix with columns (a, b) and (c, d).
float det2x2(float a, float b, float c, float d);
// The determinant of the 3 by 3 matrix with columns (a1, a2, a3), (b1, b2, b3), (c1, c2, c3),
// expanded along its first row.
float det3x3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
             float c3);
float determinant(const mat3& M);

// ---- Inverses --------------------------------------------------------------------------------
// B may be A. A singular A (determinant 0) is outside the contract: the division by the
// determinant then leaves infinities or NaN in B, which a caller can test for.

// B = the inverse of A, by cofactors.
mat4& invert(mat4& B, const mat4& A);
// B = the inverse of A, by the adjugate.
mat3& invert(mat3& B, const mat3& A);
// The inverse of a rotation plus translation: transposed rotation, translation -R^T t, row 3 of
// A copied unchanged. For any other A the result is not its inverse (nothing is checked).
mat4& invertRigid(mat4& B, const mat4& A);

// ---- Camera matrices (each writes all sixteen elements of M) ---------------------------------
// The projections divide by r - l, t - b and f - n without a test: coincident planes give
// infinities or NaN.

// The view of a camera at eye looking at center (along -z), up the up direction. Degenerate
// input stays finite: eye == center gives a zero matrix with M(3,3) = 1; an up parallel to the
// view direction (or zero) gives zero rows 0 and 1.
mat4& lookAt(mat4& M, const vec3& eye, const vec3& center, const vec3& up);
// The perspective projection of the volume whose near rectangle runs from (l, b) to (r, t) at
// distance n, far plane at f.
mat4& frustum(mat4& M, float l, float r, float b, float t, float n, float f);
// Symmetric perspective from the vertical field of view fovy in degrees and the width to
// height ratio aspect; fovy, aspect and n must be non-zero and n != f.
mat4& perspective(mat4& M, float fovy, float aspect, float n, float f);
// The orthographic projection of the box from (l, b, -n) to (r, t, -f).
mat4& ortho(mat4& M, float l, float r, float b, float t, float n, float f);

// ---- Quaternions -----------------------------------------------------------------------------

// The Hamilton product: as rotations q first, then p.
quat operator*(const quat& p, const quat& q);
// Negates x, y, z in place.
quat& conjugate(quat& q);
// p = (-q.x, -q.y, -q.z, q.w).
quat& conjugate(quat& p, const quat& q);
mat3& quatToMatrix(mat3& M, const quat& q);
quat& matrixToQuat(quat& q, const mat3& M);
// From the rotation part (upper-left block) of M.
quat& matrixToQuat(quat& q, const mat4& M);
// The rotation by angle about axis, normalized first: an axis of length at most
// algebraEpsilon gives (0, 0, 0, cos(angle / 2)).
quat& axisToQuat(quat& q, const vec3& axis, float angle);
// The rotation q1 followed by q2 (the product q2 q1); p may be q1 or q2.
quat& composeQuats(quat& p, const quat& q1, const quat& q2);
float& dot(float& s, const quat& p, const quat& q);
float dot(const quat& p, const quat& q);
// Spherical interpolation from q1 (s = 0) to q2 (s = 1); p may be q1 or q2. No shorter-arc
// choice: with dot(q1, q2) < 0 it follows the longer arc. Quats nearly opposite (dot near -1)
// give results without meaning.
quat& slerp(quat& p, float s, const quat& q1, const quat& q2);

// ---- Rotation matrices -----------------------------------------------------------------------

// The right-handed rotation by theta (radians) about the unit axis v (not normalized here).
void rotationFromAxisAngle(mat3& M, const float& theta, const vec3& v);
// The rotation that takes the unit vector u to the unit vector v. For v == u it is the
// identity; for v == -u the negated identity (a point reflection).
void rotationFromTo(mat3& M, const vec3& u, const vec3& v);

// ---- Norms and negation ----------------------------------------------------------------------

// The largest column sum of absolute values (a NaN sum never wins; 0 for no larger sum).
float norm1(const mat3& M);
// The largest row sum of absolute values, likewise.
float normInf(const mat3& M);
mat4& negate(mat4& M);
mat3& negate(mat3& M);

// ---- Geometry --------------------------------------------------------------------------------

// Rows 0, 1, 2 of B become the tangent (direction of growing s), binormal and normal (on the
// side of N) of the triangle P0 P1 P2 with texture coordinates T0 T1 T2. When the texture
// coordinates are degenerate rows 0 and 1 keep the values they had on entry before they are
// normalized. A row of length zero (or so short that its reciprocal is not finite) is left
// unscaled instead of being divided by, so the result holds no infinities or NaN made here.
mat3& tangentBasis(mat3& B, const vec3& P0, const vec3& P1, const vec3& P2, const vec2& T0,
                   const vec2& T1, const vec2& T2, const vec3& N);
// The height of the point (x, y) on a trackball of radius r: a sphere near the centre, the
// hyperbola z = r^2 / (2 d) further out. A radius of zero or below (or NaN) gives 0.
float trackballProject(float r, float x, float y);
// The rotation that drags pt1 to pt2 on a trackball of the given size. Equal points, and a size
// of zero or below (or NaN), give the identity.
quat& trackball(quat& q, const vec2& pt1, const vec2& pt2, float size);
// The unit direction through the centre of texel (i, j) of cube-map face 0 to 5 (+X, -X, +Y,
// -Y, +Z, -Z, OpenGL order) of width size. Another face, or a size below 1, leaves dir as
// passed; dir is normalized in every case.
vec3& cubeMapDirection(int face, int i, int j, int size, vec3& dir);
float triangleArea(const vec3& A, const vec3& B, const vec3& C);
float trianglePerimeter(const vec3& A, const vec3& B, const vec3& C);
// Centre (into center) and radius of the inscribed circle; a triangle of area below 1e-5 gives
// center = A and radius 0.
float inCircle(vec3& center, const vec3& A, const vec3& B, const vec3& C);
// Centre and radius of the circumscribed circle; a degenerate triangle (collinear or
// coincident corners, where the circle does not exist or is not finite) gives center = A and
// radius 0, as inCircle does.
float circumCircle(vec3& center, const vec3& A, const vec3& B, const vec3& C);

// ---- Scalars, checks and a product -----------------------------------------------------------

// A pseudo-random value in [-1, 16384/16383] from the standard generator rand (not seeded
// here), uniform over 32768 steps whatever the platform's RAND_MAX.
float randomScalar();
// Even polynomial approximations of cos x, without argument reduction: within about 1.2e-3
// (fastCos) and 1.2e-7 (fastCosPrecise) on |x| <= pi/2, drifting away beyond.
float fastCos(float x);
float fastCosPrecise(float x);
// Assert that no component is NaN or infinite. A failure is reported like a failed assertion
// (expression text, source and line on standard error) and aborts the program; in a library
// built with NDEBUG these do nothing.
void assertValid(const vec3& v);
void assertValid(float lambda);
inline vec3 operator*(float s, const vec3& v) {
    return vec3(s * v.x, s * v.y, s * v.z);
}
