#pragma once

#include <mayaapi/Export.h>

#include <string>
#include <vector>

namespace mayaapi {

// The error and warning lines that MGlobal showed, in order, as written ("// Error: TEXT //").
class MAYAAPI_OPENMAYA MessageLog {
  public:
    static std::vector<std::string> lines();
    static void clear();
    static void append(const std::string& line);
};

}  // namespace mayaapi
