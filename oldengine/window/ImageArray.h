#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/window/ImageBase.h"

namespace window {

// The image list of a sprite entry of the data manifest, handed to the
// sprite's init. Whoever fills it with references releases them.
class ImageArray : public lang::TArray<ImageBase> {
public:
    using TArray::TArray;
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "ImageArray") || ObjectArray::isInstanceOf(className);
    }
    const char* getClassName() const override { return "ImageArray"; }
};

} // namespace window
