/*
 * Answers the settings' accessors straight from the dialog's controls, testing each handle for
 * null first. Control values are not cached, so a getter sees the switch or slider as the player
 * has just left it.
 */
#include "games/nookery5/dialogs/SettingsView.h"

#include "engine/frame/input/GameWindow.h"

namespace nookery5 {

namespace {

void placeKnob(Vantor::Slider* slider, float value)
{
    if (!slider)
        return;
    slider->setValue(value);
    // The knob is placed in a second step, so that what is drawn agrees with the new value.
    slider->updateKnob();
}

} // namespace

// The window is borrowed and may be null; otherwise it must live as long as the view, because
// setFullscreen reads it later.
SettingsView::SettingsView(Controls controls, const Vantor::GameWindow* window)
    : m_controls(std::move(controls)), m_window(window)
{
}

bool SettingsView::isFullscreen() const { return m_controls.fullscreen && m_controls.fullscreen->isChecked(); }

// The argument is ignored, and the switch is only ever turned on here: with a windowed or missing
// window it keeps its state.
void SettingsView::setFullscreen(bool)
{
    // The switch shows the mode the window is in, whatever was stored.
    if (m_controls.fullscreen && m_window && m_window->fullscreen)
        m_controls.fullscreen->setChecked(true);
}

float SettingsView::soundVolume() const { return m_controls.fxVolume ? m_controls.fxVolume->value() : 0.0f; }

void SettingsView::setSoundVolume(float volume) { placeKnob(m_controls.fxVolume.get(), volume); }

float SettingsView::musicVolume() const { return m_controls.musicVolume ? m_controls.musicVolume->value() : 0.0f; }

void SettingsView::setMusicVolume(float volume) { placeKnob(m_controls.musicVolume.get(), volume); }

bool SettingsView::isShareOnline() const { return m_controls.shareTimes && m_controls.shareTimes->isChecked(); }

void SettingsView::setShareOnline(bool share)
{
    if (m_controls.shareTimes)
        m_controls.shareTimes->setChecked(share);
}

} // namespace nookery5
