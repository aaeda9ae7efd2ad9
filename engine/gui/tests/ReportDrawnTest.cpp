#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/Label.h"
#include "engine/media/Graphics.h"
#include "engine/scene/TaskRender.h"
#include "platform/system/FrameReport.h"

#include "testing/AnimTestSupport.h"
#include "testing/FakeClock.h"
#include "testing/FontFixture.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Vantor;

namespace {

// A menu as a game builds it: a dialog panel holding a heading looked up by
// key, a text whose key the game lacks, a truncated one and a button; a
// badge drawn at twice its size with a number; and two sprites of
// decoration drawn last, one of which drifts.
struct ReportDrawnTest : scene_test::AnimTest {
    testing_support::FakeClock clock;
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create(400, 300);
    std::shared_ptr<BitmapFont> font = testing_support::monoFont();
    SmartPtr<GameTree> root = new GameTree();
    TaskRender render{renderer, root};
    platform::FrameReport report{(m_folder.path() / "frame.json").string(), "nookery6"};
    Dialog* panel = nullptr;
    Label* heading = nullptr;
    Sprite* cloud = nullptr;

    ReportDrawnTest()
    {
        registerGuiFactories(*gApplication->objectFactory());
        gApplication->createBasicProperties();
        loadTemplates("<root><String id='T_WELCOME'>Welcome</String></root>");
        render.setFrameReport(&report);

        panel = new Dialog();
        panel->setName("menu");
        panel->setPosition(50, 40);
        panel->setSize(200, 120);
        panel->becomeChildOf(root.get());
        heading = addLabel(panel, "heading", 10, 10, Label::kAutoWidth, 0);
        heading->setTextFromKey("T_WELCOME");
        addLabel(panel, "lost", 10, 40, Label::kAutoWidth, 0)->setTextFromKey("T_GONE");
        Label* cut = addLabel(panel, "cut", 10, 70, Label::kTruncate, 58);
        cut->setText("Workshop");
        cut->setLayerColor(Color(1.0f, 1.0f, 0.0f, 0.0f), 0);

        auto* button = new Button(60, 90, 80, 20);
        button->setName("bplay");
        button->becomeChildOf(panel);

        auto* badge = new Sprite(300, 200, 0, 0);
        badge->setScale(2.0f);
        badge->becomeChildOf(root.get());
        addLabel(badge, "count", 5, 5, Label::kAutoWidth, 0)->setText("12");

        auto* tree = new Sprite(0, 0, renderer->solidImage("tree", 30, 30));
        tree->setName("tree");
        tree->becomeChildOf(root.get());
        cloud = new Sprite(100, 45, renderer->solidImage("cloud", 40, 20));
        cloud->setName("cloud");
        cloud->becomeChildOf(root.get());
    }

    Label* addLabel(GameNode* parent, const std::string& name, float x, float y, int wrap, float maxWidth)
    {
        auto* label = new Label(x, y, maxWidth, 20, wrap, font);
        label->setName(name);
        label->becomeChildOf(parent);
        return label;
    }

    // The items of the report after one more frame, a line each.
    std::vector<std::string> frame()
    {
        clock.advance(platform::FrameReport::kMinimumGapMs);
        render.update(16);
        std::ifstream in(report.path(), std::ios::binary);
        std::vector<std::string> items;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("    {", 0) == 0)
                items.push_back(line.substr(4, line.back() == ',' ? line.size() - 5 : std::string::npos));
        }
        return items;
    }
};

TEST_F(ReportDrawnTest, TextsWidgetsAndDriftingDecorationInDrawingOrder)
{
    const std::vector<std::string> still = {
        R"({"kind": "ui", "name": "menu", "box": [50, 40, 200, 120]})",
        R"({"kind": "text", "text": "Welcome", "key": "T_WELCOME", "missing": false, "box": [60, 50, 68, 14], )"
        R"("clip": [60, 50, 68, 14], "color": [0, 0, 0, 255]})",
        R"({"kind": "text", "text": "", "key": "T_GONE", "missing": true, "box": [60, 80, 0, 0], )"
        R"("clip": [60, 80, 0, 0], "color": [0, 0, 0, 255]})",
        // "Workshop" cut to "Work..." by the label's width of 58.
        R"({"kind": "text", "text": "Workshop", "key": null, "missing": false, "box": [60, 110, 78, 14], )"
        R"("clip": [60, 110, 58, 14], "color": [255, 0, 0, 255]})",
        R"({"kind": "ui", "name": "bplay", "box": [110, 130, 80, 20]})",
        R"({"kind": "text", "text": "12", "key": null, "missing": false, "box": [310, 210, 36, 28], )"
        R"("clip": [310, 210, 36, 28], "color": [0, 0, 0, 255]})",
    };
    EXPECT_EQ(frame(), still) << "decoration that has not moved is no item";

    cloud->setPosition(103, 45);
    std::vector<std::string> drifting = still;
    drifting.push_back(R"({"kind": "moving", "name": "cloud", "box": [103, 45, 40, 20]})");
    EXPECT_EQ(frame(), drifting);

    EXPECT_EQ(frame(), still) << "the cloud stopped";
}

// A modal dialog's cover dims everything drawn before it: the report gives
// it as a panel over the whole view, ahead of the dialog's own panel. A text
// faded out wholly (a page not turned to) shows nothing and is no item.
TEST_F(ReportDrawnTest, ACoverIsAPanelOverTheViewAndAFadedTextIsNoItem)
{
    panel->setCoverColor(Color(0.5f, 0.0f, 0.0f, 0.0f));
    heading->setAlpha(0.0f);
    const std::vector<std::string> items = frame();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], R"({"kind": "ui", "name": "menu cover", "box": [0, 0, 400, 300]})");
    EXPECT_EQ(items[1], R"({"kind": "ui", "name": "menu", "box": [50, 40, 200, 120]})");
    EXPECT_EQ(items[2].find("Welcome"), std::string::npos) << items[2];

    panel->setCoverColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(frame().front(), R"({"kind": "ui", "name": "menu", "box": [50, 40, 200, 120]})")
        << "a clear cover draws nothing";
}

TEST_F(ReportDrawnTest, NothingIsReportedWithoutAReport)
{
    render.setFrameReport(nullptr);
    render.update(16);
    EXPECT_FALSE(std::filesystem::exists(report.path()));
    EXPECT_FALSE(renderer->mainGraphics()->frameReport());
}

} // namespace
