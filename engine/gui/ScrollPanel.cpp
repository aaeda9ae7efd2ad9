/*
 * Shows a content sprite through a clipped area and moves it with up to two sliders. Components
 * read from properties or Lua become children of the content, which grows to their right and
 * bottom edges, while the bars are children of the panel itself. A slider's callback passes its
 * value to scrollTo(), which shifts the content by that share of the part that does not fit. Both
 * readers add components and bars first and then call finishReading(), which settles sizes and
 * positions.
 */
#include "engine/gui/ScrollPanel.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"

#include <algorithm>

namespace Vantor {

ScrollPanel::ScrollPanel() : m_content(new Sprite(0.0f, 0.0f, 0.0f, 0.0f))
{
    m_content->setName("Scroll Area");
    m_content->becomeChildOf(this);
}

ScrollPanel::~ScrollPanel()
{
    m_horizontalBar = nullptr;
    m_verticalBar = nullptr;
    m_content = nullptr;
}

// The vertical bar takes its room from the width: a panel 200 wide with a bar 16 wide shows 184 of
// its content.
float ScrollPanel::visibleWidth() const { return width() - (m_verticalBar ? m_verticalBar->width() : 0.0f); }

float ScrollPanel::visibleHeight() const { return height() - (m_horizontalBar ? m_horizontalBar->height() : 0.0f); }

void ScrollPanel::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("width"))
        setWidth(propertyToFloat(item));
    if (const AbstractProperty* item = node->getPropertyPtr("height"))
        setHeight(propertyToFloat(item));
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!factory)
        return;
    if (const std::shared_ptr<PropertyVector> components = node->getVector("components"))
        for (const PropertyPtr& element : components->elements())
            addComponent(factory->create(element));
    if (const PropertyPtr bar = node->getProperty("scrollbar_horizontal"))
        setBar(Axis::kHorizontal, factory->create<Slider>(bar));
    if (const PropertyPtr bar = node->getProperty("scrollbar_vertical"))
        setBar(Axis::kVertical, factory->create<Slider>(bar));
    finishReading();
}

void ScrollPanel::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iInputListener::readLua(table);
    const LuaVar w = table.field("width").get();
    if (w.isNumber())
        setWidth(w.toFloat());
    const LuaVar h = table.field("height").get();
    if (h.isNumber())
        setHeight(h.toFloat());
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!factory)
        return;
    const LuaVar components = table.field("components").get();
    // The list's own places up to its first hole, as ipairs reads it: a
    // list whose "__index" answers every place, or whose length reaches
    // past holes, would otherwise be walked without end. An entry that is
    // no table describes no component and is passed over.
    const int count = components.listLength();
    for (int i = 1; i <= count; ++i) {
        const LuaVar component = components.field(i).get();
        if (component.isNil())
            break;
        if (component.isTable())
            addComponent(factory->createFromLua(component));
    }
    const LuaVar horizontal = table.getAltField("scrollbar_horizontal|scrollbarHorizontal");
    if (horizontal.isTable())
        setBar(Axis::kHorizontal, factory->createFromLua<Slider>(horizontal));
    const LuaVar vertical = table.getAltField("scrollbar_vertical|scrollbarVertical");
    if (vertical.isTable())
        setBar(Axis::kVertical, factory->createFromLua<Slider>(vertical));
    finishReading();
}

// A track end of 0 along the bar's own axis counts as not set, so the track is fitted here. The
// sizes are then set again to their present values because the bars arrived after the first
// setting: only now do they impose their minimum sizes, move to their edges and reduce the visible
// area.
void ScrollPanel::finishReading()
{
    if (m_verticalBar && m_verticalBar->trackEnd().y == 0.0f)
        m_verticalBar->fitKnobTrack();
    if (m_horizontalBar && m_horizontalBar->trackEnd().x == 0.0f)
        m_horizontalBar->fitKnobTrack();
    setWidth(width());
    setHeight(height());
}

// The bar replaced is marked obsolete; a null bar leaves the axis without one. The panel becomes
// the slider's target, which the scroll callbacks cast back to a ScrollPanel.
void ScrollPanel::setBar(Axis axis, const SmartPtr<Slider>& bar)
{
    SmartPtr<Slider>& slot = axis == Axis::kHorizontal ? m_horizontalBar : m_verticalBar;
    if (slot)
        slot->setObsolete(true);
    slot = bar;
    if (!slot)
        return;
    slot->becomeChildOf(this);
    slot->setTarget(this);
    slot->callback = axis == Axis::kHorizontal ? &ScrollPanel::scrollHorizontally : &ScrollPanel::scrollVertically;
    // The decrement button lies before the bar's origin: keep it inside.
    if (const Button* decrement = slot->decrementButton()) {
        // A bar at x 0 with a decrement button 16 wide moves to x 16. The shift lasts, because
        // setWidth() and setHeight() place a bar only across its own direction.
        if (axis == Axis::kHorizontal)
            slot->setX(slot->x() + decrement->width());
        else
            slot->setY(slot->y() + decrement->height());
    }
}

