#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>
#include <maya/MString.h>

// Messages to the user and the command engine.
class MAYAAPI_OPENMAYA MGlobal {
  public:
    // Writes "// Error: TEXT //" (resp. "// Warning: TEXT //") as one line to standard error and
    // keeps it in the message log.
    static void displayError(const MString& text);
    static void displayWarning(const MString& text);

    // Runs command text through the command engine. kSuccess when every command in it succeeded;
    // a failing, unknown or malformed command gives kFailure and its error message. Echo and undo
    // are not modelled: both flags are accepted and have no effect.
    static MStatus executeCommand(const MString& command, bool displayEnabled = false,
                                  bool undoEnabled = false);
};
