/*
 * Turns plain arrays into named attributes for the completer's input and builds lists of empty
 * attributes whose names request its outputs. Results are then looked up by name, or by position
 * in the request, and read back as triples of floats. A missing output is recorded as a test
 * failure and read as an empty list.
 */
#pragma once

// Shared helpers for the MeshCompleter tests: building attribute lists and reading results.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshCompleter.h"

typedef MeshCompleter::VertexAttribute Attr;
typedef std::vector<Attr> AttrList;

// The reader's parameters.
const float kCreaseAngle = 1.0471976f;

inline Attr floatAttr(const std::string& name, const std::vector<float>& values) {
    Attr a(name);
    a.floatValues = values;
    return a;
}

inline Attr indexAttr(const std::vector<int32_t>& values) {
    Attr a("indices");
    a.intValues = values;
    return a;
}

inline AttrList names(const std::vector<std::string>& list) {
    AttrList out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(Attr(list[i]));
    return out;
}

// The order matters: tests index the result directly, with 0 for position, 1 for indices, 4 for
// tangent and 5 for binormal.
inline AttrList readerOutput() {
    return names({"position", "indices", "normal", "tex0", "tangent", "binormal"});
}

// The first match wins when names repeat. The pointer refers into the list, so it must not outlive
// it or a reallocation.
inline const Attr* find(const AttrList& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return &list[i];
    }
    return nullptr;
}

inline std::vector<float> values(const AttrList& list, const std::string& name) {
    const Attr* a = find(list, name);
    EXPECT_TRUE(a != nullptr) << "no output " << name;
    return a ? a->floatValues : std::vector<float>();
}

inline std::vector<int32_t> indicesOf(const AttrList& list) {
    const Attr* a = find(list, "indices");
    EXPECT_TRUE(a != nullptr);
    return a ? a->intValues : std::vector<int32_t>();
}

struct V3 {
    float x, y, z;
};

// Vertex 2 reads elements 6 to 8; at() throws if the list is too short.
inline V3 vertex(const std::vector<float>& v, size_t i) {
    return V3{v.at(3 * i), v.at(3 * i + 1), v.at(3 * i + 2)};
}

// The bound is inclusive, so a tolerance of 0 demands equal values, and a NaN fails.
inline ::testing::AssertionResult near3(const V3& got, float x, float y, float z,
                                        float tol = 1e-5f) {
    if (std::fabs(got.x - x) <= tol && std::fabs(got.y - y) <= tol && std::fabs(got.z - z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z
                                         << ") != (" << x << ", " << y << ", " << z << ")";
}

inline float length(const V3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
