// The canvas's road and blitz operations, its command table's checks, and
// the shared dialogs (name prompt, profile list, options) on a small
// manifest, without a window; the best-times exchange with a server on the
// loopback beside the canvas's steps.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/MainMenu.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/StoryBoard.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/UnreadableRecord.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Event.h"
#include "testing/ArchiveFixture.h"
#include "testing/HttpTestServer.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using larder4::Larder4Canvas;
using larder4::ProgressRecord;

namespace {

const char* const kCanvasManifest = R"(<data> 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 1
<sprites>
  MainMenuDlg MainMenu:+mainmenu.txt 400 300 800 600 0 0
  Options OptionsSprite:+options.txt 400 300 500 360 1 0
  ProfileList ProfileList:+list.txt 400 300 420 440 1 0
  ProfilePrompt ProfileInputPrompt:+prompt.txt 400 300 420 240 1 0
  BlitzMode BlitzMenu:+blitz.txt 400 300 800 600 1 0
  RoadMap RoadMap:+road.txt 400 300 800 600 1 0
  TrophyRoom TrophyRoom:+trophies.txt 400 300 800 600 1 0
  StoryBoard StoryBoard:+story.txt 400 300 400 300 1 0
<end>)";

// The main menu's seven buttons, one under the other, and its three
// animations (strips of 84 one-pixel frames; the hit and the idle one hidden).
const char* const kMainMenu = R"(<sprites>
  ianim_mainmenu_big AnimateSprite "strip.png" 340 125 84 1 0
  anim_hitStartButton AnimateSprite "strip.png" 340 125 84 1 -1
  ianim_mainmenu AnimateSprite "strip.png" 340 125 84 1 -1
  buttonstartNEW ButtonSprite "knob.png" 310 230 1 1
  bBlitz ButtonSprite "knob.png" 310 260 1 1
  btn_trophy1 ButtonSprite "knob.png" 310 290 1 1
  options_btn ButtonSprite "knob.png" 310 320 1 1
  instructions_btn ButtonSprite "knob.png" 310 350 1 1
  bchangeprofile ButtonSprite "knob.png" 310 380 1 1
  bexit ButtonSprite "knob.png" 310 410 1 1
<end>)";

// The story board, smaller than the screen: its picture and its button.
const char* const kStory = R"(<sprites>
  bg Sprite "knob.png" 0 0
  nextbutton ButtonSprite "knob.png" 350 250 1 1
<end>)";

// The trophy room's places (trophies 1-16, then their bubbles), two of its
// trophies with their reflections, the name bubble and its twinkle.
const char* const kTrophies = R"(<data>
  10 10 60 10 110 10 160 10 210 10 260 10 310 10 360 10 10 60 60 60 110 60 160 60 210 60 260 60 310 60 360 60
  10 30 60 30 110 30 160 30 210 30 260 30 310 30 360 30 10 80 60 80 110 80 160 80 210 80 260 80 310 80 360 80
<sprites>
  trophy_1 AnimateSprite "knob.png" 10 10 1 1
  trophy_1_shadow_reflection Sprite "knob.png" 10 40
  trophy_6 AnimateSprite "knob.png" 260 10 1 1
  trophy_6_shadow_reflection Sprite "knob.png" 260 40
  itrophyinfobubble AnimateSprite "knob.png" 0 0 1 1
  Twinkles SparkleSprite "knob.png" 0 0 1 1
<end>)";

// Shop 2's button, marker and time; shop 3's button and stars (shop 2 has
// none); buttons and stars are strips of 84 one-pixel frames.
const char* const kBlitz = R"(<sprites>
  blackdrop Sprite "knob.png" 0 0
  blitz_2 ButtonSprite "strip.png" 100 100 84 1
  BestTime_2 Sprite "knob.png" 100 130
  time_2 NewFontSprite 100 150 1
  blitz_3 ButtonSprite "strip.png" 200 100 84 1
  star_3_1 AnimateSprite "strip.png" 200 130 84 1
  star_3_2 AnimateSprite "strip.png" 210 130 84 1
  star_3_3 AnimateSprite "strip.png" 220 130 84 1
  star_3_4 AnimateSprite "strip.png" 230 130 84 1
  star_3_5 AnimateSprite "strip.png" 240 130 84 1
  BlitzTimes BlitzTimes:+times.txt 400 300 600 500 1 0
<end>)";

const char* const kTimes = R"(<data> 40 60 120 400
<sprites>
  timearrow_up ButtonSprite "knob.png" 560 40 1 1
  timearrow_down ButtonSprite "knob.png" 560 440 1 1
  blitzshop2 ButtonSprite "knob.png" 20 480 1 1
  blitzshop5 ButtonSprite "knob.png" 20 520 1 1
  modetitles AnimateSprite "strip.png" 300 10 84 1
  shoptimetitles AnimateSprite "strip.png" 300 20 84 1
  past24hours Sprite "knob.png" 300 30
  RoadShop2 AnimateSprite "strip.png" 700 100 84 1
  RoadShop5 AnimateSprite "strip.png" 700 200 84 1
  animCommonRoad AnimateSprite "strip.png" 700 300 84 1
  btn_timeMenu ButtonSprite "knob.png" 300 440 1 4 1 0 2 1
  btn_timeGlobal ButtonSprite "knob.png" 400 440 1 1
  btn_timeLocal ButtonSprite "knob.png" 450 440 1 1
<end>)";

// Position 1 stops at shops 2 and 1; each shop's picture and road are
// strips of 84 one-pixel frames.
const char* const kRoad = R"(<data> 2 1
<sprites>
  RoadShop1 AnimateSprite "strip.png" 100 100 84 1
  RoadShop2 AnimateSprite "strip.png" 200 100 84 1
  animCommonRoad1 AnimateSprite "strip.png" 100 150 84 1
  animCommonRoad2 AnimateSprite "strip.png" 200 150 84 1
  tripcomplete_dialog Sprite "knob.png" 400 300
  texttrip Sprite "knob.png" 400 200
  btn_right ButtonSprite "knob.png" 740 500 1 1
  tripstarter RectButtonSprite 360 480 80 40 0
  hiddenitemtiprect RectButtonSprite 100 540 100 40 1
  hiddenitemtip Sprite "knob.png" 150 520
<end>)";

const char* const kOptions = R"(<data> 120 140 120 220
<sprites>
  butfxknob ButtonSprite "knob.png" 375 140 1 1
  butmuknob ButtonSprite "knob.png" 240 220 1 1
  bFullScreen Sprite "knob.png" 380 280
  bOptionsClose RectButtonSprite 250 330 100 20 1
<end>)";

const char* const kList = R"(<data> 100 190 190 190
<sprites>
  bprofilename1 RectButtonSprite 0 0 300 40 1
  bprofilename2 RectButtonSprite 0 0 300 40 1
  bprofilename3 RectButtonSprite 0 0 300 40 1
  bprofilename4 RectButtonSprite 0 0 300 40 1
  bprofilename5 RectButtonSprite 0 0 300 40 1
  message NewFontSprite 0 0 1
  bsup RectButtonSprite 390 40 30 30 1
  bsdown RectButtonSprite 390 380 30 30 1
  accept RectButtonSprite 80 420 60 20 1
  new RectButtonSprite 210 420 60 20 1
  delete RectButtonSprite 340 420 60 20 1
  ProfileConfirm DialogSprite:+confirm.txt 210 220 300 160 1 0
<end>)";

const char* const kConfirm = R"(<sprites>
  deleteProfile RectButtonSprite 150 60 100 30 1
  cancelDelete RectButtonSprite 150 120 100 30 1
<end>)";

const char* const kPrompt = R"(<sprites>
  name NewFontSprite 210 100 1
  bsubmitprofile RectButtonSprite 110 190 80 30 1
  bcanceladdprofile RectButtonSprite 310 190 80 30 1
<end>)";

