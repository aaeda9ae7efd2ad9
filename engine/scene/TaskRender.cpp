/*
 * Redraws the tree only when the frame is marked dirty, walking it recursively with parents before
 * children. Taking the mark clears it, so the paths that then fail to get a picture out set it
 * again and the next frame retries. Whatever drawNode pushes on the graphics stacks it pops itself
 * in reverse order, so siblings start from the same state.
 */
#include "engine/scene/TaskRender.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/media/Graphics.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameNode.h"
#include "platform/system/Clock.h"
#include "platform/system/FrameReport.h"

#include <cmath>

namespace Vantor {

namespace {

constexpr float kPositionTolerance = 0.001f;

// The children's colour by the node's inheritance bits; true when pushed.
bool pushChildColour(const GraphicsSettings& settings, Graphics& graphics)
{
    const Color& c = settings.color();
    const bool colour = settings.hasOption(GraphicsSettings::kColorChildren);
    const bool alpha = settings.hasOption(GraphicsSettings::kAlphaChildren);
    // A colour that would change nothing is not pushed, and false tells drawNode not to pop. With
    // both bits set, (1, 1, 1, 0.5) is pushed; with the colour bit alone it is skipped, since the
    // alpha is not inherited.
    if (colour && alpha) {
        if (c.isOpaqueWhite())
            return false;
        graphics.pushColor(c);
    } else if (colour) {
        if (c.red() == 1.0f && c.green() == 1.0f && c.blue() == 1.0f)
            return false;
        graphics.pushColorRGB(c.red(), c.green(), c.blue());
    } else if (alpha) {
        if (c.alpha() == 1.0f)
            return false;
        graphics.pushAlpha(c.alpha());
    } else {
        return false;
    }
    return true;
}

} // namespace

TaskRender::TaskRender(std::weak_ptr<Renderer> renderer, SmartPtr<GameNode> gameTree)
    : m_renderer(std::move(renderer)), m_gameTree(std::move(gameTree)),
      m_report(platform::FrameReport::fromEnvironment())
{
}

void TaskRender::update(int)
{
    std::shared_ptr<Renderer> renderer = m_renderer.lock();
    if (!renderer)
        return;
    // The restored device needs a new picture even if no node changed, so the mark is set before
    // it is tested below.
    if (renderer->isDeviceLost()) {
        renderer->restoreDevice();
        markFrameDirty();
    }
    if (!takeFrameDirty()) {
        if (m_report)
            m_report->repeatFrame(platform::nowMs());
        return;
    }
    const std::shared_ptr<Graphics> graphics = renderer->mainGraphics();
    if (!graphics) {
        markFrameDirty();
        return;
    }
    graphics->setFrameReport(m_report);
    bool drawn = false;
    {
        const FrameDrawing drawing;
        graphics->beginFrame();
        if (m_gameTree)
            drawNode(*m_gameTree, *graphics);
        drawn = graphics->endFrame();
    }
    // A frame whose picture the device already holds (a change that left
    // every pixel as it was) needs no present; it is on screen all the same.
    const bool unchanged = !drawn && graphics->frameUnchanged();
    if (!drawn && !unchanged) {
        // Nothing reached the screen: the next frame tries again.
        markFrameDirty();
        return;
    }
    if (drawn)
        renderer->present();
    // An unchanged frame is reported too, although it was not presented.
    if (m_report) {
        const RectF screen = renderer->gamePicture();
        const RectF view = renderer->pictureInWindow();
        m_report->endFrame(static_cast<int>(screen.w), static_cast<int>(screen.h), {view.x, view.y, view.w, view.h},
                           platform::nowMs());
    }
}

void TaskRender::drawNode(GameNode& node, Graphics& graphics)
{
    // Children are reached only from here, so a hidden or obsolete node takes its whole subtree
    // with it.
    if (!node.isVisible() || node.isObsolete())
        return;
    const std::shared_ptr<Quad>& clip = node.clipShape();
    if (clip)
        graphics.pushClip(*clip);
    node.draw(graphics);
    if (platform::FrameReport* report = graphics.frameReport())
        node.reportDrawn(*report, graphics);
    // The matrix and colour are pushed after the node has drawn, so they reach its children only;
    // the clip above covers both.
    if (node.firstChild()) {
        const auto* settings = dynamic_cast<const GraphicsSettings*>(&node);
        bool pushedMatrix = true;
        // The full matrix replaces the plain offset. Without one, a node at (0.0005, 0) is within
        // the tolerance and pushes nothing, while (0, 2) pushes a translation.
        if (settings && settings->hasTransform())
            graphics.pushMatrix(settings->localMatrix());
        else if (std::fabs(node.x()) > kPositionTolerance || std::fabs(node.y()) > kPositionTolerance)
            graphics.pushTranslation(node.x(), node.y());
        else
            pushedMatrix = false;
        const bool pushedColour = settings && pushChildColour(*settings, graphics);
        for (GameNode* child = node.firstChild(); child; child = child->nextSibling())
            drawNode(*child, graphics);
        if (pushedColour)
            graphics.popColor();
        if (pushedMatrix)
            graphics.popMatrix();
    }
    if (clip)
        graphics.popClip();
}

} // namespace Vantor
