#pragma once

#include <maya/MFnPlugin.h>
#include <maya/MPxData.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectImpl.h"

namespace mayaapi {

enum class PluginState { kLoading, kLoaded };

class PluginImpl : public ObjectImpl {
  public:
    MFn::Type apiType() const override { return MFn::kPlugin; }
    std::string name, path, vendor = "Unknown", version = "Unknown", apiVersion = "Any";
    PluginState state = PluginState::kLoading;
    bool open = true;
};

class DataType {
  public:
    std::string name;
    MTypeId id;
    MCreatorFunction creator = nullptr;
    MPxData::Type kind = MPxData::kData;
    PluginImpl* owner = nullptr;
    unsigned int live = 0;  // data objects of this type that exist
    bool registered = true;
};

// A data object of a plug-in data type; destroys its MPxData through the virtual destructor.
class PluginDataImpl : public ObjectImpl {
  public:
    PluginDataImpl(MPxData* data, std::shared_ptr<DataType> type)
        : data(data), type(std::move(type)) {
        ++this->type->live;
    }
    ~PluginDataImpl() override {
        delete data;
        --type->live;
    }
    MFn::Type apiType() const override { return MFn::kPluginData; }
    MPxData* data;
    std::shared_ptr<DataType> type;
};

class NodeType;
class NodeImpl;

// The process-wide state behind the API: registries and the scene.
class Session {
  public:
    static Session& instance();

    std::vector<std::shared_ptr<PluginImpl>> plugins;
    std::vector<std::shared_ptr<DataType>> dataTypes;
    std::vector<std::shared_ptr<NodeType>> nodeTypes;
    std::vector<std::shared_ptr<NodeImpl>> nodes;
    MTime currentTime = MTime(1.0, MTime::kFilm);
    NodeType* initializing = nullptr;  // the node type whose initialize function runs
    bool opening = false;              // a scene file is being opened

    std::shared_ptr<DataType> findDataType(const MTypeId& id) const;
    std::shared_ptr<DataType> findDataType(const std::string& name) const;
    std::shared_ptr<NodeType> findNodeType(const MTypeId& id) const;
    std::shared_ptr<NodeType> findNodeType(const std::string& name) const;
    std::shared_ptr<NodeImpl> findNode(const std::string& name) const;
    // True when a node or data type holds the id (resp. name).
    bool idTaken(const MTypeId& id) const;
    bool nameTaken(const std::string& name) const;
};

}  // namespace mayaapi
