#pragma once

#include <mayaapi/Export.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

// Base function set for attributes: their names and flags. A new attribute is readable, writable,
// connectable and storable, neither keyable nor hidden. In this graph, readable and writable decide
// whether an attribute can be the source or the destination of a connection; writable also decides
// whether its value can be set from outside (MPlug). Keyable, storable and hidden are kept for the
// user interface and scene files and change nothing here.
class MAYAAPI_OPENMAYA MFnAttribute {
  public:
    MFnAttribute() = default;
    // Attaches to an attribute object of any kind; kInvalidParameter for anything else.
    explicit MFnAttribute(const MObject& attribute, MStatus* status = nullptr);
    virtual ~MFnAttribute() = default;

    MObject object() const { return attribute_; }
    MString name() const;
    MString shortName() const;

    // Each setter answers kFailure when the set is attached to no attribute.
    MStatus setReadable(bool state);
    MStatus setWritable(bool state);
    MStatus setConnectable(bool state);
    MStatus setStorable(bool state);
    MStatus setKeyable(bool state);
    MStatus setHidden(bool state);

    bool isReadable() const;
    bool isWritable() const;
    bool isConnectable() const;
    bool isStorable() const;
    bool isKeyable() const;
    bool isHidden() const;

  protected:
    // Attaches when attribute is of kind (else unattached, kInvalidParameter).
    MStatus attach(const MObject& attribute, MFn::Type kind);
    MObject attribute_;
};
