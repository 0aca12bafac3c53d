#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>

#include <vector>

// An ordered list of ints that grows in call order.
class MAYAAPI_FOUNDATION MIntArray {
  public:
    MIntArray() = default;

    unsigned int length() const { return static_cast<unsigned int>(items_.size()); }
    // The element at index; an index at or past length() gives 0.
    int operator[](unsigned int index) const { return index < items_.size() ? items_[index] : 0; }
    MStatus append(int element);
    MStatus clear();

  private:
    std::vector<int> items_;
};
