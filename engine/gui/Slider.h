#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/gui/Button.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/iGuiMethod.h"

namespace Vantor {

// Sets a number by dragging a knob along a straight track between two
// points; optional step buttons move the value by a tenth of its range.
// Every change is reported through "valueChanged" or the command callback.
// The knob hangs under a holder node that the slider moves, so the knob
// keeps its own position as an offset. Main thread only.
class Slider : public Sprite, public iInputListener, public iGuiMethod {
public:
    class _Factory : public NodeFactory<Slider> {};

    Slider();
    ~Slider() override;

    // The sprite's keys, then "enabled", "minvalue", "maxvalue",
    // "vertical", the track ("minx", "miny", "maxx", "maxy"; without any
    // of them the track is fitted to the knob), "button", "incbutton" and
    // "decbutton".
    void readProperties(const PropertyNode* node) override;
    // The sprite's and input keys, then "button", "enabled", "vertical",
    // the track, "minvalue", "maxvalue" and "value"; lays out the step
    // buttons.
    void readLua(const LuaVar& table) override;
    void reset() override;
    void writeLua(LuaVar& table) const override;
    bool isInputListener() const override { return true; }

    bool onMouseMove(const MouseMessageData& at) override;
    bool onLeftDown(const MouseMessageData& at) override;
    bool onLeftUp(const MouseMessageData& at) override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Places the knob holder at the current value's point of the track.
    void updateKnob();
    // Moves the knob holder to the track point nearest the world point
    // (less the grab offset) and takes the value of that point.
    void moveKnobTo(float x, float y);
    // The step buttons' callbacks; the target is the slider.
    static void stepUp(ToStringable* target, ToStringable* sender);
    static void stepDown(ToStringable* target, ToStringable* sender);
    // Runs the track along the slider's middle line, the knob's half size
    // in from each end.
    void fitKnobTrack();
    // Puts the step buttons outside the slider's two ends.
    void layoutStepButtons();
    // With the step buttons of a horizontal slider.
    float totalWidth() const;
    // With the step buttons of a vertical slider.
    float totalHeight() const;

    float value() const { return m_value; }
    // Stores the value (not kept in the range) and places the knob; no event.
    void setValue(float value);
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    void setRange(float minimum, float maximum);
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical) { m_vertical = vertical; }
    const Point_t<float>& trackStart() const { return m_trackStart; }
    const Point_t<float>& trackEnd() const { return m_trackEnd; }
    void setTrack(const Point_t<float>& start, const Point_t<float>& end);
    GameNode* knobHolder() const { return m_knobHolder.get(); }
    Button* knob() const { return m_knob.get(); }
    Button* incrementButton() const { return m_increment.get(); }
    Button* decrementButton() const { return m_decrement.get(); }
    // The knob goes under the holder with its own input off; null removes it.
    void setKnob(const SmartPtr<Button>& knob);

private:
    enum class Step { kUp, kDown };

    void attachKnobHolder();
    void step(Step direction);
    void fireValueChanged();
    // Replaces a step button with the one made from the property.
    void readStepButton(const PropertyNode& node, const char* key, SmartPtr<Button>& slot, Callback callback);
    static void dropButton(SmartPtr<Button>& button);
    bool dragging() const { return m_knob && m_knob->hasFlag(Button::kPressed); }

    bool m_enabled = true;
    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    bool m_vertical = false;
    Point_t<float> m_trackStart{0.0f, 0.0f};
    Point_t<float> m_trackEnd{0.0f, 0.0f};
    Point_t<float> m_dragOffset{0.0f, 0.0f};
    SmartPtr<GameNode> m_knobHolder;
    SmartPtr<Button> m_knob;
    SmartPtr<Button> m_increment;
    SmartPtr<Button> m_decrement;
};

} // namespace Vantor
