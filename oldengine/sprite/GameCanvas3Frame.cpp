// Running the canvas: start and stop, the clock entry every 16 ms and the
// logic step with its scheduled actions, sprites and fading sounds.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/CanvasThreads.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Region.h"

namespace sprite {

void GameCanvas3::start()
{
    lang::ObjectLock hold(this, true);
    running = true;
    if (isThreaded()) {
        // A repeated start keeps a thread that already exists; stopThreads clears the pointers, so
        // a start after a stop makes new ones.
        if (!m_inputThread)
            m_inputThread = new InputThread(this);
        if (!m_renderThread)
            m_renderThread = new RenderThread(this);
    }
    stopped = false;
    dirty = true;
    clock.start();
}

void GameCanvas3::stop()
{
    for (int32_t i = 0; i < sounds.length(); ++i)
        stopClip(static_cast<window::AudioClip*>(sounds[i]));
    clock.stop();
    {
        // Setting the flag and emptying the queue under the queue's own monitor makes them one
        // step for other holders of it: no event can slip in between and survive the stop.
        lang::ObjectLock hold(eventQueue.monitor(), true);
        stopped = true;
        eventQueue.clear();
    }
    stopThreads();
}

void GameCanvas3::stopThreads()
{
    InputThread* input;
    RenderThread* render;
    {
        // The pointers are taken and cleared in one step, so a second or nested stop finds null
        // and no thread is joined or released twice.
        lang::ObjectLock hold(this, true);
        input = m_inputThread;
        render = m_renderThread;
        m_inputThread = nullptr;
        m_renderThread = nullptr;
    }
    // Both threads are asked to stop before either is joined, so they wind down side by side.
    if (input)
        input->requestStop();
    if (render)
        render->requestStop();
    // The monitor is free here, so a render thread waiting for it finishes
    // its step and sees its flag. A worker that stops the canvas cannot
    // wait for itself: its loop ends when the handler returns.
    for (lang::Thread* worker : {static_cast<lang::Thread*>(input), static_cast<lang::Thread*>(render)}) {
        if (!worker)
            continue;
        const bool self =
            (worker == input && input->isCurrentThread()) || (worker == render && render->isCurrentThread());
        if (!self)
            worker->join(0);
        worker->release();
    }
}

void GameCanvas3::exit()
{
    if (window::Frame* owner = frame())
        owner->exit();
}

void GameCanvas3::stopAll()
{
    // Stopping comes first so that the clips are silent, and threads other than the calling one
    // have ended, before the sound data is freed.
    stop();
    for (int32_t i = 0; i < sounds.length(); ++i)
        if (auto* clip = static_cast<window::AudioClip*>(sounds[i]))
            clip->freeSound();
}

void GameCanvas3::quit()
{
    setCursor(window::Cursor::waitCursor);
    exit();
}

void GameCanvas3::tick()
{
    if (!running)
        return;
    writeHeldReport();
    processEvents();
    // Checked after the input, because a handler run by processEvents may have stopped the canvas.
    if (clock.stopped)
        return;
    clock.update();
    const double period = kFrameMs * 0.001;
    // Time is in seconds. With ticks of 16 ms, 16 and 32 ms are only carried over; at 48 ms one
    // step of 40 ms runs and 8 ms stay in the accumulator.
    const double owed = clock.elapsed + accumulator;
    if (owed < period) {
        accumulator = owed;
        return;
    }
    accumulator = owed - period > 0.0 ? owed - period : 0.0;
    // Whole steps still owed after this one. With 95 ms owed, 55 remain and backlog is 1, so the
    // paint is put off and the next tick steps again. With 130 ms, 90 remain, backlog is 2, and
    // the rest is dropped before painting.
    backlog = int32_t(accumulator / period);
    // The debug pause skips the step after its time has been deducted, so painting goes on and no
    // pile of owed steps follows the pause. frameNumber stands still meanwhile.
    if (!debugPaused)
        nextFrame();
    if (backlog == 1)
        return; // the next tick steps again at once
    if (backlog >= 2) {
        backlog = 0;
        accumulator = 0.0;
    }
    paintIfAllowed();
}

void GameCanvas3::nextFrame()
{
    // Everything in the step sees the same frame number, as it is raised last. Actions run first,
    // so what they change in a sprite is already there when the sprites are stepped.
    lang::ObjectLock hold(this, true);
    runScheduledActions();
    // The sprites, the screen transition and the scripts run only once the
    // canvas has sprites, all under the list's monitor.
    if (sprites) {
        lang::ObjectLock list(sprites, true);
        stepSprites();
        if (screenTransitionRunning()) {
            screenTransition->step();
            dirty = true;
        }
        runCanvasLuaFrame(this, frameNumber);
    }
    stepFadingClips();
    ++frameNumber;
}

void GameCanvas3::runScheduledActions()
{
    if (timersPaused || scheduled.count() == 0)
        return;
    ActionSchedule::runDue(scheduled, frameNumber, [this](FrameNotify& action) {
        // An action without a target goes to this canvas. A target that is neither a sprite nor a
        // canvas is passed over silently.
        if (!action.target)
            handleAction(action.sender, action.command);
        else if (auto* targetSprite = dynamic_cast<SpriteBase*>(action.target))
            targetSprite->handleAction(action.sender, action.command);
        else if (auto* targetCanvas = dynamic_cast<GameCanvas3*>(action.target))
            targetCanvas->handleAction(action.sender, action.command);
    });
}

void GameCanvas3::stepSprites()
{
    util::RectangleNM changed;
    util::Region screenArea;
    screenArea.add(0, 0, getSize().width, getSize().height);
    // The count is read again on each round, so the index stays within the list even if a sprite's
    // step changes its length.
    for (int32_t i = 0; i < sprites->count(); ++i) {
        auto* each = static_cast<SpriteBase*>(sprites->get(i));
        if (!each)
            continue;
        const bool moved = each->showMode != SpriteBase::notInTransition
            ? each->updateTransition(frameNumber, changed, &screenArea)
            : each->update(frameNumber, changed, &screenArea);
        if (moved)
            dirty = true;
    }
}

void GameCanvas3::stepFadingClips()
{
    lang::ObjectLock hold(&fadingClips, true);
    // Runs backwards because a removal moves later entries down: taking out index 1 of 3 moves the
    // old index 2 to 1, and that clip has already been stepped.
    for (int32_t i = fadingClips.count() - 1; i >= 0; --i)
        if (!static_cast<window::AudioClip*>(fadingClips.get(i))->updateEffects(frameNumber))
            fadingClips.removeElementAt(i);
}

void GameCanvas3::scheduleAction(int32_t count, const lang::String& command, uint32_t flags, lang::Object* sender,
                                 lang::Object* target)
{
    ActionSchedule::schedule(scheduled, frameNumber, kFrameMs, count, command, flags, sender, target);
}

} // namespace sprite
