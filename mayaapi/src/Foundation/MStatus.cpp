/*
 * Turns a status code into fixed English text that starts with the code's name in parentheses. A
 * code outside the listed ones falls past the switch to a generic text.
 */
#include <maya/MStatus.h>

MString MStatus::errorString() const {
    switch (code_) {
        case MS::kSuccess:
            return "(kSuccess): No error";
        case MS::kFailure:
            return "(kFailure): Unexpected internal failure";
        case MS::kInvalidParameter:
            return "(kInvalidParameter): Invalid parameter";
        case MS::kUnknownParameter:
            return "(kUnknownParameter): Unknown parameter";
        case MS::kNotFound:
            return "(kNotFound): Object not found";
        case MS::kEndOfFile:
            return "(kEndOfFile): End of file";
    }
    return "(unknown status code)";
}
