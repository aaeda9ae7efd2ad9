// The main menu, the vignettes and the start of a round on the game's own
// application: its Lua host, players, settings store and scene templates.
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneSelection.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/SceneVignette.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "testing/ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace nookery5;
using namespace nookery5_test;

namespace {

// Every front-end Lua function notes its name when called.
constexpr const char* kRecordingScripts = R"(
calls = ""
for _, name in ipairs({ "throbStartButton", "moveReels", "animateProjectorScreen", "animateProjectionLight",
                        "fadeInVignette" }) do
    _G[name] = function() calls = calls .. name .. ";" end
end
)";

// Builds the markup of the scene templates that the tests enter or switch to. Only the main menu
// gets components; the other scenes are 800 by 600 with an empty component list. An id that is
// absent here cannot be made into a scene, which is what the test with the location XYZ relies on.
std::string frontEndSceneTemplates()
{
    std::string menu;
    for (const char* name : {"BUTTON_CHANGENAME", "BUTTON_HOWTOPLAY", "BUTTON_SETTINGS", "BUTTON_TROPHY", "BUTTON_QUIT",
                             "BUTTON_BLITZ", "BUTTON_ATTIC"})
        menu += button(name, 300, 100);
    menu += label("LABEL_WELCOME");
    // Wraps one scene in an element named after its type, so the same helper serves SceneGame and
    // SceneGameBonus alike. Leaving out the components still writes the vector, only with nothing
    // in it.
    auto scene = [](const std::string& type, const std::string& id, const std::string& components = "") {
        return "<" + type + " id='" + id + "'><Integer id='width'>800</Integer><Integer id='height'>600</Integer>"
            + "<Vector id='scenecomponents'>" + components + "</Vector></" + type + ">";
    };
    // The default transition lasts 0 ms, so a plain switch is over within the few frames that
    // enter() runs. A longer time here would leave tests looking at a scene that is still on its
    // way in.
    return scene("SceneSelection", "SCENE_SELECTION", menu) + scene("SceneVignette", "SCENE_VIGNETTE")
        + scene("SceneAttic", "SCENE_ATTIC") + scene("SceneBlitzMenu", "SCENE_BLITZ") + scene("SceneGame", "LEM")
        + scene("SceneGame", "BIK") + scene("SceneGameBonus", "BOO")
        + "<SceneTransitionTitle id='TRANSITION_TITLE'/><AlphaTransition id='TRANSITION_DEFAULT'>"
          "<Integer id='time'>0</Integer></AlphaTransition>";
}

// Builds the string table. The title cards expected further down are put together from these
// values: "Bike shed", " - " and "Blitz" give "Bike shed - Blitz". There is a LEM_3_Story but no
// LEM_2_Story, and that gap is the case of a story card without a text.
std::string texts()
{
    std::string all;
    // Only the first entry spells out std::pair. The list takes its element type from it, a pair
    // of two const char pointers, and the bare braces after it convert to that type. With bare
    // braces alone there would be nothing to deduce the type from.
    for (auto [key, text] : {std::pair{"CTEXT_WELCOME", "Welcome,"},
                             {"1_LOCATION_NAME", "Lemonade stand"},
                             {"2_LOCATION_NAME", "Bike shed"},
                             {"TITLE_SEPARATOR", " - "},
                             {"1_2_TRAILER", "Round 2"},
                             {"1_3_TRAILER", "Round 3"},
                             {"ROUND_TITLE", "Round"},
                             {"LEM_3_Story", "A story"},
                             {"Bonus_Round", "Bonus"},
                             {"Bonus_Transition", "Rebuild"},
                             {"Blitz_Mode", "Blitz"},
                             {"Blitz_Transition", "Fast"},
                             {"REPLAY_DIALOG_HEADER", "The End"},
                             {"ENDOFENTIREGAME_REPLAYDIALOGTEXT", "Again?"}})
        all += std::string("<String id='") + key + "'>" + text + "</String>";
    return all;
}

// Entries made here all name the one 4 by 4 picture that SetUp writes, so a new id needs no new
// file.
std::string imageEntry(const std::string& id) { return "<Image id='" + id + "' file='images/plain.png'/>"; }

