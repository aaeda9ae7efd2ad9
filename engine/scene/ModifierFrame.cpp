/*
 * Steps a sprite through the frames of its image, one step for each full frame time. The settings
 * come from the create functions, a Lua table or a property node; negative first and last frames
 * stand for frame 0 and the image's last frame. An update takes the frame the sprite shows now,
 * works out as many steps as the time allows and writes just the result. A pass is over when the
 * end frame has had its time, and finish() puts the sprite on the end frame.
 */
#include "engine/scene/ModifierFrame.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"

#include <utility>

namespace Vantor {

// The position of a word is the Direction value that gets stored, so the order must follow the
// enum; the null closes the list.
const char* const ModifierFrame::kDirectionWords[] = {"forward", "backward", nullptr};

std::shared_ptr<BaseObject> ModifierFrame::_Factory::createFromLua(const LuaVar& table)
{
    auto modifier = std::make_shared<ModifierFrame>();
    modifier->readLua(table);
    return modifier;
}

std::shared_ptr<BaseObject> ModifierFrame::_Factory::createFromProperty(const PropertyPtr& property)
{
    auto modifier = std::make_shared<ModifierFrame>();
    // With no node to read, the modifier keeps its default settings.
    modifier->readProperties(asPropertyNode(property));
    return modifier;
}

std::shared_ptr<ModifierFrame> ModifierFrame::create(Sprite* sprite, int frameTime)
{
    auto modifier = std::make_shared<ModifierFrame>();
    modifier->m_frameTime = frameTime;
    modifier->setTarget(sprite);
    return modifier;
}

std::shared_ptr<ModifierFrame> ModifierFrame::create(Sprite* sprite, int frameTime, int first, int last, int loops,
                                                     int direction, bool pingPong)
{
    auto modifier = create(sprite, frameTime);
    modifier->m_first = first;
    modifier->m_last = last;
    modifier->m_loops = loops;
    modifier->m_direction = direction;
    modifier->m_pingPong = pingPong;
    return modifier;
}

void ModifierFrame::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("loopcount"))
        m_loops = propertyToInteger(item);
    if (const AbstractProperty* item = node->getPropertyPtr("frametime"))
        m_frameTime = propertyToInteger(item);
    // The default of -1 tells a missing entry from "forward", which is 0, so that a direction set
    // before is kept.
    const int direction = node->getEnum("framedirection", kDirectionWords, -1);
    if (direction >= 0)
        m_direction = direction;
}

void ModifierFrame::readLua(const LuaVar& table)
{
    table.readField("loopcount", m_loops);
    table.readField("frametime", m_frameTime);
    const int direction = table.readField("framedirection", kDirectionWords);
    if (direction >= 0)
        m_direction = direction;
}

// Counting from 0, an image with 8 frames gives 7.
int ModifierFrame::lastIndexOf(const Sprite& sprite) { return sprite.image() ? sprite.image()->frameCount() - 1 : 0; }

void ModifierFrame::update(int ms)
{
    SmartPtr<Sprite> sprite = m_sprite.lock();
    // Its time is the sprite's frame count: without the sprite it has none
    // left and ends, so that its followers go on.
    if (!sprite) {
        finishQuietly();
        return;
    }
    const int start = m_first < 0 ? 0 : m_first;
    // A negative frame time (from data) would never step; it counts as 0:
    // show the first frame and end there, without finish's jump to the
    // last frame.
    if (m_frameTime <= 0) {
        sprite->setFrame(start);
        finishQuietly();
        return;
    }
    // Done once: later updates go on from the sprite's own frame.
    if (m_firstUpdate) {
        sprite->setFrame(start);
        m_firstUpdate = false;
    }
    // Looked up on each update, so an open end follows the image the sprite has at that time.
    const int lastIndex = lastIndexOf(*sprite);
    const int end = m_last < 0 ? lastIndex : m_last;
    int frame = sprite->currentFrame();
    m_elapsed += ms;
    // A long step can pass several frames: at 100 ms a frame, 250 ms lead from frame 0 to frame 2
    // and leave 50 ms for the next update.
    while (m_elapsed >= m_frameTime) {
        m_elapsed -= m_frameTime;
        if (frame == end) {
            // A count of 1 is the last pass. Higher counts go down by one per pass; 0 and negative
            // counts are left alone and run without end.
            if (m_loops == 1) {
                finish();
                return;
            }
            if (m_loops > 1)
                --m_loops;
            if (!m_pingPong) {
                frame = start;
            } else {
                // The way back starts where this pass ended. With first 2 and last 5, reaching 5
                // makes them 5 and 2, turns the direction to backward and goes on at 4, so that
                // the turning frame is not played twice.
                std::swap(m_first, m_last);
                if (m_direction == kForward) {
                    m_direction = kBackward;
                    frame = frame == 0 ? lastIndex : frame - 1;
                } else {
                    m_direction = kForward;
                    frame = frame >= lastIndex ? start : frame + 1;
                }
            }
        } else if (m_direction == kForward) {
            // Running off the image wraps to frame 0, so a range may cross the end: first 6 and
            // last 1 of 8 frames play 6, 7, 0, 1.
            frame = frame < end || frame < lastIndex ? frame + 1 : 0;
        } else {
            // The mirror case: first 1 and last 6 of 8 frames play 1, 0, 7, 6.
            frame = frame > end || frame > 0 ? frame - 1 : lastIndex;
        }
    }
    sprite->setFrame(frame);
}

void ModifierFrame::finish()
{
    Modifier::finish();
    // Also reached when the modifier is completed early, which then jumps over the frames still to
    // come.
    if (SmartPtr<Sprite> sprite = m_sprite.lock())
        sprite->setFrame(m_last < 0 ? lastIndexOf(*sprite) : m_last);
}

void ModifierFrame::setTarget(GameNode* node)
{
    // The typed reference is what update() and finish() work with; a node that is not a sprite
    // leaves it as it was.
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        m_sprite = WeakPtr<Sprite>(sprite);
    Modifier::setTarget(node);
}

void ModifierFrame::clearTarget()
{
    // With the reference gone, the next update ends the modifier quietly.
    m_sprite.reset();
    Modifier::clearTarget();
}

std::string ModifierFrame::toString() const
{
    std::string text = Modifier::toString();
    if (SmartPtr<Sprite> sprite = m_sprite.lock())
        appendText(
            text,
            {"[", std::to_string(m_first), " -> ", std::to_string(m_last < 0 ? lastIndexOf(*sprite) : m_last), "]"});
    else
        text += "[?? -> ??]";
    if (m_loops > 1)
        appendText(text, {"x", std::to_string(m_loops)});
    else if (m_loops < 0)
        text += " looped";
    text += m_direction == kForward ? " forward" : " backward";
    return text;
}

} // namespace Vantor
