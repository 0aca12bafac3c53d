#include "zeb_QuorlinCacheData.h"

#include <utility>

// Defined in this order, so built in this order at load and destroyed in reverse at unload.
const MTypeId zeb_QuorlinCacheData::id(0x10A52A);
const MString zeb_QuorlinCacheData::typeName("QuorlinCache");

void* zeb_QuorlinCacheData::creator() {
    return new zeb_QuorlinCacheData;
}

zeb_QuorlinCacheData::zeb_QuorlinCacheData() {}

zeb_QuorlinCacheData::~zeb_QuorlinCacheData() {}

// Cached frames are rebuilt from the files on demand, so the scene file keeps none of them.
MStatus zeb_QuorlinCacheData::readASCII(const MArgList&, unsigned int&) {
    return MStatus::kSuccess;
}

MStatus zeb_QuorlinCacheData::readBinary(std::istream&, unsigned int) {
    return MStatus::kSuccess;
}

MStatus zeb_QuorlinCacheData::writeASCII(std::ostream&) {
    return MStatus::kSuccess;
}

MStatus zeb_QuorlinCacheData::writeBinary(std::ostream&) {
    return MStatus::kSuccess;
}

void zeb_QuorlinCacheData::copy(const MPxData& src) {
    // The API only copies between objects of one type, but a wrong source must not be read as one.
    const zeb_QuorlinCacheData* other = dynamic_cast<const zeb_QuorlinCacheData*>(&src);
    if (other == nullptr) return;
    // Copied first, then assigned: safe when the source is this object. The copy shares the
    // source's frames, so this copies handles, not meshes.
    QuorlinFrameCache copied = other->cache;
    cache = std::move(copied);
}

MTypeId zeb_QuorlinCacheData::typeId() const {
    return id;
}

MString zeb_QuorlinCacheData::name() const {
    return typeName;
}

void zeb_QuorlinCacheData::setCache(QuorlinFrameCache newCache) {
    cache = std::move(newCache);
}