// The sections a round's start loads and drops, each with one resource
// that is loaded as soon as it is known, the attic's music and the small
// keepsakes that its title cards show.
std::string roundSections()
{
    std::string sections;
    // Each of these sections holds the same empty script, as only its loaded state matters. ICE
    // has a section but no scene template: it is there to be found dropped when a LEM round
    // starts.
    for (const char* name : {"scenegame", "scenegame_1_LEM", "scenegame_1_LEM_ani", "scenegame_2_BIK",
                             "scenegame_2_BIK_ani", "scenegame_3_ICE", "scenegamebonus_16_BOO", "dialogscrapbook"})
        sections +=
            std::string("<Section><String id='name' value='") + name + "'/><Script id='s' file='s.lua'/></Section>";
    // The attic's music is a Stream and the menu's projector loop a Sound, yet both read the same
    // second of silence. The two keepsakes are the ones that the cards for rounds 2 and 3 of LEM
    // look up in "sceneattic".
    return sections + "<Section><String id='name' value='music'/><Stream id='Music_Attic' file='attic.wav'/></Section>"
        + "<Section><String id='name' value='sceneselection'/>"
          "<Sound id='Music_Projector_Loop' file='attic.wav'/></Section>"
        + "<Section><String id='name' value='sceneattic'/>" + imageEntry("KEEPSAKE_LEM_2_SMALL")
        + imageEntry("KEEPSAKE_LEM_3_SMALL") + "</Section>";
}

// The vignettes' pictures and their continue button, and the replay
// dialog's two buttons (in "default"), each a file of its own (a picture
// n + 1 pixels wide, named in lower case as the game's data is), so that
// one picture is never taken for another.
const std::vector<std::string> kVignettePictures = {"OPENING_VIGNETTE_1", "OPENING_VIGNETTE_2", "OPENING_VIGNETTE_3",
                                                    "CLOSING_VIGNETTE_1", "CLOSING_VIGNETTE_2", "CLOSING_VIGNETTE_3",
                                                    "CLOSING_VIGNETTE_4", "BUTTON_CONTINUE_VIGNETTE"};
// SetUp numbers the widths on through both lists: the eight vignette pictures are 1 to 8 pixels
// wide, so BUTTON_MM is 9 and BUTTON_ATTIC_SMALL is 10.
const std::vector<std::string> kReplayButtonPictures = {"BUTTON_MM", "BUTTON_ATTIC_SMALL"};

// Gives the file name for a picture's id. It goes through unsigned char because std::tolower is
// undefined for a negative value other than EOF, which a plain char above 127 can be.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keeps the id in upper case and lowers only the file name: BUTTON_MM is read from
// images/button_mm.png. SetUp writes the files through the same lowerCase call, so a change to the
// path has to be made in both places.
std::string distinctImageEntries(const std::vector<std::string>& names)
{
    std::string entries;
    for (const std::string& name : names)
        entries += "<Image id='" + name + "' file='images/" + lowerCase(name) + ".png'/>";
    return entries;
}

// The section's name is part of what is tested: the vignette tests look the expected pictures up
// under "scenevignette".
std::string vignetteSection()
{
    return "<Section><String id='name' value='scenevignette'/>" + distinctImageEntries(kVignettePictures)
        + "</Section>";
}

// A second of silence, 16-bit mono at 22050 Hz.
std::string silentWav()
{
    // Writes a number with its lowest byte first, as RIFF files need, whatever the byte order of
    // the machine. For example, 22050 is 0x5622, so word(22050, 4) gives the bytes 22 56 00 00 in
    // hexadecimal.
    auto word = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    // One second is 22050 samples of 2 bytes each, which makes 44100 bytes.
    const std::uint32_t dataBytes = 22050 * 2;
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk with its
    // header and 8 for the data chunk's header make 36, plus the samples. The fmt fields are PCM,
    // one channel, the sample rate, 44100 bytes a second, 2 bytes a sample and 16 bits.
    return "RIFF" + word(36 + dataBytes, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) + word(22050, 4)
        + word(44100, 4) + word(2, 2) + word(16, 2) + "data" + word(dataBytes, 4) + std::string(dataBytes, '\0');
}

