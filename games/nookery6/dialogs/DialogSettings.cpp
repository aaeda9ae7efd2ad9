/*
 * Loads the window's mode and the stored settings into the dialog's controls, then lets the player
 * try out volumes before deciding. Slider moves go straight to the sound manager and leave the
 * settings object alone, so the old volumes stay available until OK. Both OK and Cancel end by
 * pushing the stored volumes to the sound manager; OK overwrites them from the sliders first, so
 * the same step confirms the new values there and undoes the trial on Cancel. The two switches are
 * read only on OK.
 */
#include "games/nookery6/dialogs/DialogSettings.h"

#include "engine/app/Application.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/gui/Button.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/SliderTick.h"
#include "platform/system/Clock.h"

#include <string>

namespace nookery6 {

namespace {

// Null while there is no application, so each caller checks the result before use.
Vantor::GameWindow* gameWindow() { return Vantor::gApplication ? Vantor::gApplication->gameWindow().get() : nullptr; }

} // namespace

void DialogSettings::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    m_fullscreen = requiredChildAs<Vantor::Switch>("SWITCH_FULLSCREEN");
    m_shareTimes = requiredChildAs<Vantor::Switch>("SWITCH_SHARE_BEST_TIMES");
    m_fxVolume = requiredChildAs<Vantor::Slider>("SLIDER_FXVOL");
    m_musicVolume = requiredChildAs<Vantor::Slider>("SLIDER_MUSICVOL");
    const Vantor::GameWindow* window = gameWindow();
    const std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    // The switch starts from the window's real state, not from the stored flag, so it shows the
    // current mode even when the two differ.
    if (m_fullscreen && window)
        m_fullscreen->setChecked(window->fullscreen);
    if (m_shareTimes && settings)
        m_shareTimes->setChecked(settings->isShareOnline());
    // Both sliders get their values before their callbacks are connected below, so loading them
    // does not run the change handlers.
    if (m_fxVolume && settings) {
        m_fxVolume->setValue(settings->soundVolume());
        m_fxVolume->updateKnob();
    }
    if (m_musicVolume && settings) {
        m_musicVolume->setValue(settings->musicVolume());
        m_musicVolume->updateKnob();
    }
    // The dialog is the target of each binding, held weakly.
    connect("SLIDER_FXVOL", this, &memberCallback<DialogSettings, &DialogSettings::onFxVolumeChanged>);
    connect("SLIDER_MUSICVOL", this, &memberCallback<DialogSettings, &DialogSettings::onMusicVolumeChanged>);
    connect("BUTTON_OK", this, &memberCallback<DialogSettings, &DialogSettings::onOk>);
    connect("BUTTON_CANCEL", this, &memberCallback<DialogSettings, &DialogSettings::onCancel>);
    if (m_fullscreen) {
        if (Vantor::GameNode* caption = requiredChild("LABEL_FULLSCREEN"))
            m_fullscreen->setHitNode(caption);
        // The disabled switch still shows the current mode, so onOk finds it equal to the window
        // and leaves the display alone.
        if (window && !window->windowedPossible)
            m_fullscreen->setEnabled(false);
    }
}

void DialogSettings::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
    const std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    // Only the exact text "No" turns the extras off; any other text leaves them on. Missing
    // settings count as not sharing.
    const bool sharing = settings && settings->getOnlineScores() && Vantor::gameText("SHOW_EXTRAS_BUTTON") != "No";
    if (sharing)
        return;
    if (Vantor::GameNode* caption = child("LABEL_SHARETIMES", true))
        caption->setVisible(false);
    // The hidden switch keeps the state loaded in readProperties, and onOk still stores it, so the
    // player's earlier choice survives.
    if (m_shareTimes)
        m_shareTimes->setVisible(false);
}

void DialogSettings::update(int elapsedMs)
{
    DialogNookery6::update(elapsedMs);
    lastUpdateTime = platform::nowMs();
    if (m_fxVolume)
        nookery_shared::playSliderTick(*m_fxVolume, lastUpdateTime, lastSliderSoundTime);
}

void DialogSettings::onFxVolumeChanged()
{
    if (const std::shared_ptr<Vantor::SoundManager> sound = gameSoundManager(); sound && m_fxVolume)
        sound->setSoundVolume(m_fxVolume->value());
}

void DialogSettings::onMusicVolumeChanged()
{
    if (const std::shared_ptr<Vantor::SoundManager> sound = gameSoundManager(); sound && m_musicVolume)
        sound->setMusicVolume(m_musicVolume->value());
}

// With 0.5 stored and the slider dragged to 0.8, Cancel brings the sound manager back to 0.5,
// while onOk has stored 0.8 by then and this applies 0.8. Without a sound manager or settings the
// current volumes stay as they are.
void DialogSettings::applyStoredVolumes() const
{
    const std::shared_ptr<Vantor::SoundManager> sound = gameSoundManager();
    const std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    if (!sound || !settings)
        return;
    sound->setSoundVolume(settings->soundVolume());
    sound->setMusicVolume(settings->musicVolume());
}

void DialogSettings::onOk()
{
    if (const std::shared_ptr<Nookery6GameSettings> settings = gameSettings()) {
        if (m_shareTimes)
            settings->setShareOnline(m_shareTimes->isChecked());
        if (m_fullscreen)
            settings->setFullscreen(m_fullscreen->isChecked());
        if (m_fxVolume)
            settings->setSoundVolume(m_fxVolume->value());
        if (m_musicVolume)
            settings->setMusicVolume(m_musicVolume->value());
        // Saving comes before the window is switched below, so the choices are already handed over
        // when it is re-created.
        settings->save();
    } else {
        // The display mode still changes and the dialog still closes in this case.
        Vantor::log("DialogSettings: no game settings; nothing stored");
    }
    // Switching re-creates the window: only when the mode changes.
    Vantor::GameWindow* window = gameWindow();
    if (window && m_fullscreen && window->fullscreen != m_fullscreen->isChecked())
        window->setFullscreen(m_fullscreen->isChecked());
    applyStoredVolumes();
    fadeOutAndClose();
}

// The switches need no undoing, since nothing has acted on them before OK.
void DialogSettings::onCancel()
{
    applyStoredVolumes();
    fadeOutAndClose();
}

} // namespace nookery6
