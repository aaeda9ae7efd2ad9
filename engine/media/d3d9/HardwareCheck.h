#pragma once
#include "platform/d3d9/Direct3D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class BasicProperties;

// Before the window and the renderer exist: can this machine run the game?
// A real display driver, the Direct3D layer, an adapter that can make a
// device with 1024 x 1024 textures, and working texture uploads. A failed
// test shows one message from the game's texts with a short code for
// support.
class HardwareCheck {
public:
    // What the check asks of the system; tests put fakes here.
    struct System {
        std::function<bool()> displayDriver;
        // Bits per pixel of the modes of the primary display.
        std::function<std::vector<int>()> displayDepths;
        std::function<std::unique_ptr<platform::d3d9::Library>()> loadLibrary;
        // Between attempts at making a texture.
        std::function<void(int milliseconds)> sleep;
    };
    static System realSystem();

    // The texts come from the basic properties; without them a failure is silent.
    explicit HardwareCheck(std::shared_ptr<BasicProperties> properties, System system = realSystem());
    virtual ~HardwareCheck();
    HardwareCheck(const HardwareCheck&) = delete;
    HardwareCheck& operator=(const HardwareCheck&) = delete;

    // True when every test passed; false after the message.
    bool run(bool usingBuffering);

    // The support code of the failure ("HS9", "WD11"), empty after a pass.
    const std::string& errorCode() const { return m_errorCode; }
    const std::string& errorKey() const { return m_errorKey; }
    int chosenAdapter() const { return m_adapter; }

    // 0 or the adapter test's code (1 to 10).
    int testAdapters();
    // 0 or the texture test's code (1 to 11), on the device the adapter test kept.
    int testTextures(bool usingBuffering);

private:
    bool fail(const char* key, const char* letters, int code);
    bool hasTrueColourMode() const;

    std::shared_ptr<BasicProperties> m_properties;
    System m_system;
    std::unique_ptr<platform::d3d9::Library> m_library;
    std::unique_ptr<platform::d3d9::Direct3D> m_direct3D;
    std::unique_ptr<platform::d3d9::Device> m_device;
    platform::d3d9::Caps m_caps;
    int m_adapter = -1;
    std::string m_errorKey;
    std::string m_errorCode;
};

} // namespace Vantor