// The title cards' pictures load.
class FrontEndFlowTest : public WithPictures<DialogTest> {
protected:
    // Writes the files first, then starts the application and last replaces the Lua functions. The
    // order matters: the sections name these files and may load them as soon as they are known,
    // and the scripts need the application's Lua state.
    void SetUp() override
    {
        data.write("attic.wav", silentWav());
        data.write("s.lua", "");
        data.write("images/plain.png", testing_support::makePng(4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00u)));
        // The counter runs on over both lists and is never reset, so no two of these pictures have
        // the same width. It starts at 1 because a picture needs at least one column.
        int width = 1;
        for (const auto* names : {&kVignettePictures, &kReplayButtonPictures}) {
            for (const std::string& name : *names) {
                data.write("images/" + lowerCase(name) + ".png",
                           testing_support::makePng(width, 1, std::vector<std::uint32_t>(width, 0xFF0000FFu)));
                ++width;
            }
        }
        // The last argument fills the "default" section, where the tests look for the blitz watch
        // and the replay dialog's two button pictures.
        start(mediumTemplate("DIALOG_MEDIUM") + mediumTemplate("DIALOG_NEWPLAYER"), texts(), frontEndSceneTemplates(),
              roundSections() + vignetteSection(), imageEntry("blitz_watch") + distinctImageEntries(kReplayButtonPictures));
        // Also empties the Lua variable "calls", so each test begins with no call noted.
        app->luaState()->runString(kRecordingScripts);
        // storyStage is shared by all the tests and outlives each of them. A test that walks to
        // the replay dialog leaves it at 9, so it has to go back to the first opening picture
        // here.
        storyStage = 1;
    }
    // Not part of SetUp, because the menu behaves differently without a player and one test needs
    // exactly that. The pointer is kept so that tests can change the player's progress after
    // adding her.
    void addAnn()
    {
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        app->playerManager()->addPlayer(ann);
    }
    // Returns every call noted since SetUp. Nothing clears the list between two reads, so a later
    // expectation in the same test includes the earlier calls.
    std::string calls() { return app->luaState()->runString("return calls").toStdString(); }
    // A fresh scene of the template entered and its switch done.
    template <class T>
    Vantor::SmartPtr<T> enter(const std::string& name)
    {
        // The template's id is also the name of the new scene, so requested() and getScene() find
        // it under the same word. The local pointer keeps the scene alive even if the manager lets
        // go of it during the switch.
        Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene(name, name);
        scenes->setNextScene(made.get());
        frames(16, 3);
        return made.cast<T>();
    }
    // Gives a word instead of a null pointer when no switch is pending, so a failed comparison
    // prints something readable.
    std::string requested() const
    {
        return scenes->requestedScene() ? scenes->requestedScene()->name() : std::string("<none>");
    }

    // Null until addAnn() is called.
    std::shared_ptr<Nookery5Player> ann;
};

// The main menu.

// Play tells the story where the player stands: the opening before a
// player's first round, the closing pictures (from their first, which
// leads to the closing game) once the fifteenth container's bonus game is
// won and the closing game is not, the attic otherwise.
TEST_F(FrontEndFlowTest, PlayGoesThroughTheOpeningOrTheClosingWhereThePlayersStoryStands)
{
    // One row is one state of the player's story. The score is that of the first container's third
    // round, and bonusGamesWon counts containers from 1 upwards.
    struct Case {
        const char* what;
        bool firstOpened;
        int round3Score;
        int bonusGamesWon;
        const char* scene;
        bool closing;
    };
    // Each row changes what decides the way. With 14 bonus games won the closing is not yet due,
    // with 15 it is because the sixteenth is still open, and with 16 the story is over and Play
    // leads to the attic again. Either a round-3 score or an opened first container is enough to
    // skip the opening.
    for (const Case& c : {Case{"not begun", false, 0, 0, "SCENE_VIGNETTE", false},
                          Case{"a round-3 score", false, 12, 0, "SCENE_ATTIC", false},
                          Case{"the first container open", true, 0, 0, "SCENE_ATTIC", false},
                          Case{"fourteen bonus games won", true, 12, 14, "SCENE_ATTIC", false},
                          Case{"the closing game due", true, 12, 15, "SCENE_VIGNETTE", true},
                          Case{"the story finished", true, 12, 16, "SCENE_ATTIC", false}}) {
        SCOPED_TRACE(c.what);
        // One player serves all the rows, so each row has to write every field that it depends on.
        if (!ann)
            addAnn();
        ann->openedContainer[0] = c.firstOpened;
        ann->roundScores[0][2] = c.round3Score;
        // Writes false as well as true, so that no bonus game stays won from the row before.
        for (int container = 1; container <= Nookery5Player::kContainers; ++container)
            ann->setBonusRoundCompleted(container, container <= c.bonusGamesWon);
        // Back to 1 for each row, so that a 4 found below can only have been set by this row's
        // click on Play.
        storyStage = 1;
        auto menu = enter<SceneSelection>("SCENE_SELECTION");
        ASSERT_TRUE(menu);
        menu->onAttic();
        EXPECT_EQ(requested(), c.scene);
        EXPECT_EQ(storyStage == 4, c.closing) << "the first closing picture due";
        // Lets the requested switch finish before the next row enters its own menu.
        frames(16, 3);
    }
}

