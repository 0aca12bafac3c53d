/*
 * Writes the session's nodes to a text file of commands and reads such a file back in place of the
 * current scene. save builds the whole text in memory, with the unit and scene time first, then
 * the nodes with their stored values, then the time connections and a footer, and hands it to
 * replaceFile. open checks header and footer, cuts the text into commands with split, collects
 * them in a StoredScene through readCommand, and builds nodes from that before it swaps the
 * session's list. Both sides rely on split's syntax, so a change to one needs its match in the
 * other.
 */
#include <maya/MArgList.h>
#include <maya/MFnPluginData.h>
#include <mayaapi/ReplaceFile.h>
#include <mayaapi/Scene.h>
#include <mayaapi/SceneFile.h>
#include <mayaapi/ValueText.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Graph.h"

namespace mayaapi {

namespace {

// split takes the header and footer for comments because they start with //, so neither reaches
// readCommand. kMagic stands apart from the version so that open can tell a foreign file from a
// scene of another version.
const std::string kMagic = "//Quorlin ASCII scene";
const std::string kHeader = kMagic + " version 1";
const std::string kFooter = "// End of scene";

// quoted tells a value from a flag: readValue takes only a bare -type as the start of a typed
// value.
struct Word {
    std::string text;
    bool quoted = false;
};

struct Command {
    std::vector<Word> words;
    int line = 1;
    bool ended = false;  // by a ';'
};

// Splits text into words and commands that end at ';'. "//" at the start of a word comments out
// the rest of the line. In quotes, \" \\ \n and \t stand for a quotation mark, a backslash, a line
// end and a tab; a line end may stand there as it is. Words after the last ';' form a last command
// that is not ended. false, with error, for a text whose closing quotation mark is missing.
bool split(const std::string& text, std::vector<Command>& commands, std::string& error) {
    commands.clear();
    Command current;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            // A ; with no words before it still adds a command, with an empty word list, which
            // readers must expect before they look at words[0].
            current.ended = true;
            commands.push_back(current);
            current = Command();
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else {
            if (current.words.empty()) current.line = line;
            Word word;
            if (c == '"') {
                // An unclosed quotation mark swallows the rest of the text, so the error names the
                // line where it opened.
                const int opened = line;
                word.quoted = true;
                ++i;
                bool closed = false;
                while (i < n && !closed) {
                    char q = text[i++];
                    if (q == '"') {
                        closed = true;
                    } else if (q == '\\' && i < n) {
                        char e = text[i++];
                        word.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                        if (e == '\n') ++line;
                    } else {
                        word.text += q;
                        if (q == '\n') ++line;
                    }
                }
                if (!closed) {
                    error = "line " + std::to_string(opened) + ": a text has no closing quotation mark";
                    return false;
                }
            } else {
                // A bare word ends at white space, ; or a quotation mark, and a backslash or //
                // inside it is plain text: a//b is one word, ab"cd" is two.
                while (i < n && !std::isspace(static_cast<unsigned char>(text[i])) &&
                       text[i] != ';' && text[i] != '"')
                    word.text += text[i++];
            }
            current.words.push_back(word);
        }
    }
    if (!current.words.empty()) commands.push_back(current);
    return true;
}

// Writes text so that split gives it back unchanged. Line ends become \n, so a text that holds the
// footer cannot put it on a line of its own and pass for the end of the file.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A word of a data value as split() reads it back: bare where it can be.
std::string dataWord(const std::string& word) {
    // An empty word would vanish, and one with // in front would make split skip the rest of the
    // line; both are quoted.
    bool bare = !word.empty() && word.compare(0, 2, "//") != 0;
    for (char c : word)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == ';') bare = false;
    return bare ? word : quote(word);
}

// Seventeen significant digits bring a double back exactly: 0.1 is written as 0.10000000000000001.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Whether the last line of text that holds more than white space is the footer. Line ends may be
// CR LF, the last line may lack its line end, and blank lines may follow it: a file that went
// through an editor or another system is still whole.
bool endsWithFooter(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // One more than the footer's 15 characters, since the line end before it is looked at too. For
    // "x\n// End of scene\r\n" end stops at 17 and start is 2, right after the line end.
    if (end < kFooter.size() + 1) return false;
    const size_t start = end - kFooter.size();
    return text[start - 1] == '\n' && text.compare(start, kFooter.size(), kFooter) == 0;
}

