/*
 * Runs tooltips as a per-frame task. Mouse moves only store the cursor position; update then
 * searches the tree for the node under it, counts down the show and remove delays, and places and
 * shows the renderer. Since the search is repeated in each update, a node that moves under a
 * resting cursor is noticed too. The tree is held weakly, and the tooltip hides its box when the
 * tree is gone.
 */
#include "engine/gui/Tooltip.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

Tooltip::_Factory::_Factory(GameNode* root) : m_root(root) {}

std::shared_ptr<BaseObject> Tooltip::_Factory::createFromLua(const LuaVar& table)
{
    auto tooltip = std::make_shared<Tooltip>(m_root.lock().get());
    tooltip->readLua(table);
    schedule(tooltip);
    return tooltip;
}

std::shared_ptr<BaseObject> Tooltip::_Factory::createFromProperty(const PropertyPtr& property)
{
    auto tooltip = std::make_shared<Tooltip>(m_root.lock().get());
    tooltip->readProperties(asPropertyNode(property));
    schedule(tooltip);
    return tooltip;
}

Tooltip::Tooltip(GameNode* root) : m_root(root) {}

Tooltip::~Tooltip()
{
    if (m_renderer)
        m_renderer->setObsolete(true);
    // The input handler was given a plain pointer in schedule, so it must be taken out before this
    // object goes. The application may already be gone by then.
    if (gApplication && gApplication->inputHandler())
        gApplication->inputHandler()->removeExtraListener(this);
}

void Tooltip::schedule(const std::shared_ptr<Tooltip>& tooltip)
{
    if (!gApplication)
        return;
    if (const std::shared_ptr<TaskManager>& tasks = gApplication->taskManager())
        tasks->addTask(tooltip);
    if (const std::shared_ptr<InputHandler>& input = gApplication->inputHandler())
        input->addExtraListener(tooltip.get());
}

void Tooltip::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (node->hasProperty("renderer")) {
        const std::shared_ptr<ObjectFactory> factory = gApplication ? gApplication->objectFactory() : nullptr;
        // Without a factory the renderer becomes null, which retires the old one as well; a node
        // without this key keeps the current renderer.
        setRenderer(factory ? factory->create<Sprite>(node->getProperty("renderer")) : SmartPtr<Sprite>());
    }
    if (node->hasProperty("showdelay"))
        m_showDelay = propertyToInteger(node->getPropertyPtr("showdelay"));
    if (node->hasProperty("removedelay"))
        m_removeDelay = propertyToInteger(node->getPropertyPtr("removedelay"));
}

void Tooltip::readLua(const LuaVar& table)
{
    iInputListener::readLua(table);
    const LuaVar renderer = table.field("renderer").get();
    if (renderer.isTable()) {
        const std::shared_ptr<ObjectFactory> factory = gApplication ? gApplication->objectFactory() : nullptr;
        setRenderer(factory ? factory->createFromLua<Sprite>(renderer) : SmartPtr<Sprite>());
    }
    table.readField("showdelay|showDelay", m_showDelay);
    table.readField("removedelay|removeDelay", m_removeDelay);
}

void Tooltip::setRenderer(const SmartPtr<Sprite>& renderer)
{
    // Setting the same renderer again must stop here, or the node still in use would be marked
    // obsolete below.
    if (renderer == m_renderer)
        return;
    if (m_renderer)
        m_renderer->setObsolete(true);
    m_renderer = renderer;
    attachRenderer();
}

void Tooltip::attachRenderer()
{
    const SmartPtr<GameNode> root = m_root.lock();
    if (!root || !m_renderer)
        return;
    // Hidden until update decides to show it, so a new renderer does not appear with no text to
    // show.
    m_renderer->setVisible(false);
    m_renderer->becomeChildOf(root.get());
}

void Tooltip::start() { attachRenderer(); }

bool Tooltip::onMouseMove(const MouseMessageData& at)
{
    m_cursorX = at.x;
    m_cursorY = at.y;
    return false;
}

