#pragma once

#include <mayaapi/Export.h>

#include <maya/MString.h>

#include <vector>

// An ordered list of texts that grows in call order.
class MAYAAPI_FOUNDATION MStringArray {
  public:
    MStringArray() = default;

    unsigned int length() const { return static_cast<unsigned int>(items_.size()); }
    // The element at index; an index at or past length() gives the empty text.
    const MString& operator[](unsigned int index) const;
    MStatus append(const MString& element);
    MStatus clear();

  private:
    std::vector<MString> items_;
};
