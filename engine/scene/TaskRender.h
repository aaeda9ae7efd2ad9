#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/runtime/iTask.h"

#include <memory>

namespace platform {
class FrameReport;
}

namespace Vantor {

class GameNode;
class Graphics;
class Renderer;

// Draws the game tree through the renderer's main drawing context in each
// frame marked dirty, and presents the frame when something was drawn; an
// unmarked frame would repeat the picture on screen and is skipped. With a frame
// report (the gallery's, from the environment), each node tells it what it
// drew, and the presented frame ends the report's frame.
class TaskRender : public iTask, public BaseObject {
public:
    TaskRender(std::weak_ptr<Renderer> renderer, SmartPtr<GameNode> gameTree);

    void update(int milliseconds) override;
    // A visible node, then its children in its transform, colour and clip.
    static void drawNode(GameNode& node, Graphics& graphics);

    // Null: no report.
    void setFrameReport(platform::FrameReport* report) { m_report = report; }

private:
    std::weak_ptr<Renderer> m_renderer;
    SmartPtr<GameNode> m_gameTree;
    platform::FrameReport* m_report;
};

} // namespace Vantor
