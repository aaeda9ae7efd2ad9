#include "engine/frame/data/DataManager.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"

#include "engine/frame/data/Blueprint.h"
#include "engine/frame/data/ObjectFactory.h"

#include "testing/DataFolder.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A node factory that only records the items it is asked to make objects of.
class RecordingFactory final : public Vantor::Factory {
public:
    Vantor::SmartPtr<Vantor::RefCountable> createFromLua(const Vantor::LuaVar&) override { return {}; }
    Vantor::SmartPtr<Vantor::RefCountable> createFromProperty(const Vantor::PropertyPtr& item) override
    {
        made.push_back(item);
        return {};
    }
    std::vector<Vantor::PropertyPtr> made;
};

class DataManagerLoad : public ::testing::Test {
protected:
    void load(std::vector<std::string> files)
    {
        manager.files() = std::move(files);
        manager.load();
    }

    DataManagerLoad()
    {
        Vantor::BasicProperties::registerTypes(basics, *factory);
        for (const char* type : {"Scene", "Dialog", "Sprite", "Button"})
            factory->registerFactory(type, recorder);
    }

    bool made(const std::string& name) const
    {
        return std::any_of(recorder->made.begin(), recorder->made.end(),
                           [&name](const Vantor::PropertyPtr& item) { return item->name() == name; });
    }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    std::shared_ptr<Vantor::ObjectFactory> factory = std::make_shared<Vantor::ObjectFactory>();
    std::shared_ptr<Vantor::BasicProperties> basics = std::make_shared<Vantor::BasicProperties>();
    std::shared_ptr<RecordingFactory> recorder = std::make_shared<RecordingFactory>();
    Vantor::DataManager manager{factory};
};