// Goes through two shows to prove that the question is asked again and not just the first time.
// Without a player, Play must leave no switch pending.
TEST_F(FrontEndFlowTest, WithoutPlayersEveryShowOfTheMenuAsksForAName)
{
    for (int show = 0; show < 2; ++show) {
        auto menu = enter<SceneSelection>("SCENE_SELECTION");
        ASSERT_TRUE(menu);
        EXPECT_NE(menu->getDialog("DIALOG_NEWPLAYER"), nullptr) << show;
        menu->onAttic();
        EXPECT_EQ(requested(), "<none>") << "no player: the name dialog, no switch";
        scenes->setNextScene(menu.get());
        enter<Vantor::Scene>("SCENE_ATTIC");
    }
}

TEST_F(FrontEndFlowTest, TheMenuCallsItsScriptsInOrderAndGreetsThePlayer)
{
    addAnn();
    auto menu = enter<SceneSelection>("SCENE_SELECTION");
    ASSERT_TRUE(menu);
    // The separators make this an exact check of the order and of the number of calls. The
    // vignette's fade is recorded too, so it would show up here if the menu called it.
    EXPECT_EQ(calls(), "throbStartButton;moveReels;animateProjectorScreen;animateProjectionLight;");
    auto* welcome = dynamic_cast<Vantor::Label*>(menu->child("LABEL_WELCOME", true));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->text().str(), "Welcome, Ann");
    // The greeting has to line up with the button for changing the name.
    EXPECT_EQ(welcome->x(), menu->child("BUTTON_CHANGENAME", true)->x());
    enter<Vantor::Scene>("SCENE_ATTIC");
    // The local pointer still owns the menu, so its address cannot have been given to another
    // scene by the time the list is searched for it.
    const auto& list = scenes->scenes();
    EXPECT_EQ(std::find(list.begin(), list.end(), Vantor::SmartPtr<Vantor::Scene>(menu.get())), list.end())
        << "hidden, the menu leaves the scene manager";
}

TEST_F(FrontEndFlowTest, LeavingTheMenuStopsItsProjectorLoopAndTheNextMenuStartsItsOwn)
{
    std::shared_ptr<Vantor::SoundManager> sound = app->soundManager();
    // On a machine without sound output there may be no sound object to look at, so the test is
    // skipped and does not fail.
    if (!sound || !sound->isSoundAvailable())
        GTEST_SKIP() << "no sound output";
    addAnn();
    auto menu = enter<SceneSelection>("SCENE_SELECTION");
    ASSERT_TRUE(menu && menu->projectorSound());
    EXPECT_EQ(menu->projectorSound()->users(), 1);
    EXPECT_TRUE(menu->projectorSound()->isLooped());
    enter<Vantor::Scene>("SCENE_ATTIC");
    // Reading the old menu's sound after the switch works because the local pointer keeps that
    // menu alive.
    EXPECT_EQ(menu->projectorSound()->users(), 0) << "stopped when the menu is left";
    auto next = enter<SceneSelection>("SCENE_SELECTION");
    ASSERT_TRUE(next && next->projectorSound());
    // Each menu has a sound object of its own, so the count of 0 on the old one and of 1 on the
    // new one are independent readings.
    EXPECT_NE(next->projectorSound(), menu->projectorSound());
    EXPECT_EQ(next->projectorSound()->users(), 1);
}

