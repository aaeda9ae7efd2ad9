/*
 * Checks how a scene creates, opens, lists and drops dialogs, both from C++ and from Lua scripts.
 * The fixture writes a template file, loads it through the data manager and brings the scene
 * "menu" to the active state, so a test starts with a scene on screen and no dialog made. A dialog
 * is listed by its name once created but has no parent; opening makes it a child of the scene, and
 * closing marks it obsolete until a purge takes it out of the tree.
 */
#include "engine/frame/data/DataManager.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/GuiFactories.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// The scene "menu", shown by its manager, and the data manager's dialog
// template "DIALOG_HELP" with one button "close" of 10 x 10.
struct SceneDialogTest : scene_test::SceneTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    std::shared_ptr<SceneManager> manager;
    SmartPtr<Scene> scene = new Scene();

    SceneDialogTest()
    {
        ObjectFactory& factory = *gApplication->objectFactory();
        registerGuiFactories(factory);
        gApplication->createDataManager();
        m_folder.write("templates.xml",
                       "<root><Node id='dialogs'><Dialog id='DIALOG_HELP'><Vector id='components'>"
                       "<Button><String id='name' value='close'/><Float id='width' value='10'/>"
                       "<Float id='height' value='10'/></Button></Vector></Dialog></Node></root>");
        gApplication->dataManager()->files().push_back("templates.xml");
        gApplication->dataManager()->load();
        manager =
            std::make_shared<SceneManager>(lua, gApplication->dataManager(), gApplication->objectFactory(), root.get());
        // The dialog factory is built with the manager, so it can be registered only once the
        // manager exists; no dialog is created before that.
        factory.registerFactory("Dialog", std::make_shared<Dialog::_Factory>(manager));
        manager->addScene(scene, "menu");
        manager->gotoScene("menu");
        // gotoScene only files a request and the update carries it out, so without this call the
        // scene would not yet be active when a test begins.
        manager->update(16);
    }
    ~SceneDialogTest() override
    {
        // Both references are dropped in the destructor's body, before root and the base fixture
        // are torn down.
        scene = nullptr;
        manager.reset();
    }
};

TEST_F(SceneDialogTest, ACreatedDialogIsOnScreenOnlyOnceOpened)
{
    ASSERT_EQ(scene->state(), Scene::kActive);
    SmartPtr<Dialog> help = scene->createDialog("DIALOG_HELP");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->name(), "DIALOG_HELP");
    EXPECT_EQ(help->parent(), nullptr);
    EXPECT_EQ(scene->getDialog("DIALOG_HELP"), help.get());
    EXPECT_FALSE(manager->isOpenDialogOf(scene.get(), help.get()));

    scene->openDialog("DIALOG_HELP");
    EXPECT_EQ(help->parent(), scene.get());
    EXPECT_TRUE(help->isOpen());
    EXPECT_TRUE(help->childrenInputActive);
    EXPECT_TRUE(manager->isOpenDialogOf(scene.get(), help.get()));

    // The sprite is attached after the dialog and so lies in front of it. Opening the dialog again
    // has to move it behind the sprite in the child list, where it is the third child.
    SmartPtr<Sprite> later(new Sprite());
    later->becomeChildOf(scene.get());
    scene->openDialog(help.get());
    EXPECT_EQ(scene->firstChild()->nextSibling()->nextSibling(), help.get()) << "opened again, it comes to the front";
    EXPECT_FALSE(scene->createDialog("DIALOG_MISSING"));
}

TEST_F(SceneDialogTest, AButtonThatClosesItsDialogTakesItOffTheScene)
{
    SmartPtr<Dialog> help = scene->createDialog("DIALOG_HELP");
    scene->openDialog(help.get());
    help->connect("close", help.get(), &Dialog::closeCommand);
    auto* close = dynamic_cast<Button*>(help->child("close", true));
    ASSERT_NE(close, nullptr);

    // The point 5, 5 lies inside the 10 x 10 button, so the press and the release there make a
    // click, which runs closeCommand through the connection above.
    close->onLeftDown(MouseMessageData(5, 5));
    close->onLeftUp(MouseMessageData(5, 5));

    EXPECT_TRUE(help->isObsolete());
    EXPECT_FALSE(help->isOpen());
    EXPECT_EQ(scene->getDialog("DIALOG_HELP"), nullptr);
    EXPECT_FALSE(manager->isOpenDialogOf(scene.get(), help.get()));
    // The SmartPtr keeps the dialog alive past the purge, so its parent can still be read
    // afterwards.
    GameNode::purgeObsolete(root.get());
    EXPECT_EQ(help->parent(), nullptr) << "it leaves the tree at the next purge";
}

TEST_F(SceneDialogTest, ScriptsCreateAndOpenDialogs)
{
    runWith(scene.get(),
            "help = node:createDialog('DIALOG_HELP')\n"
            "missing = tostring(node:createDialog('DIALOG_MISSING'))\n"
            "node:openDialog('DIALOG_HELP')\n"
            "node:openDialog('nothing') node:openDialog(42)");
    Dialog* help = scene->getDialog("DIALOG_HELP");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parent(), scene.get());
    EXPECT_EQ(lua->getGlobal("missing").toStdString(), "nil");

    // Made directly and not by createDialog, so the scene has no entry for it; the script hands
    // over the dialog's own table where it would otherwise give a name.
    SmartPtr<Dialog> unlisted(new Dialog(manager));
    lua->getGlobals().field("unlisted").set(unlisted.get());
    runWith(scene.get(), "node:openDialog(unlisted)");
    EXPECT_EQ(unlisted->parent(), scene.get()) << "a dialog table needs no place in the list";
    EXPECT_TRUE(unlisted->isOpen());
}

TEST_F(SceneDialogTest, RemovingNothingDoesNothing)
{
    SmartPtr<Dialog> help = scene->createDialog("DIALOG_HELP");
    scene->removeDialog(nullptr);
    EXPECT_EQ(scene->dialogs().size(), 1u);
    EXPECT_FALSE(manager->isOpenDialogOf(scene.get(), scene.get())) << "a scene is no dialog of its own";
}

} // namespace