TEST_F(DataManagerLoad, SetupsFromAnyFileCompleteNodes)
{
    data.write("scenes.xml", R"(<root><Node id="scenes">
        <Scene id="menu"><String id="setup">buttonLook</String><Integer id="x">5</Integer>
          <Button id="play"><String id="setup">buttonLook</String></Button>
        </Scene>
        <Scene id="lost"><String id="setup">noSuchSetup</String><Integer id="x">1</Integer>
          <Button id="inner"><String id="setup">buttonLook</String></Button>
        </Scene>
      </Node></root>)");
    data.write("setups.xml", R"(<root><Node id="setups">
        <Node id="buttonLook"><Integer id="x">9</Integer><String id="sound">click.ogg</String></Node>
      </Node></root>)");
    load({"scenes.xml", "setups.xml"});

    const Vantor::PropertyNode* menu = manager.scenes().getNodePtr("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getText("x"), "5") << "the node's own keys win";
    EXPECT_EQ(menu->getText("sound"), "click.ogg") << "a setup of a later file still applies";
    EXPECT_FALSE(menu->hasProperty("setup"));
    EXPECT_EQ(menu->order().front()->name(), "setup") << "still written back";
    EXPECT_EQ(menu->getNode("play")->getText("sound"), "click.ogg");

    const Vantor::PropertyNode* lost = manager.scenes().getNodePtr("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getText("x"), "1");
    EXPECT_FALSE(lost->hasProperty("sound"));
    EXPECT_FALSE(lost->getNode("inner")->hasProperty("sound")) << "nothing below an unknown setup is completed";

    // Setup children are shared: changing one changes it for every taker.
    manager.findSetup("buttonLook")->getValue("sound")->setText("bell.ogg");
    EXPECT_EQ(menu->getText("sound"), "bell.ogg");
    EXPECT_EQ(menu->getNode("play")->getText("sound"), "bell.ogg");
}

TEST_F(DataManagerLoad, LaterFilesWinAndTopLevelItemsGoToTheFactory)
{
    data.write("a.xml", R"(<root>
        <Integer id="lives">3</Integer>
        <Node id="scenes"><Scene id="menu"><Integer id="v">1</Integer><Integer id="inside">7</Integer></Scene></Node>
        <Node id="properties"><String id="GAME_TITLE">Nookery</String></Node>
      </root>)");
    data.write("b.xml", R"(<root><Node id="scenes"><Scene id="menu"><Integer id="v">2</Integer></Scene></Node>
        <Node id="dialogs"><Dialog id="quit"/></Node><Node id="blueprints"><Sprite id="star"/></Node></root>)");
    load({"a.xml", "b.xml"});

    EXPECT_EQ(manager.scenes().getNodePtr("menu")->getText("v"), "2");
    EXPECT_TRUE(manager.dialogs().getNodePtr("quit"));
    EXPECT_TRUE(manager.blueprints().getNodePtr("star"));
    EXPECT_EQ(basics->integerEntry("lives"), 3);
    EXPECT_EQ(basics->getString("GAME_TITLE"), "Nookery") << "children of properties are passed on";
    EXPECT_EQ(basics->integerEntry("inside"), 0) << "items inside scenes are not passed on";
    EXPECT_FALSE(made("menu")) << "templates are made only when asked for";

    manager.createFrom(manager.scenes(), "menu");
    ASSERT_FALSE(recorder->made.empty());
    EXPECT_EQ(recorder->made.back(), manager.scenes().getNode("menu")) << "made from the template itself";
    manager.createFrom(manager.dialogs(), "quit");
    EXPECT_EQ(recorder->made.back(), manager.dialogs().getNode("quit"));
    std::size_t count = recorder->made.size();
    manager.createFrom(manager.scenes(), "nothing");
    EXPECT_EQ(recorder->made.size(), count);
}

// The engine binds "Blueprint" itself, for every game.
TEST_F(DataManagerLoad, BlueprintElementStandsForTheObjectOfThatBlueprint)
{
    data.write(
        "a.xml",
        R"(<root><Node id="blueprints"><Sprite id="star"><Integer id="points">5</Integer></Sprite></Node></root>)");
    auto app = std::make_shared<Vantor::ApplicationCore>();
    app->createObjectFactory();
    app->createDataManager();
    app->objectFactory()->registerFactory("Sprite", recorder);
    app->dataManager()->files() = {"a.xml"};
    app->dataManager()->load();
    Vantor::gApplication = app;

    auto element = std::make_shared<Vantor::PropertyNode>("star", "Blueprint");
    app->objectFactory()->createObject(element);
    Vantor::gApplication.reset();
    ASSERT_FALSE(recorder->made.empty());
    EXPECT_EQ(recorder->made.back(), app->dataManager()->blueprints().getNode("star"));
}

// A blueprint the data lacks makes nothing; Nookery5 shows the factory's
// warning for it, Nookery6 stays silent.
TEST_F(DataManagerLoad, AMissingBlueprintMakesNothingAndWarnsInNookery5Only)
{
    struct Case {
        Vantor::EngineVariant game;
        std::size_t warnings;
    };
    data.write("a.xml", R"(<root><Node id="blueprints"><Sprite id="star"/></Node></root>)");
    for (const Case& c : {Case{Vantor::EngineVariant::Nookery6, 0}, Case{Vantor::EngineVariant::Nookery5, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.game));
        const std::size_t shown = boxes.shown().size();
        auto app = std::make_shared<Vantor::ApplicationCore>();
        app->setVariant(c.game);
        app->createObjectFactory();
        app->createDataManager();
        app->objectFactory()->registerFactory("Sprite", recorder);
        app->dataManager()->files() = {"a.xml"};
        app->dataManager()->load();
        Vantor::gApplication = app;
        const std::size_t made = recorder->made.size();
        EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("moon", "Blueprint")),
                  nullptr);
        EXPECT_EQ(recorder->made.size(), made);
        ASSERT_EQ(boxes.shown().size(), shown + c.warnings);
        if (c.warnings) {
            EXPECT_EQ(boxes.shown().back().text.rfind("Type not found: ", 0), 0u) << boxes.shown().back().text;
        }
        // However many were missing, a blueprint the data has is still made.
        for (int i = 0; i < Vantor::Blueprint::kMaxDepth; ++i)
            app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("moon", "Blueprint"));
        app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("star", "Blueprint"));
        Vantor::gApplication.reset();
        ASSERT_EQ(recorder->made.size(), made + 1);
        EXPECT_EQ(recorder->made.back(), app->dataManager()->blueprints().getNode("star"));
    }
}

