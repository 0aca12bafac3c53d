#pragma once

#include <mayaapi/Export.h>

#include <maya/MStatus.h>
#include <maya/MString.h>

// Host side of scene files: the scene saved to and opened from a text file of the stand-in's own,
// laid out like the package's ASCII scenes. Plug-ins never call this.
//
// The file holds, in order: the header line "//Quorlin ASCII scene version 1"; the time unit and
// the current time ("currentUnit -t film;", "currentTime 5;"); each node ("createNode TYPE -n
// "NAME";") followed by the values of its storable attributes ("setAttr ".Attribute" VALUE;");
// the scene-time connections ("connectAttr "time1.outTime" "NAME.Attribute";"); and the last line
// "// End of scene", by which a truncated file is told from a whole one. Open also takes CR LF line
// ends, a last line without its line end and blank lines after it; a ';' with nothing before it
// is an empty statement and is skipped. Booleans are yes or no,
// times are in the file's unit, texts are written as -type "string" "TEXT". A plug-in data value
// is written as -type "TYPE" followed by the words that the type's writeASCII wrote, and read back
// by handing those words to readASCII on a new object of the type. Mesh values are not written:
// evaluation rebuilds them.
namespace mayaapi {

class MAYAAPI_OPENMAYA SceneFile {
  public:
    // The scene's nodes and values as they stand (nothing is computed) written to path, whole or
    // not at all (mayaapi/ReplaceFile.h). kFailure, with error set and any file at path untouched
    // byte for byte, when a data value's writeASCII fails or wrote text that a scene file cannot
    // hold, a time is too large to be written in the scene's unit and read back, or the file
    // cannot be written (error then gives the system's reason).
    static MStatus save(const MString& path, MString& error);

    // Replaces the scene by the file's: each node is made by its type's creator and
    // post-constructed, then given the file's values; the time unit and the current time become
    // the file's. The whole file is read and checked before anything changes: a file that cannot
    // be read, is not a scene file, is truncated, names an unknown command, node type, attribute or
    // data type, holds a value that does not fit its attribute (integers outside 32 bits, times
    // that are not finite in every time unit), or holds data that its type cannot
    // read gives kFailure with error set (naming the line where there is one) and leaves the scene
    // exactly as it was; so does a creator that makes no node. kFailure also while a node is being
    // constructed or evaluated or another scene is being opened.
    static MStatus open(const MString& path, MString& error);
};

}  // namespace mayaapi
