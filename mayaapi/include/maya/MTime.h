#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>

// A time value with its unit. Internally a count of ticks, 6000 per second, so that a whole number
// of frames of every unit is a whole number of ticks: frame numbers convert exactly between units
// and survive round trips, also through an inexact intermediate such as seconds.
class MAYAAPI_FOUNDATION MTime {
  public:
    enum Unit {
        kInvalid = 0,
        kSeconds,
        kFilm,       // 24 frames per second
        kPALFrame,   // 25 frames per second
        kNTSCFrame,  // 30 frames per second
    };

    // Zero seconds.
    MTime() : value_(0.0), ticks_(0.0), unit_(kSeconds) {}
    // value in unit; an invalid unit means the current UI unit.
    MTime(double value, Unit unit = uiUnit());

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    // This time expressed in unit; 0 for an invalid unit.
    double as(Unit unit) const;

    // The unit in which the user interface shows times: kFilm until set otherwise.
    static Unit uiUnit();
    // kInvalidParameter (and no change) for an invalid unit.
    static MStatus setUIUnit(Unit unit);

  private:
    double value_;  // as given, in unit_
    double ticks_;
    Unit unit_;
};