// The setting goes the whole way from a file on disk through a property store into the running
// settings manager, and a new menu is entered after each change. Running with true first shows
// that the button can appear at all, so its absence with false is the setting's doing.
TEST_F(FrontEndFlowTest, MoreGamesStayHiddenWhenTheSettingSaysSoEvenFromTheFile)
{
    data.write("properties/moregames.xml",
               "<root><Vector id='components'>" + button("BUTTON_MOREGAMES", 10, 10) + "</Vector></root>");
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        data.write("settings.xml",
                   std::string("<root><Boolean id='showmoregames'>") + (shown ? "true" : "false")
                       + "</Boolean></root>");
        Vantor::PropertyStore settings("settings.xml");
        ASSERT_TRUE(settings.loadFile("settings.xml"));
        // The application hands out its settings through a more general type, and the cast is
        // needed to reach the store that readFrom fills.
        std::dynamic_pointer_cast<Vantor::SettingsManager>(app->gameSettings())->settings().readFrom(settings);
        auto menu = enter<SceneSelection>("SCENE_SELECTION");
        ASSERT_TRUE(menu);
        Vantor::GameNode* moreGames = menu->child("BUTTON_MOREGAMES", true);
        ASSERT_NE(moreGames, nullptr);
        EXPECT_EQ(moreGames->isVisible(), shown);
    }
}

// The vignettes.

TEST_F(FrontEndFlowTest, TheOpeningStepsThroughThreePicturesToTheAttic)
{
    addAnn();
    auto vignette = enter<SceneVignette>("SCENE_VIGNETTE");
    ASSERT_TRUE(vignette);
    // What must hold while one picture is up: the story step, the name of its button and all the
    // script calls so far.
    struct Step {
        int stage;
        const char* next;
        const char* calls;
    };
    // The step is already 0 while the third picture is showing, so 0 does not mean that the
    // opening has been left. The fades add up: none for the first picture, one for the second and
    // two for the third.
    for (const Step& s : {Step{1, "Show_Opening_Vignette_2", ""}, Step{2, "Show_Opening_Vignette_3", "fadeInVignette;"},
                          Step{0, "Show_Attic", "fadeInVignette;fadeInVignette;"}}) {
        SCOPED_TRACE(s.next);
        EXPECT_EQ(storyStage, s.stage);
        ASSERT_NE(vignette->continueButton(), nullptr);
        EXPECT_EQ(vignette->continueButton()->name(), s.next);
        EXPECT_EQ(calls(), s.calls) << "no fade for the first picture";
        ASSERT_NE(vignette->overlay(), nullptr);
        vignette->onContinue();
    }
    // Checked without running another frame, while the switch is still only requested.
    EXPECT_EQ(requested(), "SCENE_ATTIC");
}

