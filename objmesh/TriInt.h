#pragma once

#include <cstdint>

// Three signed 32-bit integers: a group key (position, smoothing and texture-coordinate
// group numbers, in that order) or the three position indices of one triangle.
struct TriInt {
    int32_t v[3];

    TriInt() : v{0, 0, 0} {}
    TriInt(int32_t a, int32_t b, int32_t c) : v{a, b, c} {}

    // True when all three places are equal.
    bool operator==(const TriInt& other) const;
};

// The ordering of every map and set keyed by TriInt: lexicographic over the three places,
// compared as signed values, so a key (0, -1, 0) comes before (0, 0, 0). Equal triples are
// not ordered.
struct TriIntCompare {
    bool operator()(const TriInt& a, const TriInt& b) const;
};
