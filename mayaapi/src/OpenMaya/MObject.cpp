/*
 * Answers an object's type; a null object reports kInvalid.
 */
#include <maya/MObject.h>

#include "ObjectImpl.h"

const MObject MObject::kNullObj;

MFn::Type MObject::apiType() const {
    return impl_ ? impl_->apiType() : MFn::kInvalid;
}
