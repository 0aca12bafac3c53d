// Smoothing groups and texture-coordinate groups: numbering, switching, names and data.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AttributeNames.h"
#include "ObjIO.h"
#include "ObjIO_testutil.h"

using namespace objio_test;

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// Gives one entry for each triangle record, in the order trianglesOf returns them, so a single
// comparison checks both the number of triangles and the group of each.
Ints smoothingGroupsOf(const ObjIO& io) {
    Ints groups;
    for (const TriInfo& t : trianglesOf(io)) groups.push_back(t.smoothingGroup);
    return groups;
}

// Works like smoothingGroupsOf, but for the group that follows from whether corners have texture
// coordinates. No statement in the file names these groups.
Ints texCoordGroupsOf(const ObjIO& io) {
    Ints groups;
    for (const TriInfo& t : trianglesOf(io)) groups.push_back(t.texCoordGroup);
    return groups;
}

// Numbers and names are checked apart because they are ordered differently. After "s 2" and then
// "s 10", group "2" has number 1 and "10" has number 2, yet "10" is listed first.
struct SmoothingCase {
    const char* name;
    const char* statements;  // each "F" becomes one triangle "f 1 2 3"
    // These are group numbers, not the words after "s": 0 is "default", and the others count from
    // 1 as their names first appear. A file whose first statement is "s 3" therefore expects 1.
    Ints groupPerTriangle;
    Strings names;
};

TEST(ObjIOSmoothingGroups, NumberedByFirstAppearance) {
    const std::vector<SmoothingCase> cases = {
        {"no statement", "F F", {0, 0}, {"default"}},
        // The counting pass ends in group 1; the data pass starts again from "default".
        {"faces before the first s", "F s 1\nF", {0, 1}, {"1", "default"}},
        {"1, 2, then 1 again", "s 1\nF s 2\nF s 1\nF", {1, 2, 1}, {"1", "2", "default"}},
        {"off selects default", "s 1\nF s off\nF", {1, 0}, {"1", "default"}},
        // A bare "s" names no group: it is taken as "s off".
        {"bare s at a line end", "s 3\nF s\nF", {1, 0}, {"3", "default"}},
        {"bare s with blanks", "s 3\nF s   \t\nF", {1, 0}, {"3", "default"}},
        {"only off is default", "s 0\nF", {1}, {"0", "default"}},
        {"first word of the line", "s a b\nF", {1}, {"a", "default"}},
        {"word beginning with s", "shading 7\nF", {1}, {"7", "default"}},
        // Groups are created by the counting pass, before any face is stored.
        {"created in file order, not use order",
         "s 2\ns 1\nF s 2\nF",
         {2, 1},
         {"1", "2", "default"}},
        // Names are listed in byte order: text order, not numeric, capitals first.
        {"byte order",
         "s 2\nF s 10\nF s default\nF s B\nF s a\nF s \xc3\xa9\nF",
         {1, 2, 0, 3, 4, 5},
         {"10", "2", "B", "a", "default", "\xc3\xa9"}},
    };
    for (const SmoothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expanded faces use positions 1 to 3, so all three must be defined or the load would
        // fail.
        std::string text = positionLines(3);
        // Expands the shorthand: "F s 1\nF" becomes "f 1 2 3\n s 1\nf 1 2 3\n". Each "F" brings
        // its own line end. Only the capital letter is replaced, so "off" passes through
        // unchanged, but a group name containing "F" could not be written in this table.
        for (const char* p = c.statements; *p; ++p) {
            if (*p == 'F') {
                text += "f 1 2 3\n";
            } else {
                text += *p;
            }
        }
        ObjIO io;
        ASSERT_TRUE(loadText(io, text));
        EXPECT_EQ(smoothingGroupsOf(io), c.groupPerTriangle);
        EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), c.names);
        expectConsistent(io);
    }
}

TEST(ObjIOSmoothingGroups, BareSAtTheEndOfTheFile) {
    ObjIO io;
    // The text ends directly after "s", with neither a blank nor a line end for the reader to
    // find. The load must still succeed, and no group beyond "4" and "default" may appear.
    ASSERT_TRUE(loadText(io, positionLines(3) + "s 4\nf 1 2 3\ns"));
    EXPECT_EQ(groupNamesOf(io, SMOOTHING_GROUP), (Strings{"4", "default"}));
}

