/*
 * Stands in for the Direct3D layer so that a test can make a chosen step of adapter selection
 * fail. FakeLibrary gives out a FakeDirect3D, whose varying answers come from the FakeAdapter at
 * the asked index; an index outside the list throws from at().
 */
#pragma once
// Adapters as a test wants them. Devices come from an inner Direct3D (the
// real layer, on a display) when one is given; without it creation fails.
#include "platform/d3d9/Direct3D.h"

#include <functional>
#include <vector>

namespace d3d9_test {

using namespace platform::d3d9;

// The defaults pass each query; a test turns one field to make one step fail.
struct FakeAdapter {
    bool capsOk = true;
    int maxTexture = 2048;
    Format desktopFormat = Format::X8R8G8B8;
    bool deviceOk = true;
    bool renderTargetOk = true;
};

class FakeDirect3D : public Direct3D {
public:
    FakeDirect3D(std::vector<FakeAdapter> adapters, Direct3D* inner) : m_adapters(std::move(adapters)), m_inner(inner)
    {
    }

    int adapterCount() override { return static_cast<int>(m_adapters.size()); }
    int adapterMonitor(int adapter) override { return adapter; }
    int adapterDisplayMode(int adapter, DisplayMode& mode) override
    {
        mode = {1280, 1024, 60, m_adapters.at(static_cast<std::size_t>(adapter)).desktopFormat};
        return kOk;
    }
    int adapterIdentifier(int, AdapterIdentifier& identifier) override
    {
        identifier.description = "fake";
        return kOk;
    }
    int deviceCaps(int adapter, DeviceType, Caps& caps) override
    {
        const FakeAdapter& fake = m_adapters.at(static_cast<std::size_t>(adapter));
        if (!fake.capsOk)
            return kNotAvailable;
        caps.maxTextureWidth = caps.maxTextureHeight = fake.maxTexture;
        caps.hardwareTransformAndLight = true;
        caps.separateAlphaBlend = true;
        return kOk;
    }
    int adapterModeCount(int, Format) override { return 1; }
    // The mode index is ignored. The desktop mode is the single mode and is given only for its own
    // format: a P8 desktop asked for X8R8G8B8 answers kInvalidCall, although adapterModeCount says
    // 1.
    int enumAdapterModes(int adapter, Format format, int, DisplayMode& mode) override
    {
        return adapterDisplayMode(adapter, mode) == kOk && mode.format == format ? kOk : kInvalidCall;
    }
    int checkDeviceFormat(int adapter, DeviceType, Format, unsigned, ResourceType, Format) override
    {
        return m_adapters.at(static_cast<std::size_t>(adapter)).renderTargetOk ? kOk : kNotAvailable;
    }
    int createDevice(int adapter, DeviceType type, platform::Window* focusWindow, unsigned behaviour,
                     const PresentParameters& parameters, std::unique_ptr<Device>& device) override
    {
        // Counted before the refusal, so failed requests are included.
        ++devicesAsked;
        if (!m_adapters.at(static_cast<std::size_t>(adapter)).deviceOk || !m_inner)
            return kNotAvailable;
        // The inner layer is asked for its adapter 0 whatever index the fake one has, so a second
        // fake adapter needs no second real one.
        return m_inner->createDevice(0, type, focusWindow, behaviour, parameters, device);
    }

    int devicesAsked = 0;

private:
    std::vector<FakeAdapter> m_adapters;
    // Not owned; it must outlive this object.
    Direct3D* m_inner;
};

// A library that hands out one fake Direct3D (or none).
class FakeLibrary : public Library {
public:
    explicit FakeLibrary(std::unique_ptr<Direct3D> direct3D) : m_direct3D(std::move(direct3D)) {}
    std::unique_ptr<Direct3D> create(int sdkVersion) override
    {
        // The move empties the member, so a second call returns null, as a wrong version does.
        return sdkVersion == kSdkVersion ? std::move(m_direct3D) : nullptr;
    }

private:
    std::unique_ptr<Direct3D> m_direct3D;
};

} // namespace d3d9_test
