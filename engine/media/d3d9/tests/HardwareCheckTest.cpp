/*
 * Runs the hardware check against fake adapters and compares the error code, and the message box
 * where one is due. fakeSystem replaces the driver query, the colour depths and the library
 * loader, while texts supplies the wording. A MessageBoxRecorder has to be alive during the run to
 * collect the boxes.
 */
#include "engine/media/d3d9/HardwareCheck.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/media/d3d9/tests/FakeDirect3D.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using namespace Vantor;
using namespace d3d9_test;

namespace {

// The wording a failed check puts together: CTEXT_ERROR is the box title, and the body is the text
// for the kind of failure, a blank line, the help text and the code.
std::shared_ptr<BasicProperties> texts()
{
    auto basics = std::make_shared<BasicProperties>();
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"CTEXT_ERROR", "Cannot start"},
             {"CTEXT_ERROR_HELP", "Tell support:"},
             {"CTEXT_ERROR_NO_DRIVER", "No display driver."},
             {"CTEXT_ERROR_WRONG_DIRECTX", "No graphics layer."},
             {"CTEXT_ERROR_NO_HARDWARESUPPORT", "No accelerated graphics."},
             {"CTEXT_ERROR_WRONG_DRIVER", "Textures fail."}})
        basics->createFromProperty(std::make_shared<PropertyValue>(key, text));
    return basics;
}

// The lambdas capture by value, so the System stays usable after the arguments are gone. Each load
// makes a new fake library, and with no inner layer a device is refused even where deviceOk is
// true.
HardwareCheck::System fakeSystem(std::vector<FakeAdapter> adapters, std::vector<int> depths = {32, 16})
{
    HardwareCheck::System system;
    system.displayDriver = [] { return true; };
    system.displayDepths = [depths] { return depths; };
    system.loadLibrary = [adapters]() -> std::unique_ptr<platform::d3d9::Library> {
        return std::make_unique<FakeLibrary>(std::make_unique<FakeDirect3D>(adapters, nullptr));
    };
    return system;
}

TEST(HardwareCheck, EachFailingAdapterStageHasItsCode)
{
    // Each adapter departs from the passing defaults in one field, so the expected code can be
    // traced to that field alone.
    FakeAdapter noCaps, smallTextures, paletted, noDevice;
    noCaps.capsOk = false;
    smallTextures.maxTexture = 512;
    paletted.desktopFormat = platform::d3d9::Format::P8;
    noDevice.deviceOk = false;
    struct Case {
        const char* name;
        std::vector<FakeAdapter> adapters;
        std::vector<int> depths;
        const char* code;
    };
    const Case cases[] = {
        {"no adapter", {}, {32}, "HS3"},
        {"no hardware device", {noCaps}, {32}, "HS4"},
        {"no 32-bit mode", {FakeAdapter{}}, {16, 8}, "HS5"},
        {"textures below 1024", {smallTextures}, {32}, "HS6"},
        {"256 colours", {paletted}, {32}, "HS7"},
        {"device refused", {noDevice}, {32}, "HS9"},
        // The furthest stage any adapter reached counts, not the last one's.
        {"two adapters", {noDevice, noCaps}, {32}, "HS9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::MessageBoxRecorder boxes;
        HardwareCheck check(texts(), fakeSystem(c.adapters, c.depths));
        EXPECT_FALSE(check.run(false));
        // With two adapters the first gets as far as HS9 and the second stops at HS4; expecting
        // HS9 shows that a later, earlier-failing adapter does not replace the result.
        EXPECT_EQ(c.code, check.errorCode());
        ASSERT_EQ(1u, boxes.shown().size());
        EXPECT_EQ("Cannot start", boxes.shown()[0].title);
        // These codes share one text, so the code at the end is what tells the stages apart.
        EXPECT_EQ(std::string("No accelerated graphics.\n\nTell support: ") + c.code, boxes.shown()[0].text);
    }
}

TEST(HardwareCheck, WithoutADisplayDriverNoLayerIsLoaded)
{
    testing_support::MessageBoxRecorder boxes;
    HardwareCheck::System system = fakeSystem({FakeAdapter{}});
    system.displayDriver = [] { return false; };
    bool loaded = false;
    // The flag proves the order: the driver is queried first, and its absence ends the run before
    // the loader is called.
    system.loadLibrary = [&loaded]() -> std::unique_ptr<platform::d3d9::Library> {
        loaded = true;
        return nullptr;
    };
    HardwareCheck check(texts(), system);
    EXPECT_FALSE(check.run(true));
    EXPECT_EQ("ND", check.errorCode());
    EXPECT_FALSE(loaded);
    ASSERT_EQ(1u, boxes.shown().size());
    EXPECT_EQ("No display driver.\n\nTell support: ND", boxes.shown()[0].text);
}

TEST(HardwareCheck, AMissingLayerAndMissingTexts)
{
    HardwareCheck::System system = fakeSystem({});
    system.loadLibrary = [] { return std::unique_ptr<platform::d3d9::Library>(); };
    {
        // The inner block ends this recorder before the next one starts, so the box of the first
        // run cannot be counted in the second.
        testing_support::MessageBoxRecorder boxes;
        HardwareCheck check(texts(), system);
        EXPECT_FALSE(check.run(false));
        EXPECT_EQ("DX", check.errorCode());
        EXPECT_EQ(1u, boxes.shown().size());
    }
    // Without the game's texts the check fails without a word.
    testing_support::MessageBoxRecorder boxes;
    HardwareCheck check(nullptr, system);
    EXPECT_FALSE(check.run(false));
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