// The game's canvas, noting the sounds it is asked to play and stop.
class SoundsHeardCanvas : public Larder4Canvas {
public:
    void playSound(int32_t index) override
    {
        played.push_back(index);
        Larder4Canvas::playSound(index);
    }
    void stopSound(int32_t index) override
    {
        stopped.push_back(index);
        Larder4Canvas::stopSound(index);
    }
    std::vector<int32_t> played;
    std::vector<int32_t> stopped;
};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user->open("Larder4");
        user->setString("MRUHSNAME", "Ann");
        larder_shared::ProfileStore(user).add("Ann");
        lang_test::ArchiveFixture::Items items{
            {"datfile", kCanvasManifest},
            {"mainmenu.txt", kMainMenu},
            {"story.txt", kStory},
            {"options.txt", kOptions},
            {"list.txt", kList},
            {"confirm.txt", kConfirm},
            {"prompt.txt", kPrompt},
            {"blitz.txt", kBlitz},
            {"times.txt", kTimes},
            {"road.txt", kRoad},
            {"trophies.txt", kTrophies},
            {"knob.png", testing_support::makePng(20, 20, std::vector<uint32_t>(400, 0xFF2060C0u))},
            {"strip.png", testing_support::makePng(84, 2, std::vector<uint32_t>(168, 0xFF2060C0u))}};
        for (auto& item : moreItems())
            items.push_back(std::move(item));
        archive.open(items);
        beforeLoad();
        canvas->setup(folder.path().string().c_str(), user, "+datfile", -1);
        ASSERT_TRUE(canvas->load());
    }
    void TearDown() override
    {
        lang::release(canvas);
        user->release();
    }

    // Items a test's archive holds beside the canvas's own.
    virtual lang_test::ArchiveFixture::Items moreItems() const { return {}; }
    // What a test stores before the canvas starts and greets "Ann".
    virtual void beforeLoad() {}

    template <class T>
    T* dialog(const char* name)
    {
        return dynamic_cast<T*>(canvas->sprite(name));
    }

    // A press (or another event) at a child's centre, in screen space.
    static int32_t send(sprite::DialogSprite* d, const char* childName, int32_t id, int32_t dx = 0)
    {
        sprite::SpriteBase* c = d->sprite(childName);
        EXPECT_NE(c, nullptr) << childName;
        window::Event e(d, d, id);
        e.x = d->left() + c->left() + c->width() / 2 + dx;
        e.y = d->top() + c->top() + c->height() / 2;
        e.count = 1;
        switch (id) {
        case window::Event::mousePressed: return d->mousePressed(&e);
        case window::Event::mouseReleased: return d->mouseReleased(&e);
        default: return d->mouseMoved(&e) ? 1 : 0;
        }
    }
    static int32_t key(sprite::DialogSprite* d, int32_t code)
    {
        window::Event e(d, d, window::Event::keyTyped);
        e.key = code;
        return d->keyTyped(&e);
    }
    static int32_t buttonState(sprite::DialogSprite* d, const char* childName)
    {
        return sprite::ButtonMixin::of(d->sprite(childName))->state;
    }
    int32_t queuedSparkles(larder4::TrophyRoom* room) const;

    testing_support::TempHome home;
    testing_support::TempFolder folder;
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    sprite::User* user = new sprite::User;
    SoundsHeardCanvas* canvas = new SoundsHeardCanvas;
};

TEST_F(CanvasTest, PositionsMapToShopsOnlyThroughTheTable)
{
    ProgressRecord& r = Larder4Canvas::record();
    struct Case {
        int32_t position;
        int32_t index;
        int32_t shop;
    };
    const Case cases[] = {
        {1, 1, 2}, {16, 16, 1}, {5, 5, 6}, {12, 12, 13}, {17, 17, 17}, {20, 20, 20}, {32, 32, 32},
    };
    for (const Case& c : cases) {
        r.position = c.position;
        EXPECT_EQ(canvas->positionIndex(), c.index) << c.position;
        EXPECT_EQ(canvas->currentPositionShop(), c.shop) << c.position;
    }
    EXPECT_EQ(canvas->positionShop(0), 0);
    EXPECT_EQ(canvas->positionShop(40), 40);

    r.furthestPosition = 3;
    r.visit = 4;
    canvas->setPosition(20); // a shop: the furthest position stays
    EXPECT_EQ(r.furthestPosition, 3);
    canvas->setPosition(5);
    EXPECT_EQ(r.furthestPosition, 5);
    EXPECT_EQ(r.furthestVisit, 4);
}

TEST_F(CanvasTest, BlitzTimesKeepTenAscendingWithEqualTimesAfter)
{
    ProgressRecord& r = Larder4Canvas::record();
    EXPECT_TRUE(canvas->insertBlitzTime(3, 500)); // an empty row
    EXPECT_FALSE(canvas->replayedWin);
    EXPECT_TRUE(canvas->insertBlitzTime(3, 400)); // better
    EXPECT_TRUE(canvas->replayedWin);
    EXPECT_FALSE(canvas->insertBlitzTime(3, 400)); // equal: after the first
    EXPECT_EQ(r.blitzTimes[2][0], 400);
    EXPECT_EQ(r.blitzTimes[2][1], 400);
    EXPECT_EQ(r.blitzTimes[2][2], 500);
    for (int32_t t = 600; t < 1300; t += 100)
        canvas->insertBlitzTime(3, t);
    EXPECT_EQ(r.blitzTimes[2][9], 1200);
    EXPECT_FALSE(canvas->insertBlitzTime(3, 1300)); // an eleventh, worse
    EXPECT_EQ(r.blitzTimes[2][9], 1200);
    EXPECT_FALSE(canvas->insertBlitzTime(0, 100));
    EXPECT_FALSE(canvas->insertBlitzTime(33, 100));

    EXPECT_TRUE(canvas->keepBestBonusSeconds(17, 90));
    EXPECT_FALSE(canvas->keepBestBonusSeconds(17, 90));
    EXPECT_EQ(r.bonusBestSeconds[16], 90);
}

TEST_F(CanvasTest, BadShopCommandsAreIgnored)
{
    const int32_t screen = canvas->screen;
    for (const char* command : {"EnterShop", "EnterShop2", "EnterShop_1", "EnterShop0_1", "EnterShop33_1",
                                "EnterShop2_9", "EnterShop2_12", "EnterShopx_1", "EnterShop-1_1"}) {
        canvas->handleAction(nullptr, command);
        EXPECT_EQ(canvas->screen, screen) << command;
        EXPECT_EQ(canvas->currentShop, 2) << command;
    }
    canvas->handleAction(nullptr, "EnterShop7_0");
    EXPECT_EQ(canvas->screen, Larder4Canvas::level);
    EXPECT_EQ(canvas->currentShop, 7);
    EXPECT_EQ(Larder4Canvas::record().visit, 0);
}

TEST_F(CanvasTest, ProfileCommandsMatchOnlyInExactCase)
{
    auto* list = dialog<larder_shared::ProfileList>("ProfileList");
    ASSERT_NE(list, nullptr);
    canvas->handleAction(nullptr, "BCHANGEPROFILE");
    EXPECT_FALSE(list->isVisible());
    canvas->handleAction(nullptr, "bchangeprofile");
    EXPECT_TRUE(list->isVisible());

    larder_shared::ProfileStore(user).add("Bo");
    list->setCurrentName("Bo");
    canvas->handleAction(nullptr, "PROFILECHOSENBo");
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    canvas->handleAction(nullptr, "profilechosenBo");
    EXPECT_STREQ(canvas->profileName.c_str(), "Bo");
    EXPECT_STREQ(user->getString("MRUHSNAME", "").c_str(), "Bo");
}

