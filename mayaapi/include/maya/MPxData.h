#pragma once

#include <mayaapi/Export.h>

#include <maya/MArgList.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <istream>
#include <ostream>

// Base class of a plug-in's data type. The API creates objects through the type's registered
// creator and destroys them through the virtual destructor; it copies between objects of one type
// with copy().
class MAYAAPI_OPENMAYA MPxData {
  public:
    enum Type {
        kData,  // ordinary data
    };

    MPxData();
    virtual ~MPxData();

    // Reading and writing of the scene-file forms. The defaults read and write nothing and report
    // kFailure: a type that is saved overrides them.
    virtual MStatus readASCII(const MArgList& argList, unsigned int& endOfTheLastParsedElement);
    virtual MStatus readBinary(std::istream& in, unsigned int length);
    virtual MStatus writeASCII(std::ostream& out);
    virtual MStatus writeBinary(std::ostream& out);

    // Makes this object a copy of src, which is of the same type.
    virtual void copy(const MPxData& src) = 0;
    virtual MTypeId typeId() const = 0;
    virtual MString name() const = 0;

    MPxData(const MPxData&) = delete;
    MPxData& operator=(const MPxData&) = delete;
};
