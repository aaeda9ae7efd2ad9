// Losing and restoring the device: the cooperative level, the lost flag,
// recreating the device and the resources and particle buffers on it.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/GraphicsParticleDX.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <string>

namespace window {

using namespace platform::d3d9;

// Follows the device from its loss to its return. A test that is not quiet raises the lost flag
// through signalDeviceLost once the device can be reset. RestoreDevice then resets such a device
// and leaves one that is still lost alone, while recreateDevice gives up a lost device and makes a
// new one. Both release the resources first and mark the particle renderers for rebuilding only
// when the new device succeeded. The list of those renderers is used here under this object's
// lock.
int GraphicsWWinDX::testCooperativeLevel(bool quiet)
{
    if (!m_device)
        return kFail;
    const int answer = m_device->testCooperativeLevel();
    if (quiet)
        return answer;
    log("testCooperativeLevel");
    if (answer == kDeviceLost)
        log("testCooperativeLevel: Device lost");
    else if (answer == kDeviceNotReset)
        signalDeviceLost();
    return answer;
}

void GraphicsWWinDX::signalDeviceLost()
{
    if (process::isSleeping() || !m_lostFlag)
        return;
    lang::ObjectLock guard(m_lostFlag, true);
    log("signalDeviceLost");
    // The flag is tested and set under its own lock, so two threads that notice the same loss post
    // one message between them.
    if (m_lostFlag->lost)
        return;
    m_lostFlag->lost = true;
    log("Warning: Device has been lost!!");
    if (m_window)
        platform::postWindowMessage(m_window, 0x510);
}

int32_t GraphicsWWinDX::RestoreDevice(bool windowed)
{
    // Not quiet on purpose of the flag: this test can itself raise the lost flag and post the
    // window message.
    const int answer = testCooperativeLevel(false);
    if (answer == kDeviceLost) {
        ++m_coopTries;
        log("RestoreDevice: testCooperativeLevel = D3DERR_LOSTDEVICE");
        log("    CoopTries = " + std::to_string(m_coopTries));
        return kDeviceLost;
    }
    if (answer == kDeviceNotReset) {
        log("RestoreDevice: testCooperativeLevel = D3DERR_DEVICENOTRESET");
        // Direct3D refuses to reset a device while default-pool resources exist, so textures and
        // buffers must go at once, before createDXDevice.
        releaseDeviceResources(true);
        const int result = createDXDevice(windowed, true);
        if (succeeded(result))
            restoreResources();
        return result;
    }
    log("RestoreDevice: testCooperativeLevel = " + std::to_string(answer));
    // Every other answer goes back unchanged, including kFail when there is no device.
    return answer;
}

int32_t GraphicsWWinDX::recreateDevice(bool windowed)
{
    const int answer = testCooperativeLevel(false);
    if (answer == kDeviceNotReset)
        return RestoreDevice(windowed);
    if (answer != kDeviceLost)
        return answer;
    log("recreateDevice: testCooperativeLevel = D3DERR_LOSTDEVICE");
    // The old device is released here rather than reset, so the textures need not be flushed at
    // once as in RestoreDevice.
    releaseDeviceResources(false);
    releaseDevice();
    const int result = createDXDevice(windowed, false);
    if (succeeded(result))
        restoreResources();
    return result;
}

void GraphicsWWinDX::releaseDeviceResources(bool immediately)
{
    // The last paint's quads hold textures that a reset must see released.
    drawWholeNextPaint();
    ImageWinDX::releaseAllTextures(immediately);
    if (immediately)
        ImageWinDX::flushDeferredTextures();
    for (int i = 0; i < 3; ++i)
        if (m_buffers[i]) {
            log("Clearing Vertex Buffer " + std::to_string(i));
            m_buffers[i].reset();
        }
    // The render target texture and the saved target are device resources too, and a reference
    // left here would hold up a reset.
    m_targetTexture.reset();
    m_savedTarget.reset();
}

void GraphicsWWinDX::restoreResources()
{
    lang::ObjectLock guard(this, true);
    for (GraphicsParticleDX* renderer : m_particleRenderers)
        renderer->markForRebuild();
}

// Each renderer gives up its buffers and is detached before the list is emptied; the renderers
// themselves are not deleted here.
void GraphicsWWinDX::releaseParticleBuffers()
{
    lang::ObjectLock guard(this, true);
    for (GraphicsParticleDX* renderer : m_particleRenderers) {
        renderer->releaseBuffers();
        renderer->detach();
    }
    m_particleRenderers.clear();
}

// The list holds plain pointers, so a renderer has to be taken out before it is destroyed, or
// restoreResources would call into freed memory. A pointer that is not in the list changes
// nothing.
void GraphicsWWinDX::removeParticleRenderer(GraphicsParticleDX* renderer)
{
    lang::ObjectLock guard(this, true);
    m_particleRenderers.erase(std::remove(m_particleRenderers.begin(), m_particleRenderers.end(), renderer),
                              m_particleRenderers.end());
}

GraphicsParticle* GraphicsWWinDX::createParticleRenderer()
{
    auto* renderer = new GraphicsParticleDX(this);
    lang::ObjectLock guard(this, true);
    // Listing the new renderer lets a later restore mark its buffers for rebuilding.
    m_particleRenderers.push_back(renderer);
    return renderer;
}

} // namespace window
