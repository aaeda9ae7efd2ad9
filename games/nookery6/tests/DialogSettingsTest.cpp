/*
 * Checks the settings dialog: its volume sliders, the fullscreen and sharing switches, and what OK
 * and Cancel do with them. The fixture starts a game with known volumes, and the tests work the
 * dialog's children by name and compare three places: the sound manager for what is heard, the
 * settings for what is stored, and the window for its mode. A slider move reaches the sound
 * manager at once, while the settings change only on OK. The settings object exists only once the
 * game has started, so values are set after start and before the dialog is opened.
 */
#include "games/nookery6/dialogs/DialogSettings.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "games/nookery_shared/SliderTick.h"
#include "testing/FakeClock.h"

#include <memory>

using namespace nookery6_test;
using nookery6::DialogSettings;

namespace {

std::string settingsTemplate()
{
    // Both sliders run from 0 to 1, the scale of the volumes, so the tests compare slider values
    // and volumes directly.
    const std::string slider = "<Float id='minvalue'>0</Float><Float id='maxvalue'>1</Float>"
                               "<Button id='button'><Float id='width'>10</Float><Float id='height'>10</Float></Button>";
    return dialog("DialogSettings", "DIALOG_SETTINGS",
                  button("Switch", "SWITCH_FULLSCREEN", 20, 20) + label("LABEL_FULLSCREEN", 150, 20)
                      + button("Switch", "SWITCH_SHARE_BEST_TIMES", 20, 80) + label("LABEL_SHARETIMES", 150, 80)
                      + button("Slider", "SLIDER_FXVOL", 20, 140, slider)
                      + button("Slider", "SLIDER_MUSICVOL", 20, 200, slider) + button("Button", "BUTTON_OK", 20, 300)
                      + button("Button", "BUTTON_CANCEL", 300, 300));
}

struct DialogSettingsTest : GameDialogTest {
    void startWith(const std::string& texts = "")
    {
        start(settingsTemplate(), texts);
        // The two volumes differ, so a dialog that mixed up the two sliders would show. This has
        // to follow start, which makes the settings.
        settings()->setSoundVolume(0.8f);
        settings()->setMusicVolume(0.2f);
    }
    // The application keeps the object; the pointer is null if its settings are of another class
    // and is not to be kept past TearDown.
    nookery6::Nookery6GameSettings* settings() const
    {
        return dynamic_cast<nookery6::Nookery6GameSettings*>(app->gameSettings().get());
    }
    Vantor::SmartPtr<DialogSettings> open()
    {
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_SETTINGS");
        Vantor::SmartPtr<DialogSettings> dialog(dynamic_cast<DialogSettings*>(made.get()));
        EXPECT_TRUE(dialog);
        if (dialog)
            menu->openDialog(dialog.get());
        return dialog;
    }
    // Installed for tests that drive time; it outlives the game (dropped
    // after TearDown), so the loader thread never sees it gone.
    std::unique_ptr<testing_support::FakeClock> fakeClock;

