/*
 * Checks that a cache data object owns its cache outright: what goes in is copied, what comes out
 * is the held cache itself, and saving or loading leaves it alone. The helpers build an object
 * through its creator and fill it from a list of frame numbers; the tests then act on it and
 * compare its cache with a freshly built one. The last test goes through the plug-in registry
 * instead, where the order is register, create, release, deregister, close.
 */
#include "zeb_QuorlinCacheData.h"

#include <gtest/gtest.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <mayaapi/PluginRegistry.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordFixtures.h"

namespace {

// Keeps the order of the data sets, so a comparison with the result checks order as well as
// membership.
std::vector<int32_t> storedFrames(const zeb_QuorlinCacheData& data) {
    std::vector<int32_t> frames;
    for (const zeb_cacheDataSet& set : data.getCache()->getDataSets())
        frames.push_back(set.getFrame());
    return frames;
}

// The caller owns the object. The cache passed to setCache is a temporary that dies at the end of
// that statement, so this relies on setCache taking a copy.
std::unique_ptr<zeb_QuorlinCacheData> holding(const std::vector<int32_t>& frames) {
    std::unique_ptr<zeb_QuorlinCacheData> data(
        static_cast<zeb_QuorlinCacheData*>(zeb_QuorlinCacheData::creator()));
    data->setCache(cacheOf(frames));
    return data;
}

// Some other plug-in's data type.
class OtherData : public MPxData {
  public:
    // Does nothing, since this type serves only as a source for another object's copy; its id and
    // name both differ from those of the cache type.
    void copy(const MPxData&) override {}
    MTypeId typeId() const override { return MTypeId(0x7F002); }
    MString name() const override { return "OtherData"; }
};

}  // namespace

