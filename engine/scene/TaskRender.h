#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/runtime/iTask.h"

#include <memory>

namespace Vantor {

class GameNode;
class Graphics;
class Renderer;

// Draws the game tree once a frame through the renderer's main drawing
// context, and presents the frame when something was drawn.
class TaskRender : public iTask, public BaseObject {
public:
    TaskRender(std::weak_ptr<Renderer> renderer, SmartPtr<GameNode> gameTree);

    void update(int milliseconds) override;
    // A visible node, then its children in its transform, colour and clip.
    static void drawNode(GameNode& node, Graphics& graphics);

private:
    std::weak_ptr<Renderer> m_renderer;
    SmartPtr<GameNode> m_gameTree;
};

} // namespace Vantor
