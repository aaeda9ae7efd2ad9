/*
 * Ties the dialog's controls to the game's stored settings. Reading the properties wraps the
 * controls in a SettingsView, fills it from the settings and wires the sliders and buttons to the
 * handlers. A moving slider changes only the sound manager, so the settings object still holds the
 * old volumes, and onCancel undoes the change by reading them back. onOk first writes the view
 * into the settings and then leaves through onCancel, which by then finds the accepted values.
 * Without settings the dialog still closes but stores nothing.
 */
#include "games/nookery5/dialogs/DialogSettings.h"

#include "engine/app/Application.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/SliderTick.h"
#include "platform/system/Clock.h"

namespace nookery5 {

namespace {

using nookery_shared::memberCallback;
using nookery_shared::templateChild;
using nookery_shared::templateChildAs;

// Null without an application, or when its settings object is not a SettingsManager. The caller
// does not own the result.
Vantor::SettingsManager* settingsStore()
{
    return Vantor::gApplication ? dynamic_cast<Vantor::SettingsManager*>(Vantor::gApplication->gameSettings().get())
                                : nullptr;
}

Vantor::GameWindow* gameWindow() { return Vantor::gApplication ? Vantor::gApplication->gameWindow().get() : nullptr; }

} // namespace

Nookery5GameSettings* gameSettings()
{
    Vantor::SettingsManager* store = settingsStore();
    // The address is cast rather than the reference, so a store with another settings type gives
    // null instead of throwing.
    return store ? dynamic_cast<Nookery5GameSettings*>(&store->settings()) : nullptr;
}

void DialogSettings::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery5::readProperties(node);
    SettingsView::Controls controls{templateChildAs<Vantor::Switch>(*this, "SWITCH_FULLSCREEN"),
                                    templateChildAs<Vantor::Switch>(*this, "SWITCH_SHARE_BEST_TIMES"),
                                    templateChildAs<Vantor::Slider>(*this, "SLIDER_FXVOL"),
                                    templateChildAs<Vantor::Slider>(*this, "SLIDER_MUSICVOL")};
    const Vantor::GameWindow* window = gameWindow();
    m_view = std::make_unique<SettingsView>(std::move(controls), window);
    const Nookery5GameSettings* settings = gameSettings();
    if (settings) {
        // The view is filled before the sliders are connected below, so placing the knobs cannot
        // reach the volume handlers through those connections.
        copySettings(*settings, *m_view);
        m_view->setShareOnline(settings->isShareOnline());
    } else {
        Vantor::log("DialogSettings: no game settings to show");
    }
    connect("SLIDER_FXVOL", this, &memberCallback<DialogSettings, &DialogSettings::onSoundVolumeChanged>);
    connect("BUTTON_OK", this, &memberCallback<DialogSettings, &DialogSettings::onOk>);
    connect("BUTTON_CANCEL", this, &memberCallback<DialogSettings, &DialogSettings::onCancel>);
    connect("SLIDER_MUSICVOL", this, &memberCallback<DialogSettings, &DialogSettings::onMusicVolumeChanged>);
    // The local controls were moved into the view above, so the handles are read back from there.
    const SettingsView::Controls& parts = m_view->controls();
    if (parts.fullscreen) {
        if (Vantor::GameNode* caption = templateChild(*this, "LABEL_FULLSCREEN"))
            parts.fullscreen->setHitNode(caption);
        if (window && !window->windowedPossible)
            parts.fullscreen->setEnabled(false);
    }
    Vantor::GameNode* shareCaption = templateChild(*this, "LABEL_SHARETIMES");
    if (parts.shareTimes && shareCaption)
        parts.shareTimes->setHitNode(shareCaption);
    // The game's settings must be asked here: the view's own onlineScores() stays true and would
    // show the switch regardless. Without settings both the switch and its caption are hidden.
    const bool sharing = settings && settings->onlineScores();
    if (parts.shareTimes)
        parts.shareTimes->setVisible(sharing);
    if (shareCaption)
        shareCaption->setVisible(sharing);
}

void DialogSettings::onShow()
{
    DialogNookery5::onShow();
    fadeIn();
}

void DialogSettings::update(int elapsedMs)
{
    // The tick is timed by the system clock against lastTickTime, which the dialog keeps between
    // frames, and not by elapsedMs.
    DialogNookery5::update(elapsedMs);
    if (m_view && m_view->controls().fxVolume)
        nookery_shared::playSliderTick(*m_view->controls().fxVolume, platform::nowMs(), lastTickTime);
}

void DialogSettings::onSoundVolumeChanged()
{
    if (const std::shared_ptr<Vantor::SoundManager> sound = soundManager(); sound && m_view)
        sound->setSoundVolume(m_view->soundVolume());
}

void DialogSettings::onMusicVolumeChanged()
{
    if (const std::shared_ptr<Vantor::SoundManager> sound = soundManager(); sound && m_view)
        sound->setMusicVolume(m_view->musicVolume());
}

void DialogSettings::onOk()
{
    Nookery5GameSettings* settings = gameSettings();
    if (settings && m_view) {
        copySettings(*m_view, *settings);
        // The store needs no null test: gameSettings() gave a non-null result only because there
        // was one.
        settingsStore()->save();
    } else {
        Vantor::log("DialogSettings: no game settings; nothing stored");
    }
    // Switching re-creates the window: only when the mode changes.
    Vantor::GameWindow* window = gameWindow();
    const bool wanted = m_view && m_view->isFullscreen();
    if (window && window->fullscreen != wanted)
        window->setFullscreen(wanted);
    onCancel();
}

void DialogSettings::onCancel()
{
    const std::shared_ptr<Vantor::SoundManager> sound = soundManager();
    const Nookery5GameSettings* settings = gameSettings();
    // With a stored volume of 0.4 and the slider moved to 0.9, Cancel brings 0.4 back, while after
    // OK the settings hold 0.9 and it stays. Without settings the volumes remain where the sliders
    // put them.
    if (sound && settings) {
        sound->setSoundVolume(settings->soundVolume());
        sound->setMusicVolume(settings->musicVolume());
    }
    close();
}

} // namespace nookery5
