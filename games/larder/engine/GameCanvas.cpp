/*
 * Carries a game's window: input is queued for dispatchEvent, and changed areas gather until
 * present paints them into the back buffer and copies that to the window. A window paint shows the
 * buffer as it stands and marks its area dirty, leaving fresh drawing to present. update makes the
 * window graphics, without which there is neither a back buffer nor a present. start creates the
 * two threads, stop ends them and drops the graphics, and stopAll also frees the sounds and the
 * back buffer. Clips that fade or bend wait in a shared list for stepClips.
 */
#include "games/larder/engine/GameCanvas.h"

#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/InputThread.h"
#include "games/larder/engine/RenderThread.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ListFile.h"
#include "oldengine/sprite/User.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FrameReport.h"
#include "platform/window/Window.h"

#include <string>

namespace larder {

GameCanvas::GameCanvas() : m_report(platform::FrameReport::fromEnvironment()) {}

GameCanvas::~GameCanvas()
{
    lang::release(settings);
    // The threads have to be gone before the lists are released, and stopAll still walks sounds to
    // stop and free the clips.
    stopAll();
    sounds.releaseElements();
    strings.releaseElements();
    listStrings1.releaseElements();
    listStrings2.releaseElements();
}

bool GameCanvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameCanvas") || Component::isInstanceOf(className);
}

void GameCanvas::setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest)
{
    folder = dataFolder;
    manifestName = manifest;
    // The new store gains its reference before the old one is released, so passing the current
    // settings again cannot destroy them in between.
    if (store)
        store->addRef();
    lang::release(settings);
    settings = store;
}

// ---- Input

bool GameCanvas::queueInput(Event* e, int32_t, int32_t, int32_t)
{
    if (!running)
        return false;
    // A stopped canvas consumes input without queueing it.
    if (e)
        postEvent(e);
    return true;
}

bool GameCanvas::mouseDown(Event* e, int32_t x, int32_t y) { return queueInput(e, Event::pressed, x, y); }

bool GameCanvas::mouseUp(Event* e, int32_t x, int32_t y) { return queueInput(e, Event::released, x, y); }

bool GameCanvas::mouseMove(Event* e, int32_t x, int32_t y) { return queueInput(e, Event::moved, x, y); }

bool GameCanvas::mouseDrag(Event* e, int32_t x, int32_t y) { return queueInput(e, Event::dragged, x, y); }

bool GameCanvas::keyDown(Event*, int32_t key)
{
    if (!running || (key != 'S' && key != 's'))
        return false;
    setSoundOn(!soundOn);
    return true;
}

bool GameCanvas::postEvent(Event* event) { return event && running && eventQueue.post(event); }

void GameCanvas::waitForEvents(int32_t milliseconds) { eventQueue.waitFor(milliseconds); }

void GameCanvas::processEvents()
{
    // take hands over a reference, released here whether the handler finished or threw. The count
    // rises in both cases, so a dropped event does not leave anyone waiting on eventsHandled.
    while (auto* event = static_cast<Event*>(eventQueue.take())) {
        // Under the canvas monitor: a handler never runs beside a logic
        // step, a paint or a burst started on the render thread.
        try {
            lang::ObjectLock hold(this, true);
            dispatchEvent(event);
        } catch (lang::Exception* error) {
            platform::debugLog(std::string("GameCanvas: event dropped: ") + error->getMessage().c_str());
            error->release();
        }
        event->release();
        ++eventsHandled;
    }
}

// ---- List files

void GameCanvas::loadListFile()
{
    loadDone = false;
    sprite::readListFile(folder, manifestName, {listStrings1, listStrings2, numbers, strings});
}

void GameCanvas::loadedFromList(const lang::ObjectArray& newSounds)
{
    invalidate(nullptr);
    sounds.releaseElements();
    sounds.copyFrom(newSounds);
    for (int32_t i = 0; i < sounds.length(); ++i)
        if (sounds[i])
            sounds[i]->addRef();
    listStrings1.releaseElements();
    listStrings1.setLength(0);
    listStrings2.releaseElements();
    loadDone = true;
}

// ---- Threads

void GameCanvas::start()
{
    {
        lang::ObjectLock hold(this, true);
        running = true;
        // A thread is made only where its pointer is null, so a second start without a stop
        // between keeps the running pair; after a stop both are made anew.
        if (!inputThread)
            inputThread = new InputThread(this);
        if (!renderThread)
            renderThread = new RenderThread(this);
        stopped = false;
    }
    invalidate(nullptr);
    repaint();
}

