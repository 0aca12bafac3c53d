#pragma once

#include <maya/MArgList.h>
#include <maya/MPxData.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <istream>
#include <ostream>

#include "QuorlinFrameCache.h"

// The "QuorlinCache" data type: the value of a node's frame-cache attribute, carrying one frame
// cache by value. The API creates objects through creator(), copies between them with copy() and
// destroys them once nothing refers to them.
//
// Nothing is stored in scene files: the write operations write no bytes and the read operations
// consume nothing, all reporting kSuccess, so a scene that is opened again starts with an empty
// cache and a frame is read from disk once more.
class zeb_QuorlinCacheData : public MPxData {
  public:
    static const MTypeId id;        // 0x10A52A
    static const MString typeName;  // "QuorlinCache"

    // A new object with an empty cache, owned by the caller (the API, once registered).
    static void* creator();

    zeb_QuorlinCacheData();
    ~zeb_QuorlinCacheData() override;

    MStatus readASCII(const MArgList& argList, unsigned int& endOfTheLastParsedElement) override;
    MStatus readBinary(std::istream& in, unsigned int length) override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;

    // The cache becomes an independent copy of the source's cache; copying an object onto itself
    // leaves it unchanged. A source of any other data type changes nothing.
    void copy(const MPxData& src) override;
    MTypeId typeId() const override;
    MString name() const override;

    // The cache inside this object, never null; valid as long as the object is.
    QuorlinFrameCache* getCache() { return &cache; }
    const QuorlinFrameCache* getCache() const { return &cache; }
    // Replaces the cache by the given one.
    void setCache(QuorlinFrameCache newCache);

  private:
    QuorlinFrameCache cache;
};
