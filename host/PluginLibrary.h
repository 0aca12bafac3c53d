#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <string>

namespace quorlin {

// One plug-in shared library (a DLL on Windows) and its entry points. Closing unloads it.
class PluginLibrary {
  public:
    using EntryPoint = MStatus (*)(MObject);

    PluginLibrary() = default;
    ~PluginLibrary() { close(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Opens the library at path (UTF-8; a path, never searched for) and finds MApiVersion and both
    // entry points. On failure error holds one line saying why and nothing stays open.
    bool open(const std::string& path, std::string& error);
    void close();

    const std::string& apiVersion() const { return apiVersion_; }
    EntryPoint initialize() const { return initialize_; }
    EntryPoint uninitialize() const { return uninitialize_; }

  private:
    void* handle_ = nullptr;
    std::string apiVersion_;
    EntryPoint initialize_ = nullptr;
    EntryPoint uninitialize_ = nullptr;
};

}  // namespace quorlin
