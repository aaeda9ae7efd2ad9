// The instructions dialog made from a manifest: the pages it finds, its
// arrows as the pages turn, its sounds and its version text.
#include "games/larder4/tests/ShopFixture.h"
#include "games/larder_shared/InstructDialog.h"
#include "oldengine/sprite/TextSprite.h"

namespace larder4_test {
namespace {

// Pages 1, 2 and 4: the gap after 2 ends them.
const char* const kThreePages = R"(<sprites>
  pg1 Sprite "dot.png" 20 50
  pg2 Sprite "dot.png" 20 50
  pg4 Sprite "dot.png" 20 50
  version TextSprite 560 440 2
  bInstructionsBack RectButtonSprite 20 390 100 30 1
  bInstructionsClose RectButtonSprite 210 390 100 30 1
  bInstructionsNext RectButtonSprite 400 390 100 30 1
<end>)";

// One page, with neither a version text nor a close button, so the dialog also has to open without
// them.
const char* const kOnePage = R"(<sprites>
  pg1 Sprite "dot.png" 20 50
  bInstructionsBack RectButtonSprite 20 390 100 30 1
  bInstructionsNext RectButtonSprite 400 390 100 30 1
<end>)";

// Adds two dialogs to the shop fixture's manifest, each reading its pages and buttons from a small
// manifest of its own, served under the name after the "+".
class InstructionsTest : public ShopTest {
protected:
    void SetUp() override
    {
        load(kFiveItems, kFiveTexts, 2,
             "  Instructions InstructDialog:+ins.txt 0 0 800 600 1 0\n"
             "  OnePage InstructDialog:+one.txt 0 0 800 600 1 0\n",
             {{"ins.txt", kThreePages}, {"one.txt", kOnePage}});
    }

    // Null when the sprite is absent or of another type, so the tests assert on it before use.
    larder_shared::InstructDialog* dialog(const char* name)
    {
        return dynamic_cast<larder_shared::InstructDialog*>(canvas->sprite(name));
    }

    static bool enabled(larder_shared::InstructDialog* d, const char* button)
    {
        return sprite::ButtonMixin::of(d->sprite(button))->isEnabled();
    }

    // Presses two pixels inside the button's corner and hands the event straight to the dialog,
    // whose return value comes back. The played list is cleared first, so afterwards it holds this
    // press's sounds alone.
    int32_t pressOn(larder_shared::InstructDialog* d, const char* button)
    {
        sprite::SpriteBase* b = d->sprite(button);
        window::Event e(d, d, window::Event::mousePressed);
        e.x = b->x() + 2;
        e.y = b->y() + 2;
        e.count = 1;
        canvas->played.clear();
        return d->mousePressed(&e);
    }
};

// Walks the two pages there and back, then forward again to watch the fade, and closes from page
// 2.
TEST_F(InstructionsTest, PagesEndAtAGapAndTheArrowsFollowThePage)
{
    larder_shared::InstructDialog* d = dialog("Instructions");
    ASSERT_NE(d, nullptr);
    auto* version = dynamic_cast<sprite::TextSprite*>(d->sprite("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version->getText().c_str(), "v1.0.0.66");
    EXPECT_EQ(version->textColor.argb, 0xFF191900u);

    d->setVisible(true);
    EXPECT_EQ(d->pages.pageCount, 2);
    EXPECT_TRUE(d->sprite("pg1")->isVisible());
    // A page shown in full stands at alpha 128, a waiting one at 0.
    EXPECT_EQ(d->sprite("pg1")->alphaBalance(), 128);
    EXPECT_FALSE(d->sprite("pg2")->isVisible());
    EXPECT_EQ(d->sprite("pg2")->alphaBalance(), 0);
    EXPECT_FALSE(enabled(d, "bInstructionsBack"));
    EXPECT_TRUE(enabled(d, "bInstructionsNext"));

    struct Turn {
        const char* button;
        int32_t sound;
        int32_t page;
        bool back;
        bool next;
    };
    // With two pages, Next lands on the last one and leaves only Back enabled; Back returns to the
    // first and reverses that. Comparing the whole played list also rules out a second sound.
    for (const Turn& t :
         {Turn{"bInstructionsNext", 54, 2, true, false}, Turn{"bInstructionsBack", 53, 1, false, true}}) {
        SCOPED_TRACE(t.button);
        pressOn(d, t.button);
        EXPECT_EQ(canvas->played, std::vector<int32_t>{t.sound});
        EXPECT_EQ(d->pages.page, t.page);
        EXPECT_EQ(enabled(d, "bInstructionsBack"), t.back);
        EXPECT_EQ(enabled(d, "bInstructionsNext"), t.next);
    }
    // A disabled arrow turns nothing.
    pressOn(d, "bInstructionsBack");
    EXPECT_EQ(d->pages.page, 1);
    EXPECT_TRUE(canvas->played.empty());

    // The old page fades out and hides, the new one fades in.
    pressOn(d, "bInstructionsNext");
    // Eleven steps see the fade through: the old page is hidden by then and the new one is at 128.
    steps(11);
    EXPECT_FALSE(d->sprite("pg1")->isVisible());
    EXPECT_TRUE(d->sprite("pg2")->isVisible());
    EXPECT_EQ(d->sprite("pg2")->alphaBalance(), 128);

    EXPECT_EQ(pressOn(d, "bInstructionsClose"), 2);
    EXPECT_EQ(canvas->played, std::vector<int32_t>{55});
    // Closing starts a fade, so the dialog is on its way out here rather than gone at once.
    EXPECT_TRUE(d->isFadingOut());
}

// A single page is first and last at once, so there is nowhere to turn in either direction.
TEST_F(InstructionsTest, OnePageOpensWithBothArrowsDisabled)
{
    larder_shared::InstructDialog* d = dialog("OnePage");
    ASSERT_NE(d, nullptr);
    d->setVisible(true);
    EXPECT_EQ(d->pages.pageCount, 1);
    EXPECT_FALSE(enabled(d, "bInstructionsBack"));
    EXPECT_FALSE(enabled(d, "bInstructionsNext"));
}

} // namespace
} // namespace larder4_test
