/*
 * Equality and signed lexicographic ordering for integer triples; the first differing place
 * decides, so (1, 9, 9) precedes (2, 0, 0).
 */
#include "TriInt.h"

bool TriInt::operator==(const TriInt& other) const {
    return v[0] == other.v[0] && v[1] == other.v[1] && v[2] == other.v[2];
}

bool TriIntCompare::operator()(const TriInt& a, const TriInt& b) const {
    for (int i = 0; i < 3; ++i) {
        if (a.v[i] != b.v[i]) return a.v[i] < b.v[i];
    }
    return false;
}
