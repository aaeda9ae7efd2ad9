// Painting: the window's paint, the paint a lost device refuses and the
// picture of every visible sprite with the screen transition over it, and
// the gallery report of that picture.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/system/FrameReport.h"
#include "platform/window/Window.h"

#include <atomic>

namespace sprite {

namespace {

// The canvas window is shown after the first picture, once per process.
std::atomic<bool> shownOnce{false};

} // namespace

void GameCanvas3::getCanvasSize(int32_t& width, int32_t& height)
{
    width = getSize().width;
    height = getSize().height;
}

void GameCanvas3::fillBackground(window::Graphics* g)
{
    g->color = getBackground();
    g->fillRect(0, 0, getSize().width, getSize().height);
}

// The graphics passed in is used only while the canvas is not running. A running canvas marks
// itself dirty, and paint() fetches a graphics of its own.
void GameCanvas3::paint(window::Graphics* g)
{
    if (!running) {
        fillBackground(g);
        return;
    }
    dirty = true;
    // The render thread paints at its next period.
    if (!isThreaded())
        paint();
}

// False means that the device is lost and nothing was tried; true comes back even if the canvas
// was not dirty and nothing was drawn.
bool GameCanvas3::paintIfAllowed()
{
    {
        // The flag's monitor covers just the reading. The block ends before paintIfDirty, so
        // painting does not hold it.
        window::LostDeviceFlag& flag = window::LostDeviceFlag::instance();
        lang::ObjectLock hold(&flag, true);
        if (flag.lost)
            return false;
    }
    paintIfDirty();
    return true;
}

void GameCanvas3::paintIfDirty()
{
    if (dirty)
        paint();
}

// Monitors are taken in a fixed order: the canvas, the restore lock, then the sprite list. Code
// that takes them the other way round could deadlock with a paint.
void GameCanvas3::paint()
{
    lang::ObjectLock hold(this, true);
    // Cleared before the drawing, so that a repaint asked for while drawing stays noted for the
    // next paint.
    dirty = false;
    if (!sprites || window::process::isShuttingDown())
        return;
    lang::ObjectLock restore(&window::process::restoreLock(), true);
    // Read before the drawing, since captureScreen can change the state. When the capture
    // completes there, the same paint goes on to draw the transition.
    const bool capturing = screenTransition && screenTransition->needsCapture();
    window::Graphics* g = getGraphics();
    if (!g)
        return;
    {
        // The sprites' own transitions are drawn before any sprite is marked as hidden, so a
        // sprite that is covered in the picture is still drawn whole into its transition.
        lang::ObjectLock list(sprites, true);
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            if (each && each->isVisible())
                each->drawTransition(g);
        }
    }
    window::Graphics* g2 = g->create();
    if (!g2) {
        // The first graphics is already held here, so this way out has to give it back too.
        g->release();
        return;
    }
    g2->color = getBackground();
    g2->frameReport = m_report;
    {
        lang::ObjectLock list(sprites, true);
        // Declared after the list's lock and so destroyed before it: the hidden marks are taken
        // off while the list is still held.
        const HiddenSprites::Picture picture(hiddenSprites, *sprites);
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            if (!each)
                continue;
            each->getBounds();
            if (each->isVisible())
                each->drawInPicture(g2);
        }
    }
    // The capture comes before the transition is drawn, so the copied picture holds the sprites
    // without the transition over them.
    if (capturing)
        captureScreen(g2);
    if (screenTransitionRunning())
        screenTransition->draw(g2);
    g2->dispose();
    g2->release();
    g->release();
    if (m_report)
        endReportFrame();
    // Tested after the drawing, so a transition that finishes during its draw is dropped, and its
    // end announced, in the same paint.
    if (screenTransition && screenTransition->finished) {
        lang::release(screenTransition);
        onScreenTransitionEnd();
    }
    // exchange gives back the old value, so one caller alone sees false, even if two canvases
    // paint at once. The early returns above do not get here, so a paint without a picture does
    // not show the window.
    if (!shownOnce.exchange(true))
        post(WMP_SHOW);
}

// Uses m_report without a test; paint calls it only when there is a report.
void GameCanvas3::endReportFrame()
{
    const util::Dimension& size = getSize();
    platform::endReportedFrame(*m_report, getFrameWindow(), size.width, size.height);
}

void GameCanvas3::writeHeldReport()
{
    if (m_report)
        m_report->writePending(platform::nowMs());
}

} // namespace sprite
