#pragma once
#include "engine/media/GraphicsSettings.h"
#include "engine/scene/Modifier.h"

namespace Vantor {

// The drawing attributes a modifier changes. When they belong to a node
// (a sprite), that node becomes the modifier's target and the attributes
// count only while it is alive; otherwise the creator keeps them alive.
// `cancelWithThem` says whether losing them to cancelFor also cancels.
template <class Base>
class WithAttributes : public Base {
public:
    using Base::Base;

    void setTarget(GameNode* node) override
    {
        if (auto* settings = dynamic_cast<GraphicsSettings*>(node)) {
            m_settings = settings;
            m_node = node;
        }
        Base::setTarget(node);
    }
    void cancelFor(const GameNode* node, std::size_t* visited = nullptr) override
    {
        if (!this->isCancelled() && m_node == node && m_settings) {
            m_settings = nullptr;
            if (m_cancelWithThem)
                this->setCancelled(true);
        }
        Base::cancelFor(node, visited);
    }

    // Null once the node they belong to is gone or no longer the target.
    GraphicsSettings* attributes() const
    {
        if (m_node && !this->targetIs(m_node))
            return nullptr;
        return m_settings;
    }

protected:
    void bindAttributes(GraphicsSettings* settings)
    {
        auto* node = dynamic_cast<GameNode*>(settings);
        m_settings = settings;
        m_node = node;
        Base::setTarget(node);
    }
    void setCancelWithAttributes(bool on) { m_cancelWithThem = on; }

private:
    GraphicsSettings* m_settings = nullptr;
    const GameNode* m_node = nullptr;
    bool m_cancelWithThem = true;
};

} // namespace Vantor