void GameCanvas::stop()
{
    InputThread* input;
    RenderThread* render;
    {
        // The pointers are taken and nulled together under the monitor, so a second stop finds no
        // threads to join or release again. The joins come after the monitor is let go: the input
        // thread needs it for its events and the render thread for present, and neither could end
        // while stop held it.
        lang::ObjectLock hold(this, true);
        input = inputThread;
        render = renderThread;
        inputThread = nullptr;
        renderThread = nullptr;
        if (input)
            input->requestStop();
        if (render)
            render->requestStop();
        for (int32_t i = 0; i < sounds.length(); ++i)
            stopSound(i);
        // running stays set: input from now on is consumed, not queued.
        stopped = true;
    }
    eventQueue.clear();
    // A thread that stops the canvas itself is not waited for: it ends
    // when it sees its stop flag.
    if (input) {
        if (!input->isCurrentThread())
            input->join(0);
        input->release();
    }
    if (render) {
        if (!render->isCurrentThread())
            render->join(0);
        render->release();
    }
    dropGraphics();
}

void GameCanvas::exit()
{
    if (Frame* owner = frame())
        owner->exit();
}

void GameCanvas::leaveFullScreen()
{
    Frame* owner = frame();
    if (owner && owner->isFullScreen())
        owner->setFullScreen(false, false);
}

void GameCanvas::dropGraphics()
{
    lang::ObjectLock hold(&dirtyRegion, true);
    for (Graphics** g : {&windowGraphics, &backGraphics}) {
        if (*g)
            (*g)->dispose();
        lang::release(*g);
    }
}

void GameCanvas::stopAll()
{
    // A canvas that was not started may still hold graphics, because update makes them without
    // asking for running. Then there is nothing to stop and just the graphics are dropped.
    if (!stopped || inputThread || renderThread)
        stop();
    else
        dropGraphics();
    for (int32_t i = 0; i < sounds.length(); ++i)
        if (auto* clip = static_cast<AudioClip*>(sounds[i]))
            clip->freeSound();
    lang::ObjectLock hold(&dirtyRegion, true);
    if (backBuffer)
        backBuffer->unload();
    lang::release(backBuffer);
}

// ---- Back buffer and dirty area

void GameCanvas::setSize(int32_t width, int32_t height)
{
    Component::setSize(width, height);
    createBackBuffer(width, height);
}

void GameCanvas::createBackBuffer(int32_t width, int32_t height)
{
    // Without window graphics no buffer is made; prepareGraphics calls again once it has them. A
    // canvas of width or height 0 gets none either.
    if (width <= 0 || height <= 0 || !windowGraphics)
        return;
    lang::ObjectLock hold(&dirtyRegion, true);
    // A buffer of the right size is kept with its picture: setting 640 by 480 twice makes one
    // buffer, while a change to 800 by 600 replaces it.
    if (backBuffer && backBuffer->width == width && backBuffer->height == height)
        return;
    if (backGraphics)
        backGraphics->dispose();
    lang::release(backGraphics);
    if (backBuffer)
        backBuffer->unload();
    lang::release(backBuffer);
    backBufferShown = false;
    backBuffer = new Image(width, height, 2, true);
}

void GameCanvas::invalidate(const util::RectangleNM* rect)
{
    lang::ObjectLock hold(&dirtyRegion, true);
    if (rect && rect->width == 0)
        return;
    dirty = true;
    if (!rect) {
        dirtyRect = util::RectangleNM(0, 0, getSize().width, getSize().height);
        dirtyRegion.clear();
        dirtyRegion.add(dirtyRect);
        return;
    }
    // An empty rectangle lies at 0,0, and merging into it could stretch the dirty area to that
    // corner, so the first area after a reset replaces it and later ones are merged in.
    if (dirtyRect.width == 0 && dirtyRect.height == 0)
        dirtyRect.setBounds(*rect);
    else
        dirtyRect.add(*rect);
    dirtyRegion.add(*rect);
}

util::RectangleNM GameCanvas::dirtyRectangle()
{
    lang::ObjectLock hold(&dirtyRegion, true);
    return dirtyRect;
}

void GameCanvas::present()
{
    // Both monitors are held from here to the end, so no logic step changes the sprites halfway
    // through a frame and no other thread adds an area between painting and clearing.
    lang::ObjectLock canvas(this, true);
    lang::ObjectLock region(&dirtyRegion, true);
    // A frame held back by the report's time gap goes out even while
    // nothing is painted.
    if (m_report)
        m_report->writePending(platform::nowMs());
    // The first present after a new back buffer marks it shown even when
    // nothing changed, so window paints can show it from then on.
    if (!backBuffer || (!dirty && backBufferShown) || !windowGraphics)
        return;
    Graphics* drawing = windowGraphics->create();
    // The clip is set before paintBackBuffer, since GameCanvas2's version empties dirtyRegion once
    // it has painted; set afterwards, it would no longer name the areas to copy.
    drawing->setClip(dirtyRegion);
    paintBackBuffer(backGraphics);
    drawing->drawImage(backBuffer, 0, 0);
    drawing->dispose();
    drawing->release();
    presentSurface();
    backBufferShown = true;
    if (m_report)
        endReportFrame();
}