// Matches the long or the short name and gives the place in type.attributes, which is also the
// index into a node's values; -1 when there is none.
int attributeIndex(const NodeType& type, const std::string& name) {
    for (size_t i = 0; i < type.attributes.size(); ++i) {
        const AttributeImpl* attr = type.attribute(static_cast<int>(i));
        if (attr->name == name || attr->shortName == name) return static_cast<int>(i);
    }
    return -1;
}

// One value of the file, for the attribute at index.
struct StoredValue {
    int index = -1;
    Value value;
};

// A node as the file describes it, held as plain data so that no node is made until all commands
// have been accepted.
struct StoredNode {
    std::shared_ptr<NodeType> type;
    std::string name;
    std::vector<StoredValue> values;
    std::vector<int> timeConnected;
};

struct StoredScene {
    MTime::Unit unit = MTime::kFilm;
    bool hasTime = false;
    double time = 0.0;
    std::vector<StoredNode> nodes;
    // Node name to its place in nodes, so that reading stays linear in the nodes.
    std::unordered_map<std::string, size_t> byName;
};

// Reads a setAttr command (its words after the attribute) into value; "" or the reason it fails.
std::string readValue(const AttributeImpl& attr, const std::vector<Word>& words, MTime::Unit unit,
                      Value& value) {
    const std::string plugName = "'." + attr.name + "'";
    if (attr.kind == MFn::kTypedAttribute && attr.data == MFnData::kMesh)
        return plugName + " holds a mesh, which scene files do not keep";
    if (!words.empty() && !words[0].quoted && words[0].text == "-type") {
        if (words.size() < 2) return "-type needs a data type";
        const std::string& typeName = words[1].text;
        if (attr.isString()) {
            if (typeName != "string") return plugName + " holds a text, not \"" + typeName + "\"";
            // The words are -type, the type name and the text, so three in all; an empty text
            // still counts, as its "" is a word.
            if (words.size() != 3) return plugName + " takes one text";
            value.s = words[2].text;
            return "";
        }
        if (attr.kind != MFn::kTypedAttribute || attr.data != MFnData::kPlugin)
            return plugName + " takes no -type value";
        if (typeName == "string") return plugName + " holds no text";
        auto type = Session::instance().findDataType(typeName);
        if (!type) return "unknown data type \"" + typeName + "\"";
        if (!(type->id == attr.pluginType))
            return plugName + " holds another data type than \"" + typeName + "\"";
        // args holds only the words after the type name, so readASCII starts at 0. With -type
        // "vec" 1 2 3 it gets the three words 1, 2 and 3.
        MArgList args;
        for (size_t i = 2; i < words.size(); ++i) args.addArg(words[i].text.c_str());
        MFnPluginData fn;
        MStatus status;
        MObject data = fn.create(type->id, &status);
        MPxData* px = status ? fn.data() : nullptr;
        if (!px) return "data type \"" + typeName + "\" made no object";
        unsigned int last = 0;
        if (!px->readASCII(args, last))
            return "data type \"" + typeName + "\" could not read the value of " + plugName;
        // value takes the new object only once readASCII has accepted the words.
        value.data = data;
        return "";
    }
    if (attr.kind == MFn::kTypedAttribute) return plugName + " needs a -type value";
    if (words.size() != 1) return plugName + " takes one value";
    const std::string& text = words[0].text;
    if (attr.isBool()) {
        if (!parseBool(text, value.b)) return "\"" + text + "\" is not a boolean (yes or no)";
    } else if (attr.isInt()) {
        if (!parseInt(text, value.i)) return "\"" + text + "\" is not an integer";
    } else if (attr.isTime()) {
        double t;
        if (!parseNumber(text, t)) return "\"" + text + "\" is not a time";
        // The number counts in the unit the file has set: 48 is two seconds under film and 48
        // seconds under sec.
        value.t = MTime(t, unit);
        if (!fitsEveryUnit(value.t)) return "\"" + text + "\" is a time too large for the time units";
    } else {
        return plugName + " cannot be read from a scene file";
    }
    return "";
}