// A node that is no Sprite still joins the content but does not count towards its size. The
// covered size only grows, and it uses the sprite's place and size at the moment of adding.
void ScrollPanel::addComponent(const SmartPtr<GameNode>& node)
{
    if (!node)
        return;
    node->becomeChildOf(m_content.get());
    const auto* sprite = dynamic_cast<const Sprite*>(node.get());
    if (!sprite)
        return;
    // With x 50, anchor 10 and width 100 the right edge lies at 140.
    const float right = sprite->x() - sprite->anchorPoint().x + sprite->width();
    const float bottom = sprite->y() - sprite->anchorPoint().y + sprite->height();
    m_coveredWidth = std::max(m_coveredWidth, right);
    m_coveredHeight = std::max(m_coveredHeight, bottom);
    fitContent();
}

// The content is made at least as large as the visible area, so a panel with few components has
// nothing to scroll. It must run again whenever the covered or the visible size changes.
void ScrollPanel::fitContent()
{
    m_content->setSize(std::max(m_coveredWidth, visibleWidth()), std::max(m_coveredHeight, visibleHeight()));
    m_content->setClipRect({0.0f, 0.0f, visibleWidth(), visibleHeight()});
}

// The horizontal bar sets a lower limit: asking for 100 with a bar 150 long in total gives 150.
// The limits come before the vertical bar is placed, so that it sits at the right edge of the
// final width.
void ScrollPanel::setWidth(float width)
{
    if (m_horizontalBar)
        width = std::max(width, m_horizontalBar->totalWidth());
    if (m_verticalBar) {
        width = std::max(width, m_verticalBar->width());
        m_verticalBar->setX(width - m_verticalBar->width());
    }
    setSize(width, height());
    if (m_content)
        fitContent();
}

// Mirrors setWidth(): the vertical bar limits the height, and the horizontal one moves to the
// bottom edge.
void ScrollPanel::setHeight(float height)
{
    if (m_verticalBar)
        height = std::max(height, m_verticalBar->totalHeight());
    if (m_horizontalBar) {
        height = std::max(height, m_horizontalBar->height());
        m_horizontalBar->setY(height - m_horizontalBar->height());
    }
    setSize(width(), height);
    if (m_content)
        fitContent();
}

void ScrollPanel::scrollTo(Axis axis, float fraction)
{
    const bool horizontal = axis == Axis::kHorizontal;
    // Content 500 high in a visible height of 200 leaves an excess of 300, so a fraction of 0.5
    // puts it at y -150. Without an excess it stays at 0.
    const float excess = horizontal ? m_content->width() - visibleWidth() : m_content->height() - visibleHeight();
    const float offset = excess > 0.0f ? -(excess * fraction) : 0.0f;
    if (horizontal)
        m_content->setX(offset);
    else
        m_content->setY(offset);
    // Keeps the bar in step when the call does not come from it; from the callback this is the
    // value just read from the slider.
    if (Slider* bar = horizontal ? m_horizontalBar.get() : m_verticalBar.get())
        bar->setValue(fraction);
}

// The target is the panel given to the slider in setBar(). If either argument has another type,
// nothing happens.
void ScrollPanel::scrollHorizontally(ToStringable* target, ToStringable* bar)
{
    auto* panel = dynamic_cast<ScrollPanel*>(target);
    auto* slider = dynamic_cast<Slider*>(bar);
    if (panel && slider)
        panel->scrollTo(Axis::kHorizontal, slider->value());
}

void ScrollPanel::scrollVertically(ToStringable* target, ToStringable* bar)
{
    auto* panel = dynamic_cast<ScrollPanel*>(target);
    auto* slider = dynamic_cast<Slider*>(bar);
    if (panel && slider)
        panel->scrollTo(Axis::kVertical, slider->value());
}

bool ScrollPanel::onMouseWheel(const ScrollMessageData& wheel)
{
    auto stepButton = [&wheel](const Slider* bar) -> Button* {
        if (!bar)
            return nullptr;
        return wheel.up ? bar->decrementButton() : bar->incrementButton();
    };
    // The horizontal bar comes first; the vertical one is asked only when the horizontal bar is
    // absent or has no button for this direction.
    Button* button = stepButton(m_horizontalBar.get());
    if (!button)
        button = stepButton(m_verticalBar.get());
    if (!button)
        return false;
    // The invoked handler may release the panel, so this reference keeps it alive until the call
    // returns.
    SmartPtr<ScrollPanel> hold(this);
    button->invoke(luaTable().field("onScroll"), this);
    return true;
}

} // namespace Vantor
