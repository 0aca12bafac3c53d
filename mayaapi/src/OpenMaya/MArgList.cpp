/*
 * Collects arguments in order and reads them back by index; a bad index gives the empty text and
 * kInvalidParameter.
 */
#include <maya/MArgList.h>

MStatus MArgList::addArg(const MString& arg) {
    args_.push_back(arg);
    return MS::kSuccess;
}

MString MArgList::asString(unsigned int index, MStatus* status) const {
    if (index >= args_.size()) {
        if (status) *status = MS::kInvalidParameter;
        return MString();
    }
    if (status) *status = MS::kSuccess;
    return args_[index];
}