// Each picture: the opening ones fade in over the one before (the scene's
// own picture), the closing ones stand on both; from the second picture on
// the picture and the button wait at alpha 0 for the script's fade. The
// button stays in front of the picture. A player without a score sees the
// opening from its first picture whatever the step was, and each visit is
// a new scene: the one left is gone from the scene manager.
TEST_F(FrontEndFlowTest, EachStoryPictureShowsOverTheRightBackground)
{
    struct Step {
        int stage; // set before a new scene is entered; 0: the button is clicked
        const char* background; // empty: the scene's own
        const char* overlay;
        bool waitsForTheFade;
    };
    // An empty name stands for no picture, because the scene's template gives it none of its own.
    auto vignetteImage = [&](const char* name) {
        return *name ? app->resourceManager()->getImage("scenevignette", name) : nullptr;
    };
    addAnn();
    Vantor::SmartPtr<SceneVignette> vignette;
    // Steps 4 and 5 are both entered as new scenes, since a click on the first closing picture
    // leads to a game and not to the second picture. A new scene shows its picture at once, on a
    // background of the same picture. A click inside the scene brings one that waits: after step
    // 5, the first click shows CLOSING_VIGNETTE_3 at alpha 0.
    for (const Step& s :
         {Step{3, "", "OPENING_VIGNETTE_1", false}, Step{0, "OPENING_VIGNETTE_1", "OPENING_VIGNETTE_2", true},
          Step{0, "OPENING_VIGNETTE_2", "OPENING_VIGNETTE_3", true},
          Step{4, "CLOSING_VIGNETTE_1", "CLOSING_VIGNETTE_1", false},
          Step{5, "CLOSING_VIGNETTE_2", "CLOSING_VIGNETTE_2", false},
          Step{0, "CLOSING_VIGNETTE_3", "CLOSING_VIGNETTE_3", true},
          Step{0, "CLOSING_VIGNETTE_4", "CLOSING_VIGNETTE_4", true}}) {
        SCOPED_TRACE(s.overlay);
        if (s.stage == 4) {
            // The closing pictures come once the story's rounds are played.
            ann->roundScores[0][0] = 15;
            ann->setBonusRoundCompleted(15, true);
        }
        if (s.stage != 0) {
            storyStage = s.stage;
            // Holds the old scene while the new one is made. Otherwise the new scene could be
            // given the freed address, and the search below would find it in place of the old one.
            // In the first row this is null.
            Vantor::SmartPtr<SceneVignette> left = vignette;
            vignette = enter<SceneVignette>("SCENE_VIGNETTE");
            const auto& list = scenes->scenes();
            EXPECT_EQ(std::find(list.begin(), list.end(), Vantor::SmartPtr<Vantor::Scene>(left.get())), list.end());
        } else {
            vignette->onContinue();
        }
        ASSERT_TRUE(vignette);
        ASSERT_NE(vignette->overlay(), nullptr);
        Vantor::Button* button = vignette->continueButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(vignette->image(), vignetteImage(s.background));
        EXPECT_EQ(vignette->overlay()->image(), vignetteImage(s.overlay));
        // Two missing pictures would also compare as equal, so the picture has to exist for the
        // comparison before this to mean something.
        ASSERT_TRUE(vignette->overlay()->image());
        // The recording script only notes its name and fades nothing, so alpha stays where the
        // scene has put it.
        EXPECT_EQ(vignette->overlay()->color().alpha(), s.waitsForTheFade ? 0.0f : 1.0f);
        EXPECT_EQ(button->color().alpha(), s.waitsForTheFade ? 0.0f : 1.0f);
        EXPECT_EQ(button->image(), vignetteImage("BUTTON_CONTINUE_VIGNETTE"));
        EXPECT_EQ(button->x(), 692.0f);
        EXPECT_EQ(button->y(), 502.0f);
        bool buttonAfterOverlay = false;
        // Children later in the list are drawn later. Once the button is found the flag stays
        // true, however many siblings follow.
        for (Vantor::GameNode* child = vignette->overlay()->nextSibling(); child; child = child->nextSibling())
            buttonAfterOverlay = buttonAfterOverlay || child == button;
        EXPECT_TRUE(buttonAfterOverlay) << "the button is drawn over the picture";
    }
}

TEST_F(FrontEndFlowTest, TheFirstClosingPictureStartsTheLastBonusGameBehindItsCard)
{
    addAnn();
    // A score and the fifteenth bonus game, without the sixteenth, is the state in which the
    // closing game is due.
    ann->roundScores[0][0] = 15;
    ann->setBonusRoundCompleted(15, true);
    storyStage = 4;
    auto vignette = enter<SceneVignette>("SCENE_VIGNETTE");
    ASSERT_TRUE(vignette);
    // The button already bears the name of the second closing picture, although this click leads
    // to the bonus game first.
    EXPECT_EQ(vignette->continueButton()->name(), "ClosingVignette_2");
    vignette->onContinue();
    // Read before any frame runs, while the round is still the requested scene and the card still
    // the transition in use.
    auto* bonus = dynamic_cast<SceneGameBase*>(scenes->requestedScene());
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->name(), "BOO");
    EXPECT_EQ(bonus->mode, 3);
    EXPECT_TRUE(dynamic_cast<SceneTransitionTitle*>(scenes->transition())) << "a bonus game's card";
}

TEST_F(FrontEndFlowTest, AfterTheLastBonusGameThePicturesEndInTheReplayDialogWhoseLeftButtonMakesAMenu)
{
    addAnn();
    ann->roundScores[0][0] = 15;
    ann->setBonusRoundCompleted(15, true);
    ann->setBonusRoundCompleted(16, true);
    storyStage = 5;
    auto vignette = enter<SceneVignette>("SCENE_VIGNETTE");
    ASSERT_TRUE(vignette);
    // This is the fixture's own menu and not one that the test entered. With it gone there is no
    // SCENE_SELECTION left, so the one found at the end must have been made by the button.
    scenes->removeScene(menu.get());
    // Starting from step 5, two clicks change the picture and the third opens the replay dialog,
    // leaving the step at 9.
    for (const char* next : {"ClosingVignette_3", "ClosingVignette_4", "ClosingVignette_5"}) {
        ASSERT_NE(vignette->continueButton(), nullptr);
        EXPECT_EQ(vignette->continueButton()->name(), next);
        vignette->onContinue();
    }
    EXPECT_EQ(storyStage, 9);
    auto* replay = dynamic_cast<DialogMedium*>(vignette->getDialog("REPLAY DIALOG"));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->headerLabel()->text().str(), "The End");
    EXPECT_EQ(scenes->getScene("SCENE_SELECTION"), nullptr);
    click(replay->leftButton());
    // Enough frames for the dialog to close and the switch behind it to finish.
    frames(16, 40);
    EXPECT_NE(scenes->getScene("SCENE_SELECTION"), nullptr) << "a menu is made when none exists";
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_SELECTION");
}

