#pragma once

#include <mayaapi/Export.h>

#include <maya/MString.h>

#include <vector>

// The argument words that a data type reads its ASCII form from.
class MAYAAPI_OPENMAYA MArgList {
  public:
    MArgList() = default;

    unsigned int length() const { return static_cast<unsigned int>(args_.size()); }
    MStatus addArg(const MString& arg);
    // The word at index; past the end: the empty text and kInvalidParameter.
    MString asString(unsigned int index, MStatus* status = nullptr) const;

  private:
    std::vector<MString> args_;
};