void Tooltip::clearHover()
{
    // Uses the renderer untested, so callers must have one. Forgetting the node makes a return to
    // it wait the full show delay again.
    m_renderer->setVisible(false);
    m_hoverNode.reset();
}

void Tooltip::update(int milliseconds)
{
    if (!m_renderer) {
        m_hoverNode.reset();
        return;
    }
    const SmartPtr<GameNode> root = m_root.lock();
    if (!root) {
        clearHover();
        return;
    }
    // The search writes a candidate only on a hit, so the one from the last update has to be
    // dropped first.
    m_candidate.reset();
    findHovered(*root);
    const SmartPtr<GameNode> candidate = m_candidate.lock();
    auto* sprite = dynamic_cast<Sprite*>(candidate.get());
    if (!sprite || !sprite->hasTooltip()) {
        clearHover();
        return;
    }
    // Nodes are compared, not positions, so moving within one node does not restart the delay.
    // With a delay of 1000 and updates of 400 ms, arrival sets 1000, then 600, 200 and -200
    // follow, and the box is placed on that last one. Later updates skip this, so the box stays
    // where it appeared.
    if (m_hoverNode.refersTo(candidate.get())) {
        if (m_showRemaining > 0) {
            m_showRemaining -= milliseconds;
            if (m_showRemaining <= 0)
                placeRenderer();
        }
    } else {
        m_hoverNode = candidate.get();
        m_showRemaining = m_showDelay;
        m_removeRemaining = m_removeDelay;
        // The text is set before placing, as placeRenderer works from the box's size. It is read
        // once per hover.
        m_renderer->setTooltip(sprite->tooltip()->str());
        // Without a delay the box shows at once, at the cursor.
        if (m_showRemaining <= 0)
            placeRenderer();
    }
    // Once the remove delay has run out, the box stays hidden until the hovered node changes or is
    // lost.
    const bool shown = m_showRemaining <= 0 && m_removeRemaining > 0;
    m_renderer->setVisible(shown);
    if (shown)
        m_removeRemaining -= milliseconds;
}

void Tooltip::findHovered(GameNode& node)
{
    if (node.isObsolete() || !node.isVisible())
        return;
    const auto* sprite = node.hasTooltip() ? dynamic_cast<const Sprite*>(&node) : nullptr;
    // A dialog hit by its own tooltip replaces the candidate; otherwise it clears it, wherever the
    // cursor is. Its children come afterwards and can set a new one.
    if (sprite && sprite->isInside({m_cursorX, m_cursorY}))
        m_candidate = &node;
    else if (node.isDialog())
        m_candidate.reset();
    for (GameNode* child = node.firstChild(); child; child = child->nextSibling())
        findHovered(*child);
}

void Tooltip::placeRenderer()
{
    float x = m_cursorX;
    float y = m_cursorY + kBelowCursor;
    const float w = m_renderer->width() + 3.0f;
    const float h = m_renderer->height() + 3.0f;
    const std::shared_ptr<GameWindow> window = gApplication ? gApplication->gameWindow() : nullptr;
    if (window) {
        const auto screenWidth = static_cast<float>(window->width);
        const auto screenHeight = static_cast<float>(window->height);
        // In an 800 by 600 window a 100 by 20 box counts as 103 by 23. With the cursor at 750,590
        // the place below ends at 637, so the box goes beside, and y is pulled up from 590 to 577.
        const bool beside = y + h > screenHeight;
        if (beside) {
            x += kBesideCursor;
            y = m_cursorY;
            if (y + h > screenHeight)
                y = screenHeight - h;
        }
        // A box beside the cursor flips to its left, here to 750 - 103 - 2 = 645, as sliding it to
        // 697 would cover the cursor. A box below can simply slide.
        if (x + w > screenWidth)
            x = beside ? m_cursorX - w - 2.0f : screenWidth - w;
    }
    m_renderer->setPosition(x, y);
}

} // namespace Vantor