// The story's end: the replay dialog says so and its buttons wear the main
// menu's and the attic's pictures; the right one leads to a new attic.
TEST_F(FrontEndFlowTest, TheReplayDialogsRightButtonLeadsToTheAttic)
{
    addAnn();
    ann->roundScores[0][0] = 15;
    ann->setBonusRoundCompleted(15, true);
    ann->setBonusRoundCompleted(16, true);
    // Starts at the last closing picture, so that a single click opens the dialog.
    storyStage = 7;
    auto vignette = enter<SceneVignette>("SCENE_VIGNETTE");
    ASSERT_TRUE(vignette);
    ASSERT_NE(vignette->continueButton(), nullptr);
    EXPECT_EQ(vignette->continueButton()->name(), "ClosingVignette_5");
    vignette->onContinue();
    auto* replay = dynamic_cast<DialogMedium*>(vignette->getDialog("REPLAY DIALOG"));
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->parent(), vignette.get());
    EXPECT_EQ(replay->messageLabel()->text().str(), "Again?");
    ASSERT_NE(replay->leftButton(), nullptr);
    ASSERT_NE(replay->rightButton(), nullptr);
    EXPECT_EQ(replay->leftButton()->image(), app->resourceManager()->getImage("default", "BUTTON_MM"));
    EXPECT_EQ(replay->rightButton()->image(), app->resourceManager()->getImage("default", "BUTTON_ATTIC_SMALL"));
    // Guards the comparison above against passing with a picture missing on both sides.
    ASSERT_TRUE(replay->rightButton()->image());
    click(replay->rightButton());
    frames(16, 40);
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_ATTIC");
}

// Starting a round.

TEST_F(FrontEndFlowTest, ARoundStartsBehindTheCardItsStarterCalls)
{
    // One row is one call of startRound, with the card that must come of it.
    struct Case {
        const char* what;
        bool fromAttic;
        const char* code;
        int round, mode;
        const char* title; // empty: the plain transition
        const char* story;
        const char* section; // of the card's picture; empty: none
        const char* picture;
    };
    // The first and third rows make the same call, LEM round 3 in mode 5. From the attic it gets a
    // card with a title, story and keepsake, elsewhere only the plain transition. The bonus game
    // and the blitz round get their cards without the attic.
    for (const Case& c : {Case{"story, from the attic", true, "LEM", 3, 5, "Lemonade stand - Round 3", "A story",
                               "sceneattic", "KEEPSAKE_LEM_3_SMALL"},
                          Case{"story without a text, from the attic", true, "LEM", 2, 5, "Lemonade stand - Round 2",
                               "", "sceneattic", "KEEPSAKE_LEM_2_SMALL"},
                          Case{"story, elsewhere", false, "LEM", 3, 5, "", "", "", ""},
                          Case{"a bonus game", false, "BOO", 0, 3, "Bonus", "Rebuild", "", ""},
                          Case{"blitz", false, "BIK", 0, 0, "Bike shed - Blitz", "Fast", "default", "blitz_watch"}}) {
        SCOPED_TRACE(c.what);
        if (c.fromAttic) {
            // The attic has to be the current scene when startRound is called. Nothing in this
            // loop clears the selection, so the third row still has LEM and 2 selected and gets no
            // card all the same.
            enter<Vantor::Scene>("SCENE_ATTIC");
            // The console starts the keepsake it selected; the card shows its titles.
            selectedLocation = c.code;
            selectedRound = c.round;
        }
        ASSERT_TRUE(SceneAttic::startRound(c.code, c.round, c.mode));
        auto* round = dynamic_cast<SceneGameBase*>(scenes->requestedScene());
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->name(), c.code);
        EXPECT_EQ(round->mode, c.mode);
        EXPECT_EQ(round->round, c.round);
        auto* card = dynamic_cast<SceneTransitionTitle*>(scenes->transition());
        // A row with an empty title expects no card at all, so its other texts are not looked at.
        EXPECT_EQ(card != nullptr, *c.title != '\0');
        if (card) {
            EXPECT_EQ(card->titleText.str(), c.title);
            EXPECT_EQ(card->storyText.str(), c.story);
            if (*c.picture == '\0') {
                EXPECT_FALSE(card->picture);
            } else {
                ASSERT_TRUE(card->picture);
                EXPECT_EQ(card->picture->image(), app->resourceManager()->getImage(c.section, c.picture));
            }
        }
        // Goes back to the fixture's menu, so that a row which is not played from the attic does
        // not find it still current.
        scenes->setNextScene(menu.get());
        frames(16, 3);
    }
}

