/*
 * Keeps a number and a knob's place on a straight track in agreement. Control flows both ways:
 * setValue, setRange, readLua and the step buttons change the data and call updateKnob, which
 * places the knob holder from the value, while a drag goes through moveKnobTo, which places the
 * holder and derives the value from it. Drags and steps end in fireValueChanged; the plain setters
 * stay silent. The drag state is nothing but the knob's pressed flag, set in onLeftDown, read in
 * onMouseMove and cleared in onLeftUp.
 */
#include "engine/gui/Slider.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Geometry.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"

#include <algorithm>
#include <cmath>

namespace Vantor {
namespace {

// Anything but a number under the given spellings yields the fallback. Callers pass the current
// value as fallback, so an absent key changes nothing.
float number(const LuaVar& table, const char* keys, float fallback)
{
    const LuaVar value = table.getAltField(keys);
    return value.isNumber() ? value.toFloat() : fallback;
}

} // namespace

// The holder exists from construction on, so updateKnob and moveKnobTo use it without a check. It
// joins the node tree later, through attachKnobHolder.
Slider::Slider() : m_knobHolder(new GameNode()) {}

Slider::~Slider()
{
    m_knob = nullptr;
    m_increment = nullptr;
    m_decrement = nullptr;
    m_knobHolder = nullptr;
}

void Slider::attachKnobHolder()
{
    // Both readers come through here, and the parent check keeps a second read from attaching the
    // holder again.
    if (!m_knobHolder->parent())
        m_knobHolder->becomeChildOf(this);
}

// Marks the button obsolete while the slot still refers to it, then empties the caller's slot, so
// that later null checks see no button.
void Slider::dropButton(SmartPtr<Button>& button)
{
    if (button)
        button->setObsolete(true);
    button = nullptr;
}

void Slider::setKnob(const SmartPtr<Button>& knob)
{
    dropButton(m_knob);
    m_knob = knob;
    // Without a knob the three mouse handlers return at once, while the value, the range and the
    // step buttons go on working.
    if (!m_knob)
        return;
    // The slider drives the knob's over and pressed states itself.
    m_knob->setSelfInputActive(false);
    m_knob->resetInputState();
    m_knob->becomeChildOf(m_knobHolder.get());
    updateKnob();
}

// An absent key or a missing factory keeps the present button. Once there is an item the old
// button goes first, so a failed creation leaves the slot empty.
void Slider::readStepButton(const PropertyNode& node, const char* key, SmartPtr<Button>& slot, Callback callback)
{
    const PropertyPtr item = node.getProperty(key);
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!item || !factory)
        return;
    dropButton(slot);
    slot = factory->create<Button>(item);
    if (!slot)
        return;
    // The callback is a static function; the target is its way back to this slider.
    slot->setTarget(this);
    slot->callback = callback;
    slot->becomeChildOf(this);
}

void Slider::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    attachKnobHolder();
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("enabled"))
        setEnabled(propertyToBoolean(item));
    if (const AbstractProperty* item = node->getPropertyPtr("minvalue")) {
        m_minimum = propertyToFloat(item);
        updateKnob();
    }
    if (const AbstractProperty* item = node->getPropertyPtr("maxvalue")) {
        m_maximum = propertyToFloat(item);
        updateKnob();
    }
    if (const AbstractProperty* item = node->getPropertyPtr("vertical"))
        m_vertical = propertyToBoolean(item);
    // A single coordinate is enough to prevent the fitting below, and the others keep their
    // values: "maxx" of 100 alone gives a new slider the track (0, 0) to (100, 0).
    bool trackGiven = false;
    const struct {
        const char* key;
        float* target;
    } track[] = {
        {"minx", &m_trackStart.x}, {"miny", &m_trackStart.y}, {"maxx", &m_trackEnd.x}, {"maxy", &m_trackEnd.y}};
    for (const auto& coordinate : track) {
        if (const AbstractProperty* item = node->getPropertyPtr(coordinate.key)) {
            *coordinate.target = propertyToFloat(item);
            trackGiven = true;
        }
    }
    if (const PropertyPtr item = node->getProperty("button")) {
        const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
        setKnob(factory ? factory->create<Button>(item) : SmartPtr<Button>());
    }
    readStepButton(*node, "incbutton", m_increment, &Slider::stepUp);
    readStepButton(*node, "decbutton", m_decrement, &Slider::stepDown);
    // Fitting needs the slider's size, its orientation and the knob's size, so it has to follow
    // the reading of all three.
    if (!trackGiven)
        fitKnobTrack();
}