// A blueprint whose template is a blueprint of its own name would make
// blueprints for ever.
TEST_F(DataManagerLoad, ABlueprintNamingItselfMakesNothing)
{
    data.write("a.xml", R"(<root><Node id="blueprints"><Blueprint id="loop"/></Node></root>)");
    auto app = std::make_shared<Vantor::ApplicationCore>();
    app->createObjectFactory();
    app->createDataManager();
    app->dataManager()->files() = {"a.xml"};
    app->dataManager()->load();
    Vantor::gApplication = app;
    EXPECT_EQ(app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("loop", "Blueprint")), nullptr);
    Vantor::gApplication.reset();
    EXPECT_TRUE(log.contains("nests deeper than 32 blueprints"));
}

// Makes each element of its node's "children" through the factory, as a
// game node does, and counts the nodes it is asked to make.
struct ChildMaker final : Vantor::Factory {
    Vantor::SmartPtr<Vantor::RefCountable> createFromLua(const Vantor::LuaVar&) override { return {}; }
    Vantor::SmartPtr<Vantor::RefCountable> createFromProperty(const Vantor::PropertyPtr& item) override
    {
        ++made;
        if (const Vantor::PropertyNode* node = Vantor::asPropertyNode(item))
            if (auto children = node->getVector("children"))
                for (const Vantor::PropertyPtr& child : children->elements())
                    Vantor::gApplication->objectFactory()->createObject(child);
        return {};
    }
    int made = 0;
};

// Data that describes billions of nodes in a few lines, through parts that
// templates share: the load walks each part once, and a making stops at
// the factory's count.
class SharedPartsLoad : public DataManagerLoad {
protected:
    SharedPartsLoad()
    {
        app->createObjectFactory();
        app->createDataManager();
        app->objectFactory()->registerFactory("Fork", maker);
        Vantor::gApplication = app;
    }
    ~SharedPartsLoad() override { Vantor::gApplication.reset(); }

    void loadFile(const std::string& xml)
    {
        data.write("a.xml", xml);
        app->dataManager()->files() = {"a.xml"};
        app->dataManager()->load();
    }

    std::shared_ptr<Vantor::ApplicationCore> app = std::make_shared<Vantor::ApplicationCore>();
    std::shared_ptr<ChildMaker> maker = std::make_shared<ChildMaker>();
};

// Forty setups, each listing two nodes that use the next one.
TEST_F(SharedPartsLoad, SetupsListingTheNextOneTwice)
{
    std::string xml = "<root><Node id='setups'>";
    for (int i = 1; i <= 40; ++i) {
        const std::string next = "<Fork><String id='setup'>s" + std::to_string(i + 1) + "</String></Fork>";
        xml += "<Node id='s" + std::to_string(i) + "'><Vector id='children'>" + next + next + "</Vector></Node>";
    }
    xml += "<Node id='s41'><Integer id='leaf'>1</Integer></Node></Node>"
           "<Node id='scenes'><Fork id='top'><String id='setup'>s1</String></Fork></Node></root>";
    loadFile(xml);
    const Vantor::PropertyNode* node = app->dataManager()->scenes().getNodePtr("top");
    for (int level = 1; node && level <= 40; ++level)
        node = Vantor::asPropertyNode(node->getVector("children")->get(1));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getText("leaf"), "1") << "the setups reach the fortieth level";

    app->dataManager()->createFrom(app->dataManager()->scenes(), "top");
    EXPECT_EQ(maker->made, Vantor::ObjectFactory::kMaxMade);
    EXPECT_TRUE(log.contains("would make more than 100000 objects"));
}

