#pragma once
#include "oldengine/lang/Object.h"

namespace window {

// Set while the Direct3D device is lost; its monitor guards the flag and
// the repair of the device.
class LostDeviceFlag : public lang::Object {
public:
    const char* getClassName() const override { return "LostDeviceFlag"; }
    bool lost = false;

    // The process's one flag.
    static LostDeviceFlag& instance();
};

} // namespace window
