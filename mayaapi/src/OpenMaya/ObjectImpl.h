#pragma once

#include <maya/MObject.h>

#include <memory>

namespace mayaapi {

// What an MObject refers to. Each kind of object derives from this.
class ObjectImpl {
  public:
    virtual ~ObjectImpl() = default;
    virtual MFn::Type apiType() const = 0;
};

// The one door from the library's code into an MObject's referent.
class ObjectAccess {
  public:
    static const std::shared_ptr<ObjectImpl>& impl(const MObject& object) { return object.impl_; }
    static MObject make(std::shared_ptr<ObjectImpl> impl) {
        MObject object;
        object.impl_ = std::move(impl);
        return object;
    }
    // The referent as T when it is of kind, else null.
    template <class T>
    static T* as(const MObject& object, MFn::Type kind) {
        return object.impl_ && object.impl_->apiType() == kind ? static_cast<T*>(object.impl_.get())
                                                               : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> shared(const MObject& object, MFn::Type kind) {
        return object.impl_ && object.impl_->apiType() == kind
                   ? std::static_pointer_cast<T>(object.impl_)
                   : nullptr;
    }
};

}  // namespace mayaapi