// Reads one command into scene; "" or the reason it fails.
std::string readCommand(const Command& command, StoredScene& scene) {
    // Needs at least one word; open skips empty commands before it calls.
    const std::vector<Word>& w = command.words;
    const std::string& name = w[0].text;
    // Words after the last ; are a command cut short, so they are refused rather than taken as
    // they stand.
    if (!command.ended) return "the command does not end with ';'";
    // Sets the unit for the times read after it, so save has to write it before currentTime and
    // the nodes.
    if (name == "currentUnit") {
        if (w.size() == 3 && (w[1].text == "-t" || w[1].text == "-time") &&
            parseTimeUnit(w[2].text, scene.unit))
            return "";
        return "currentUnit takes -t and one of film, pal, ntsc or sec";
    }
    if (name == "currentTime") {
        if (w.size() != 2 || !parseNumber(w[1].text, scene.time))
            return "currentTime takes one time";
        if (!fitsEveryUnit(MTime(scene.time, scene.unit)))
            return "\"" + w[1].text + "\" is a time too large for the time units";
        scene.hasTime = true;
        return "";
    }
    if (name == "createNode") {
        if (w.size() != 4 || (w[2].text != "-n" && w[2].text != "-name"))
            return "createNode takes a node type, -n and a name";
        StoredNode node;
        node.type = Session::instance().findNodeType(w[1].text);
        if (!node.type) return "unknown node type \"" + w[1].text + "\" (is its plug-in loaded?)";
        node.name = w[3].text;
        if (!validNodeName(node.name)) return "\"" + node.name + "\" is not a node name";
        if (node.name == "time1") return "\"time1\" is the scene time's node";
        // The place recorded is the one push_back fills below. emplace adds nothing for a name
        // already there, so two nodes of one file never share a name.
        if (!scene.byName.emplace(node.name, scene.nodes.size()).second)
            return "a second node named \"" + node.name + "\"";
        scene.nodes.push_back(node);
        return "";
    }
    if (name == "setAttr") {
        if (scene.nodes.empty()) return "setAttr before any createNode";
        if (w.size() < 3 || w[1].text.size() < 2 || w[1].text[0] != '.')
            return "setAttr takes \".Attribute\" and a value";
        // A setAttr belongs to the last createNode before it, since it names only the attribute.
        StoredNode& node = scene.nodes.back();
        const std::string attrName = w[1].text.substr(1);
        StoredValue stored;
        stored.index = attributeIndex(*node.type, attrName);
        if (stored.index < 0)
            return "node type \"" + node.type->name + "\" has no attribute '" + attrName + "'";
        const AttributeImpl& attr = *node.type->attribute(stored.index);
        if (!attr.storable) return "'" + attrName + "' of \"" + node.type->name + "\" is not stored";
        stored.value = attr.defaultValue;
        std::string error = readValue(attr, std::vector<Word>(w.begin() + 2, w.end()), scene.unit,
                                      stored.value);
        if (!error.empty()) return error;
        // A second setAttr for the same attribute is kept too, and open writes both in file order.
        node.values.push_back(stored);
        return "";
    }
    if (name == "connectAttr") {
        if (w.size() != 3) return "connectAttr takes a source and a destination";
        if (w[1].text != "time1.outTime" && w[1].text != "time1.o")
            return "only time1.outTime is connected in a scene file, not '" + w[1].text + "'";
        const std::string& target = w[2].text;
        // A node name holds no dot, so the first dot ends it: ball1.time gives node ball1 and
        // attribute time.
        const size_t dot = target.find('.');
        StoredNode* node = nullptr;
        if (dot != std::string::npos) {
            // Finds only nodes created earlier in the file, so save has to put a connection after
            // its node.
            const auto found = scene.byName.find(target.substr(0, dot));
            if (found != scene.byName.end()) node = &scene.nodes[found->second];
        }
        const int index =
            node ? attributeIndex(*node->type, target.substr(dot + 1)) : -1;
        const AttributeImpl* attr = index >= 0 ? node->type->attribute(index) : nullptr;
        if (!attr) return "no attribute '" + target + "' to connect";
        // The same conditions Scene::connectTime sets, checked here because open sets
        // timeConnected directly and does not call it.
        if (!attr->isTime() || !attr->writable || !attr->connectable)
            return "'" + target + "' is not a time input that can be connected";
        for (int connected : node->timeConnected)
            if (connected == index) return "'" + target + "' is connected twice";
        node->timeConnected.push_back(index);
        return "";
    }
    return "unknown command \"" + name + "\"";
}