TEST_F(CanvasTest, TheNamePromptsKeyTable)
{
    auto* prompt = dialog<larder_shared::ProfileInputPrompt>("ProfilePrompt");
    ASSERT_NE(prompt, nullptr);
    prompt->addMode = 1;
    prompt->setVisible(true);
    auto* field = dynamic_cast<sprite::NewFontSprite*>(prompt->sprite("name"));
    auto text = [&] { return std::string(field->getText().c_str()); };

    key(prompt, ' ');
    key(prompt, ' ');
    EXPECT_EQ(buttonState(prompt, "bsubmitprofile"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(key(prompt, 13), 3); // spaces alone never submit
    key(prompt, 8);
    key(prompt, 1046);
    EXPECT_EQ(text(), "");
    for (int32_t code : std::initializer_list<int32_t>{'a', 233, '-', '.', '/', '\\', '*', 'Z', '9'})
        key(prompt, code);
    EXPECT_EQ(text(), "a\xE9-.Z9");
    for (int32_t code : {'b', 'c', 'd', 'e'})
        key(prompt, code);
    EXPECT_EQ(text(), "a\xE9-.Z9bcd"); // nine characters at most
    EXPECT_EQ(key(prompt, 13), 1);
    EXPECT_STREQ(prompt->command.c_str(), "bsubmitprofile");
    key(prompt, 8);
    EXPECT_EQ(text(), "a\xE9-.Z9bc");
    EXPECT_TRUE(prompt->command.isEmpty());

    // First-profile mode: no cancel, submit centred.
    prompt->addMode = 0;
    prompt->setVisible(false);
    prompt->setVisible(true);
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(prompt->sprite("bcanceladdprofile")->isVisible());
    EXPECT_EQ(prompt->sprite("bsubmitprofile")->left(), 210 - 40);
}

TEST_F(CanvasTest, SevenProfilesScrollByTheArrowsOnly)
{
    larder_shared::ProfileStore store(user);
    for (const char* name : {"Bo", "Cy", "Di", "Ed", "Fa", "Gu"})
        store.add(name);
    auto* list = dialog<larder_shared::ProfileList>("ProfileList");
    list->setVisible(true);
    list->rows.firstRow = 9;
    list->setCurrentName("Ann");
    EXPECT_EQ(list->rows.names.size(), 7u);
    EXPECT_EQ(list->rows.firstRow, 2);

    list->rows.firstRow = 0;
    list->refresh();
    send(list, "bprofilename3", window::Event::mousePressed);
    EXPECT_EQ(list->rows.firstRow, 0); // selecting does not scroll
    EXPECT_EQ(buttonState(list, "bprofilename3"), sprite::ButtonMixin::disabled);
    send(list, "bprofilename3", window::Event::mouseReleased);

    // A held arrow: one row at once, then one a step after ten steps.
    send(list, "bsdown", window::Event::mousePressed);
    EXPECT_EQ(list->rows.firstRow, 1);
    util::RectangleNM dirty;
    for (int i = 0; i < 10; ++i)
        list->update(i, dirty, nullptr);
    EXPECT_EQ(list->rows.firstRow, 1);
    list->update(10, dirty, nullptr);
    EXPECT_EQ(list->rows.firstRow, 2);
    list->update(11, dirty, nullptr);
    EXPECT_EQ(list->rows.firstRow, 2); // the end of the list
    send(list, "bsdown", window::Event::mouseReleased);
    EXPECT_FALSE(list->rows.arrowHeld);
}

TEST_F(CanvasTest, DeletingTheLastProfileAsksForAFirstOne)
{
    auto* list = dialog<larder_shared::ProfileList>("ProfileList");
    list->setVisible(true);
    list->setCurrentName("Ann");
    send(list, "delete", window::Event::mousePressed);
    auto* confirm = dynamic_cast<sprite::DialogSprite*>(list->sprite("ProfileConfirm"));
    ASSERT_TRUE(confirm->isVisible());
    send(list, "delete", window::Event::mouseReleased);
    // The confirmation's own button.
    window::Event e(list, list, window::Event::mousePressed);
    e.x = list->left() + confirm->left() + confirm->sprite("deleteProfile")->x();
    e.y = list->top() + confirm->top() + confirm->sprite("deleteProfile")->y();
    e.count = 1;
    list->mousePressed(&e);
    EXPECT_STREQ(list->command.c_str(), "addfirstprofile");
    EXPECT_TRUE(list->rows.names.empty());
    EXPECT_TRUE(user->getString("MRUHSNAME", "x").isEmpty());
}

TEST_F(CanvasTest, KnobsClampAndTwoFullScreenClicksChangeNothing)
{
    auto* options = dialog<larder_shared::OptionsSprite>("Options");
    ASSERT_NE(options, nullptr);
    options->setVisible(true);
    options->readSettings();
    EXPECT_EQ(options->musicKnob->x(), 120 + 120); // default 120 here
    EXPECT_EQ(options->fxKnob->x(), 120 + 255);

    for (int32_t push : {-400, 400}) {
        send(options, "butmuknob", window::Event::mousePressed);
        send(options, "butmuknob", window::Event::mouseMoved, push);
        send(options, "butmuknob", window::Event::mouseReleased, push);
        EXPECT_EQ(options->musicKnob->x() - options->musicOriginX, push < 0 ? 0 : 255) << push;
    }
    send(options, "bOptionsClose", window::Event::mousePressed);
    EXPECT_EQ(user->getInt("VOLUMEMUSIC", -1), 255);
    EXPECT_EQ(user->getInt("VOLUMEFX", -1), 255);

    options->setVisible(true);
    user->setInt("FULLSCREEN", 0);
    const bool shown = options->fullScreenMark->isVisible();
    send(options, "bFullScreen", window::Event::mousePressed);
    send(options, "bFullScreen", window::Event::mouseReleased);
    send(options, "bFullScreen", window::Event::mousePressed);
    EXPECT_EQ(options->fullScreenMark->isVisible(), shown);
    EXPECT_EQ(user->getInt("FULLSCREEN", -1), shown ? 1 : 0);
}

TEST_F(CanvasTest, NothingIsSavedWithoutAProfileName)
{
    canvas->profileName = lang::String();
    Larder4Canvas::record().odometerMiles = 5;
    canvas->saveRecord();
    ProgressRecord stored;
    EXPECT_FALSE(larder_shared::ProfileStore(user).load("", stored));
    canvas->profileName = "Ann";
    canvas->saveRecord();
    EXPECT_TRUE(larder_shared::ProfileStore(user).load("Ann", stored));
    EXPECT_EQ(stored.odometerMiles, 5);
}

TEST_F(CanvasTest, LocalBestTimesKeepTheStoresOrderForEqualTimesAndLightTheLaterOfThem)
{
    larder_shared::ProfileStore store(user);
    store.add("Bo");
    // Ann and Bo share a time of shop 2; a new time equal to it is the one
    // entered last, so the later of the two is lit.
    for (const auto& [name, times] :
         std::vector<std::pair<const char*, std::vector<int32_t>>>{{"Ann", {700, 900}}, {"Bo", {800, 900}}}) {
        ProgressRecord r;
        std::copy(times.begin(), times.end(), r.blitzTimes[1]);
        store.save(name, r);
    }
    std::vector<std::string> order;
    for (const lang::String& name : store.names())
        order.push_back(name.c_str());
    ASSERT_EQ(order.size(), 2u);

    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    list->setNewestTime(900);
    list->selectShop(2, false);
    list->setMode(true);
    std::vector<std::pair<std::string, int32_t>> shown;
    for (const larder_shared::BlitzScore& e : list->entries)
        shown.emplace_back(e.name.c_str(), e.time);
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"Ann", 700}, {"Bo", 800}, {order[0], 900}, {order[1], 900}};
    EXPECT_EQ(shown, expected);
    for (size_t i = 0; i < list->entries.size(); ++i)
        EXPECT_EQ(list->entries[i].rank, int32_t(i) + 1);
    EXPECT_EQ(list->highlightRank, 4);
    EXPECT_EQ(list->highlightRow, 3);
}

TEST_F(CanvasTest, BestTimesScrollByTheArrowsAndOnlyOpenShopsAreShown)
{
    // 45 local times of shop 2: nine of each of five profiles.
    larder_shared::ProfileStore store(user);
    int32_t time = 700;
    for (const char* name : {"Ann", "Bo", "Cy", "Di", "Ed"}) {
        store.add(name);
        ProgressRecord r;
        for (int32_t k = 0; k < 9; ++k)
            r.blitzTimes[1][k] = time++;
        store.save(name, r);
    }
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    list->setVisible(true);
    list->selectShop(2, false);
    list->setMode(true);
    ASSERT_EQ(list->entries.size(), 45u);
    ASSERT_EQ(list->firstRow, 0);
    util::RectangleNM dirty;
    auto frames = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            list->update(i, dirty, nullptr);
    };

    // At the top the up arrow neither scrolls nor repeats.
    send(list, "timearrow_up", window::Event::mousePressed);
    EXPECT_EQ(list->firstRow, 0);
    EXPECT_FALSE(list->arrowHeld);
    send(list, "timearrow_up", window::Event::mouseReleased);

    // Held down: a row at once, a row a frame after ten frames, down to
    // the last twenty rows.
    send(list, "timearrow_down", window::Event::mousePressed);
    EXPECT_EQ(list->firstRow, 1);
    frames(10);
    EXPECT_EQ(list->firstRow, 1);
    frames(1);
    EXPECT_EQ(list->firstRow, 2);
    frames(40);
    EXPECT_EQ(list->firstRow, 25);
    send(list, "timearrow_down", window::Event::mouseReleased);
    EXPECT_FALSE(list->arrowHeld);

    // A shop past the sixteen, or one not yet completed, shows shop 2's.
    for (int32_t shop : {17, 5}) {
        list->selectShop(shop, false);
        EXPECT_EQ(list->shop, 2) << shop;
    }
}

