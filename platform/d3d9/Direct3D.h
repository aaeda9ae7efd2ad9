#pragma once
#include "platform/d3d9/Device.h"

#include <memory>

namespace platform::d3d9 {

// The adapters of the machine and the devices made on them. Adapters are
// the displays, the primary one first; the monitor of an adapter is its
// display index.
class Direct3D {
public:
    virtual ~Direct3D() = default;

    virtual int adapterCount() = 0;
    virtual int adapterMonitor(int adapter) = 0;
    virtual int adapterDisplayMode(int adapter, DisplayMode& mode) = 0;
    virtual int adapterIdentifier(int adapter, AdapterIdentifier& identifier) = 0;
    virtual int deviceCaps(int adapter, DeviceType type, Caps& caps) = 0;
    virtual int adapterModeCount(int adapter, Format format) = 0;
    virtual int enumAdapterModes(int adapter, Format format, int index, DisplayMode& mode) = 0;
    virtual int checkDeviceFormat(int adapter, DeviceType type, Format adapterFormat, unsigned usage,
                                  ResourceType resource, Format format) = 0;
    // focusWindow none stands for the desktop: the device then draws into
    // a hidden window of its own.
    virtual int createDevice(int adapter, DeviceType type, Window* focusWindow, unsigned behaviour,
                             const PresentParameters& parameters, std::unique_ptr<Device>& device) = 0;
};

// The layer as a program loads it: available when the display and its
// OpenGL driver are. It makes the Direct3D object.
class Library {
public:
    virtual ~Library() = default;
    // None for any version but kSdkVersion.
    virtual std::unique_ptr<Direct3D> create(int sdkVersion) = 0;
};

// Opens the display and probes its OpenGL driver; none when either is
// missing (the reason is logged).
std::unique_ptr<Library> loadLibrary();

} // namespace platform::d3d9
