#pragma once
// A shop day on a small scene in an archive, the canvas without its
// threads: shops 3, 11 and 12 on one scene of the test's own, the day's
// result pages, and the steps a test takes (a day started, customers
// arriving and served, presses, the canvas's pending steps).
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/tests/GameFixture.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/tests/ShopSceneFixture.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace larder2_test {

// The names every shop day test speaks of.
using larder2::Customer;
using larder2::Larder2Shop;
using larder2::ProgressRecord;
using larder2::ShopItem;
using larder_shared_test::archiveText;
using larder_shared_test::item;

inline const char* const kShopManifest = R"(<sprites>
  thoughtbubble AnimateSprite "bubble.png" 0 0 1 1
  custfaces AnimateSprite "faces.png" 0 0 8 1
  itemname NewFontSprite 0 0 1
  Shop3 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop11 Larder2Shop:+shop.txt 0 0 800 600 1 0
  Shop12 Larder2Shop:+shop.txt 0 0 800 600 1 0
  HintsDlg DialogSprite:+hints.txt 100 100 600 400 1 0
  RoundCompleteDlg DialogSprite:+rc.txt 100 100 600 400 1 0
  RoundFailDlg DialogSprite:+rf.txt 100 100 600 400 1 0
<end>)";

// The parts of the day the fixture scenes share.
inline const std::string kShopParts =
    std::string(larder_shared_test::kShopSceneParts) + R"(  particleStar1 AnimateSprite "dot.png" 0 0 1 1 -1
<end>)";

inline const char* const kShopResult = R"(<sprites>
  Star AnimateSprite "dot.png" 270 90 3 1
  goodjobtitle Sprite "dot.png" 0 0
  perfecttitle Sprite "dot.png" 0 0
  newrecordtitle Sprite "dot.png" 0 0
  RCText NewFontSprite 300 173 1
  RCSubmit RectButtonSprite 230 300 100 30 1
<end>)";

inline const char* const kShopFail = R"(<sprites>
  RFText NewFontSprite 300 150 1
<end>)";

// Five single items of categories 1, 4, 2, 3 and 1.
inline const std::string kFiveItems = item(1, 1, "p0.png", 100, 100) + item(2, 2, "p1.png", 200, 100)
    + item(3, 3, "p2.png", 300, 100) + item(4, 4, "p3.png", 400, 100) + item(5, 5, "p4.png", 500, 100);
inline const std::vector<std::string> kFiveTexts{"apple*apples:1", "pear:4", "plum:2", "fig:3", "lime:1"};

class ShopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        canvas->release();
        user->release();
    }

    // The scene (item lines) of shops 3, 11 and 12 and the texts ITEM_3_1,
    // ITEM_3_2, ... in order (the same for shops 11 and 12).
    void load(const std::string& scene, const std::vector<std::string>& texts)
    {
        user->open("Larder2");
        user->setString("MRUHSNAME", "Ann");
        lang_test::ArchiveFixture::Items items{
            {"datfile", kShopManifest},
            {"shop.txt", "<sprites>\n" + scene + kShopParts},
            {"rc.txt", kShopResult},
            {"rf.txt", kShopFail},
            {"hints.txt", "<sprites>\n  HContinue RectButtonSprite 10 10 50 20 1\n<end>"},
            {"RCText3", archiveText("% served: ^!")},
            {"RCText13", archiveText("Not your best.")},
            {"RCText14", archiveText("A new best!")},
            {"RFText", archiveText("Only % served.")},
            {"IDS_BRONZE", archiveText("bronze")},
            {"IDS_SILVER", archiveText("silver")},
            {"IDS_GOLD", archiveText("gold")},
            {"bubble.png", testing_support::makePng(150, 60, std::vector<uint32_t>(9000, 0xFFFFFFFFu))},
            {"faces.png", testing_support::makePng(320, 40, std::vector<uint32_t>(12800, 0xFFC09070u))},
            {"cells.png", testing_support::makePng(40, 120, std::vector<uint32_t>(4800, 0xFF3A6EA5u))},
        };
        larder_shared_test::addScenePictures(items);
        for (size_t k = 0; k < texts.size(); ++k)
            for (int32_t shopNumber : {3, 11, 12})
                items.emplace_back("ITEM_" + std::to_string(shopNumber) + "_" + std::to_string(k + 1),
                                   archiveText(texts[k]));
        archive.open(items);
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
        shop = dynamic_cast<Larder2Shop*>(canvas->sprite("Shop3"));
        ASSERT_NE(shop, nullptr);
    }

    ProgressRecord& record() { return canvas->record(); }

    void start(int32_t day, int32_t shopNumber = 3)
    {
        shop = dynamic_cast<Larder2Shop*>(canvas->sprite(lang::String("Shop") + shopNumber));
        canvas->shop = shopNumber;
        canvas->day = day;
        record().blitzIntroSeen = 1;
        shop->setRecord(&record());
        shop->setShopNumber(shopNumber);
        shop->startDay(day, false);
        shop->setVisible(true);
        canvas->sounds.clear();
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

    void move(int32_t x, int32_t y)
    {
        window::Event e(shop, shop, window::Event::mouseMoved);
        e.x = x;
        e.y = y;
        shop->mouseMoved(&e);
    }

    // A customer in the first free slot with its request.
    Customer* arrive()
    {
        const int32_t slot = shop->freeSlot();
        shop->spawnCustomer();
        return slot < 0 ? nullptr : shop->customers[size_t(slot)];
    }

    // The count of the step when it is pending, else -1.
    int32_t scheduledCount(const char* command)
    {
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
            auto* action = static_cast<sprite::GameCanvas3::FrameNotify*>(canvas->scheduled.get(i));
            if (action->command.equalsIgnoreCase(command))
                return action->count;
        }
        return -1;
    }

    // The centre of a copy, in the dialog's space.
    static void centre(sprite::SpriteBase* s, int32_t& x, int32_t& y)
    {
        x = s->left() + s->width() / 2;
        y = s->top() + s->height() / 2;
    }

    // Serves the customer's first wanted copy by a press on it.
    void serve(Customer* c)
    {
        ShopItem* wanted = shop->itemNamed(Customer::getName(*c));
        ASSERT_NE(wanted, nullptr);
        for (larder2::SpriteRec* rec : wanted->sprites)
            if (rec->sprite->isVisible()) {
                int32_t x = 0, y = 0;
                centre(rec->sprite, x, y);
                press(x, y);
                return;
            }
        FAIL() << "no copy shows";
    }

    sprite::DialogSprite* dialog(const char* name) { return static_cast<sprite::DialogSprite*>(canvas->sprite(name)); }

    std::string text(const char* dialogName, const char* child)
    {
        auto* s = dynamic_cast<sprite::NewFontSprite*>(dialog(dialogName)->sprite(child));
        return s ? s->getText().c_str() : "";
    }

    int32_t count(int32_t sound) const
    {
        return int32_t(std::count(canvas->sounds.begin(), canvas->sounds.end(), sound));
    }

    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    RecordingCanvas* canvas = new RecordingCanvas;
    Larder2Shop* shop = nullptr;
};

// Whether the shop's part of that name shows.
inline bool shown(Larder2Shop* shop, const std::string& name)
{
    sprite::SpriteBase* s = shop->sprite(name.c_str());
    return s && s->isVisible();
}

} // namespace larder2_test