// The round's sections are queued with "scenegame", the other locations'
// and the scrapbook's dropped, and the music fades out over 2.5 s.
TEST_F(FrontEndFlowTest, ARoundsStartLoadsItsSectionsDropsTheOthersAndFadesTheMusicOut)
{
    std::shared_ptr<Vantor::ResourceManager> resources = app->resourceManager();
    auto loaded = [&](const std::string& section) { return resources->section(section)->isLoaded(); };
    // The sections to be dropped are loaded first and the round's own are unloaded, so each result
    // below is a change that startRound has made.
    resources->startLoading("scenegame_2_BIK");
    resources->startLoading("scenegame_2_BIK_ani");
    resources->waitForLoading(1);
    for (const char* mine : {"scenegame", "scenegame_1_LEM", "scenegame_1_LEM_ani"})
        resources->unloadSection(mine);
    std::shared_ptr<Vantor::SoundManager> sound = app->soundManager();
    // Only the music needs sound output. The sections are checked either way.
    const bool withMusic = sound && sound->isSoundAvailable();
    if (withMusic) {
        ASSERT_TRUE(sound->playStream(resources->getSoundStream("music", "Music_Attic"), false,
                                      Vantor::SoundManager::kStreamLooped));
    }

    ASSERT_TRUE(SceneAttic::startRound("LEM", 1, 5));
    // startRound only queues the sections, so the queue has to run empty before their state is
    // read.
    resources->waitForLoading(1);
    for (const char* mine : {"scenegame", "scenegame_1_LEM", "scenegame_1_LEM_ani"})
        EXPECT_TRUE(loaded(mine)) << mine;
    for (const char* other :
         {"scenegame_2_BIK", "scenegame_2_BIK_ani", "scenegame_3_ICE", "scenegamebonus_16_BOO", "dialogscrapbook"})
        EXPECT_FALSE(loaded(other)) << other;
    if (!withMusic)
        return;
    std::shared_ptr<Vantor::SoundStream> music = sound->currentStream();
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->targetVolume, 0.0f);
    // Ten updates of 125 ms are 1250 ms, half of the 2500 ms fade, so the volume must be at 0.5.
    // The same again brings it to 0.
    for (int i = 0; i < 10; ++i)
        sound->update(125);
    EXPECT_NEAR(music->fadeVolume, 0.5f, 0.001f);
    for (int i = 0; i < 10; ++i)
        sound->update(125);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.0f);
}

TEST_F(FrontEndFlowTest, AnUnknownLocationStartsNothingAndLeavesTheSectionsAsTheyAre)
{
    // BIK is loaded and "scenegame" is not, the reverse of what starting a LEM round leaves
    // behind. Had the failed call touched the sections before finding no such location, one of the
    // two would have flipped.
    std::shared_ptr<Vantor::ResourceManager> resources = app->resourceManager();
    resources->startLoading("scenegame_2_BIK");
    resources->waitForLoading(1);
    resources->unloadSection("scenegame");
    EXPECT_FALSE(SceneAttic::startRound("XYZ", 1, 5));
    // Gives a load that was queued by mistake the time to finish, so that it would be seen.
    resources->waitForLoading(1);
    EXPECT_EQ(requested(), "<none>");
    EXPECT_EQ(scenes->getScene("XYZ"), nullptr);
    EXPECT_TRUE(resources->section("scenegame_2_BIK")->isLoaded());
    EXPECT_FALSE(resources->section("scenegame")->isLoaded());
}

} // namespace
