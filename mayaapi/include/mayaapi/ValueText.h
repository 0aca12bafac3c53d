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

}  // namespace mayaapi
