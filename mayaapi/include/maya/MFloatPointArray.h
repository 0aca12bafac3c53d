#pragma once

#include <mayaapi/Export.h>

#include <maya/MFloatPoint.h>
#include <maya/MStatus.h>

#include <vector>

// An ordered list of points that grows in call order.
class MAYAAPI_FOUNDATION MFloatPointArray {
  public:
    MFloatPointArray() = default;

    unsigned int length() const { return static_cast<unsigned int>(items_.size()); }
    // The element at index; an index at or past length() gives the origin (0, 0, 0, 1).
    MFloatPoint operator[](unsigned int index) const {
        return index < items_.size() ? items_[index] : MFloatPoint();
    }
    MStatus append(const MFloatPoint& point);
    MStatus append(float x, float y, float z = 0.0f, float w = 1.0f);
    MStatus clear();

  private:
    std::vector<MFloatPoint> items_;
};
