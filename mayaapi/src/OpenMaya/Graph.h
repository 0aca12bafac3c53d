#pragma once

#include <maya/MFloatPoint.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>
#include <maya/MTime.h>

#include <memory>
#include <string>
#include <vector>

#include "Session.h"

namespace mayaapi {

class NodeType;

// One attribute value; the attribute's kind decides which member is meaningful.
struct Value {
    bool b = false;
    int i = 0;
    MTime t;
    std::string s;
    MObject data;
};

class AttributeImpl : public ObjectImpl {
  public:
    explicit AttributeImpl(MFn::Type kind) : kind(kind) {}
    MFn::Type apiType() const override { return kind; }

    bool isBool() const {
        return kind == MFn::kNumericAttribute && numeric == MFnNumericData::kBoolean;
    }
    bool isInt() const { return kind == MFn::kNumericAttribute && numeric == MFnNumericData::kInt; }
    bool isTime() const { return kind == MFn::kUnitAttribute && unit == MFnUnitAttribute::kTime; }
    bool isString() const { return kind == MFn::kTypedAttribute && data == MFnData::kString; }
    bool holdsData() const {
        return kind == MFn::kTypedAttribute && (data == MFnData::kMesh || data == MFnData::kPlugin);
    }
    // Whether object may be this attribute's value (the null object always may).
    bool accepts(const MObject& object) const;

    MFn::Type kind;
    std::string name, shortName;
    MFnNumericData::Type numeric = MFnNumericData::kInvalid;
    MFnData::Type data = MFnData::kInvalid;
    MTypeId pluginType;
    MFnUnitAttribute::Type unit = MFnUnitAttribute::kInvalid;
    Value defaultValue;
    bool readable = true, writable = true, connectable = true, storable = true, keyable = false,
         hidden = false;
    // The type it was added to and its place there; reset when that type goes.
    NodeType* owner = nullptr;
    int index = -1;
};

class NodeType {
  public:
    std::string name;
    MTypeId id;
    MCreatorFunction creator = nullptr;
    PluginImpl* owner = nullptr;
    std::vector<MObject> attributes;
    std::vector<std::vector<int>> affects;  // per attribute, the attributes it affects
    std::vector<char> computed;             // per attribute, whether anything affects it
    unsigned int live = 0;                  // nodes of this type that exist
    bool registered = true;

    AttributeImpl* attribute(int index) const;
    void orphanAttributes();
};

class NodeImpl : public ObjectImpl, public std::enable_shared_from_this<NodeImpl> {
  public:
    ~NodeImpl() override { destroy(); }
    MFn::Type apiType() const override { return MFn::kPluginDependNode; }

    // -1 when attribute is not one of this node's (or the node is gone).
    int indexOf(const MObject& attribute) const;
    AttributeImpl* attribute(int index) const { return type->attribute(index); }
    MPlug plug(int index);

    // Brings a value up to date: the scene time for a time-connected input, compute() for a dirty
    // computed value. Answers compute's status when it failed.
    MStatus update(int index);
    void markDirtyFrom(int index);
    // Deletes the plug-in's node object and releases the values.
    void destroy();
    static void attach(MPxNode& px, NodeImpl* node) { px.node_ = node; }

    // Value access with kind checks and bool/int conversion.
    bool readBool(int index) const;
    int readInt(int index) const;
    MTime readTime(int index) const;
    std::string readString(int index) const;
    MObject readData(int index) const;
    MStatus writeBool(int index, bool value);
    MStatus writeInt(int index, int value);
    MStatus writeTime(int index, const MTime& value);
    MStatus writeString(int index, const std::string& value);
    MStatus writeData(int index, const MObject& value);

    std::string name;
    std::shared_ptr<NodeType> type;
    MPxNode* px = nullptr;
    std::vector<Value> values;
    std::vector<char> dirty, timeConnected, computing;
    bool alive = false;
    int busy = 0;  // constructing or computing: the node must not go
};

struct UVSet {
    std::string name;
    std::vector<float> u, v;
    std::vector<int> counts, ids;
};

class MeshImpl : public ObjectImpl {
  public:
    MFn::Type apiType() const override { return MFn::kMesh; }
    std::vector<MFloatPoint> points;
    std::vector<int> counts, connects;
    std::vector<UVSet> uvSets;
};

class MeshDataImpl : public ObjectImpl {
  public:
    MFn::Type apiType() const override { return MFn::kMeshData; }
    std::shared_ptr<MeshImpl> mesh;
};

// A node of type named name, made by the type's creator but not yet post-constructed nor part of
// the scene; null when the creator gives nothing. The values start at their defaults.
std::shared_ptr<NodeImpl> makeNode(const std::shared_ptr<NodeType>& type, const std::string& name);
// Runs the node's post-construction step, marked busy meanwhile.
void postConstruct(NodeImpl& node);
// A word of letters, digits and underscores that starts with a letter or underscore.
bool validNodeName(const std::string& name);

// The live node behind a handle, or null.
NodeImpl* liveNode(const MObject& node);
AttributeImpl* attributeOf(const MObject& attribute);

}  // namespace mayaapi
