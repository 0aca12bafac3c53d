#pragma once

// A point in homogeneous coordinates; w is 1 for an ordinary point.
class MFloatPoint {
  public:
    MFloatPoint() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    MFloatPoint(float xx, float yy, float zz = 0.0f, float ww = 1.0f)
        : x(xx), y(yy), z(zz), w(ww) {}

    bool operator==(const MFloatPoint& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    bool operator!=(const MFloatPoint& o) const { return !(*this == o); }

    float x, y, z, w;
};
