// What the sprites tell the gallery's frame report as they draw: a dialog
// with a text field, a text never set (its name is looked up and missing), a
// button, a lamp that animates and a still picture, and a plain text sprite
// drawn after the dialog.
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/sprite/tests/TextFixtures.h"
#include "oldengine/window/Font.h"
#include "platform/system/FrameReport.h"
#include "testing/SoftwareScreenGraphics.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using sprite::SpriteBase;

namespace {

// The members stand in the order they need each other: the report writes into the folder and the
// screen points at the report, so these are built before the screen and destroyed after it.
class SpriteReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.frameReport = &report;
        dialog.name = "MainMenuDlg";
        dialog.setSize(240, 160);
        dialog.setPosition(40, 40);

        auto* field = new sprite::NewFontSprite;
        field->setImages(font.strip, font.table);
        // Reported on the screen at 40 + 10 = 50 both ways; four glyphs of advance 6 make the box
        // 24 wide.
        field->setPosition(10, 10);
        field->setText("Play");
        add("field", field);

        auto* welcome = new sprite::NewFontSprite;
        welcome->setImages(font.strip, font.table);
        welcome->setPosition(10, 30);
        add("welcomemessage", welcome);

        window::ImageBase* cells = sprite_test::solidImage(96, 20, 0xFFC0C0C0u);
        auto* button = new sprite::ButtonSprite;
        // Two cells side by side in 96 pixels make the button 48 wide, reported at 40 + 16 = 56
        // and 40 + 124 = 164.
        button->setImageGrid(cells, 2, 1);
        button->setPosition(16, 124);
        add("Go", button);
        cells->release();

        window::ImageBase* strip = sprite_test::solidImage(96, 24, 0xFFFF5050u);
        auto* lamp = new sprite::AnimateSprite(strip, 4, 1);
        lamp->setPosition(150, 16);
        // The running animation makes the report list the lamp as moving though it keeps its
        // place. Its box is one 24 by 24 cell, not the whole strip.
        lamp->playAnimation(0, -1, -1, 2, false, 1);
        add("Lamp", lamp);
        strip->release();

        window::ImageBase* ground = sprite_test::solidImage(20, 20, 0xFF205020u);
        // Neither animated nor moved, this picture gets no line in the first paint.
        auto* still = new sprite::ImageSprite;
        still->setImage(ground);
        still->setPosition(200, 100);
        add("Tree", still);
        ground->release();

        heading.setPosition(50, 230);
        heading.setText("Welcome");
    }
    void TearDown() override
    {
        for (SpriteBase* s : owned)
            s->release();
        arial->release();
    }
    // Keeps the pointer so that TearDown can give up the reference from new. The order of the
    // calls matters: the report follows it, and the tree has to stay last for owned.back() to find
    // it.
    void add(const char* name, SpriteBase* sprite)
    {
        dialog.addNamedSprite(name, sprite);
        owned.push_back(sprite);
    }

    // The report's items after one paint, a line each.
    std::vector<std::string> paint(std::uint64_t nowMs)
    {
        // The update comes before the drawing, so the report sees the state of this frame. The
        // file is read after endFrame, which closes the frame.
        sprite_test::step(dialog, ++frame);
        screen.fill(0xFF000000u);
        dialog.draw(&screen);
        heading.draw(&screen);
        EXPECT_TRUE(report.endFrame(320, 240, {0, 0, 320, 240}, nowMs));
        std::ifstream in(report.path());
        std::vector<std::string> items;
        for (std::string line; std::getline(in, line);) {
            // An item is a line indented by four spaces that opens with a brace. The indentation
            // goes, and so does a comma at the end: 4 + 1 = 5 characters less.
            if (line.rfind("    {", 0) == 0)
                items.push_back(line.substr(4, line.back() == ',' ? line.size() - 5 : std::string::npos));
        }
        return items;
    }

    testing_support::TempFolder folder;
    platform::FrameReport report{(folder.path() / "frame.json").string(), "larder4"};
    testing_support::SoftwareScreenGraphics screen{320, 240};
    sprite_test::BitmapFont font;
    window::Font* arial = new window::Font("Arial", 0, 20, 0, 0, 0);
    sprite::DialogSprite dialog;
    sprite::TextSprite heading{arial, window::ColorWin32(0xFFF0E0A0u), window::ColorWin32(0xFF000000u), false, false};
    std::vector<SpriteBase*> owned;
    int32_t frame = 0;
};

TEST_F(SpriteReport, TextsWidgetsAndAnimationsInDrawingOrderOnTheScreen)
{
    const std::vector<std::string> items = {
        R"({"kind": "ui", "name": "MainMenuDlg", "box": [40, 40, 240, 160]})",
        // Dialog children stand in the dialog's space, brought to the screen;
        // the glyphs carry their own colour.
        R"({"kind": "text", "text": "Play", "key": null, "missing": false, "box": [50, 50, 24, 8], )"
        R"("clip": [40, 40, 240, 160], "color": null})",
        // Never set: the resource named like the sprite, which is missing,
        // so nothing is shown.
        R"({"kind": "text", "text": "", "key": "welcomemessage", "missing": false, "box": [50, 70, 0, 8], )"
        R"("clip": [40, 40, 240, 160], "color": null})",
        R"({"kind": "ui", "name": "Go", "box": [56, 164, 48, 20]})",
        R"({"kind": "moving", "name": "Lamp", "box": [190, 56, 24, 24]})",
        R"({"kind": "text", "text": "Welcome", "key": null, "missing": false, "box": [50, 206, 87, 26], )"
        R"("clip": [0, 0, 320, 240], "color": [240, 224, 160, 255]})",
    };
    EXPECT_EQ(paint(1000), items);
}

TEST_F(SpriteReport, ASpriteMovedByTheGameIsMovingUntilItStops)
{
    // Gives the report the tree's old place to compare the next paint with.
    paint(1000);
    owned.back()->setPosition(210, 100); // the tree
    const std::vector<std::string> moved = paint(1200);
    // The six usual lines and the tree, which is drawn after the lamp and before the heading,
    // hence index 5. Its box is at 40 + 210 = 250 and 40 + 100 = 140.
    ASSERT_EQ(moved.size(), 7u);
    EXPECT_EQ(moved[5], R"({"kind": "moving", "name": "Tree", "box": [250, 140, 20, 20]})");
    // The tree has kept its place since the last paint, so its line is gone again.
    EXPECT_EQ(paint(1400).size(), 6u);
}

} // namespace
