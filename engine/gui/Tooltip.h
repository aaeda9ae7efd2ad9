#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/frame/runtime/iTask.h"

namespace Vantor {

class GameNode;
class PropertyNode;
class Sprite;

// The tooltip service: a frame task that follows the cursor, finds the
// topmost visible sprite with a tooltip under it and, once the cursor has
// rested there for the show delay, shows the text in its renderer node (a
// ToolTipLabel, made the last child of the tree so it draws above the rest)
// next to the cursor, for the remove delay. A visible dialog drawn later
// than a sprite hides that sprite's tooltip. Made by the name "Tooltip",
// which the "gametree" command binds to its tree; one made that way runs as
// a task and hears mouse moves from the input handler. Main thread only.
class Tooltip : public iTask, public BaseObject, public iInputListener {
public:
    static constexpr int kDefaultShowDelay = 1000;
    static constexpr int kDefaultRemoveDelay = 10000;
    // The box's offset below the cursor, and beside it when there is no
    // room below.
    static constexpr float kBelowCursor = 24.0f;
    static constexpr float kBesideCursor = 16.0f;

    // Makes tooltips over one tree and schedules each.
    class _Factory : public SharedFactory {
    public:
        explicit _Factory(GameNode* root);
        std::shared_ptr<BaseObject> createFromLua(const LuaVar& table) override;
        std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override;

    private:
        WeakPtr<GameNode> m_root;
    };

    explicit Tooltip(GameNode* root);
    // Marks the renderer obsolete and leaves the input handler.
    ~Tooltip() override;

    // Adds the tooltip to the application's tasks and input listeners.
    static void schedule(const std::shared_ptr<Tooltip>& tooltip);

    void start() override;
    void update(int milliseconds) override;
    // Notes the cursor; the move stays unconsumed for the other listeners.
    bool onMouseMove(const MouseMessageData& at) override;

    // "renderer" (a node), "showdelay", "removedelay"; null reads nothing.
    void readProperties(const PropertyNode* node);
    // The input flags, then the keys of readProperties.
    void readLua(const LuaVar& table) override;

    // The old renderer is marked obsolete; the new one is hidden and made
    // the last child of the tree.
    void setRenderer(const SmartPtr<Sprite>& renderer);
    const SmartPtr<Sprite>& renderer() const { return m_renderer; }
    int showDelay() const { return m_showDelay; }
    void setShowDelay(int milliseconds) { m_showDelay = milliseconds; }
    int removeDelay() const { return m_removeDelay; }
    void setRemoveDelay(int milliseconds) { m_removeDelay = milliseconds; }
    // The node whose tooltip is shown or pending; empty when none.
    SmartPtr<GameNode> hoverNode() const { return m_hoverNode.lock(); }

private:
    void attachRenderer();
    // Depth first in drawing order: the last hit wins, and a visible dialog
    // clears what was found before it.
    void findHovered(GameNode& node);
    // Near the cursor, kept inside the game window.
    void placeRenderer();
    void clearHover();

    SmartPtr<Sprite> m_renderer;
    WeakPtr<GameNode> m_root;
    WeakPtr<GameNode> m_hoverNode;
    WeakPtr<GameNode> m_candidate;
    float m_cursorX = 0.0f;
    float m_cursorY = 0.0f;
    int m_showRemaining = 0;
    int m_showDelay = kDefaultShowDelay;
    int m_removeRemaining = 0;
    int m_removeDelay = kDefaultRemoveDelay;
};

} // namespace Vantor