// Each item of "properties" is handed to the factory after the setups have
// completed it, and each could make the factory's whole count through setups
// that share parts: the load counts as one making.
TEST_F(SharedPartsLoad, PropertiesCompletedFromSharedSetupsMakeOneMakingsCountInAll)
{
    std::string xml = "<root><Node id='setups'>";
    for (int i = 1; i <= 40; ++i) {
        const std::string next = "<Fork><String id='setup'>s" + std::to_string(i + 1) + "</String></Fork>";
        xml += "<Node id='s" + std::to_string(i) + "'><Vector id='children'>" + next + next + "</Vector></Node>";
    }
    xml += "<Node id='s41'/></Node><Node id='properties'>";
    for (int i = 0; i < 4; ++i)
        xml += "<Fork id='p" + std::to_string(i) + "'><String id='setup'>s1</String></Fork>";
    xml += "</Node></root>";
    loadFile(xml);
    // The other items of the load (the setups, the "properties" node) count too.
    EXPECT_LE(maker->made, Vantor::ObjectFactory::kMaxMade);
    EXPECT_GT(maker->made, Vantor::ObjectFactory::kMaxMade - 100);
    EXPECT_TRUE(log.contains("would make more than 100000 objects"));
}

// Two blueprints that each hold both.
TEST_F(SharedPartsLoad, BlueprintsHoldingEachOtherTwice)
{
    loadFile(R"(<root><Node id="blueprints">
        <Fork id="a"><Vector id="children"><Blueprint id="a"/><Blueprint id="b"/></Vector></Fork>
        <Fork id="b"><Vector id="children"><Blueprint id="a"/><Blueprint id="b"/></Vector></Fork>
      </Node></root>)");
    app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("a", "Blueprint"));
    const int once = maker->made;
    EXPECT_GT(once, Vantor::ObjectFactory::kMaxMade / 3);
    EXPECT_LT(once, Vantor::ObjectFactory::kMaxMade);
    app->objectFactory()->createObject(std::make_shared<Vantor::PropertyNode>("a", "Blueprint"));
    EXPECT_EQ(maker->made, 2 * once) << "each making counts anew";
}

TEST_F(DataManagerLoad, DamagedFileLeavesNoTemplatesButOthersLoad)
{
    data.write("bad.xml", "<root><Node id='scenes'><Scene id='broken'></Node>");
    data.write("good.xml", "<root><Node id='scenes'><Scene id='fine'/></Node></root>");
    load({"bad.xml", "missing.xml", "good.xml"});
    EXPECT_FALSE(manager.scenes().hasProperty("broken"));
    EXPECT_TRUE(manager.scenes().hasProperty("fine"));
    EXPECT_TRUE(log.contains("'bad.xml' is damaged"));
}

TEST_F(DataManagerLoad, SetupIsNotTakenIntoANodeItHolds)
{
    // "deep" lies inside setup A and names A: taking A's "outer" would put
    // "deep" inside itself.
    data.write("loop.xml", R"(<root><Node id="setups"><Node id="A">
        <Node id="outer"><Node id="deep"><String id="setup">A</String></Node></Node>
        <Integer id="size">4</Integer>
      </Node></Node><Node id="scenes"><Scene id="s"><String id="setup">A</String></Scene></Node></root>)");
    load({"loop.xml"});
    const Vantor::PropertyNode* scene = manager.scenes().getNodePtr("s");
    EXPECT_TRUE(scene->hasProperty("outer"));
    const Vantor::PropertyNode* deep = scene->getNodePtr("outer")->getNodePtr("deep");
    EXPECT_EQ(deep->getText("size"), "4");
    EXPECT_FALSE(deep->hasProperty("outer"));
    EXPECT_TRUE(log.contains("The setup 'A' holds the node 'deep' that uses it"));
}

TEST_F(DataManagerLoad, SecondLoadReplacesTemplatesButKeepsSetups)
{
    data.write("one.xml",
               "<root><Node id='setups'><Node id='s'/></Node><Node id='scenes'><Scene id='a'/></Node></root>");
    data.write("two.xml", "<root><Node id='scenes'><Scene id='b'/></Node></root>");
    load({"one.xml"});
    load({"two.xml"});
    EXPECT_FALSE(manager.scenes().hasProperty("a"));
    EXPECT_TRUE(manager.scenes().hasProperty("b"));
    EXPECT_NE(manager.findSetup("s"), nullptr);
}

