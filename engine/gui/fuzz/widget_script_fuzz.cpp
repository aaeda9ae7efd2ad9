// Arbitrary bytes as a scene script of the newer engine, run against a
// sprite of four frames and a button in a game tree (globals s and b): the
// sprite and button methods, animation descriptions with any keys and values
// (NaN, infinities, the ends of int, words, tables that fail to index),
// children made from tables (buttons and link buttons with their keys,
// "onClick" code), commands and calls. Then the animation tree runs frames
// of several lengths, every button of the tree is clicked and given a key,
// the tree is purged and completed, so every modifier a description made
// starts, steps, ends and lets go of its nodes. Precompiled chunks are
// refused; a script runs on the engine's instruction budget and memory cap,
// smaller here. Link buttons open nothing: the program launcher is a stub.
// A dialog (global d) stands in the tree too, and scripts may make more from
// tables: each is shown and dragged, its buttons' commands reach its
// "handleCommand", and it is closed (hidden) at the end.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/SceneFactories.h"
#include "platform/system/DebugLog.h"
#include "platform/system/MessageBox.h"
#include "platform/system/UrlOpener.h"
#include "testing/DataFolder.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class Quiet : public platform::MessageBoxSink, public platform::LogSink, public platform::ProgramLauncher {
public:
    int show(const platform::MessageBoxRequest&) override { return platform::kMessageBoxOk; }
    void write(std::string_view) override {}
    bool launch(const std::vector<std::string>&) override { return true; }
};

struct Stage {
    Stage()
    {
        platform::setMessageBoxSink(&quiet);
        platform::setLogSink(&quiet);
        platform::setProgramLauncher(&quiet);
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = vtx.GameNode or {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        application = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication = application;
        application->createLuaState();
        application->createObjectFactory();
        Vantor::registerSceneFactories(*application->objectFactory());
        Vantor::registerGuiFactories(*application->objectFactory());
        application->objectFactory()->registerFactory(
            "Dialog", std::make_shared<Vantor::Dialog::_Factory>(std::weak_ptr<Vantor::iDialogOwner>()));
        tree = Vantor::AnimTree::create(application->luaState());
        application->setAnimTree(tree);
        Vantor::setScriptLimits(application->luaState()->interpreter(), 64 << 20, 2'000'000);
        data.leave();
    }

    static std::shared_ptr<Vantor::Image> fourFrames()
    {
        std::vector<std::shared_ptr<Vantor::ImageFrame>> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(std::make_shared<Vantor::ImageFrame>(nullptr, 0, 0, 8, 8));
        return std::make_shared<Vantor::Image>(frames);
    }

    // Clicks each button of the tree in its middle and gives it the keys
    // that the usual fire keys answer to.
    static void pressButtons(Vantor::GameNode& node)
    {
        std::vector<Vantor::SmartPtr<Vantor::Button>> buttons;
        collect(node, buttons, 0);
        for (const Vantor::SmartPtr<Vantor::Button>& button : buttons) {
            const Vantor::MouseMessageData middle(button->worldX() + button->width() / 2,
                                                  button->worldY() + button->height() / 2, 1);
            button->onMouseMove(middle);
            button->onLeftDown(middle);
            button->onLeftUp(middle);
            for (const int character : {int{'a'}, 13, 27, 32}) {
                button->onKeyDown(Vantor::KeyboardMessageData(character, 0));
                button->onChar(Vantor::KeyboardMessageData(character, 0));
                button->onKeyUp(Vantor::KeyboardMessageData(character, 0));
            }
        }
    }
    // Shows each dialog of the tree, presses inside it and drags it past
    // the threshold, and makes its background.
    static void moveDialogs(Vantor::GameNode& node)
    {
        std::vector<Vantor::SmartPtr<Vantor::Dialog>> dialogs;
        collect(node, dialogs, 0);
        for (const Vantor::SmartPtr<Vantor::Dialog>& dialog : dialogs) {
            dialog->show();
            dialog->setMovable(true);
            const float x = dialog->worldX() + dialog->width() / 2, y = dialog->worldY() + dialog->height() / 2;
            dialog->onLeftDown(Vantor::MouseMessageData(x, y, 1));
            dialog->onMouseMove(Vantor::MouseMessageData(x + 3, y + 3, 1));
            dialog->onMouseMove(Vantor::MouseMessageData(x + 30, y - 7, 1));
            dialog->onLeftUp(Vantor::MouseMessageData(x + 30, y - 7, 0));
            dialog->createBackground();
        }
    }
    static void closeDialogs(Vantor::GameNode& node)
    {
        std::vector<Vantor::SmartPtr<Vantor::Dialog>> dialogs;
        collect(node, dialogs, 0);
        for (const Vantor::SmartPtr<Vantor::Dialog>& dialog : dialogs)
            Vantor::Dialog::closeCommand(dialog.get(), nullptr);
    }
    template <class T>
    static void collect(Vantor::GameNode& node, std::vector<Vantor::SmartPtr<T>>& found, int depth)
    {
        if (auto* match = dynamic_cast<T*>(&node))
            found.emplace_back(match);
        if (depth < 16 && found.size() < 64)
            for (Vantor::GameNode* child = node.firstChild(); child; child = child->nextSibling())
                collect(*child, found, depth + 1);
    }

    Quiet quiet;
    testing_support::DataFolder data;
    std::shared_ptr<Vantor::ApplicationCore> application;
    std::shared_ptr<Vantor::AnimTree> tree;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Stage stage;
    stage.data.enter();
    {
        const std::shared_ptr<Vantor::LuaState>& lua = stage.application->luaState();
        lua_State* L = lua->interpreter();
        Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree(lua));
        Vantor::SmartPtr<Vantor::Sprite> sprite(new Vantor::Sprite(10, 20, Stage::fourFrames()));
        Vantor::SmartPtr<Vantor::Button> button(new Vantor::Button(50, 50, 40, 20));
        Vantor::SmartPtr<Vantor::Dialog> dialog(new Vantor::Dialog());
        dialog->readLua(lua->runString("return { x = 100, y = 80, width = 60, height = 40 }"));
        sprite->becomeChildOf(root.get());
        button->becomeChildOf(root.get());
        dialog->becomeChildOf(root.get());
        lua->getGlobals().field("s").set(sprite.get());
        lua->getGlobals().field("b").set(button.get());
        lua->getGlobals().field("d").set(dialog.get());
        const int top = lua_gettop(L);
        if (Vantor::loadChunkBuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0)
            Vantor::protectedCall(L, 0, 0, 0);
        lua_settop(L, top);
        for (const int ms : {0, 16, 100, 1000, 100000}) {
            stage.tree->advance(ms);
            Vantor::AnimTree::purge(stage.tree);
        }
        Stage::moveDialogs(*root);
        Stage::pressButtons(*root);
        Stage::closeDialogs(*root);
        stage.tree->completeAll();
        Vantor::AnimTree::purge(stage.tree);
        lua->getGlobals().field("s").set(Vantor::LuaVar());
        lua->getGlobals().field("b").set(Vantor::LuaVar());
        lua->getGlobals().field("d").set(Vantor::LuaVar());
    }
    lua_gc(stage.application->luaState()->interpreter(), LUA_GCCOLLECT, 0);
    stage.data.leave();
    return 0;
}
