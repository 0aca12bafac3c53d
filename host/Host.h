#pragma once

#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "PluginLibrary.h"
#include "ScriptParser.h"

namespace quorlin {

// Does with plug-ins what the package does: loads them, creates and evaluates their nodes, and runs
// commands in the package's command language. One host at a time: it installs itself as the engine
// behind MGlobal::executeCommand and, when it goes, deletes every node and unloads every plug-in.
//
// Each operation answers a status; a failure has been shown as "// Error: ... //" (MGlobal) by
// then. Results ("// Result: ... //") go to the output stream given at construction.
class Host {
  public:
    explicit Host(std::ostream& out);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Stop a script at its first failing command (the run then answers the failure).
    void setStopOnError(bool stop) { stopOnError_ = stop; }
    // Top-level commands that failed so far (commands run by plug-ins do not count).
    unsigned int failures() const { return failures_; }

    // A plug-in library by path; its name is the file name without its extension. Loading one
    // already loaded warns and succeeds. The API version it was built for must not be newer than
    // the host's ("200900").
    MStatus loadPlugin(const std::string& path);
    // By name or path. A plug-in whose nodes still exist is unloaded only with force, which deletes
    // those nodes first.
    MStatus unloadPlugin(const std::string& nameOrPath, bool force = false);
    bool isPluginLoaded(const std::string& name) const;

    // A node of a registered type; name may be empty. createdName receives the node's name.
    MStatus createNode(const std::string& type, const std::string& name,
                       std::string* createdName = nullptr);
    MStatus deleteNode(const std::string& name);

    // "node.Attribute" (long or short name) to its plug; the null plug and a message otherwise.
    MPlug findPlug(const std::string& plugName, MStatus* status = nullptr);
    MStatus setAttr(const std::string& plugName, int value);
    MStatus setAttr(const std::string& plugName, bool value);
    MStatus setAttrString(const std::string& plugName, const std::string& value);
    // A time in the current UI unit; refused unless it is finite in every time unit, so that a
    // change of unit never makes it one that a scene file cannot hold.
    MStatus setAttrTime(const std::string& plugName, double value);
    // The value as the getAttr command prints it (computed first when dirty): a number, a text, a
    // time in the UI unit, a mesh summary or a data type name. Numbers are printed in the shortest
    // form that reads back as the very value held (mayaapi::numberText).
    MStatus getAttr(const std::string& plugName, std::string* text);
    MStatus connectTime(const std::string& destination);

    // In the current UI unit; refused as setAttrTime refuses.
    MStatus setCurrentTime(double value);
    double currentTime() const;
    // "film", "pal", "ntsc" or "sec".
    MStatus setTimeUnit(const std::string& unit);
    std::string timeUnit() const;

    // Command text, one command after another (see parseScript). file names the script for
    // messages and for relative paths; empty for text from the command line or a plug-in.
    MStatus execute(const std::string& text, const std::string& file = std::string());
    // Runs a script file; a relative path is looked for beside the running script, then in the
    // working directory.
    MStatus source(const std::string& path);

    // Scene files, as the file command gives them (-open's path resolves as source's does):
    //   file -rename PATH            names the scene PATH, made a full path: a relative one is
    //                                taken beside the running script (whether or not the file is
    //                                there yet), from the working directory when no script runs.
    //                                Nothing is written.
    //   file -save                   writes the scene to its name; an error when it has none. The
    //                                file is replaced whole or not at all: a save that fails
    //                                (a full disk, a time too large to write) leaves the file
    //                                before it as it was and says why.
    //   file [-f|-force] -open PATH  replaces the scene by the one saved in PATH, which becomes the
    //                                scene's name. A file that cannot be read whole (not a scene
    //                                file, truncated, an unknown node type or attribute, ...) is
    //                                refused and the scene stays exactly as it was. -force is taken
    //                                as the package takes it; this host keeps no record of unsaved
    //                                changes, so it changes nothing.
    // Each prints the scene's name as its result. See mayaapi/SceneFile.h for what is stored.
    MStatus renameScene(const std::string& path);
    MStatus saveScene();
    MStatus openScene(const std::string& path);
    // Empty until the scene is renamed or opened.
    const std::string& sceneName() const { return sceneName_; }

  private:
    struct Loaded;

    MStatus runStatement(const Statement& statement);
    MStatus fail(const std::string& message);
    MStatus commandEngine(const std::string& text);
    std::string resolve(const std::string& path) const;
    // The folder of the innermost running script that has one, with its final separator; "" when
    // none does.
    std::string scriptFolder() const;
    MStatus unload(size_t index, bool force);

    std::ostream& out_;
    std::string sceneName_;
    std::vector<std::unique_ptr<Loaded>> plugins_;
    std::vector<std::string> files_;  // the scripts being run, innermost last
    std::vector<int> lines_;          // the line running in each of them
    bool stopOnError_ = false;
    bool inEntryPoint_ = false;
    int depth_ = 0;
    unsigned int failures_ = 0;
};

}  // namespace quorlin
