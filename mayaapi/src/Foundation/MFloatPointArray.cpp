/*
 * Appends points, given whole or as four numbers, to a list and empties it; no call reports
 * failure.
 */
#include <maya/MFloatPointArray.h>

MStatus MFloatPointArray::append(const MFloatPoint& point) {
    items_.push_back(point);
    return MS::kSuccess;
}

MStatus MFloatPointArray::append(float x, float y, float z, float w) {
    items_.push_back(MFloatPoint(x, y, z, w));
    return MS::kSuccess;
}

MStatus MFloatPointArray::clear() {
    items_.clear();
    return MS::kSuccess;
}
