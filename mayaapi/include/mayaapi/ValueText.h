#pragma once

#include <mayaapi/Export.h>

#include <maya/MTime.h>

#include <string>

// Values as the words of scripts and scene files give them: one reading for the host's commands and
// the scene files alike.
namespace mayaapi {

// A base-10 integer in int's range as strtoll reads it (leading white space and a sign allowed),
// with nothing after it. On failure value is left as it was.
MAYAAPI_OPENMAYA bool parseInt(const std::string& text, int& value);

// A finite number as strtod reads it (leading white space allowed), with nothing after it. On
// failure value may have been overwritten with what strtod made of the text.
MAYAAPI_OPENMAYA bool parseNumber(const std::string& text, double& value);

// "yes", "true", "on" or "1" for true, "no", "false", "off" or "0" for false, exactly (case
// counts). On failure value is left as it was.
MAYAAPI_OPENMAYA bool parseBool(const std::string& text, bool& value);

// The time unit named "film", "pal", "ntsc" or "sec", exactly. On failure unit is left as it was.
MAYAAPI_OPENMAYA bool parseTimeUnit(const std::string& text, MTime::Unit& unit);

// The name parseTimeUnit reads as unit; "film" for a unit without one.
MAYAAPI_OPENMAYA const char* timeUnitName(MTime::Unit unit);

// The shortest text that parseNumber reads back as exactly value, in any locale: "1234567",
// "0.1", "1e+06", "2.5e-07". "inf", "-inf" or "nan" for a value that is not finite.
MAYAAPI_OPENMAYA std::string numberText(double value);
// The same for a float: the shortest text that reads back, as a float, as exactly value ("0.1"
// for 0.1f, where the double form would be 0.10000000149011612).
MAYAAPI_OPENMAYA std::string numberText(float value);

// Whether the time is a finite number in every time unit (film, pal, ntsc and sec). A time that is
// not cannot be written in every unit, nor read back.
MAYAAPI_OPENMAYA bool fitsEveryUnit(const MTime& time);

}  // namespace mayaapi
