#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>

#include <vector>

// An ordered list of floats that grows in call order.
class MAYAAPI_FOUNDATION MFloatArray {
  public:
    MFloatArray() = default;

    unsigned int length() const { return static_cast<unsigned int>(items_.size()); }
    // The element at index; an index at or past length() gives 0.
    float operator[](unsigned int index) const {
        return index < items_.size() ? items_[index] : 0.0f;
    }
    MStatus append(float element);
    MStatus clear();

  private:
    std::vector<float> items_;
};
