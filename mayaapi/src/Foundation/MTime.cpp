#include <maya/MTime.h>

#include <cmath>

namespace {

MTime::Unit gUIUnit = MTime::kFilm;

// Ticks per unit; 0 for an invalid unit.
double ticksPer(MTime::Unit unit) {
    switch (unit) {
        case MTime::kSeconds:
            return 6000.0;
        case MTime::kFilm:
            return 250.0;
        case MTime::kPALFrame:
            return 240.0;
        case MTime::kNTSCFrame:
            return 200.0;
        case MTime::kInvalid:
            break;
    }
    return 0.0;
}

}  // namespace

MTime::MTime(double value, Unit unit)
    : value_(value), unit_(ticksPer(unit) > 0.0 ? unit : gUIUnit) {
    ticks_ = value * ticksPer(unit_);
    // A value that came from an inexact conversion (19.92 seconds for PAL frame 498) lands a
    // rounding error away from its whole tick; snapping keeps the frame whole.
    double whole = std::nearbyint(ticks_);
    if (std::fabs(ticks_ - whole) <= 1e-6) ticks_ = whole;
}

double MTime::as(Unit unit) const {
    if (unit == unit_) return value_;
    double per = ticksPer(unit);
    return per > 0.0 ? ticks_ / per : 0.0;
}

MTime::Unit MTime::uiUnit() {
    return gUIUnit;
}

MStatus MTime::setUIUnit(Unit unit) {
    if (ticksPer(unit) == 0.0) return MS::kInvalidParameter;
    gUIUnit = unit;
    return MS::kSuccess;
}
