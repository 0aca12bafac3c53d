#pragma once

#include <maya/MString.h>

namespace mayaapi {

// Both names of a new attribute must be non-empty.
inline bool validAttributeNames(const MString& longName, const MString& shortName) {
    return longName.length() > 0 && shortName.length() > 0;
}

}  // namespace mayaapi
