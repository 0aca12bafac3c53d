/*
 * Appends floats to a list and empties it; neither call reports failure.
 */
#include <maya/MFloatArray.h>

MStatus MFloatArray::append(float element) {
    items_.push_back(element);
    return MS::kSuccess;
}

MStatus MFloatArray::clear() {
    items_.clear();
    return MS::kSuccess;
}