// Marks the scene as being opened while it lives, also when a plug-in's code throws.
struct Opening {
    Opening() { Session::instance().opening = true; }
    ~Opening() { Session::instance().opening = false; }
};

}  // namespace

MStatus SceneFile::save(const MString& path, MString& error) {
    const Session& session = Session::instance();
    const MTime::Unit unit = MTime::uiUnit();
    // A time is written in the file's unit; one that open would not read back is refused here.
    auto timeText = [unit](const MTime& time, std::string& text) {
        const double value = time.as(unit);
        // text is filled even when the result is false, as the error messages show it.
        text = number(value);
        return std::isfinite(value) && fitsEveryUnit(MTime(value, unit));
    };
    std::string text = kHeader + "\n";
    text += std::string("currentUnit -t ") + timeUnitName(unit) + ";\n";
    std::string now;
    if (!timeText(session.currentTime, now)) {
        error = ("the scene time (" + now + " " + timeUnitName(unit) +
                 ") cannot be written: it is too large for the time units")
                    .c_str();
        return MS::kFailure;
    }
    text += "currentTime " + now + ";\n";
    std::string connections;
    for (const auto& node : session.nodes) {
        text += "createNode " + node->type->name + " -n " + quote(node->name) + ";\n";
        for (size_t i = 0; i < node->values.size(); ++i) {
            const AttributeImpl& attr = *node->attribute(static_cast<int>(i));
            const std::string plugName = node->name + "." + attr.name;
            // Tested before storable, so an attribute whose value is not stored still keeps its
            // connection.
            if (node->timeConnected[i])
                connections += "connectAttr \"time1.outTime\" " + quote(plugName) + ";\n";
            if (!attr.storable) continue;
            const Value& v = node->values[i];
            std::string value;
            if (attr.isBool()) {
                value = v.b ? "yes" : "no";
            } else if (attr.isInt()) {
                value = std::to_string(v.i);
            } else if (attr.isTime()) {
                if (!timeText(v.t, value)) {
                    error = ("the time of '" + plugName + "' (" + value + " " + timeUnitName(unit) +
                             ") cannot be written: it is too large for the time units")
                                .c_str();
                    return MS::kFailure;
                }
            } else if (attr.isString()) {
                value = "-type \"string\" " + quote(v.s);
            } else if (auto* data = ObjectAccess::as<PluginDataImpl>(v.data, MFn::kPluginData)) {
                std::ostringstream out;
                const std::string what =
                    "the " + data->type->name + " value of '" + plugName + "'";
                if (!data->data->writeASCII(out)) {
                    error = (what + " could not be written").c_str();
                    return MS::kFailure;
                }
                // The plug-in's text goes through split before it is accepted. 1 2 3 is one open
                // command of three words and passes; 1; 2 would end the setAttr early, and an
                // unclosed quotation mark would run into the commands after it, so both are
                // refused.
                std::vector<Command> written;
                std::string ignored;
                if (!split(out.str(), written, ignored) || written.size() > 1 ||
                    (!written.empty() && written[0].ended)) {
                    error = (what + " was written as text that a scene file cannot hold").c_str();
                    return MS::kFailure;
                }
                value = "-type " + quote(data->type->name);
                // The words are joined by single spaces, so line breaks and comments in the
                // plug-in's text are not kept. With no words only -type and the name are written,
                // and readASCII later gets an empty list.
                if (!written.empty())
                    for (const Word& word : written[0].words) value += " " + dataWord(word.text);
            } else {
                continue;  // no value, or a mesh, which evaluation rebuilds
            }
            text += "\tsetAttr \"." + attr.name + "\" " + value + ";\n";
        }
    }
    // The footer must come last: endsWithFooter takes it as the sign that the file is whole.
    text += connections + kFooter + "\n";

    // Written whole or not at all: a failure part way leaves the previous file as it was.
    std::string why;
    if (!replaceFile(path.asChar(), text, why)) {
        error = why.c_str();
        return MS::kFailure;
    }
    return MS::kSuccess;
}