TEST(ZebQuorlinCacheData, NewObjectReportsItsTypeAndHoldsAnEmptyCache) {
    std::unique_ptr<MPxData> data(static_cast<MPxData*>(zeb_QuorlinCacheData::creator()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typeId(), MTypeId(0x10A52A));
    // The same id in decimal: 0x10A52A is 1048576 + 42282 = 1090858. The literals pin the value,
    // which a comparison with the class's own constant would not do if that constant changed.
    EXPECT_EQ(data->typeId().id(), 1090858u);
    EXPECT_EQ(data->typeId(), zeb_QuorlinCacheData::id);
    EXPECT_EQ(data->name(), "QuorlinCache");
    EXPECT_EQ(data->name(), zeb_QuorlinCacheData::typeName);
    const QuorlinFrameCache* cache = static_cast<zeb_QuorlinCacheData&>(*data).getCache();
    ASSERT_NE(cache, nullptr);
    expectSameCache(*cache, QuorlinFrameCache());
}

TEST(ZebQuorlinCacheData, SetCacheKeepsItsOwnCopyAndGetCacheReachesIt) {
    zeb_QuorlinCacheData data;
    QuorlinFrameCache given = cacheOf({4, 1});
    data.setCache(given);
    // Frame 9 goes into the caller's cache after the hand-over; it would turn up in the object if
    // the two shared storage.
    given.add(zeb_cacheDataSet(makeRecord(9), 9));
    expectSameCache(*data.getCache(), cacheOf({4, 1}));

    // Adding through the returned pointer must change the held cache, so frame 2 follows 4 and 1.
    data.getCache()->add(zeb_cacheDataSet(makeRecord(2), 2));
    EXPECT_EQ(storedFrames(data), std::vector<int32_t>({4, 1, 2}));
}

TEST(ZebQuorlinCacheData, CopyGivesTheTargetAnIndependentCopyOfTheSourceCache) {
    const std::unique_ptr<zeb_QuorlinCacheData> source = holding({3, 8});
    const std::unique_ptr<zeb_QuorlinCacheData> target = holding({1});
    target->copy(*source);
    expectSameCache(*target->getCache(), cacheOf({3, 8}));

    target->getCache()->add(zeb_cacheDataSet(makeRecord(5), 5));
    // Frame 3 is already in the copied cache, so this covers an add for a duplicate frame; the
    // source must keep its own record for it.
    target->getCache()->add(zeb_cacheDataSet(makeRecord(30), 3));
    expectSameCache(*source->getCache(), cacheOf({3, 8}));
    EXPECT_FALSE(source->getCache()->has(5));
}

TEST(ZebQuorlinCacheData, CopyOntoItselfKeepsTheCache) {
    const std::unique_ptr<zeb_QuorlinCacheData> data = holding({2, 0, 6});
    // A copy that emptied the target before reading the source would lose all three frames here.
    data->copy(*data);
    expectSameCache(*data->getCache(), cacheOf({2, 0, 6}));
}

TEST(ZebQuorlinCacheData, CopyFromAnotherDataTypeChangesNothing) {
    const std::unique_ptr<zeb_QuorlinCacheData> data = holding({7});
    OtherData other;
    // copy accepts any MPxData, so a source without a cache must not be read as if it had one.
    data->copy(other);
    expectSameCache(*data->getCache(), cacheOf({7}));
}

TEST(ZebQuorlinCacheData, WritesProduceNoBytesAndSucceed) {
    const std::unique_ptr<zeb_QuorlinCacheData> data = holding({0, 3, 8});
    std::ostringstream ascii;
    std::ostringstream binary(std::ios::out | std::ios::binary);
    EXPECT_EQ(data->writeASCII(ascii), MStatus::kSuccess);
    EXPECT_EQ(data->writeBinary(binary), MStatus::kSuccess);
    EXPECT_TRUE(ascii.str().empty());
    EXPECT_TRUE(binary.str().empty());
    // The stream state is checked too, because a failed write would also leave the text empty.
    EXPECT_TRUE(ascii.good());
    EXPECT_TRUE(binary.good());
    expectSameCache(*data->getCache(), cacheOf({0, 3, 8}));
}

TEST(ZebQuorlinCacheData, ReadsConsumeNothingChangeNothingAndSucceed) {
    const std::vector<std::vector<std::string>> asciiInputs = {
        {}, {"3"}, {"0", "3", "8", "frames"}, {"-1", "garbage", ""}};
    for (const std::vector<int32_t>& frames : std::vector<std::vector<int32_t>>{{}, {0}, {3, 8}}) {
        const std::unique_ptr<zeb_QuorlinCacheData> data = holding(frames);
        // One object takes all the inputs in turn, so a change left by an earlier read would show
        // in a later comparison.
        for (const std::vector<std::string>& words : asciiInputs) {
            SCOPED_TRACE(::testing::Message() << words.size() << " words");
            MArgList args;
            for (const std::string& w : words) args.addArg(MString(w.c_str()));
            // Starts at 1 rather than 0, so both a reset and an advance of the index would be
            // noticed.
            unsigned int last = 1;
            EXPECT_EQ(data->readASCII(args, last), MStatus::kSuccess);
            EXPECT_EQ(last, 1u);
            expectSameCache(*data->getCache(), cacheOf(frames));
        }
        for (const std::string& bytes :
             {std::string(), std::string("\x01\x02\x03\x04", 4), std::string(64, '\xff')}) {
            SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes");
            std::istringstream in(bytes, std::ios::in | std::ios::binary);
            EXPECT_EQ(data->readBinary(in, static_cast<unsigned int>(bytes.size())),
                      MStatus::kSuccess);
            // tellg gives -1 once a read has failed, so 0 also shows that nothing was attempted on
            // the empty stream.
            EXPECT_EQ(in.tellg(), std::streampos(0));
            expectSameCache(*data->getCache(), cacheOf(frames));
        }
    }
}

// The type as the API uses it: registered with its creator, objects made through the function
// set start empty and are released by the API.
TEST(ZebQuorlinCacheData, RegisteredTypeCreatesObjectsWithAnEmptyCache) {
    const MObject plugin = mayaapi::PluginRegistry::open("cacheDataTest", "/nowhere/test.so");
    ASSERT_FALSE(plugin.isNull());
    {
        MFnPlugin fn(plugin, "Vendor", "1.0");
        ASSERT_TRUE(fn.registerData(zeb_QuorlinCacheData::typeName, zeb_QuorlinCacheData::id,
                                    zeb_QuorlinCacheData::creator));
        {
            // This block ends the life of the function set and the object handle before live
            // objects are counted below.
            MFnPluginData fnData;
            MStatus status;
            const MObject object = fnData.create(zeb_QuorlinCacheData::id, &status);
            ASSERT_EQ(status, MStatus::kSuccess);
            ASSERT_FALSE(object.isNull());
            // The pointer is borrowed from the API and must not be deleted here; the dynamic_cast
            // confirms that the registered creator made the object.
            zeb_QuorlinCacheData* data = dynamic_cast<zeb_QuorlinCacheData*>(fnData.data());
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(fnData.typeId(), zeb_QuorlinCacheData::id);
            expectSameCache(*data->getCache(), QuorlinFrameCache());
            data->getCache()->add(zeb_cacheDataSet(makeRecord(1), 1));
        }
        EXPECT_EQ(mayaapi::PluginRegistry::liveDataObjects("QuorlinCache"), 0u);
        EXPECT_TRUE(fn.deregisterData(zeb_QuorlinCacheData::id));
    }
    EXPECT_TRUE(mayaapi::PluginRegistry::close(plugin));
}