    // Moves a slider as the player does: a new value, then its report.
    void slide(DialogSettings& dialog, const char* name, float value)
    {
        // A failed assertion in this helper leaves only the helper, not the test that called it.
        auto* slider = childOf<Vantor::Slider>(&dialog, name);
        ASSERT_NE(slider, nullptr);
        slider->setValue(value);
        slider->call(slider);
    }
};

TEST(DialogSettingsSound, TheSliderSoundRisesWithTheValue)
{
    // The rows agree with 1 + 5 x value / (maximum + 1), cut to a whole number. For a maximum of
    // 1, 0.39 gives 1.975 and so 1, 0.4 gives 2, and 1 gives 3.5 and so 3. For 100 of 100 it is
    // 5.95 and so 5.
    const struct {
        float value, maximum;
        int number;
    } rows[] = {{0.0f, 1.0f, 1}, {0.39f, 1.0f, 1}, {0.4f, 1.0f, 2}, {1.0f, 1.0f, 3}, {100.0f, 100.0f, 5}};
    for (const auto& row : rows)
        EXPECT_EQ(nookery_shared::sliderSoundNumber(row.value, row.maximum), row.number)
            << row.value << "/" << row.maximum;
    // A maximum of -1 from the data divides by zero: no wrapped int.
    EXPECT_EQ(nookery_shared::sliderSoundNumber(0.0f, -1.0f), 1);
    // With a divisor of zero the quotient is infinite, and turning that into an int is undefined
    // in C++. The result has to keep the right side of the range 1 to 5: above it for a positive
    // value, below it for a negative one.
    EXPECT_GT(nookery_shared::sliderSoundNumber(1.0f, -1.0f), 5);
    EXPECT_LT(nookery_shared::sliderSoundNumber(-1.0f, -1.0f), 1);
}

TEST_F(DialogSettingsTest, AHeldKnobSoundsAgainOnlyAfterMoreThan500Ms)
{
    // The clock starts above 0, because a lastSliderSoundTime of 0 stands for no sound yet.
    fakeClock = std::make_unique<testing_support::FakeClock>(5'000'000'000ull);
    testing_support::FakeClock& clock = *fakeClock;
    // The loader thread's waits must not move the time this test reads.
    clock.keepToThisThread();
    startWith();
    Vantor::SmartPtr<DialogSettings> dialog = open();
    auto* slider = childOf<Vantor::Slider>(dialog.get(), "SLIDER_FXVOL");
    dialog->update(16);
    EXPECT_EQ(dialog->lastSliderSoundTime, 0u) << "no sound while the knob is not held";

    // Setting the flag by hand holds the knob down without any mouse messages.
    slider->knob()->setFlag(Vantor::Button::kPressed, true);
    dialog->update(16);
    const std::uint64_t first = dialog->lastSliderSoundTime;
    EXPECT_EQ(first, clock.nowMs());
    // Exactly 500 ms is still too early and 501 is enough. The pause is measured by the clock and
    // not by the 16 ms handed to update, or the time noted below would not be first + 501.
    clock.advance(500);
    dialog->update(16);
    EXPECT_EQ(dialog->lastSliderSoundTime, first);
    clock.advance(1);
    dialog->update(16);
    EXPECT_EQ(dialog->lastSliderSoundTime, first + 501);
}

TEST_F(DialogSettingsTest, CancelPutsBackTheVolumesHeardBefore)
{
    startWith();
    Vantor::SoundManager& sound = *app->soundManager();
    // The sound manager starts from the same volumes as the settings, as it would in a running
    // game. It must be set before the dialog opens, because these are the values Cancel has to
    // bring back.
    sound.setSoundVolume(0.8f);
    sound.setMusicVolume(0.2f);
    Vantor::SmartPtr<DialogSettings> dialog = open();
    EXPECT_FLOAT_EQ(childOf<Vantor::Slider>(dialog.get(), "SLIDER_FXVOL")->value(), 0.8f);
    slide(*dialog, "SLIDER_FXVOL", 0.3f);
    slide(*dialog, "SLIDER_MUSICVOL", 0.9f);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 0.3f) << "heard at once";
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(settings()->soundVolume(), 0.8f) << "but not stored";

    click(childOf(dialog.get(), "BUTTON_CANCEL"));
    EXPECT_FLOAT_EQ(sound.soundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(settings()->soundVolume(), 0.8f);
}

TEST_F(DialogSettingsTest, OkStoresEverythingAndSwitchesTheWindowOnlyWhenTheModeChanges)
{
    startWith();
    // Both turns run in one game on purpose, with no TearDown between them: the second dialog must
    // show what the first one's OK stored. Hence the sharing switch is off in the first turn and
    // on in the second.
    for (bool toggle : {false, true}) {
        SCOPED_TRACE(toggle);
        // The count starts anew for each turn, so it shows only the mode switches made by this OK.
        window->switches = 0;
        Vantor::SmartPtr<DialogSettings> dialog = open();
        auto* fullscreen = childOf<Vantor::Switch>(dialog.get(), "SWITCH_FULLSCREEN");
        EXPECT_EQ(fullscreen->isChecked(), window->fullscreen);
        if (toggle)
            fullscreen->setChecked(!fullscreen->isChecked());
        auto* share = childOf<Vantor::Switch>(dialog.get(), "SWITCH_SHARE_BEST_TIMES");
        EXPECT_EQ(share->isChecked(), toggle) << "shows what the last OK stored";
        share->setChecked(true);
        // Neither volume equals its starting value or the other one, so a value left unstored or
        // stored in the wrong place is noticed.
        slide(*dialog, "SLIDER_FXVOL", 0.5f);
        slide(*dialog, "SLIDER_MUSICVOL", 0.6f);
        click(childOf(dialog.get(), "BUTTON_OK"));
        EXPECT_EQ(window->switches, toggle ? 1 : 0);
        EXPECT_EQ(settings()->isFullscreen(), window->fullscreen);
        EXPECT_TRUE(settings()->isShareOnline());
        EXPECT_FLOAT_EQ(settings()->soundVolume(), 0.5f);
        EXPECT_FLOAT_EQ(settings()->musicVolume(), 0.6f);
        EXPECT_FLOAT_EQ(app->soundManager()->soundVolume(), 0.5f);
        // Lets the game run on after OK before the next turn opens a dialog with the same id.
        frames(50, 2);
    }
    // What OK stored reaches the registry: a new settings object reads it back.
    nookery6::Nookery6GameSettings reread(app->luaState(), app->gameId());
    // The new object holds only what load() gives it, so the expectations below test the saved
    // values and not those in the first object.
    reread.load();
    EXPECT_FLOAT_EQ(reread.soundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(reread.musicVolume(), 0.6f);
    EXPECT_TRUE(reread.isShareOnline());
}

TEST_F(DialogSettingsTest, SharingIsOfferedOnlyWithOnlineScoresAndExtras)
{
    // The second and third rows each take away one of the two conditions, which shows that either
    // one alone hides the switch.
    const struct {
        bool onlineScores;
        const char* extras;
        bool shown;
    } rows[] = {{true, "Yes", true}, {false, "Yes", false}, {true, "No", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extras);
        startWith(std::string("<String id='SHOW_EXTRAS_BUTTON'>") + row.extras + "</String>");
        // Set before open(), since the dialog is checked right after opening and gets no later
        // update.
        settings()->table().field("onlinescores").set(row.onlineScores);
        Vantor::SmartPtr<DialogSettings> dialog = open();
        EXPECT_EQ(childOf<Vantor::Switch>(dialog.get(), "SWITCH_SHARE_BEST_TIMES")->isVisible(), row.shown);
        EXPECT_EQ(childOf<Vantor::Label>(dialog.get(), "LABEL_SHARETIMES")->isVisible(), row.shown);
        TearDown();
    }
}

TEST_F(DialogSettingsTest, TheCaptionClicksTheSwitchAndAFixedWindowDisablesIt)
{
    startWith();
    Vantor::SmartPtr<DialogSettings> dialog = open();
    auto* fullscreen = childOf<Vantor::Switch>(dialog.get(), "SWITCH_FULLSCREEN");
    // With the caption as its hit node, the switch also answers to clicks on the text beside it.
    EXPECT_EQ(fullscreen->hitNode(), dialog->child("LABEL_FULLSCREEN", true));
    EXPECT_TRUE(fullscreen->isEnabled());

    // The first dialog has been checked already; a new one is opened so that the change is in
    // place when its switch is set up.
    window->windowedPossible = false;
    Vantor::SmartPtr<DialogSettings> fixed = open();
    EXPECT_FALSE(childOf<Vantor::Switch>(fixed.get(), "SWITCH_FULLSCREEN")->isEnabled());
}

} // namespace
