// Arbitrary bytes as a script of the sprite binding, run against a plain
// sprite, an animation, a button, a dialog, a text sprite, a container and
// the canvas (globals s, a, b, d, t, c and canvas): every bound method and
// the transition tables of "show" and "doTransition" meet wild arguments,
// objects of the wrong class and a table whose sprite is gone. The dialog
// holds the others; it then runs a few frames, with the "nextFrame" methods
// the script asked for, and is drawn, so that the places, scales and tweens
// the script set meet the drawing arithmetic.
// Precompiled chunks must be refused. A script may loop, so it runs on an
// instruction budget; the libraries that reach outside the process are taken
// away first.
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/LuaCanvas.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/window/Region.h"
#include "platform/lua/ScriptLimits.h"
#include "platform/lua/ScriptSandbox.h"
#include "platform/system/Folders.h"
#include "platform/system/MessageBox.h"
#include "testing/SoftwareScreenGraphics.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SilentBoxes : public platform::MessageBoxSink {
public:
    int show(const platform::MessageBoxRequest&) override { return platform::kMessageBoxOk; }
};

class Canvas : public lang::Object, public sprite::iLuaCanvas {
public:
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "GameCanvas3") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "GameCanvas3"; }
    void bringToFront(const lang::String&, sprite::SpriteBase*, int32_t) override {}
    void playSound(int32_t) override {}
    void loopSound(int32_t) override {}
    void stopSound(int32_t) override {}
    void bendSound(int32_t, float, int32_t) override {}
    void fadeSound(int32_t, int32_t, int32_t, int32_t) override {}
    void handleAction(lang::Object*, const lang::String&) override {}
    lang::String codeBase() override { return lang::String(); }
    void getCanvasSize(int32_t& width, int32_t& height) override
    {
        width = 800;
        height = 600;
    }
    sprite::SpriteBase* spriteNamed(const lang::String&) override { return nullptr; }
    void startScreenTransition(sprite::TransitionBase* transition) override
    {
        transition->addRef();
        lang::release(screen);
        screen = transition;
    }
    sprite::TransitionBase* screen = nullptr;
};

void expose(lua_State* L, const char* global, int32_t ref)
{
    sprite::luaobject::push(L, ref);
    lua_setglobal(L, global);
}

// The class scripts, in a folder of their own beside the program.
void writeScripts()
{
    const std::filesystem::path folder = platform::programFolder() / "lua_script_fuzz";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Utility.lua") << "qm = {}\n";
    const char* const tables[][2] = {{"Sprite", "SpriteBase"},
                                     {"AnimateSprite", "AnimateSprite"},
                                     {"ButtonSprite", "ButtonSprite"},
                                     {"DialogSprite", "DialogSprite"},
                                     {"NewFontSprite", "NewFontSprite"},
                                     {"RectButtonSprite", "RectButtonSprite"},
                                     {"Canvas", "Canvas"}};
    for (const auto& [file, table] : tables)
        std::ofstream(folder / (std::string(file) + ".lua")) << "qm." << table << " = {}\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentBoxes boxes;
    static bool ready = [] {
        platform::setMessageBoxSink(&boxes);
        writeScripts();
        sprite::luaDisabled = false;
        sprite::LuaHost::instance().setScriptFolder(lang::String("lua_script_fuzz"));
        lua_State* L = sprite::LuaHost::instance().state();
        // The engine's own budget and cap, smaller, so that an input takes
        // little time.
        platform::setScriptLimits(L, 64 << 20, 2'000'000);
        for (const char* library : {"io", "os"}) {
            lua_pushnil(L);
            lua_setglobal(L, library);
        }
        // Strings of any size would only test the allocator.
        lua_getglobal(L, "string");
        lua_pushnil(L);
        lua_setfield(L, -2, "rep");
        lua_pop(L, 1);
        return true;
    }();
    (void)ready;

    lua_State* L = sprite::LuaHost::instance().state();
    auto* plain = new sprite::DialogSprite;
    auto* animated = new sprite::AnimateSprite;
    auto* button = new sprite::ButtonSprite;
    auto* text = new sprite::NewFontSprite;
    auto* inner = new sprite::FancyContainer(40, 30);
    auto* gone = new sprite::AnimateSprite;
    for (sprite::SpriteBase* child : {static_cast<sprite::SpriteBase*>(animated), static_cast<sprite::SpriteBase*>(button),
                                      static_cast<sprite::SpriteBase*>(text), static_cast<sprite::SpriteBase*>(inner)})
        plain->bringToFront(child);
    auto* canvas = new Canvas;
    sprite::bindLuaCanvas(canvas, canvas);
    expose(L, "s", plain->luaRef);
    expose(L, "d", plain->luaRef);
    expose(L, "a", animated->luaRef);
    expose(L, "b", button->luaRef);
    expose(L, "t", text->luaRef);
    expose(L, "c", inner->luaRef);
    expose(L, "g", gone->luaRef);
    gone->release();

    const int top = lua_gettop(L);
    if (platform::loadChunkBuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
        sprite::LuaHost::instance().protectedCall(0, 0);
    }
    lua_settop(L, top);
    util::RectangleNM dirty;
    util::Region screenArea;
    screenArea.add(0, 0, 64, 48);
    // Each frame runs the "nextFrame" methods the script asked for, as the
    // canvas does after its sprites' updates.
    for (int32_t frame = 1; frame <= 3; ++frame) {
        plain->update(frame, dirty, &screenArea);
        sprite::runCanvasLuaFrame(canvas, frame);
    }
    testing_support::SoftwareScreenGraphics target(64, 48);
    plain->draw(&target);

    for (const char* global : {"s", "d", "a", "b", "t", "c", "g"}) {
        lua_pushnil(L);
        lua_setglobal(L, global);
    }
    sprite::unbindLuaCanvas(canvas);
    lang::release(canvas->screen);
    canvas->release();
    for (sprite::SpriteBase* sprite :
         {static_cast<sprite::SpriteBase*>(plain), static_cast<sprite::SpriteBase*>(animated),
          static_cast<sprite::SpriteBase*>(button), static_cast<sprite::SpriteBase*>(text),
          static_cast<sprite::SpriteBase*>(inner)})
        sprite->release();
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