TEST(ObjIOSmoothingGroups, GroupDataHoldsCornersNormalsAndTriangles) {
    ObjIO io;
    // The three faces become triangles 0, 1 and 2. Group "1" is left and entered again, so its
    // data must join triangles 0 and 2 and skip the one stored between them.
    ASSERT_TRUE(loadText(io, positionLines(4) + "vn 0 0 1\nvn 0 1 0\n"
                                                "s 1\nf 1//1 2//2 3//1\n"
                                                "s off\nf 4 3 2\n"
                                                "s 1\nf 2 3 4\n"));
    const GroupData one = groupOf(io, SMOOTHING_GROUP, "1");
    ASSERT_TRUE(one.found);
    EXPECT_EQ(one.positions, (Ints{0, 1, 2, 1, 2, 3}));
    // Normal indices only for the corners that have one.
    EXPECT_TRUE(one.hasAttributes);
    // Triangle 0 supplies all three entries and triangle 2 none, so six positions stand beside
    // three normal indices. In such a mixed group, an entry here cannot be matched to a corner by
    // its place in the list.
    EXPECT_EQ(one.attributes, (Ints{0, 1, 0}));
    // The ids are those of the whole file, not places within the group.
    EXPECT_EQ(one.triangleIds, (Ints{0, 2}));

    GroupData byDefault;
    // The marker value shows whether getGroup touches the list when the group has no normals. This
    // is why getGroup is called directly here and not through groupOf.
    byDefault.attributes = {77};
    ASSERT_TRUE(io.getGroup(SMOOTHING_GROUP, "default", byDefault.positions,
                            byDefault.hasAttributes, byDefault.attributes, byDefault.triangleIds));
    EXPECT_EQ(byDefault.positions, (Ints{3, 2, 1}));
    EXPECT_FALSE(byDefault.hasAttributes);
    EXPECT_EQ(byDefault.attributes, (Ints{77}));  // left as it was
    EXPECT_EQ(byDefault.triangleIds, (Ints{1}));
}

// As in SmoothingCase, groupPerTriangle holds numbers and names holds the sorted listing. Here the
// groups come from the corner forms in faces alone.
struct TexGroupCase {
    const char* name;
    const char* faces;
    Ints groupPerTriangle;
    Strings names;
};

// The first corner settles what "default" stands for, and each later change between having and
// lacking a texture coordinate opens a new group, never an earlier one. In "f 1/1 2/0 3/3", corner
// 2 opens group 1 and corner 3 opens group 2, so the triangle is recorded in 2.
TEST(ObjIOTexCoordGroups, NewGroupAtEveryChangeOfPresence) {
    const std::vector<TexGroupCase> cases = {
        {"all with texture coordinates", "f 1/1 2/2 3/3\nf 2/2 3/3 4/4\n", {0, 0}, {"default"}},
        {"all without", "f 1 2 3\nf 2 3 4\n", {0, 0}, {"default"}},
        {"with, without, with",
         "f 1/1 2/2 3/3\nf 2 3 4\nf 3/3 4/4 5/5\n",
         {0, 1, 2},
         {"1", "2", "default"}},
        {"without first", "f 1 2 3\nf 1/1 2/2 3/3\n", {0, 1}, {"1", "default"}},
        // The record keeps the group that is current after its third corner.
        {"change inside a triangle",
         "f 1/1 2/0 3/3\nf 3/3 4/4 5/5\n",
         {2, 2},
         {"1", "2", "default"}},
        // Relative references that reach before the first "vt" count as none.
        {"unusable relative reference",
         "f 1/1 2/2 3/3\nf 1/-9 2/-9 3/-9\n",
         {0, 1},
         {"1", "default"}},
    };
    for (const TexGroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjIO io;
        // Five positions and five texture coordinates cover the highest corner used in the table,
        // 5/5.
        ASSERT_TRUE(loadText(
            io, positionLines(5) + "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n" + c.faces));
        EXPECT_EQ(texCoordGroupsOf(io), c.groupPerTriangle);
        EXPECT_EQ(groupNamesOf(io, TEXCOORD_GROUP), c.names);
        expectConsistent(io);
    }
}

