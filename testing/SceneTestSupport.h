#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/SceneFactories.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace scene_test {

// An application with a Lua state and the engine's factories, working in a
// temporary data folder that holds the node class script.
class SceneTest : public ::testing::Test {
protected:
    explicit SceneTest(const std::string& classScript = "vtx = vtx or {}\nvtx.GameNode = {}\n")
    {
        std::filesystem::current_path(m_folder.path());
        if (!classScript.empty())
            m_folder.write("engine/GameNode.lua", classScript);
        m_folder.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createLuaState();
        Vantor::gApplication->createObjectFactory();
        Vantor::registerSceneFactories(*Vantor::gApplication->objectFactory());
        lua = Vantor::gApplication->luaState();
        L = lua->interpreter();
    }
    ~SceneTest() override
    {
        lua.reset();
        Vantor::gApplication.reset();
        std::filesystem::current_path(m_previous);
    }

    // A data manager that has read the templates file written with the
    // given text.
    std::shared_ptr<Vantor::DataManager> loadTemplates(const std::string& xml)
    {
        m_folder.write("templates.xml", xml);
        auto data = std::make_shared<Vantor::DataManager>(Vantor::gApplication->objectFactory());
        data->files().push_back("templates.xml");
        data->load();
        return data;
    }

    // Runs a chunk with the node's table as the global "node".
    Vantor::LuaVar runWith(Vantor::GameNode* node, const std::string& code)
    {
        lua->getGlobals().field("node").set(node);
        return lua->runString(code);
    }
    // The error text of a chunk run with pcall, empty when it succeeded.
    std::string errorOf(Vantor::GameNode* node, const std::string& code)
    {
        Vantor::LuaVar result = runWith(node, "local ok, e = pcall(function() " + code + " end) return ok and '' or e");
        return result.toStdString();
    }

    testing_support::TempFolder m_folder;
    std::filesystem::path m_previous = std::filesystem::current_path();
    std::shared_ptr<Vantor::LuaState> lua;
    lua_State* L = nullptr;
};

} // namespace scene_test