void Slider::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iInputListener::readLua(table);
    attachKnobHolder();
    // A "button" that is not a table leaves the present knob in place.
    const LuaVar button = table.field("button").get();
    if (button.isTable()) {
        const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
        // A table of a live engine object is not made into a second knob.
        if (button.toObject() || !factory)
            setKnob(nullptr);
        else
            setKnob(factory->createFromLua<Button>(button));
    }
    bool flag = false;
    if (table.readField("enabled", flag))
        setEnabled(flag);
    if (table.readField("vertical", flag))
        m_vertical = flag;
    m_trackStart.x = number(table, "minx|minX", m_trackStart.x);
    m_trackStart.y = number(table, "miny|minY", m_trackStart.y);
    m_trackEnd.x = number(table, "maxx|maxX", m_trackEnd.x);
    m_trackEnd.y = number(table, "maxy|maxY", m_trackEnd.y);
    m_minimum = number(table, "minvalue|minValue", m_minimum);
    m_maximum = number(table, "maxvalue|maxValue", m_maximum);
    m_value = number(table, "value", m_value);
    // The layout depends on size and orientation, the knob on track, range and value, so both wait
    // until everything is read. This also corrects the placement setKnob made from the earlier
    // values.
    layoutStepButtons();
    updateKnob();
}

void Slider::writeLua(LuaVar& table) const
{
    Sprite::writeLua(table);
    iInputListener::writeLua(table);
    if (!m_enabled)
        table.getField("enabled").set(false);
    if (m_vertical)
        table.getField("vertical").set(true);
    // The fallbacks repeat the members' initial values and must change with them, since an omitted
    // key has to mean the same to a new slider reading the table. A slider that differs only in
    // its range of 0 to 5 writes just "maxValue" here.
    const struct {
        const char* key;
        float value;
        float fallback;
    } numbers[] = {{"minX", m_trackStart.x, 0.0f}, {"minY", m_trackStart.y, 0.0f}, {"maxX", m_trackEnd.x, 0.0f},
                   {"maxY", m_trackEnd.y, 0.0f},   {"minValue", m_minimum, 0.0f},  {"maxValue", m_maximum, 1.0f},
                   {"value", m_value, 0.0f}};
    for (const auto& entry : numbers)
        if (entry.value != entry.fallback)
            table.getField(entry.key).set(static_cast<double>(entry.value));
}

void Slider::reset()
{
    Sprite::reset();
    initInputFlags();
    m_value = 0.0f;
    m_minimum = 0.0f;
    m_maximum = 1.0f;
    // Set directly, because the buttons that setEnabled would inform are dropped below.
    m_enabled = true;
    m_vertical = false;
    m_trackStart = m_trackEnd = m_dragOffset = {0.0f, 0.0f};
    dropButton(m_knob);
    dropButton(m_increment);
    dropButton(m_decrement);
}

void Slider::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    for (Button* button : {m_knob.get(), m_increment.get(), m_decrement.get()})
        if (button)
            button->setEnabled(enabled);
}

void Slider::setValue(float value)
{
    m_value = value;
    updateKnob();
}

// The value itself stays, even outside the new range. A value of 5 moves the knob from the middle
// of 0 to 10 to a quarter of 0 to 20.
void Slider::setRange(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    updateKnob();
}

void Slider::setTrack(const Point_t<float>& start, const Point_t<float>& end)
{
    m_trackStart = start;
    m_trackEnd = end;
    updateKnob();
}

// Value 2.5 in the range 0 to 10 is the fraction 0.25, so on a track from x 10 to x 210 the holder
// goes to x 60. The fraction has no upper limit: value 12 puts the holder past the end of the
// track.
void Slider::updateKnob()
{
    const float range = m_maximum - m_minimum;
    // An empty range has no fraction: the knob rests at the start.
    const float fraction = range != 0.0f ? std::fabs((m_value - m_minimum) / range) : 0.0f;
    m_knobHolder->setX(m_trackStart.x + (m_trackEnd.x - m_trackStart.x) * fraction);
    m_knobHolder->setY(m_trackStart.y + (m_trackEnd.y - m_trackStart.y) * fraction);
}

void Slider::moveKnobTo(float x, float y)
{
    // The offset set in onLeftDown turns the world point into the slider's own coordinates, in
    // which the track is given.
    const Point_t<float> pointer{x - m_dragOffset.x, y - m_dragOffset.y};
    Point_t<float> nearest = m_trackStart;
    nearestPointOnSegment(m_trackStart, m_trackEnd, &nearest, pointer);
    m_knobHolder->setPosition(nearest.x, nearest.y);
    const float length = distance(m_trackStart.x, m_trackStart.y, m_trackEnd.x, m_trackEnd.y);
    // A track of no length has one point, the minimum.
    const float travelled =
        length > 0.0f ? distance(m_trackStart.x, m_trackStart.y, nearest.x, nearest.y) / length : 0.0f;
    // The share of the track's length covered becomes the share of the range, which works for
    // slanted tracks too. On a track from (0, 10) to (200, 10), a pointer at (250, 40) is nearest
    // to (200, 10) and gives the maximum.
    m_value = m_minimum + (m_maximum - m_minimum) * travelled;
}

// Each direction is limited only by the end it moves towards: in the range 0 to 1, a step up from
// 0.95 gives 1. The event is fired even when the value was already at that end.
void Slider::step(Step direction)
{
    const float size = (m_maximum - m_minimum) / 10.0f;
    m_value = direction == Step::kUp ? std::min(m_value + size, m_maximum) : std::max(m_value - size, m_minimum);
    updateKnob();
    fireValueChanged();
}

