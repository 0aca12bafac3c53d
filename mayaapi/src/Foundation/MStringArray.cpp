/*
 * A growing list of texts whose out-of-range reads yield one shared empty text.
 */
#include <maya/MStringArray.h>

const MString& MStringArray::operator[](unsigned int index) const {
    // Static, since the function returns a reference to it.
    static const MString empty;
    return index < items_.size() ? items_[index] : empty;
}

MStatus MStringArray::append(const MString& element) {
    items_.push_back(element);
    return MS::kSuccess;
}

MStatus MStringArray::clear() {
    items_.clear();
    return MS::kSuccess;
}
