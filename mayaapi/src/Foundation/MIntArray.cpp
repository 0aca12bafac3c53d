/*
 * Appends integers to a list and empties it; neither call reports failure.
 */
#include <maya/MIntArray.h>

MStatus MIntArray::append(int element) {
    items_.push_back(element);
    return MS::kSuccess;
}

MStatus MIntArray::clear() {
    items_.clear();
    return MS::kSuccess;
}
