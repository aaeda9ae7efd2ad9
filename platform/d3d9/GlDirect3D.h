#pragma once
#include "platform/d3d9/Direct3D.h"

#include <memory>

namespace platform {
class VideoSystem;
}

namespace platform::d3d9 {

// What the OpenGL driver offers, probed once when the layer loads.
struct GlDriver {
    Caps caps;
    AdapterIdentifier identifier;
    // Frame buffers, buffer mapping and BGRA colours in vertex arrays: the
    // device cannot be made without them.
    bool complete = false;
};

// The adapters are the displays; every one runs the same OpenGL driver.
class GlDirect3D : public Direct3D {
public:
    GlDirect3D(std::shared_ptr<VideoSystem> video, GlDriver driver);

    int adapterCount() override;
    int adapterMonitor(int adapter) override;
    int adapterDisplayMode(int adapter, DisplayMode& mode) override;
    int adapterIdentifier(int adapter, AdapterIdentifier& identifier) override;
    int deviceCaps(int adapter, DeviceType type, Caps& caps) override;
    int adapterModeCount(int adapter, Format format) override;
    int enumAdapterModes(int adapter, Format format, int index, DisplayMode& mode) override;
    int checkDeviceFormat(int adapter, DeviceType type, Format adapterFormat, unsigned usage, ResourceType resource,
                          Format format) override;
    int createDevice(int adapter, DeviceType type, Window* focusWindow, unsigned behaviour,
                     const PresentParameters& parameters, std::unique_ptr<Device>& device) override;

private:
    bool validAdapter(int adapter);

    std::shared_ptr<VideoSystem> m_video;
    GlDriver m_driver;
};

} // namespace platform::d3d9