TEST(ObjIOTexCoordGroups, GroupDataOfEachGroup) {
    ObjIO io;
    // The four-corner face becomes triangles 0 and 1, so the two faces after it are triangles 2
    // and 3.
    ASSERT_TRUE(loadText(io, positionLines(5) + "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n" +
                                 "f 1/1 2/2 3/3 4/4\nf 2 3 4\nf 3/3 4/4 5/5\n"));
    const GroupData first = groupOf(io, TEXCOORD_GROUP, "default");
    ASSERT_TRUE(first.found);
    EXPECT_TRUE(first.hasAttributes);
    // One position and one texture-coordinate index per corner, every triangle id.
    EXPECT_EQ(first.positions, (Ints{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(first.attributes, (Ints{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(first.triangleIds, (Ints{0, 1}));

    GroupData second;
    // Two marker values must survive, since a group without texture coordinates reports that
    // through the flag and leaves the list alone.
    second.attributes = {-5, -6};
    ASSERT_TRUE(io.getGroup(TEXCOORD_GROUP, "1", second.positions, second.hasAttributes,
                            second.attributes, second.triangleIds));
    EXPECT_FALSE(second.hasAttributes);
    EXPECT_EQ(second.attributes, (Ints{-5, -6}));
    EXPECT_EQ(second.positions, (Ints{1, 2, 3}));
    EXPECT_EQ(second.triangleIds, (Ints{2}));

    // This group has texture coordinates just as "default" does, but the face between them broke
    // the run, so the two stay separate.
    const GroupData third = groupOf(io, TEXCOORD_GROUP, "2");
    ASSERT_TRUE(third.found);
    EXPECT_TRUE(third.hasAttributes);
    EXPECT_EQ(third.positions, (Ints{2, 3, 4}));
    EXPECT_EQ(third.attributes, (Ints{2, 3, 4}));
    EXPECT_EQ(third.triangleIds, (Ints{3}));
}

TEST(ObjIOTexCoordGroups, SwitchNamesNeverRepeatWithinALoad) {
    std::string text = positionLines(3) + "vt 0 0\n";
    // Presence alternates from face to face, so every triangle after the first opens a group.
    // Twelve faces give "default" and "1" to "11", which takes the names past one digit.
    for (int i = 0; i < 12; ++i) text += (i % 2 == 0) ? "f 1/1 2/1 3/1\n" : "f 1 2 3\n";
    ObjIO io;
    ASSERT_TRUE(loadText(io, text));
    EXPECT_EQ(texCoordGroupsOf(io), (Ints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const Strings names = groupNamesOf(io, TEXCOORD_GROUP);
    ASSERT_EQ(names.size(), 12u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const GroupData group = groupOf(io, TEXCOORD_GROUP, name.c_str());
        // If two groups shared a name, a lookup would not find exactly one triangle under each of
        // the twelve names.
        EXPECT_EQ(group.triangleIds.size(), 1u);
    }
    // A second load numbers its groups afresh.
    ASSERT_TRUE(loadText(io, positionLines(3) + "vt 0 0\nf 1/1 2/1 3/1\nf 1 2 3\n"));
    // The same object is loaded again. Had the numbering run on from "11", the new group would not
    // be called "1".
    EXPECT_EQ(groupNamesOf(io, TEXCOORD_GROUP), (Strings{"1", "default"}));
}

TEST(ObjIOGroups, UnknownKindOrNameLeavesOutputsUnchanged) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(3) + "s 1\nf 1 2 3\n"));
    struct Lookup {
        const char* kind;
        const char* name;
    };
    // Smoothing group "1" exists, but the faces never change texture-coordinate group, so "1" must
    // not be found under any other kind. A null kind or name has to be refused in the same way as
    // an unknown one.
    const std::vector<Lookup> lookups = {
        {"SMOOTHING", "1"},     {"TEXCOORD_GROUP", "1"}, {"SMOOTHING_GROUP", "2"},
        {VERTEX_POSITION, "1"}, {nullptr, "1"},          {SMOOTHING_GROUP, nullptr},
        {"", "default"},
    };
    for (const Lookup& l : lookups) {
        // The null checks are needed because a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(l.kind ? l.kind : "<null>") + " / " +
                     (l.name ? l.name : "<null>"));
        // All four outputs start with values that a clear, an append or an assignment would
        // visibly change.
        Ints positions = {1};
        bool flag = true;
        Ints attributes = {2};
        Ints triangles = {3};
        EXPECT_FALSE(io.getGroup(l.kind, l.name, positions, flag, attributes, triangles));
        EXPECT_EQ(positions, (Ints{1}));
        EXPECT_TRUE(flag);
        EXPECT_EQ(attributes, (Ints{2}));
        EXPECT_EQ(triangles, (Ints{3}));
    }
    std::vector<const char*> names = {"kept"};
    EXPECT_FALSE(io.getGroupNames("VERTEX_POSITION", names));
    EXPECT_FALSE(io.getGroupNames(nullptr, names));
    EXPECT_EQ(texts(names), (Strings{"kept"}));
}

// The std::string copies have addresses of their own, so a lookup that compared pointers and not
// characters would fail here.
TEST(ObjIOGroups, KindsAndNamesAreComparedAsText) {
    ObjIO io;
    ASSERT_TRUE(loadText(io, positionLines(3) + "s 1\nf 1 2 3\n"));
    const std::string kind = "SMOOTHING_GROUP";  // a copy, not the shared constant
    const std::string name = "1";
    std::vector<const char*> names;
    ASSERT_TRUE(io.getGroupNames(kind.c_str(), names));
    EXPECT_EQ(texts(names), (Strings{"1", "default"}));
    EXPECT_TRUE(groupOf(io, kind.c_str(), name.c_str()).found);

    // getGroupNames appends after what the list holds.
    std::vector<const char*> both = {"x"};
    ASSERT_TRUE(io.getGroupNames(TEXCOORD_GROUP, both));
    // The file has no texture coordinates, yet its face still belongs to the "default" group of
    // this kind.
    EXPECT_EQ(texts(both), (Strings{"x", "default"}));
}

}  // namespace