TEST_F(DataManagerLoad, WithoutAFactoryTemplatesAreStillFiled)
{
    data.write("a.xml", "<root><Integer id='n'>1</Integer><Node id='scenes'><Scene id='a'/></Node></root>");
    Vantor::DataManager orphan{std::weak_ptr<Vantor::ObjectFactory>()};
    orphan.files() = {"a.xml"};
    orphan.load();
    EXPECT_TRUE(orphan.scenes().hasProperty("a"));
}

// Setups that each end in a node naming the next: the chain stops where the
// tree would grow deeper than the walks down it can go, whatever the order
// the nodes are met in.
TEST_F(DataManagerLoad, AChainOfSetupsStopsAtTheDepthLimit)
{
    struct Case {
        const char* order;
        int chain;
        bool scenesFirst;
        bool lastSetupFirst;
        int topChainLevels;
    };
    // Walked from the scene, the chain goes down on the stack as far as it
    // is long. Completed from the last, the setups fall into runs as deep
    // as the limit allows, and the scene takes the tail of one.
    for (const Case c : {Case{"the scene, then the setups in order", 20000, true, false, 500},
                         Case{"the setups from the last, then the scene", 3000, false, true, 1}}) {
        SCOPED_TRACE(c.order);
        std::string setups = "<Node id='setups'>";
        for (int i = 0; i < c.chain; ++i) {
            const std::string at = std::to_string(c.lastSetupFirst ? c.chain - 1 - i : i);
            const std::string next = std::to_string(std::stoi(at) + 1);
            setups +=
                "<Node id='s" + at + "'><Node id='c" + at + "'><String id='setup'>s" + next + "</String></Node></Node>";
        }
        setups += "</Node>";
        const std::string scenes = "<Node id='scenes'><Scene id='top'><String id='setup'>s0</String></Scene></Node>";
        data.write("chain.xml", "<root>" + (c.scenesFirst ? scenes + setups : setups + scenes) + "</root>");
        Vantor::DataManager chain{factory};
        chain.files() = {"chain.xml"};
        chain.load();
        int levels = 0;
        for (const Vantor::PropertyNode* node = chain.scenes().getNodePtr("top"); node;
             node = node->getNodePtr("c" + std::to_string(levels - 1)))
            ++levels;
        EXPECT_GE(levels, c.topChainLevels) << "setups chain as far as the limit allows";
        EXPECT_LE(levels, Vantor::PropertyNode::kMaxSetupDepth);
        EXPECT_TRUE(log.contains("deeper than 512 levels"));
    }
}

