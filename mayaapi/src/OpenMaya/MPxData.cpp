/*
 * Supplies base readers and writers that report only failure, so a data type without its own
 * overrides cannot be saved or loaded.
 */
#include <maya/MPxData.h>

MPxData::MPxData() = default;
MPxData::~MPxData() = default;

MStatus MPxData::readASCII(const MArgList&, unsigned int&) {
    return MS::kFailure;
}

MStatus MPxData::readBinary(std::istream&, unsigned int) {
    return MS::kFailure;
}

MStatus MPxData::writeASCII(std::ostream&) {
    return MS::kFailure;
}

MStatus MPxData::writeBinary(std::ostream&) {
    return MS::kFailure;
}
