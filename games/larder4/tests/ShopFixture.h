#pragma once
// A shop level on a small fixture scene, without a window: the canvas that
// notes its sounds, the level's dialogs and result pages, and the steps a
// test takes (a level started, customers arriving, presses, pointer moves,
// the canvas's pending steps).
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/tests/ShopSceneFixture.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Event.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace larder4_test {

// The names every shop level test speaks of.
using larder4::Customer;
using larder4::Larder4Canvas;
using larder4::Larder4Shop;
using larder4::ProgressRecord;
using larder_shared_test::archiveText;
using larder_shared_test::item;

// A canvas that notes the sounds it is asked to play.
class SoundCanvas : public Larder4Canvas {
public:
    void playSound(int32_t index) override { played.push_back(index); }
    std::vector<int32_t> played;
};

inline const char* const kShopManifest = R"(<sprites>
  thoughtbubble AnimateSprite "bubble.png" 0 0 10 1
  binoculars AnimateSprite "bubble.png" 0 0 10 1
  itemname NewFontSprite 0 0 1
  Shop2 Larder4Shop:+shop.txt 0 0 800 600 1 0
  RoadMap RoadMap 0 0 800 600 1 0
  RoundCompleteDlg DialogSprite:+rc.txt 100 100 600 400 1 0
  RoundFailDlg DialogSprite:+rf.txt 100 100 600 400 1 0
)";

// The parts of the level the fixture scenes share.
inline const std::string kShopParts = std::string(larder_shared_test::kShopSceneParts) + "<end>";

inline const char* const kShopResult = R"(<sprites>
  Star AnimateSprite "dot.png" 270 90 3 1
  goodjobtitle Sprite "dot.png" 0 0
  perfecttitle Sprite "dot.png" 0 0
  newrecordtitle Sprite "dot.png" 0 0
  RCText NewFontSprite 300 173 1
  MMRoadmap RectButtonSprite 230 300 100 30 1
  MMRoadmapgoodjob RectButtonSprite 230 300 100 30 1
  RCSubmit RectButtonSprite 230 300 100 30 1
<end>)";

inline const char* const kShopFail = R"(<sprites>
  RFText NewFontSprite 300 150 1
<end>)";

class ShopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        canvas->release();
        user->release();
    }

    // Loads the canvas with the scene (item lines) and the item texts
    // ITEM_<level>_1, ITEM_<level>_2, ... in order.
    // Extra canvas lines add dialogs, each with its sub-manifest in dialogs.
    void load(const std::string& scene, const std::vector<std::string>& texts, int32_t level = 2,
              const std::string& canvasLines = "", const lang_test::ArchiveFixture::Items& dialogs = {})
    {
        user->open("Larder4");
        lang_test::ArchiveFixture::Items items{
            {"datfile", kShopManifest + canvasLines + "<end>"},
            {"shop.txt", "<sprites>\n" + scene + kShopParts},
            {"rc.txt", kShopResult},
            {"rf.txt", kShopFail},
            {"RCText3", archiveText("Perfect! All % served.")},
            {"RCText1", archiveText("Good job! % served.")},
            {"RCText2", archiveText("Well done! % served.")},
            {"RFText", archiveText("Only % served.")},
            {"RFTextBonus", archiveText("Only % found.")},
            {"bubble.png", testing_support::makePng(1200, 100, std::vector<uint32_t>(120000, 0xFFFFFFFFu))},
            {"SUText13", archiveText("A trophy: ")},
            {"TROPHY_NAME_4", archiveText("Speedy")},
        };
        items.insert(items.end(), dialogs.begin(), dialogs.end());
        larder_shared_test::addScenePictures(items);
        for (size_t k = 0; k < texts.size(); ++k)
            items.emplace_back("ITEM_" + std::to_string(level) + "_" + std::to_string(k + 1), archiveText(texts[k]));
        archive.open(items);
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
        shop = dynamic_cast<Larder4Shop*>(canvas->sprite("Shop2"));
        ASSERT_NE(shop, nullptr);
    }

    ProgressRecord& record() { return Larder4Canvas::record(); }

    void start(int32_t visit)
    {
        shop->setLevelNumber(2);
        shop->startLevel(visit);
        shop->setVisible(true);
        canvas->played.clear();
    }

    void steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            canvas->nextFrame();
    }

    int32_t press(int32_t x, int32_t y)
    {
        window::Event e(shop, shop, window::Event::mousePressed);
        e.x = x;
        e.y = y;
        e.count = 1;
        return shop->mousePressed(&e);
    }

    // A customer in the first free slot with a request.
    Customer* arrive()
    {
        int32_t slot = -1;
        EXPECT_TRUE(shop->addCustomer(slot));
        EXPECT_GE(slot, 0);
        return slot >= 0 ? shop->customers[size_t(slot)] : nullptr;
    }

    int32_t scheduledCount(const char* command)
    {
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
            auto* action = static_cast<sprite::GameCanvas3::FrameNotify*>(canvas->scheduled.get(i));
            if (action->command.equalsIgnoreCase(command))
                return action->count;
        }
        return -1;
    }

    bool showing(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        sprite::SpriteBase* s = d ? d->sprite(child) : nullptr;
        return s && s->isVisible();
    }

    std::string text(const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        auto* s = d ? dynamic_cast<sprite::NewFontSprite*>(d->sprite(child)) : nullptr;
        return s ? s->getText().c_str() : "";
    }

    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    SoundCanvas* canvas = new SoundCanvas;
    Larder4Shop* shop = nullptr;
};

// Five single items of categories 1, 4, 2, 3 and 1.
inline const std::string kFiveItems = item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 200, 100)
    + item(3, 3, "p2.png", 300, 100) + item(4, 4, "p3.png", 400, 100) + item(5, 5, "p4.png", 500, 100);
inline const std::vector<std::string> kFiveTexts{"apple!apples@1", "pear@4", "plum@2", "fig@3", "lime@1"};

// The steps of the tests that reach past serving: pointer moves and
// releases, a dialog of the canvas, a button of the scene, a sound heard.
class ShopExtrasTest : public ShopTest {
protected:
    void pointer(int32_t type, int32_t x, int32_t y)
    {
        window::Event e(shop, shop, type);
        e.x = x;
        e.y = y;
        if (type == window::Event::mouseMoved)
            shop->mouseMoved(&e);
        else
            shop->mouseReleased(&e);
    }

    sprite::DialogSprite* dialog(const char* name) { return dynamic_cast<sprite::DialogSprite*>(canvas->sprite(name)); }

    bool buttonEnabled(const char* name)
    {
        sprite::ButtonMixin* button = sprite::ButtonMixin::of(shop->sprite(name));
        return button && button->isEnabled();
    }

    bool played(int32_t sound)
    {
        return std::find(canvas->played.begin(), canvas->played.end(), sound) != canvas->played.end();
    }
};

} // namespace larder4_test