// A null target, or one that is not a Slider, is ignored.
void Slider::stepUp(ToStringable* target, ToStringable*)
{
    if (auto* slider = dynamic_cast<Slider*>(target))
        slider->step(Step::kUp);
}

void Slider::stepDown(ToStringable* target, ToStringable*)
{
    if (auto* slider = dynamic_cast<Slider*>(target))
        slider->step(Step::kDown);
}

void Slider::fireValueChanged()
{
    // The handler may release the last other reference to the slider; this one keeps it alive
    // until invoke returns. Callers must not touch members after this method.
    SmartPtr<Slider> hold(this);
    invoke(luaTable().field("valueChanged"), this);
}

// A horizontal slider 200 wide and 20 high with a knob 30 wide gets the track (15, 10) to (185,
// 10). Without a knob the track runs from edge to edge.
void Slider::fitKnobTrack()
{
    const float w = width(), h = height();
    const float kw = m_knob ? m_knob->width() : 0.0f;
    const float kh = m_knob ? m_knob->height() : 0.0f;
    if (m_vertical) {
        m_trackStart = {w / 2.0f, kh / 2.0f};
        m_trackEnd = {w / 2.0f, h - kh / 2.0f};
    } else {
        m_trackStart = {kw / 2.0f, h / 2.0f};
        m_trackEnd = {w - kw / 2.0f, h / 2.0f};
    }
    updateKnob();
}

// The anchor is the button's edge that touches the slider, so no button size is needed. The
// decrement button sits at the end where a fitted track starts, which is the minimum.
void Slider::layoutStepButtons()
{
    const float w = width(), h = height();
    if (m_vertical) {
        if (m_decrement) {
            m_decrement->setAnchorPoint(AnchorPoint::kBottom);
            m_decrement->setPosition(w / 2.0f, 0.0f);
        }
        if (m_increment) {
            m_increment->setAnchorPoint(AnchorPoint::kTop);
            m_increment->setPosition(w / 2.0f, h);
        }
        return;
    }
    if (m_decrement) {
        m_decrement->setAnchorPoint(AnchorPoint::kRight);
        m_decrement->setPosition(0.0f, h / 2.0f);
    }
    if (m_increment) {
        m_increment->setAnchorPoint(AnchorPoint::kLeft);
        m_increment->setPosition(w, h / 2.0f);
    }
}

// A horizontal slider of width 200 with two buttons of 20 gives 240. For a vertical one the
// buttons lie above and below and add nothing here.
float Slider::totalWidth() const
{
    float total = width();
    if (!m_vertical)
        for (const Button* button : {m_decrement.get(), m_increment.get()})
            if (button)
                total += button->width();
    return total;
}

float Slider::totalHeight() const
{
    float total = height();
    if (m_vertical)
        for (const Button* button : {m_decrement.get(), m_increment.get()})
            if (button)
                total += button->height();
    return total;
}

bool Slider::onLeftDown(const MouseMessageData& at)
{
    // The knob carries the drag state: a slider without one takes no input.
    if (!m_enabled || !m_knob)
        return false;
    // The knob is tested by itself because it may reach beyond the slider's own area.
    const bool onKnob = m_knob->isInside(at);
    if (!onKnob && !Sprite::isInside(at))
        return false;
    // A press beside the knob brings the holder to the pointer. A press on the knob adds the
    // distance from holder to pointer, so the knob does not jump: with the slider at x 100, the
    // holder at 150 and a press at 155, the offset is 105 and the holder stays at its local 50.
    m_dragOffset = worldPosition();
    if (onKnob) {
        const Point_t<float> holder = m_knobHolder->worldPosition();
        m_dragOffset.x += at.x - holder.x;
        m_dragOffset.y += at.y - holder.y;
    }
    moveKnobTo(at.x, at.y);
    // The pressed flag starts the drag, and it is set before the event so that a handler already
    // finds the slider dragging.
    m_knob->setFlag(Button::kPressed | Button::kOver, true);
    fireValueChanged();
    return true;
}

bool Slider::onMouseMove(const MouseMessageData& at)
{
    if (!m_enabled || !m_knob)
        return false;
    // A drag does not ask where the pointer is, so it goes on outside the slider, with the value
    // held to the track by moveKnobTo.
    if (dragging()) {
        moveKnobTo(at.x, at.y);
        fireValueChanged();
    } else {
        m_knob->setFlag(Button::kOver, m_knob->isInside(at));
    }
    return false;
}

// The enabled state is not checked, so a slider disabled during a drag still lets go of its knob.
// No event is needed, as the value does not change here.
bool Slider::onLeftUp(const MouseMessageData& at)
{
    if (!m_knob)
        return false;
    m_knob->setFlag(Button::kOver, m_knob->isInside(at));
    m_knob->setFlag(Button::kPressed, false);
    return false;
}

} // namespace Vantor