void GameCanvas::endReportFrame()
{
    reportSprites(*m_report);
    const util::Dimension& size = getSize();
    platform::endReportedFrame(*m_report, getFrameWindow(), size.width, size.height);
}

void GameCanvas::update(Graphics* g)
{
    prepareGraphics();
    paint(g);
}

void GameCanvas::prepareGraphics()
{
    {
        // Window graphics come first because createBackBuffer does nothing without them.
        lang::ObjectLock hold(&dirtyRegion, true);
        if (!windowGraphics)
            windowGraphics = getGraphics();
    }
    if (!backBuffer)
        createBackBuffer(getSize().width, getSize().height);
}

void GameCanvas::paint(Graphics* g)
{
    if (!running) {
        g->fillRect(0, 0, getSize().width, getSize().height, getBackground().value);
        return;
    }
    // An empty clip is passed on as null because invalidate ignores width 0: a paint that names no
    // area repaints the whole canvas.
    const util::RectangleNM asked = g->getClipBounds();
    {
        lang::ObjectLock hold(&dirtyRegion, true);
        if (backBuffer && backBufferShown)
            g->drawImage(backBuffer, 0, 0);
    }
    // The render thread repaints what the window asked for.
    invalidate(asked.width > 0 ? &asked : nullptr);
}

// ---- Sounds

AudioClip* GameCanvas::soundAt(int32_t index)
{
    if (index < 0 || index >= sounds.length()) {
        platform::debugLog("GameCanvas: no sound " + std::to_string(index));
        return nullptr;
    }
    return static_cast<AudioClip*>(sounds[index]);
}

void GameCanvas::playSound(int32_t index)
{
    if (AudioClip* clip = soundAt(index))
        playClip(clip);
}

void GameCanvas::loopSound(int32_t index)
{
    if (AudioClip* clip = soundAt(index))
        loopClip(clip);
}

void GameCanvas::stopSound(int32_t index)
{
    if (AudioClip* clip = soundAt(index))
        stopClip(clip);
}

void GameCanvas::playClip(AudioClip* clip)
{
    if (clip && soundOn)
        clip->play();
}

void GameCanvas::loopClip(AudioClip* clip)
{
    if (clip && soundOn)
        clip->loop();
}

void GameCanvas::stopClip(AudioClip* clip)
{
    // Unlike playing and looping, stopping does not ask for soundOn: setSoundOn clears the flag
    // first and then depends on this to silence the clips.
    if (clip)
        clip->stop();
}

void GameCanvas::bendClip(AudioClip* clip, float pitch, int32_t frames)
{
    if (!clip)
        return;
    // The bend is set before the clip joins the list, as a step in between could find no effect on
    // it and take it out again.
    clip->bendPitchTo(pitch, frames);
    lang::ObjectLock hold(&steppingClips, true);
    if (steppingClips.indexOf(clip) < 0)
        steppingClips.addElement(clip);
}

void GameCanvas::fadeClip(AudioClip* clip, int32_t volume, int32_t frames, bool stopAtEnd)
{
    if (!clip)
        return;
    clip->fadeTo(volume, frames, stopAtEnd);
    // One entry serves a fade and a bend together; a second would step the clip twice per frame.
    lang::ObjectLock hold(&steppingClips, true);
    if (steppingClips.indexOf(clip) < 0)
        steppingClips.addElement(clip);
}

void GameCanvas::stepClips(int32_t frameNumber)
{
    lang::ObjectLock hold(&steppingClips, true);
    // Counting down keeps a removal from skipping a clip: taking out entry 2 moves entry 3 into
    // its place, but the loop goes on to entry 1.
    for (int32_t i = steppingClips.count() - 1; i >= 0; --i)
        if (!static_cast<AudioClip*>(steppingClips.get(i))->updateEffects(frameNumber))
            steppingClips.removeElementAt(i);
}

void GameCanvas::setSoundOn(bool on)
{
    // The flag is cleared before the sweep so that a clip asked for meanwhile is refused. Turning
    // sound on again restarts nothing.
    soundOn = on;
    if (!on)
        for (int32_t i = 0; i < sounds.length(); ++i)
            stopSound(i);
}

} // namespace larder