MStatus SceneFile::open(const MString& path, MString& error) {
    const std::string where = std::string("\"") + path.asChar() + "\"";
    // Asked before the opening flag is set, because isBusy reports that flag as well and would
    // make each open refuse itself.
    if (Scene::isBusy()) {
        error = "cannot open a scene while a node is being made or evaluated or a scene is opened";
        return MS::kFailure;
    }
    // Plug-in code runs from here on (readASCII, creators): it must not start another open.
    Opening opening;
    // Binary mode hands over CR LF line ends as they are; endsWithFooter and the header check
    // below deal with them.
    std::ifstream in(path.asChar(), std::ios::binary);
    if (!in) {
        error = ("cannot read " + where).c_str();
        return MS::kFailure;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    auto refuse = [&error, &where](const std::string& why) {
        error = (where + " " + why).c_str();
        return MS::kFailure;
    };
    // The order decides the message: a foreign file is called foreign, not truncated, and the
    // version is compared only in a whole file. A header ending in version 2 passes here and is
    // refused below.
    if (text.compare(0, kMagic.size(), kMagic) != 0) return refuse("is not a Quorlin scene file");
    if (!endsWithFooter(text))
        return refuse("is truncated: it does not end with the line \"" + kFooter + "\"");
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first != kHeader)
        return refuse("is a scene file of another version (\"" + first + "\"); this host reads \"" +
                      kHeader + "\"");

    std::vector<Command> commands;
    std::string why;
    if (!split(text, commands, why)) return refuse(why);
    // Everything is read and checked before the scene changes. Data values are read into objects
    // of their own, which go again when the file is refused.
    StoredScene scene;
    for (const Command& command : commands) {
        // A ';' with nothing before it (";;", a line of ";") is an empty statement.
        if (command.words.empty()) continue;
        why = readCommand(command, scene);
        if (!why.empty()) return refuse("line " + std::to_string(command.line) + ": " + why);
    }

    std::vector<std::shared_ptr<NodeImpl>> built;
    for (const StoredNode& stored : scene.nodes) {
        // makeNode is used directly, not Scene::createNode, so the new nodes stay out of the
        // session and keep the file's names even where the current scene has the same ones.
        auto node = makeNode(stored.type, stored.name);
        if (!node) {
            // The session still holds the old nodes here, so only what was built for this file is
            // undone.
            for (const auto& made : built) made->destroy();
            return refuse("names a \"" + stored.type->name + "\" node, whose creator made none");
        }
        built.push_back(node);
        postConstruct(*node);
        // Written after postConstructor, so the file's values replace those the node gave itself
        // there.
        for (const StoredValue& v : stored.values) {
            const AttributeImpl& attr = *node->attribute(v.index);
            if (attr.isBool())
                node->writeBool(v.index, v.value.b);
            else if (attr.isInt())
                node->writeInt(v.index, v.value.i);
            else if (attr.isTime())
                node->writeTime(v.index, v.value.t);
            else if (attr.isString())
                node->writeString(v.index, v.value.s);
            else
                node->writeData(v.index, v.value.data);
        }
        // Connections follow the values and take the steps Scene::connectTime takes once its
        // checks have passed.
        for (int index : stored.timeConnected) {
            node->timeConnected[index] = 1;
            node->dirty[index] = 1;
            node->markDirtyFrom(index);
        }
    }

    Session& session = Session::instance();
    std::vector<std::shared_ptr<NodeImpl>> old;
    // The new nodes are in place before the old ones are destroyed, and old keeps those alive
    // until then.
    old.swap(session.nodes);
    session.nodes = built;
    for (const auto& node : old) node->destroy();
    // Runs after the swap so that this call and the next mark the new nodes. With no currentTime
    // in the file the session's time is not set, while setTimeUnit is called in any case, with
    // film when the file names no unit.
    Scene::setTimeUnit(scene.unit);
    if (scene.hasTime) Scene::setCurrentTime(MTime(scene.time, scene.unit));
    return MS::kSuccess;
}

}  // namespace mayaapi
