#pragma once

#include <mayaapi/Export.h>

#include <maya/MDGContext.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>

// One attribute of one node. Reading a plug whose value is dirty has the node compute it first;
// setting a plug marks dirty, transitively, every attribute that depends on it.
class MAYAAPI_OPENMAYA MPlug {
  public:
    MPlug() = default;
    // A plug of node's attribute; the null plug when the attribute is not one of the node's.
    MPlug(const MObject& node, const MObject& attribute);

    bool isNull() const { return attribute_.isNull(); }
    MObject node() const { return node_; }
    MObject attribute() const { return attribute_; }
    // "node.LongName"; empty for the null plug.
    MString name() const;

    // Identity: same attribute (with an attribute), same node and attribute (with a plug).
    bool operator==(const MObject& attribute) const { return attribute_ == attribute; }
    bool operator!=(const MObject& attribute) const { return attribute_ != attribute; }
    bool operator==(const MPlug& other) const {
        return node_ == other.node_ && attribute_ == other.attribute_;
    }
    bool operator!=(const MPlug& other) const { return !(*this == other); }

    // Values, computed first when dirty. The status is kSuccess, the compute's own failure status
    // when the node failed to compute the value (the value is then what the node holds), or
    // kInvalidParameter for a null plug or a value of another kind (the result is then 0, false,
    // the empty text, a zero time or the null object).
    bool asBool(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    int asInt(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MString asString(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MTime asMTime(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MObject asMObject(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;

    // Sets the value and marks what depends on it dirty. kFailure when the attribute is not
    // writable or has an incoming connection; kInvalidParameter for a null plug or a value of
    // another kind. Booleans and ints convert into each other.
    MStatus setBool(bool value);
    MStatus setInt(int value);
    MStatus setString(const MString& value);
    MStatus setMTime(const MTime& value);
    MStatus setMObject(const MObject& data);

  private:
    MObject node_;
    MObject attribute_;
};