// Each showing of the blitz menu reads the record: a shop's visits mark it
// reached and completed (never unmarked), an open shop shows its best time,
// a closed one its own disabled cell; stars show each visit's best. While
// no shop is open, the explanation holds back the shop buttons.
TEST_F(CanvasTest, TheBlitzMenuShowsEachShopFromTheRecordAndWaitsForItsExplanation)
{
    auto* menu = dynamic_cast<larder_shared::BlitzMenu*>(canvas->blitzMenu);
    ASSERT_NE(menu, nullptr);
    auto frame = [&](const char* child) { return dynamic_cast<sprite::AnimateSprite*>(menu->sprite(child))->currentFrame; };
    ProgressRecord& r = Larder4Canvas::record();
    r.gameStarted = 1;
    std::fill_n(r.shopReached, 16, uint8_t(0));
    std::fill_n(r.shopCompleted, 16, uint8_t(0));
    for (auto& visits : r.roundScores)
        std::fill_n(visits, 5, int16_t(0));
    const int16_t shop3[5] = {12, 0, 15, 15, 15};
    std::copy(shop3, shop3 + 5, r.roundScores[2]);
    std::fill_n(r.roundScores[1], 5, int16_t(10));
    r.blitzTimes[1][0] = 1234;
    menu->setVisible(true);

    EXPECT_EQ(r.shopReached[1] + r.shopCompleted[1], 2);
    EXPECT_EQ(r.shopReached[2], 1);
    EXPECT_EQ(r.shopCompleted[2], 0);
    EXPECT_EQ(buttonState(menu, "blitz_2"), sprite::ButtonMixin::up);
    EXPECT_TRUE(menu->sprite("BestTime_2")->isVisible());
    EXPECT_TRUE(menu->sprite("time_2")->isVisible());
    EXPECT_STREQ(dynamic_cast<sprite::NewFontSprite*>(menu->sprite("time_2"))->getText().c_str(), "2:03.4");
    EXPECT_EQ(buttonState(menu, "blitz_3"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(frame("blitz_3"), 2);
    std::vector<int32_t> stars;
    for (const char* star : {"star_3_1", "star_3_2", "star_3_3", "star_3_4", "star_3_5"}) {
        stars.push_back(frame(star));
        EXPECT_TRUE(menu->sprite(star)->isVisible()) << star;
    }
    EXPECT_EQ(stars, (std::vector<int32_t>{1, 0, 3, 3, 3}));
    EXPECT_FALSE(menu->helpPending);

    // Shop 2 stays open whatever is recorded later; without a best time its
    // marker and time hide. Choosing it hands the canvas its blitz.
    std::fill_n(r.roundScores[1], 5, int16_t(0));
    r.blitzTimes[1][0] = -1;
    menu->setVisible(true);
    EXPECT_EQ(buttonState(menu, "blitz_2"), sprite::ButtonMixin::up);
    EXPECT_FALSE(menu->sprite("BestTime_2")->isVisible());
    EXPECT_FALSE(menu->sprite("time_2")->isVisible());
    lang::String out;
    canvas->played.clear();
    EXPECT_EQ(menu->takeCommand("blitz_2", out), 1);
    EXPECT_STREQ(out.c_str(), "EnterShop2_0");
    EXPECT_EQ(canvas->played, (std::vector<int32_t>{55}));
    EXPECT_FALSE(menu->isVisible());

    // No shop open: the same button gives nothing until the explanation is
    // closed; a closed shop hides its time and, before the story, shows
    // the plain disabled cell.
    r.shopCompleted[1] = 0;
    r.gameStarted = 0;
    r.blitzHelpShown = 0;
    menu->setVisible(true);
    EXPECT_TRUE(menu->helpPending);
    EXPECT_EQ(r.blitzHelpShown, 1);
    EXPECT_EQ(frame("blitz_3"), 3);
    EXPECT_FALSE(menu->sprite("time_2")->isVisible());
    out = "";
    EXPECT_EQ(menu->takeCommand("blitz_2", out), 0);
    EXPECT_TRUE(out.length() == 0);
    EXPECT_EQ(menu->dialogAction("gshtpplay"), 1);
    EXPECT_FALSE(menu->helpPending);
    EXPECT_FALSE(menu->sprite("blackdrop")->isVisible());
    EXPECT_EQ(menu->takeCommand("blitz_2", out), 1);
    EXPECT_STREQ(out.c_str(), "EnterShop2_0");
}

// A shop has a button only once it is reached and completed; its button
// shows that shop's list and leaves the other button up.
TEST_F(CanvasTest, OnlyFinishedShopsGetAButtonAndAShopButtonShowsItsList)
{
    larder_shared::ProfileStore store(user);
    ProgressRecord stored;
    stored.blitzTimes[1][0] = 700;
    stored.blitzTimes[4][0] = 900;
    stored.blitzTimes[4][1] = 950;
    store.save("Ann", stored);
    ProgressRecord& r = Larder4Canvas::record();
    for (int32_t shop : {2, 5})
        r.shopReached[shop - 1] = 1;
    r.shopCompleted[1] = 1;
    r.shopCompleted[4] = 0;
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    list->setVisible(true);
    EXPECT_TRUE(list->sprite("blitzshop2")->isVisible());
    EXPECT_FALSE(list->sprite("blitzshop5")->isVisible());

    r.shopCompleted[4] = 1;
    list->setVisible(true);
    ASSERT_TRUE(list->sprite("blitzshop5")->isVisible());
    EXPECT_EQ(list->shop, 2);
    EXPECT_EQ(buttonState(list, "blitzshop2"), sprite::ButtonMixin::down);
    EXPECT_EQ(list->dialogAction("blitzshop5"), 0);
    EXPECT_EQ(list->shop, 5);
    EXPECT_EQ(buttonState(list, "blitzshop5"), sprite::ButtonMixin::down);
    EXPECT_EQ(buttonState(list, "blitzshop2"), sprite::ButtonMixin::up);
    std::vector<int32_t> times;
    for (const larder_shared::BlitzScore& e : list->entries)
        times.push_back(e.time);
    EXPECT_EQ(times, (std::vector<int32_t>{900, 950}));
}

// The captions name the list and the shop; the selected shop's picture
// fades in and plays its opening once while the shared road loops.
TEST_F(CanvasTest, TheCaptionsAndTheShopPictureFollowTheListAndTheShop)
{
    ProgressRecord& r = Larder4Canvas::record();
    for (int32_t shop : {2, 5}) {
        r.shopReached[shop - 1] = 1;
        r.shopCompleted[shop - 1] = 1;
    }
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    auto animation = [list](const char* name) { return dynamic_cast<sprite::AnimateSprite*>(list->sprite(name)); };
    util::RectangleNM dirty;
    auto frames = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            list->update(i, dirty, nullptr);
    };

    list->setVisible(true);
    EXPECT_EQ(animation("modetitles")->currentFrame, 1);
    EXPECT_FALSE(list->sprite("past24hours")->isVisible());
    EXPECT_EQ(animation("shoptimetitles")->currentFrame, 1);
    EXPECT_TRUE(animation("RoadShop2")->isVisible());
    EXPECT_FALSE(animation("RoadShop5")->isVisible());
    EXPECT_TRUE(animation("animCommonRoad")->isVisible());
    EXPECT_EQ(animation("RoadShop2")->alphaBalance(), 0);
    EXPECT_EQ(list->animatedShop, 2);
    frames(40);
    EXPECT_EQ(animation("RoadShop2")->alphaBalance(), 128);
    EXPECT_EQ(animation("RoadShop2")->currentFrame, 25);
    EXPECT_GE(animation("animCommonRoad")->currentFrame, 27);
    frames(60);
    EXPECT_GE(animation("animCommonRoad")->currentFrame, 27);
    EXPECT_LE(animation("animCommonRoad")->currentFrame, 83);
    const int32_t roadAt = animation("animCommonRoad")->currentFrame;
    frames(1);
    EXPECT_NE(animation("animCommonRoad")->currentFrame, roadAt);

    list->dialogAction("blitzshop5");
    EXPECT_EQ(animation("shoptimetitles")->currentFrame, 4);
    EXPECT_TRUE(animation("RoadShop5")->isVisible());
    EXPECT_FALSE(animation("RoadShop2")->isVisible());
    EXPECT_EQ(list->animatedShop, 5);
    frames(30);
    EXPECT_EQ(animation("RoadShop5")->currentFrame, 25);

    list->dialogAction("btn_timeGlobal");
    EXPECT_EQ(animation("modetitles")->currentFrame, 0);
    EXPECT_TRUE(list->sprite("past24hours")->isVisible());
}

// The dialog's sounds: the shop picture's opening, the road's once a loop
// while the dialog shows, a click for each command, and the road's stopped
// when the menu button is pressed.
TEST_F(CanvasTest, TheBestTimesSoundsMarkTheShopsOpeningItsRoadAndItsButtons)
{
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    auto heard = [this](int32_t sound) { return std::count(canvas->played.begin(), canvas->played.end(), sound); };
    auto road = [list] { return dynamic_cast<sprite::AnimateSprite*>(list->sprite("animCommonRoad"))->currentFrame; };
    util::RectangleNM dirty;
    list->setVisible(true);
    EXPECT_EQ(heard(63), 1);
    // The road starts at 27 and loops 27-83, a frame a step: its sound
    // once when it shows 53, and not while the dialog is hidden.
    int32_t step = 0;
    while (road() != 53 && step < 100)
        list->update(step++, dirty, nullptr);
    ASSERT_EQ(road(), 53);
    EXPECT_EQ(heard(64), 0);
    list->update(step++, dirty, nullptr);
    EXPECT_EQ(heard(64), 1);
    for (int32_t i = 0; i < 57; ++i)
        list->update(step++, dirty, nullptr);
    EXPECT_EQ(heard(64), 2);
    list->setVisible(false);
    for (int32_t i = 0; i < 60; ++i)
        list->update(step++, dirty, nullptr);
    EXPECT_EQ(heard(64), 2);

    list->setVisible(true);
    canvas->played.clear();
    for (const char* command : {"btn_timeLocal", "btn_timeGlobal", "blitzshop2", "btn_timeMenu"})
        list->dialogAction(command);
    EXPECT_EQ(heard(55), 4);
    list->setVisible(true);
    canvas->stopped.clear();
    send(list, "btn_timeMenu", window::Event::mousePressed);
    EXPECT_EQ(canvas->stopped, std::vector<int32_t>{64});
}

// Each list offers the button of the other: the local list enables the
// online button and disables its own, and the other way round; the online
// list lights no rank of the local one.
TEST_F(CanvasTest, EachBestTimesListOffersTheButtonOfTheOther)
{
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    list->setVisible(true);
    EXPECT_EQ(buttonState(list, "btn_timeGlobal"), sprite::ButtonMixin::up);
    EXPECT_EQ(buttonState(list, "btn_timeLocal"), sprite::ButtonMixin::disabled);
    list->highlightRank = 3;
    list->setMode(false);
    EXPECT_EQ(buttonState(list, "btn_timeGlobal"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(buttonState(list, "btn_timeLocal"), sprite::ButtonMixin::up);
    EXPECT_EQ(list->highlightRank, -1);
    list->setMode(true);
    EXPECT_EQ(buttonState(list, "btn_timeGlobal"), sprite::ButtonMixin::up);
    EXPECT_EQ(buttonState(list, "btn_timeLocal"), sprite::ButtonMixin::disabled);
    list->setVisible(false);
}

// The lit row takes three neighbouring colours of the cycle, moving on a
// colour a frame, and only while the dialog shows.
TEST_F(CanvasTest, TheLitRowCyclesThroughItsColoursWhileShown)
{
    larder_shared::ProfileStore store(user);
    ProgressRecord stored;
    stored.blitzTimes[1][0] = 700;
    stored.blitzTimes[1][1] = 800;
    store.save("Ann", stored);
    larder_shared::BlitzTimes* list = canvas->blitzTimes;
    ASSERT_NE(list, nullptr);
    list->setNewestTime(800);
    list->setVisible(true);
    ASSERT_EQ(list->highlightRow, 1);
    constexpr int32_t kRows = larder_shared::BlitzTimes::kRows;
    auto colours = [list](int32_t row) {
        std::vector<uint32_t> out;
        for (int32_t c = 0; c < 3; ++c) {
            const sprite::TextSprite* cell = list->cells[size_t(c * kRows + row)];
            out.push_back(cell->textColor.argb);
            EXPECT_EQ(cell->shadowColor.argb, 0xFF000000u);
        }
        return out;
    };
    EXPECT_EQ(colours(1), (std::vector<uint32_t>{0xFFFFFF00u, 0xFFFFFF00u, 0xFFFFFF00u}));
    EXPECT_EQ(colours(0), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    struct Case {
        int32_t frame;
        std::vector<uint32_t> lit;
    };
    util::RectangleNM dirty;
    for (const Case& c : {Case{0, {0xFFEE0000u, 0xFFEE2200u, 0xFFEE4400u}},
                          Case{18, {0xFFEE0000u, 0xFFEE0000u, 0xFFEE2200u}},
                          Case{20, {0xFFEE2200u, 0xFFEE4400u, 0xFFEE6600u}}}) {
        SCOPED_TRACE(c.frame);
        list->update(c.frame, dirty, nullptr);
        EXPECT_EQ(colours(1), c.lit);
        EXPECT_EQ(colours(0), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    }
    list->setVisible(false);
    list->update(0, dirty, nullptr);
    EXPECT_EQ(colours(1), (std::vector<uint32_t>{0xFFEE2200u, 0xFFEE4400u, 0xFFEE6600u}));
}

TEST_F(CanvasTest, TheTripCompleteSequenceStartsUnlessTheGameWasCompletedAndItsEndShown)
{
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);
    ProgressRecord& r = Larder4Canvas::record();
    struct Case {
        uint8_t gameCompleted;
        uint8_t completionShown;
        bool starts;
    };
    // The case that starts nothing first, while no step is queued.
    for (const Case& c : {Case{1, 1, false}, Case{0, 0, true}, Case{1, 0, true}, Case{0, 1, true}}) {
        map->hideTripComplete();
        r.gameCompleted = c.gameCompleted;
        r.completionShown = c.completionShown;
        map->showTripComplete();
        EXPECT_EQ(map->sprite("tripcomplete_dialog")->isVisible(), c.starts) << int(c.gameCompleted);
        canvas->nextFrame();
        canvas->nextFrame();
        EXPECT_EQ(map->sprite("texttrip")->isVisible(), c.starts) << int(c.gameCompleted);
    }
}

TEST_F(CanvasTest, ChoosingAnotherProfileKeepsWhatTheFirstEarnedSinceItsLastSave)
{
    larder_shared::ProfileStore(user).add("Bo");
    canvas->saveRecord();
    Larder4Canvas::record().trophies[10] = 1;
    canvas->chooseProfile("Bo");
    EXPECT_EQ(Larder4Canvas::record().trophies[10], 0);
    ProgressRecord ann;
    ASSERT_TRUE(larder_shared::ProfileStore(user).load("Ann", ann));
    EXPECT_EQ(ann.trophies[10], 1);
}

// A shop level or blitz round that ends saves the record at once, whether
// the player stays on the result or moves on.
TEST_F(CanvasTest, AFinishedRoundIsSavedAtOnce)
{
    ProgressRecord& r = Larder4Canvas::record();
    for (const int32_t visit : {1, 0}) {
        r.visit = visit;
        r.odometerMiles = 10 + visit;
        canvas->finishRound(true);
        ProgressRecord stored;
        ASSERT_TRUE(larder_shared::ProfileStore(user).load("Ann", stored)) << visit;
        EXPECT_EQ(stored.odometerMiles, 10 + visit) << visit;
    }
}

// The greeted profile's stored shop becomes the canvas's current shop.
class StoredShopTest : public CanvasTest {
protected:
    void beforeLoad() override
    {
        ProgressRecord r;
        r.currentShop = 7;
        larder_shared::ProfileStore(user).save("Ann", r);
    }
};

TEST_F(StoredShopTest, TheGreetedProfilesShopIsTheCurrentShop) { EXPECT_EQ(canvas->currentShop, 7); }

// The greeted profile's stored record cannot be read: the game starts it
// afresh, with the stored bytes kept aside before the fresh record takes
// their place (a later save would otherwise write over them).
class UnreadableRecordTest : public CanvasTest {
protected:
    void beforeLoad() override { larder_shared_test::storeUnreadableRecord(*user, "Ann"); }
};

TEST_F(UnreadableRecordTest, TheGreetedProfilesUnreadableRecordIsKeptAsideBeforeItIsSaved)
{
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    larder_shared_test::expectKeptAside(*user, "Ann");
    ProgressRecord saved;
    EXPECT_TRUE(larder_shared::ProfileStore(user).load("Ann", saved));
}

TEST_F(CanvasTest, BackOnTheMenuBeforeItsFadeOutEndsKeepsItShown)
{
    ASSERT_NE(canvas->mainMenu, nullptr);
    canvas->switchScreen(Larder4Canvas::roadMapScreen);
    canvas->mainMenu->fadeOut();
    canvas->nextFrame();
    canvas->switchScreen(Larder4Canvas::mainMenuScreen);
    for (int i = 0; i < 20; ++i)
        canvas->nextFrame();
    EXPECT_TRUE(canvas->mainMenu->isVisible());
    EXPECT_EQ(canvas->mainMenu->alphaBalance(), 128);
}

// The start button: its sound, every button off while the animations play
// in turn, a second press changing nothing; the menu's next showing puts
// everything back.
TEST_F(CanvasTest, TheStartButtonPlaysTheStartAnimationWithEveryButtonOff)
{
    larder4::MainMenu* menu = canvas->mainMenu;
    ASSERT_NE(menu, nullptr);
    canvas->switchScreen(Larder4Canvas::mainMenuScreen);
    const char* const buttons[] = {"buttonstartNEW", "bBlitz",         "btn_trophy1", "options_btn",
                                   "instructions_btn", "bchangeprofile", "bexit"};
    auto anim = [&](const char* name) { return dynamic_cast<sprite::AnimateSprite*>(menu->sprite(name)); };
    auto shown = [&](const char* name) { return menu->sprite(name)->isShowing(); };
    for (const char* name : buttons)
        EXPECT_NE(buttonState(menu, name), sprite::ButtonMixin::disabled) << name;
    EXPECT_TRUE(shown("ianim_mainmenu_big"));
    EXPECT_FALSE(shown("anim_hitStartButton"));

    canvas->played.clear();
    send(menu, "buttonstartNEW", window::Event::mousePressed);
    EXPECT_EQ(canvas->played, std::vector<int32_t>{62});
    for (const char* name : buttons)
        EXPECT_EQ(buttonState(menu, name), sprite::ButtonMixin::disabled) << name;
    EXPECT_TRUE(anim("ianim_mainmenu_big")->isPlaying());
    canvas->nextFrame();
    send(menu, "buttonstartNEW", window::Event::mousePressed);
    EXPECT_EQ(canvas->played, std::vector<int32_t>{62});
    EXPECT_EQ(menu->animationStep, 1);

    struct Moment {
        int32_t step;
        bool start, big, hit, idle;
    } moments[] = {
        {34, true, true, false, false},
        {35, false, true, true, false},
        {40, false, true, true, false},
        {41, false, false, true, true},
    };
    for (const Moment& m : moments) {
        while (menu->animationStep < m.step)
            canvas->nextFrame();
        EXPECT_EQ(shown("buttonstartNEW"), m.start) << m.step;
        EXPECT_EQ(shown("ianim_mainmenu_big"), m.big) << m.step;
        EXPECT_EQ(shown("anim_hitStartButton"), m.hit) << m.step;
        EXPECT_EQ(shown("ianim_mainmenu"), m.idle) << m.step;
    }
    EXPECT_TRUE(anim("ianim_mainmenu")->isPlaying());
    while (menu->startPressed)
        canvas->nextFrame();
    EXPECT_EQ(menu->animationStep, -1);
    for (const char* name : buttons)
        EXPECT_EQ(buttonState(menu, name), sprite::ButtonMixin::disabled) << name;
    // "buttonstart" is on its way: the disabled start button does not run
    // the animation again, which would send it twice.
    send(menu, "buttonstartNEW", window::Event::mousePressed);
    EXPECT_FALSE(menu->startPressed);
    EXPECT_EQ(canvas->played, std::vector<int32_t>{62});

    menu->setVisible(true);
    for (const char* name : buttons)
        EXPECT_NE(buttonState(menu, name), sprite::ButtonMixin::disabled) << name;
    EXPECT_TRUE(shown("buttonstartNEW"));
    EXPECT_TRUE(shown("ianim_mainmenu_big"));
    EXPECT_FALSE(shown("anim_hitStartButton"));
    EXPECT_FALSE(shown("ianim_mainmenu"));
}

// Two pictures of the story and a third that is no picture.
class StoryTest : public CanvasTest {
    lang_test::ArchiveFixture::Items moreItems() const override
    {
        return {{"storyboard1_1", testing_support::makePng(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u))},
                {"storyboard1_2", testing_support::makePng(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu))},
                {"storyboard1_3", "not a picture"}};
    }
};

// Presses outside the board are taken and do nothing; any press inside it
// turns the page while its button shows; a picture that cannot be read ends
// the story with the last one still shown.
TEST_F(StoryTest, PressesInsideTheBoardTurnItsPicturesUntilOneCannotBeRead)
{
    auto* story = dialog<larder_shared::StoryBoard>("StoryBoard");
    ASSERT_NE(story, nullptr);
    auto* picture = dynamic_cast<sprite::ImageSprite*>(story->sprite("bg"));
    ASSERT_NE(picture, nullptr);
    auto shownColour = [&] { return picture->image->getData()[0]; };
    story->chapter = 1;
    story->picture = 1;
    story->setVisible(true);
    EXPECT_EQ(shownColour(), 0xFFFF0000u);
    canvas->played.clear();

    auto pressAt = [&](int32_t x, int32_t y) {
        window::Event e(story, story, window::Event::mousePressed);
        e.x = x;
        e.y = y;
        e.count = 1;
        return story->mousePressed(&e);
    };
    EXPECT_EQ(pressAt(story->left() - 5, story->top() + 10), 3);
    EXPECT_EQ(story->picture, 1);
    EXPECT_TRUE(canvas->played.empty());

    EXPECT_EQ(pressAt(story->left() + 20, story->top() + 20), 1); // not on the button
    EXPECT_EQ(story->picture, 2);
    EXPECT_EQ(shownColour(), 0xFF0000FFu);
    EXPECT_EQ(canvas->played, std::vector<int32_t>{54});
    EXPECT_TRUE(story->isVisible());

    EXPECT_EQ(pressAt(story->left() + 20, story->top() + 20), 1);
    EXPECT_STREQ(story->command.c_str(), "StoryBoardDone");
    EXPECT_FALSE(story->isVisible());
    EXPECT_EQ(story->picture, 2);
    EXPECT_EQ(shownColour(), 0xFF0000FFu);
}

TEST_F(CanvasTest, TheCarLeavingAStopClosesItsPictureAndRoadBackwards)
{
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);
    auto frame = [map](const char* name) {
        return dynamic_cast<sprite::AnimateSprite*>(map->sprite(name))->currentFrame;
    };
    auto steps = [this](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            canvas->nextFrame();
    };
    // The car drives to shop 2: its picture opens, its road loops.
    map->setVisible(true);
    steps(100);
    ASSERT_EQ(map->carShop, 2);
    EXPECT_EQ(frame("RoadShop2"), 25);
    EXPECT_GE(frame("animCommonRoad2"), 27);

    // Shop 2 done: the car goes on to shop 1 and shop 2 closes, its picture
    // from 25 down to 0, its road from 15 down to 1.
    Larder4Canvas::record().stopDone[0][1] = 1;
    map->setVisible(true);
    steps(35);
    ASSERT_EQ(map->carShop, 1);
    EXPECT_LT(frame("RoadShop2"), 25);
    steps(60);
    EXPECT_EQ(frame("RoadShop2"), 0);
    EXPECT_EQ(frame("animCommonRoad2"), 1);
    EXPECT_EQ(frame("RoadShop1"), 25);
}

TEST_F(CanvasTest, TheMapsButtonsTakePressesOnlyWhileEnabled)
{
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);
    ProgressRecord& r = Larder4Canvas::record();
    auto untilReady = [&] {
        for (int32_t i = 0; i < 100 && (map->inputBlocked || map->travelFrames >= 0); ++i)
            canvas->nextFrame();
    };
    auto press = [&](const char* button) {
        map->command = lang::String();
        send(map, button, window::Event::mousePressed);
        return std::string(map->command.c_str());
    };
    // The first trip: the car drives to shop 2 and play is offered.
    map->setVisible(true);
    untilReady();
    ASSERT_FALSE(map->inputBlocked);
    ASSERT_EQ(map->carShop, 2);

    // At the furthest position the right arrow is offered, not taken.
    ASSERT_EQ(buttonState(map, "btn_right"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(press("btn_right"), "");
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(r.furthestPosition, 1);
    EXPECT_FALSE(map->pagingRight);

    // The invisible play area over the road enters the car's stop.
    EXPECT_EQ(press("tripstarter"), "EnterShop2_1");

    // Play taken away, the area takes nothing.
    map->setVisible(true);
    ASSERT_EQ(buttonState(map, "tripstarter"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(press("tripstarter"), "");

    // The pointer over the hidden items' area shows their tip.
    send(map, "hiddenitemtiprect", window::Event::mouseMoved);
    EXPECT_TRUE(map->sprite("hiddenitemtip")->isVisible());
    send(map, "btn_right", window::Event::mouseMoved);
    EXPECT_FALSE(map->sprite("hiddenitemtip")->isVisible());
}

// The best-times dialog against a server on the loopback that the
// archive's addresses name: the exchange runs beside the frames.
class OnlineTimesTest : public CanvasTest {
protected:
    lang_test::ArchiveFixture::Items moreItems() const override
    {
        return {{"QMS_GET_URL", server.url("/times?shop=") + '\0'},
                {"QMS_PUT_URL", server.url("/submit?shop=") + '\0'}};
    }

    // Shows the dialog with its local list and gives the exchange short
    // time-outs.
    larder_shared::BlitzTimes* shownList(uint32_t timeoutMs)
    {
        larder_shared::BlitzTimes* list = canvas->blitzTimes;
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->exchange->listTimeoutMs = timeoutMs;
        list->exchange->submitTimeoutMs = timeoutMs;
        list->selectShop(2, false);
        list->setMode(true);
        list->setVisible(true);
        return list;
    }

    // The longest the action, and each step after it, held the canvas
    // thread, stepping every 10 ms until the list waits no more. Meanwhile
    // the list shows no rows.
    std::chrono::milliseconds longestStepWhileWaiting(larder_shared::BlitzTimes* list,
                                                      const std::function<void()>& action)
    {
        using Clock = std::chrono::steady_clock;
        auto longest = Clock::duration::zero();
        auto timed = [&longest](const std::function<void()>& work) {
            const auto begin = Clock::now();
            work();
            longest = std::max(longest, Clock::now() - begin);
        };
        timed(action);
        EXPECT_TRUE(list->waiting());
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (list->waiting() && Clock::now() < end) {
            EXPECT_TRUE(list->entries.empty());
            timed([this] { canvas->nextFrame(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(list->waiting());
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
    }

    static std::vector<std::string> names(const larder_shared::BlitzTimes* list)
    {
        std::vector<std::string> out;
        for (const larder_shared::BlitzScore& e : list->entries)
            out.push_back(e.name.c_str());
        return out;
    }

    testing_support::HttpTestServer server{{.maxConnections = 64, .lifetimeMs = 60 * 1000}};
};

// The longest a step may take while the list waits for the server: a step
// that waited for it would last the request's time-out (a second or more
// here), while a loaded machine running the sanitized build can take a few
// frames' time over an ordinary step.
constexpr std::chrono::milliseconds kLongestFrame{400};

TEST_F(OnlineTimesTest, NoStepWaitsForTheServerAndAFailureLeavesTheOnlineListEmpty)
{
    larder_shared::BlitzTimes* list = shownList(1500);
    ASSERT_NE(list, nullptr);
    const std::string answer = R"(<list><entry name="Zed" score="290000"/></list>)";
    struct Case {
        const char* what;
        testing_support::HttpReply reply;
        std::vector<std::string> shown;
    };
    // Each failure leaves shop 2 without a list, so the next case asks
    // again; the answer comes last.
    const Case cases[] = {
        {"never answers", testing_support::HttpReply::stalling(50000), {}},
        {"trickles", testing_support::HttpReply::trickling(answer, 300), {}},
        {"fails", testing_support::HttpReply::withStatus(500, answer), {}},
        {"redirects to its list", testing_support::HttpReply::redirect(302, server.url("/list")), {}},
        {"answers", testing_support::HttpReply::ok(answer, "text/xml"), {"Zed"}},
    };
    server.answer("/list", testing_support::HttpReply::ok(answer, "text/xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("/times", c.reply);
        const size_t asked = server.requests().size();
        list->setMode(true);
        const auto longest = longestStepWhileWaiting(list, [list] { list->dialogAction("btn_timeGlobal"); });
        EXPECT_LT(longest, kLongestFrame);
        EXPECT_TRUE(list->online);
        EXPECT_EQ(names(list), c.shown);
        // A request that timed out may reach the server after the list gave up.
        ASSERT_TRUE(server.awaitRequests(asked + 1)) << "the list request never reached the loopback server";
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), asked + 1);
        EXPECT_EQ(requests.back().path, "/times");
        EXPECT_EQ(requests.back().query, "shop=2");
    }
}

TEST_F(OnlineTimesTest, ASubmissionWaitsForNoStepAndOneThatFailsIsKeptForTheNextList)
{
    larder_shared::BlitzTimes* list = shownList(1000);
    ASSERT_NE(list, nullptr);
    server.answer("/submit", testing_support::HttpReply::stalling(50000));
    server.answer("/times", testing_support::HttpReply::stalling(50000));
    list->setNewestTime(1234);

    // The submission times out, and the list asked for after it sends it
    // again, which times out too: the online list stays empty.
    EXPECT_LT(longestStepWhileWaiting(list, [list] { list->showResult(); }), kLongestFrame);
    EXPECT_TRUE(list->online);
    EXPECT_TRUE(list->entries.empty());
    ASSERT_TRUE(server.awaitRequests(2)) << "the submission and its second sending never both reached the server";
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/submit");
    EXPECT_EQ(requests[1].path, "/submit");
    EXPECT_EQ(requests[1].query, requests[0].query);
    EXPECT_FALSE(list->exchange->pendingSubmitUrl.empty());

    // Answered, the server's list shows the player's time lit.
    server.answer("/submit",
                  testing_support::HttpReply::ok(
                      R"(<list><entry name="Ann" score="298766"/><highlight>1</highlight></list>)", "text/xml"));
    list->setMode(true);
    EXPECT_LT(longestStepWhileWaiting(list, [list] { list->dialogAction("btn_timeGlobal"); }), kLongestFrame);
    EXPECT_EQ(names(list), std::vector<std::string>{"Ann"});
    EXPECT_EQ(list->highlightRow, 0);
    EXPECT_TRUE(list->exchange->pendingSubmitUrl.empty());
}

// Each row shows its rank with a dot, its name and its time; an entry
// without a time leaves its time cell empty, rows past the list stay
// empty, and a list shorter than the rows scrolls neither way.
TEST_F(OnlineTimesTest, TheRowsShowRankNameAndTimeAndTheRestStayEmpty)
{
    larder_shared::BlitzTimes* list = shownList(5000);
    ASSERT_NE(list, nullptr);
    server.answer("/times", testing_support::HttpReply::ok(R"(<list><entry name="Zed" score="299399"/>)"
                                                           R"(<entry name="Amy"/>)"
                                                           R"(<entry name="Bo" rank="7" score="298766"/></list>)",
                                                           "text/xml"));
    longestStepWhileWaiting(list, [list] { list->dialogAction("btn_timeGlobal"); });
    struct Row {
        const char* rank;
        const char* name;
        const char* time; // null: the time cell is hidden
    };
    const Row rows[] = {{"1.", "Zed", "1:00.1"}, {"2.", "Amy", nullptr}, {"7.", "Bo", "2:03.4"}};
    constexpr int32_t kRows = larder_shared::BlitzTimes::kRows;
    for (int32_t r = 0; r < kRows; ++r) {
        SCOPED_TRACE(r);
        const sprite::TextSprite* rank = list->cells[size_t(r)];
        const sprite::TextSprite* name = list->cells[size_t(kRows + r)];
        const sprite::TextSprite* time = list->cells[size_t(2 * kRows + r)];
        if (r >= 3) {
            EXPECT_FALSE(rank->isVisible());
            EXPECT_FALSE(name->isVisible());
            EXPECT_FALSE(time->isVisible());
            continue;
        }
        const Row& row = rows[r];
        EXPECT_TRUE(rank->isVisible());
        EXPECT_STREQ(rank->getText().c_str(), row.rank);
        EXPECT_TRUE(name->isVisible());
        EXPECT_STREQ(name->getText().c_str(), row.name);
        EXPECT_EQ(time->isVisible(), row.time != nullptr);
        if (row.time) {
            EXPECT_STREQ(time->getText().c_str(), row.time);
        }
    }
    EXPECT_EQ(buttonState(list, "timearrow_up"), sprite::ButtonMixin::disabled);
    EXPECT_EQ(buttonState(list, "timearrow_down"), sprite::ButtonMixin::disabled);
}

// Times of 60.0 seconds or 30000.0 seconds lie outside what the server
// takes: they are not sent, and the local list shows instead.
TEST_F(OnlineTimesTest, OnlyATimeInsideTheExchangesRangeIsSubmitted)
{
    larder_shared::BlitzTimes* list = shownList(5000);
    ASSERT_NE(list, nullptr);
    server.answer("/submit", testing_support::HttpReply::ok("<list/>", "text/xml"));
    struct Case {
        int32_t time;
        bool sent;
    };
    for (const Case& c : {Case{600, false}, Case{300000, false}, Case{601, true}, Case{299999, true}}) {
        SCOPED_TRACE(c.time);
        const size_t asked = server.requests().size();
        list->setMode(true);
        list->setNewestTime(c.time);
        list->showResult();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (list->waiting() && std::chrono::steady_clock::now() < end) {
            canvas->nextFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(list->online, c.sent);
        if (!c.sent) {
            EXPECT_EQ(server.requests().size(), asked);
            continue;
        }
        ASSERT_TRUE(server.awaitRequests(asked + 1));
        const auto requests = server.requests();
        EXPECT_EQ(requests.back().path, "/submit");
        const std::string score = "&s=" + std::to_string(300000 - c.time);
        EXPECT_EQ(requests.back().query.substr(requests.back().query.size() - score.size()), score);
    }
}

// A failed submission drops only the newest list of its shop: the list
// from before the answered submission shows again, and nothing is sent
// again while that shop has a list.
TEST_F(OnlineTimesTest, AFailedSubmissionShowsTheEarlierListAndSendsNoRetryYet)
{
    larder_shared::BlitzTimes* list = shownList(5000);
    ASSERT_NE(list, nullptr);
    server.answer("/times", testing_support::HttpReply::ok(R"(<list><entry name="Old"/></list>)", "text/xml"));
    longestStepWhileWaiting(list, [list] { list->dialogAction("btn_timeGlobal"); });
    ASSERT_EQ(names(list), std::vector<std::string>{"Old"});

    server.answer("/submit", testing_support::HttpReply::ok(R"(<list><entry name="New"/></list>)", "text/xml"));
    list->setNewestTime(1234);
    longestStepWhileWaiting(list, [list] { list->showResult(); });
    ASSERT_EQ(names(list), std::vector<std::string>{"New"});

    server.answer("/submit", testing_support::HttpReply::withStatus(500, "busy"));
    list->setNewestTime(1000);
    longestStepWhileWaiting(list, [list] { list->showResult(); });
    for (int i = 0; i < 5; ++i)
        canvas->nextFrame();
    EXPECT_FALSE(list->waiting());
    EXPECT_EQ(names(list), std::vector<std::string>{"Old"});
    EXPECT_FALSE(list->exchange->pendingSubmitUrl.empty());
    ASSERT_TRUE(server.awaitRequests(3));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].path, "/submit");
}

TEST_F(OnlineTimesTest, ClosingTheScreenOrTheGameEndsARequestThatHangs)
{
    using Clock = std::chrono::steady_clock;
    larder_shared::BlitzTimes* list = shownList(20000);
    ASSERT_NE(list, nullptr);
    server.answer("/times", testing_support::HttpReply::stalling(50000));
    auto untilAsked = [this](size_t count) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (server.requests().size() < count && Clock::now() < end) {
            canvas->nextFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return server.requests().size() == count;
    };

    // The menu button hides the dialog: the request ends with it.
    list->dialogAction("btn_timeGlobal");
    ASSERT_TRUE(untilAsked(1));
    EXPECT_TRUE(list->waiting());
    auto begin = Clock::now();
    EXPECT_EQ(list->dialogAction("btn_timeMenu"), 2);
    EXPECT_LT(Clock::now() - begin, kLongestFrame);
    EXPECT_FALSE(list->waiting());
    EXPECT_FALSE(list->isVisible());

    // Shown again, it asks again; the game closes meanwhile.
    list->setVisible(true);
    list->dialogAction("btn_timeGlobal");
    ASSERT_TRUE(untilAsked(2));
    begin = Clock::now();
    lang::release(canvas);
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(2));
}

// The "sparkleTrophy" steps the canvas holds for the trophy room.
int32_t CanvasTest::queuedSparkles(larder4::TrophyRoom* room) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
        auto* action = static_cast<sprite::FrameNotify*>(canvas->scheduled.get(i));
        count += action->command.equals("sparkleTrophy") && action->target == room;
    }
    return count;
}

// Each showing of the trophy room starts its sparkle chain anew: the
// "sparkleTrophy" a showing before queued is cancelled, so however often
// the room is shown, one twinkle is on its way.
TEST_F(CanvasTest, EachShowingOfTheTrophyRoomCancelsTheQueuedSparkle)
{
    Larder4Canvas::record().trophies[0] = 1;
    auto* room = dialog<larder4::TrophyRoom>("TrophyRoom");
    ASSERT_NE(room, nullptr);
    auto queued = [this, room] { return queuedSparkles(room); };
    room->setVisible(true);
    EXPECT_EQ(queued(), 1);
    room->setVisible(false);
    room->setVisible(true);
    EXPECT_EQ(queued(), 1);
    room->setVisible(true);
    EXPECT_EQ(queued(), 1);
}

// The sparkle runs over each earned trophy once before any again, twinkling
// in place on the trophy's place plus 10; a profile without a trophy never
// sparkles and queues no next one.
TEST_F(CanvasTest, TheTrophyRoomSparklesEachEarnedTrophyOnceBeforeAnyAgain)
{
    auto* room = dialog<larder4::TrophyRoom>("TrophyRoom");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->twinkles, nullptr);
    auto queued = [this, room] { return queuedSparkles(room); };
    room->setVisible(true);
    room->handleAction(canvas, "sparkleTrophy");
    EXPECT_FALSE(room->twinkles->isVisible()) << "no trophy";
    EXPECT_EQ(queued(), 1) << "only the showing's";

    for (int32_t n : {2, 5, 9})
        Larder4Canvas::record().trophies[n - 1] = 1;
    room->setVisible(true);
    std::set<std::pair<int32_t, int32_t>> places;
    for (int round = 0; round < 3; ++round) {
        room->handleAction(canvas, "sparkleTrophy");
        EXPECT_TRUE(room->twinkles->isVisible());
        places.insert({room->twinkles->centreX, room->twinkles->centreY});
    }
    EXPECT_EQ(places, (std::set<std::pair<int32_t, int32_t>>{{70, 20}, {220, 20}, {20, 70}}));
    EXPECT_TRUE(room->sparkleBag.empty());
    room->handleAction(canvas, "sparkleTrophy");
    EXPECT_EQ(room->sparkleBag.size(), 2u) << "refilled for a new round";
}

// The first sparkle comes 2 to 12 seconds after the room shows, each next
// one 10 to 20 seconds after the last; a sparkle due while the room is
// hidden does nothing and queues no next one.
TEST_F(CanvasTest, TheTrophyRoomSparklesOnlyWhileShownAndAtItsOwnPace)
{
    Larder4Canvas::record().trophies[3] = 1;
    auto* room = dialog<larder4::TrophyRoom>("TrophyRoom");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->twinkles, nullptr);
    auto queuedSteps = [this, room] {
        std::vector<int32_t> counts;
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i) {
            auto* action = static_cast<sprite::FrameNotify*>(canvas->scheduled.get(i));
            if (action->command.equals("sparkleTrophy") && action->target == room)
                counts.push_back(action->count);
        }
        return counts;
    };
    for (int round = 0; round < 20; ++round) {
        room->setVisible(true);
        std::vector<int32_t> first = queuedSteps();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_GE(first[0], 2 * 25);
        EXPECT_LE(first[0], 12 * 25);
        room->handleAction(canvas, "sparkleTrophy");
        EXPECT_TRUE(room->twinkles->isVisible());
        std::vector<int32_t> next = queuedSteps();
        ASSERT_EQ(next.size(), 2u);
        EXPECT_GE(next[1], 10 * 25);
        EXPECT_LE(next[1], 20 * 25);
    }

    room->setVisible(true);
    room->setVisible(false);
    room->twinkles->setVisible(false);
    room->handleAction(canvas, "sparkleTrophy");
    EXPECT_FALSE(room->twinkles->isVisible());
    EXPECT_EQ(queuedSteps().size(), 1u) << "only the showing's";
}

