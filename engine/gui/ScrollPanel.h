#pragma once
#include "engine/frame/input/iInputListener.h"
#include "engine/gui/Slider.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

// Shows part of a larger area of components through a fixed window. The
// components hang under a content sprite that grows to cover them and is
// clipped to the visible area; one or two sliders act as scroll bars and
// shift the content by the fraction they report, and the wheel steps a
// bar. A Lua "onScroll" in the panel's table replaces the wheel's step.
// Main thread only.
class ScrollPanel : public Sprite, public iInputListener {
public:
    class _Factory : public NodeFactory<ScrollPanel> {};

    ScrollPanel();
    ~ScrollPanel() override;

    // The sprite's keys, then "width", "height", "components",
    // "scrollbar_horizontal" and "scrollbar_vertical"; a bar without a
    // track gets one fitted; finally the bars and the clip are placed.
    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    bool isInputListener() const override { return true; }
    // At least as wide as the horizontal bar with its step buttons and as
    // the vertical bar, which moves to the right edge.
    void setWidth(float width) override;
    // At least as high as the vertical bar with its step buttons and as
    // the horizontal bar, which moves to the bottom edge.
    void setHeight(float height) override;
    // Adds the node under the content, which grows to cover a sprite and
    // never shrinks below what its components cover.
    virtual void addComponent(const SmartPtr<GameNode>& node);

    // One step of a bar's step button, whatever the number of notches.
    bool onMouseWheel(const ScrollMessageData& wheel) override;

    Sprite* content() const { return m_content.get(); }
    Slider* horizontalBar() const { return m_horizontalBar.get(); }
    Slider* verticalBar() const { return m_verticalBar.get(); }
    float visibleWidth() const;
    float visibleHeight() const;

private:
    enum class Axis { kHorizontal, kVertical };

    // Replaces the bar of that axis with the node made, when it is a slider.
    void setBar(Axis axis, const SmartPtr<Slider>& bar);
    void scrollTo(Axis axis, float fraction);
    void fitContent();
    void finishReading();
    static void scrollHorizontally(ToStringable* target, ToStringable* bar);
    static void scrollVertically(ToStringable* target, ToStringable* bar);

    SmartPtr<Sprite> m_content;
    // What the components cover; the content is this or the visible area,
    // whichever is larger, so a bar added after the size does not leave
    // room to scroll components that fit.
    float m_coveredWidth = 0.0f;
    float m_coveredHeight = 0.0f;
    SmartPtr<Slider> m_horizontalBar;
    SmartPtr<Slider> m_verticalBar;
};

} // namespace Vantor
