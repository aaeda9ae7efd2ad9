#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "engine/scene/Modifier.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

class LuaVar;
class PropertyNode;

// Plays a sprite's image frames forward or backward, a number of passes or
// without end, restarting at the first frame or turning back at the end
// (ping-pong). Created by name as "ModifierFrame".
class ModifierFrame : public Modifier {
public:
    enum Direction { kForward = 0, kBackward = 1 };
    // The words of the directions, in their order.
    static const char* const kDirectionWords[];

    class _Factory : public SharedFactory {
    public:
        std::shared_ptr<BaseObject> createFromLua(const LuaVar& table) override;
        std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override;
    };

    ModifierFrame() = default;
    static std::shared_ptr<ModifierFrame> create(Sprite* sprite, int frameTime);
    static std::shared_ptr<ModifierFrame> create(Sprite* sprite, int frameTime, int first, int last, int loops,
                                                 int direction, bool pingPong);

    // Keys "loopcount", "frametime", "framedirection".
    virtual void readProperties(const PropertyNode* node);
    virtual void readLua(const LuaVar& table);

    void update(int ms) override;
    void finish() override;
    // The sprite is the target; cancelling for it also drops it.
    void setTarget(GameNode* node) override;
    void clearTarget() override;
    std::string toString() const override;

    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }

private:
    // The index of the sprite's last frame; one frame without an image.
    static int lastIndexOf(const Sprite& sprite);

    WeakPtr<Sprite> m_sprite;
    int m_loops = -1;
    int m_frameTime = 100;
    int m_first = -1;
    int m_last = -1;
    int m_elapsed = 0;
    int m_direction = kForward;
    bool m_pingPong = false;
    bool m_firstUpdate = true;
};

} // namespace Vantor