// Data that names its keys again (inside a node, at the top of a file, or a
// template of an earlier file) reads as adding each key in turn would: each
// key once, in the order of its last naming, the last one kept. (The time
// this takes for many keys is measured by the frame benchmarks.)
TEST_F(DataManagerLoad, KeysNamedAgainKeepTheirLastNaming)
{
    constexpr int kKeys = 300;
    const auto keys = [](const std::string& element, const std::string& inside) {
        std::string text;
        for (int i = 0; i < kKeys; ++i)
            text += "<" + element + " id='k" + std::to_string(i) + "'>" + inside + "</" + element + ">";
        return text;
    };
    struct Case {
        const char* where;
        std::vector<std::string> texts; // one data file each
        std::function<const Vantor::PropertyNode*(const Vantor::DataManager&)> node; // none: the file itself
        const char* lastText; // of "k0": its value, or the text of its "from"
    };
    const Case cases[] = {
        {"in a node",
         {"<root><Node id='scenes'><Scene id='big'>" + keys("String", "1") + keys("String", "2") + "</Scene></Node></root>"},
         [](const Vantor::DataManager& m) { return m.scenes().getNodePtr("big"); }, "2"},
        {"at the top of a file",
         {"<root>" + keys("Node", "<String id='from'>1</String>") + keys("Node", "<String id='from'>2</String>")
          + "</root>"},
         nullptr, "2"},
        {"templates of an earlier file",
         {"<root><Node id='scenes'>" + keys("Scene", "<String id='from'>a</String>") + "</Node></root>",
          "<root><Node id='scenes'>" + keys("Scene", "<String id='from'>b</String>") + "</Node></root>"},
         [](const Vantor::DataManager& m) { return &m.scenes(); }, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<std::string> files;
        for (const std::string& text : c.texts) {
            files.push_back("keys" + std::to_string(files.size()) + ".xml");
            data.write(files.back(), text);
        }
        Vantor::PropertyStore top(files.front());
        if (c.node)
            load(files);
        else
            ASSERT_TRUE(top.load());
        const Vantor::PropertyNode* node = c.node ? c.node(manager) : &top;
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->order().size(), static_cast<std::size_t>(kKeys)) << "each key once";
        EXPECT_EQ(node->order().front()->name(), "k0") << "the keys in the order of their last naming";
        EXPECT_EQ(node->order().back()->name(), "k" + std::to_string(kKeys - 1));
        const auto first = node->getValue("k0") ? node->getValue("k0") : node->getNode("k0")->getValue("from");
        EXPECT_EQ(first->text(), c.lastText) << "the last naming wins";
    }
}

} // namespace

// Each node that names a setup takes the setup's parts, and the loop check
// looks at the items below each part it takes: many nodes naming one large
// setup would cost the product of the two, in time and in memory (a 230 KB
// file took minutes and gigabytes). A load looks at a bounded number of parts:
// the nodes that come first are completed, those past the bound are left as
// they are, and the cut is logged once.
TEST_F(DataManagerLoad, ManyNodesNamingOneLargeSetupAreCompletedOnlyUpToABound)
{
    constexpr std::size_t kBound = 1000000; // parts a load may look at
    struct Case {
        const char* what;
        int parts; // values of the setup, or of the one node it holds
        bool nested; // the values lie one level down, in the setup's node "inner"
        int nodes;
    };
    const Case cases[] = {
        {"a setup of many parts", 1000, false, 1100},
        {"a setup whose one part holds many items", 2000, true, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "<root><Node id='setups'><Node id='big'>";
        text += c.nested ? "<Node id='inner'>" : "";
        for (int i = 0; i < c.parts; ++i)
            text += "<String id='k" + std::to_string(i) + "'>v</String>";
        text += c.nested ? "</Node>" : "";
        text += "</Node></Node><Node id='scenes'><Scene id='all'>";
        for (int i = 0; i < c.nodes; ++i)
            text += "<Node id='n" + std::to_string(i) + "' setup='big'/>";
        text += "</Scene></Node></root>";
        data.write("many.xml", text);
        testing_support::LogCapture told;
        load({"many.xml"});

        const Vantor::PropertyNode* all = manager.scenes().getNodePtr("all");
        ASSERT_NE(all, nullptr);
        const std::size_t whole = c.nested ? 1 : static_cast<std::size_t>(c.parts);
        std::size_t taken = 0;
        for (int i = 0; i < c.nodes; ++i)
            taken += all->getNodePtr("n" + std::to_string(i))->visibleChildren().size();
        EXPECT_EQ(all->getNodePtr("n0")->visibleChildren().size(), whole) << "the first node is completed";
        EXPECT_TRUE(all->getNodePtr("n" + std::to_string(c.nodes - 1))->visibleChildren().empty())
            << "the last node lies past the bound";
        // A part taken was looked at in the setup's list and by the loop
        // check, which also looks at every item below it.
        const std::size_t lookedPerPart = c.nested ? static_cast<std::size_t>(c.parts) + 2 : 2;
        EXPECT_LE(taken * lookedPerPart, kBound) << "parts looked at in all";
        const std::vector<std::string> lines = told.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("parts of setups are left out") != std::string::npos;
                                }),
                  1);
    }
}