// A reflection stands only under an earned trophy (trophy 1 and trophies
// 6-16 have one) and lights up with it when it is new; the name bubble
// stands at the place the data gives the trophy under the pointer.
TEST_F(CanvasTest, AReflectionShowsUnderAnEarnedTrophyAndTheBubbleAtItsTrophysPlace)
{
    auto* room = dialog<larder4::TrophyRoom>("TrophyRoom");
    ASSERT_NE(room, nullptr);
    sprite::SpriteBase* under1 = room->sprite("trophy_1_shadow_reflection");
    sprite::SpriteBase* under6 = room->sprite("trophy_6_shadow_reflection");
    ASSERT_NE(under1, nullptr);
    ASSERT_NE(under6, nullptr);
    ProgressRecord& r = Larder4Canvas::record();
    r.trophies[0] = 1; // earned since the room last showed
    room->setVisible(true);
    EXPECT_TRUE(under1->isVisible());
    EXPECT_FALSE(under6->isVisible());
    EXPECT_EQ(under1->alphaBalance(), 0);
    auto frames = [this](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            canvas->nextFrame();
    };
    frames(larder4::TrophyRoom::kRevealFrames - 1);
    EXPECT_EQ(under1->alphaBalance(), 0) << "it waits for its trophy's turn";
    frames(2 * larder4::TrophyRoom::kRevealFrames);
    EXPECT_EQ(under1->alphaBalance(), 128);
    EXPECT_EQ(room->sprite("trophy_1")->alphaBalance(), 128);

    // Another profile's record: trophy 6 earned and revealed before, 1 not.
    r.trophies[0] = r.trophiesShown[0] = 0;
    r.trophies[5] = r.trophiesShown[5] = 1;
    room->setVisible(true);
    EXPECT_FALSE(under1->isVisible());
    EXPECT_TRUE(under6->isVisible());
    EXPECT_EQ(under6->alphaBalance(), 128);

    sprite::SpriteBase* bubble = room->sprite("itrophyinfobubble");
    for (const auto& [name, x, y] : {std::tuple{"trophy_6", 260, 30}, std::tuple{"trophy_1", 10, 30}}) {
        send(room, name, window::Event::mouseMoved);
        EXPECT_TRUE(bubble->isVisible()) << name;
        EXPECT_EQ(bubble->x(), x) << name;
        EXPECT_EQ(bubble->y(), y) << name;
    }
}

} // namespace
