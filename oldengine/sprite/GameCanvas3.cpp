#include "oldengine/sprite/GameCanvas3.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/CanvasThreads.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ListFile.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Hashtable.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/Region.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FrameReport.h"
#include "platform/window/Window.h"

#include <atomic>

namespace sprite {
namespace {

std::atomic<bool> debugPaused{false};
// The canvas window is shown after the first picture, once per process.
std::atomic<bool> shownOnce{false};

void copyStrings(const lang::StringArray& from, lang::StringArray& to)
{
    to.releaseElements();
    to.copyFrom(from);
    for (int32_t i = 0; i < to.length(); ++i)
        if (to[i])
            to[i]->addRef();
}

} // namespace

GameCanvas3::GameCanvas3(Drive drive) : m_drive(drive), m_report(platform::FrameReport::fromEnvironment())
{
    bindLuaCanvas(this, this);
}

GameCanvas3::~GameCanvas3()
{
    // A script that kept the table finds no canvas from here on.
    unbindLuaCanvas(this);
    stopAll();
    releaseSounds();
    strings.releaseElements();
    listStrings1.releaseElements();
    listStrings2.releaseElements();
    lang::release(user);
    lang::release(nameTable);
    lang::release(sprites);
    lang::release(screenTransition);
}

bool GameCanvas3::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameCanvas3") || Component::isInstanceOf(className);
}

bool GameCanvas3::isDebugPaused() { return debugPaused.load(); }

void GameCanvas3::setDebugPaused(bool paused) { debugPaused = paused; }

// ---- Set-up and loading

void GameCanvas3::setup(const lang::String& dataFolder, User* store, const lang::String& manifest, int32_t)
{
    folder = dataFolder;
    manifestName = manifest;
    if (store)
        store->addRef();
    lang::release(user);
    user = store;
}

bool GameCanvas3::load()
{
    DataLoader loader(folder, this, user);
    itemCount = loader.countItems(manifestName);
    if (!loader.parse(manifestName))
        return false;
    adopt(loader);
    loaded(&loader);
    return true;
}

void GameCanvas3::adopt(DataLoader& loader)
{
    lang::ObjectLock hold(this, true);
    copyStrings(loader.strings, strings);
    numbers.copyFrom(loader.numbers);
    releaseSounds();
    sounds.copyFrom(loader.sounds);
    for (int32_t i = 0; i < sounds.length(); ++i)
        if (sounds[i])
            sounds[i]->addRef();
    loader.sprites->addRef();
    lang::release(sprites);
    sprites = loader.sprites;
    loader.names->addRef();
    lang::release(nameTable);
    nameTable = loader.names;
}

void GameCanvas3::releaseSounds()
{
    sounds.releaseElements();
    sounds.setLength(0);
}

SpriteBase* GameCanvas3::createSprite(const lang::String&, lang::IntArray*, window::ImageArray*, DataLoader*)
{
    return nullptr;
}

void GameCanvas3::loaded(DataLoader*)
{
    dirty = true;
    loadDone = true;
}

void GameCanvas3::loadListFile(const lang::String& directory)
{
    loadDone = false;
    readListFile(directory, manifestName, {listStrings1, listStrings2, numbers, strings});
}

void GameCanvas3::loadedFromList(int32_t, lang::ObjectArray* clips)
{
    dirty = true;
    releaseSounds();
    if (clips) {
        sounds.copyFrom(*clips);
        for (int32_t i = 0; i < sounds.length(); ++i)
            if (sounds[i])
                sounds[i]->addRef();
    }
    listStrings1.releaseElements();
    listStrings1.setLength(0);
    listStrings2.releaseElements();
    loadDone = true;
}

// ---- Running

void GameCanvas3::start()
{
    lang::ObjectLock hold(this, true);
    running = true;
    if (isThreaded()) {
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
        lang::ObjectLock hold(&eventQueue, true);
        stopped = true;
        eventQueue.removeAllElements();
        // A thread waiting for input must not sleep out its time-out.
        eventQueue.notifyAll();
    }
    stopThreads();
}

void GameCanvas3::stopThreads()
{
    InputThread* input;
    RenderThread* render;
    {
        lang::ObjectLock hold(this, true);
        input = m_inputThread;
        render = m_renderThread;
        m_inputThread = nullptr;
        m_renderThread = nullptr;
    }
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
    // A frame held back by the report's time gap goes out even while
    // nothing is painted.
    if (m_report)
        m_report->writePending(platform::nowMs());
    processEvents();
    if (clock.stopped)
        return;
    clock.update();
    const double period = kFrameMs * 0.001;
    const double owed = clock.elapsed + accumulator;
    if (owed < period) {
        accumulator = owed;
        return;
    }
    accumulator = owed - period > 0.0 ? owed - period : 0.0;
    backlog = int32_t(accumulator / period);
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
    for (int32_t i = fadingClips.count() - 1; i >= 0; --i)
        if (!static_cast<window::AudioClip*>(fadingClips.get(i))->updateEffects(frameNumber))
            fadingClips.removeElementAt(i);
}

void GameCanvas3::scheduleAction(int32_t count, const lang::String& command, uint32_t flags, lang::Object* sender,
                                 lang::Object* target)
{
    ActionSchedule::schedule(scheduled, frameNumber, kFrameMs, count, command, flags, sender, target);
}

// ---- Sounds

window::AudioClip* GameCanvas3::soundAt(int32_t index)
{
    if (index < 0 || index >= sounds.length()) {
        platform::debugLog("GameCanvas3: no sound " + std::to_string(index));
        return nullptr;
    }
    return static_cast<window::AudioClip*>(sounds[index]);
}

void GameCanvas3::setSoundOn(bool on)
{
    soundOn = on;
    if (!on)
        for (int32_t i = 0; i < sounds.length(); ++i)
            stopClip(static_cast<window::AudioClip*>(sounds[i]));
}

void GameCanvas3::playClip(window::AudioClip* clip)
{
    if (clip && soundOn)
        clip->play();
}

void GameCanvas3::loopClip(window::AudioClip* clip)
{
    if (clip && soundOn)
        clip->loop();
}

void GameCanvas3::stopClip(window::AudioClip* clip)
{
    if (clip)
        clip->stop();
}

void GameCanvas3::bendClip(window::AudioClip* clip, float pitch, int32_t frames)
{
    if (!clip)
        return;
    clip->bendPitchTo(pitch, frames);
    lang::ObjectLock hold(&fadingClips, true);
    if (fadingClips.indexOf(clip) < 0)
        fadingClips.addElement(clip);
}

void GameCanvas3::fadeClip(window::AudioClip* clip, int32_t volume, int32_t frames, int32_t pauseAtEnd)
{
    if (!clip)
        return;
    clip->fadeTo(volume, frames, pauseAtEnd == 1);
    lang::ObjectLock hold(&fadingClips, true);
    if (fadingClips.indexOf(clip) < 0)
        fadingClips.addElement(clip);
}

void GameCanvas3::playSound(int32_t index) { playClip(soundAt(index)); }
void GameCanvas3::loopSound(int32_t index) { loopClip(soundAt(index)); }
void GameCanvas3::stopSound(int32_t index) { stopClip(soundAt(index)); }
void GameCanvas3::bendSound(int32_t index, float pitch, int32_t frames) { bendClip(soundAt(index), pitch, frames); }
void GameCanvas3::fadeSound(int32_t index, int32_t volume, int32_t frames, int32_t pauseAtEnd)
{
    fadeClip(soundAt(index), volume, frames, pauseAtEnd);
}

// ---- Sprites

SpriteBase* GameCanvas3::sprite(const lang::String& spriteName)
{
    return nameTable ? static_cast<SpriteBase*>(nameTable->get(spriteName)) : nullptr;
}

SpriteBase* GameCanvas3::spriteAt(int32_t index)
{
    if (!sprites)
        return nullptr;
    lang::ObjectLock hold(sprites, true);
    if (index < 0 || index >= sprites->count())
        return nullptr;
    auto* found = static_cast<SpriteBase*>(sprites->get(index));
    if (found)
        found->addRef();
    return found;
}

void GameCanvas3::bringToFront(const lang::String& spriteName, SpriteBase* item, int32_t position)
{
    if (!item)
        return;
    lang::ObjectLock hold(this, true);
    if (!sprites)
        sprites = new util::Vector(10);
    if (!nameTable) {
        nameTable = new util::Hashtable;
        nameTable->setStringKeys(true);
    }
    lang::ObjectLock keep(item);
    if (!item->name.isEmpty() && nameTable->get(item->name) == item)
        nameTable->remove(item->name);
    {
        lang::ObjectLock list(sprites, true);
        sprites->removeElement(item);
        if (position < 0 || position > sprites->count())
            sprites->addElement(item);
        else
            sprites->insertElementAt(item, position);
    }
    item->name = spriteName;
    if (!spriteName.isEmpty())
        nameTable->put(spriteName, item);
}

// ---- Screen transition

void GameCanvas3::setScreenTransition(TransitionBase* transition)
{
    if (isThreaded() && transition) {
        platform::debugLog("GameCanvas3: the threaded canvas runs no screen transitions; screens switch at once");
        return;
    }
    lang::ObjectLock hold(this, true);
    if (transition)
        transition->addRef();
    lang::release(screenTransition);
    screenTransition = transition;
}

void GameCanvas3::startScreenTransition(TransitionBase* transition)
{
    setScreenTransition(transition);
    dirty = true;
}

bool GameCanvas3::screenTransitionRunning()
{
    return screenTransition && !screenTransition->finished && !screenTransition->needsCapture();
}

bool GameCanvas3::inputBlocked() { return screenTransition && !screenTransition->finished; }

void GameCanvas3::captureScreen(window::Graphics* g)
{
    const int32_t layer = screenTransition->captureState;
    window::Frame* owner = frame();
    const int32_t width = owner ? owner->m_clientWidth : getSize().width;
    const int32_t height = owner ? owner->m_clientHeight : getSize().height;
    // A window without area has nothing to copy: the transition runs
    // without a picture rather than wait for one.
    if (!screenTransition->captureScreen(g, 0, 0, width, height))
        screenTransition->nextCapture();
    onScreenCaptured(layer);
    if (!screenTransition->needsCapture())
        screenTransition->reset();
}

// ---- Painting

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

bool GameCanvas3::paintIfAllowed()
{
    {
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

void GameCanvas3::paint()
{
    lang::ObjectLock hold(this, true);
    dirty = false;
    if (!sprites || window::process::isShuttingDown())
        return;
    lang::ObjectLock restore(&window::process::restoreLock(), true);
    const bool capturing = screenTransition && screenTransition->needsCapture();
    window::Graphics* g = getGraphics();
    if (!g)
        return;
    {
        lang::ObjectLock list(sprites, true);
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            if (each && each->isVisible())
                each->drawTransition(g);
        }
    }
    window::Graphics* g2 = g->create();
    if (!g2) {
        g->release();
        return;
    }
    g2->color = getBackground();
    g2->frameReport = m_report;
    {
        lang::ObjectLock list(sprites, true);
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            if (!each)
                continue;
            each->getBounds();
            if (each->isVisible())
                each->draw(g2);
        }
    }
    if (capturing)
        captureScreen(g2);
    if (screenTransitionRunning())
        screenTransition->draw(g2);
    g2->dispose();
    g2->release();
    g->release();
    if (m_report)
        endReportFrame();
    if (screenTransition && screenTransition->finished) {
        lang::release(screenTransition);
        onScreenTransitionEnd();
    }
    if (!shownOnce.exchange(true))
        post(WMP_SHOW);
}

void GameCanvas3::endReportFrame()
{
    const util::Dimension& size = getSize();
    platform::Rect view{0, 0, size.width, size.height};
    if (platform::Window* window = getFrameWindow())
        view = window->pictureIn(size.width, size.height);
    m_report->endFrame(size.width, size.height,
                       {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.width),
                        static_cast<float>(view.height)},
                       platform::nowMs());
}

// ---- Input

bool GameCanvas3::mouseDown(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseUp(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseMove(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseDrag(window::Event* e, int32_t, int32_t) { return postEvent(e); }

bool GameCanvas3::keyDown(window::Event* e, int32_t key)
{
    // Esc goes on to the frame, which leaves full screen with it.
    if (!running || key == 27)
        return false;
    return postEvent(e);
}

bool GameCanvas3::keyUp(window::Event* e, int32_t) { return postEvent(e); }

bool GameCanvas3::receive(window::Event* event)
{
    if (event && event->source && event->source->isInstanceOf("String"))
        handleAction(event->target, *static_cast<lang::String*>(event->source));
    return true;
}

bool GameCanvas3::postEvent(window::Event* event)
{
    if (!event || !running)
        return false;
    lang::ObjectLock hold(&eventQueue, true);
    if (stopped)
        return false;
    eventQueue.addElement(event);
    eventQueue.notifyAll();
    return true;
}

void GameCanvas3::waitForEvents(int32_t milliseconds)
{
    lang::ObjectLock hold(&eventQueue, true);
    if (eventQueue.count() == 0 && !stopped)
        eventQueue.waitFor(milliseconds);
}

void GameCanvas3::processEvents()
{
    for (;;) {
        window::Event* event;
        {
            lang::ObjectLock hold(&eventQueue, true);
            if (eventQueue.count() == 0)
                return;
            event = static_cast<window::Event*>(eventQueue.get(0));
            event->addRef();
            eventQueue.removeElementAt(0);
        }
        // Handlers run under the canvas monitor, never beside a logic step
        // or a paint.
        lang::ObjectLock hold(this, true);
        currentEvent = event;
        try {
            dispatchEvent();
        } catch (lang::Exception* error) {
            platform::debugLog(std::string("GameCanvas3: event dropped: ") + error->getMessage().c_str());
            error->release();
        }
        currentEvent = nullptr;
        event->release();
        ++eventsHandled;
    }
}

bool GameCanvas3::dispatchEvent()
{
    window::Event* e = currentEvent;
    if (!e)
        return true;
    lang::Object* sender = nullptr;
    lang::String command;
    bool act = false;
    switch (e->id) {
    case window::Event::mousePressed: act = mousePressed(e, sender, command); break;
    case window::Event::mouseMoved:
    case window::Event::mouseDragged: act = mouseMoved(e, sender, command); break;
    case window::Event::mouseReleased: act = mouseReleased(e, sender, command); break;
    case window::Event::keyTyped:
        if (window::Font::isDebugMode()) {
            if (e->key == 1112)
                debugPaused = !debugPaused;
            else if (debugPaused && (e->key == 1039 || e->key == 1040))
                nextFrame();
        }
        act = keyTyped(e, sender, command);
        break;
    case window::Event::keyReleased: act = keyReleased(e, sender, command); break;
    case window::Event::command:
        if (e->source && e->source->isInstanceOf("String"))
            handleAction(e->target, *static_cast<lang::String*>(e->source));
        break;
    default: break;
    }
    if (act)
        handleAction(sender, command);
    lang::release(sender);
    return true;
}

namespace {

bool isButton(SpriteBase* s) { return s->isInstanceOf("ButtonSprite") || s->isInstanceOf("RectButtonSprite"); }

// Holds the reference spriteAt handed over until the end of a scope.
struct Held {
    explicit Held(SpriteBase* s) : sprite(s) {}
    ~Held() { lang::release(sprite); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // Hands the reference on.
    SpriteBase* take()
    {
        SpriteBase* s = sprite;
        sprite = nullptr;
        return s;
    }
    SpriteBase* sprite;
};

// The command a dialog's answer about its pending command stands for:
// 0 the pending one, 1 the one given back, 2 "CLOSED".
bool commandForAnswer(int32_t answer, const lang::String& pending, const lang::String& given, lang::String& command)
{
    switch (answer) {
    case 0: command = pending; return true;
    case 1: command = given; return true;
    case 2: command = "CLOSED"; return true;
    default: return false;
    }
}

} // namespace

bool GameCanvas3::mousePressed(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        SpriteBase* s = held.sprite;
        if (!s || s->isInTransition())
            continue;
        if (isButton(s)) {
            ButtonMixin* button = ButtonMixin::of(s);
            if (!button || !button->hittestAndEnabled(e->x, e->y))
                continue;
            if (button->takeClick()) {
                command = s->name;
                sender = held.take();
                return true;
            }
            pressedName = s->name; // fires on its release
            return false;
        }
        auto* dialog = dynamic_cast<DialogSprite*>(s);
        if (!dialog || !dialog->isVisible())
            continue;
        const int32_t r = dialog->mousePressed(e);
        if (r == 1) {
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommandForInput(pending, given, e->count);
            if (commandForAnswer(answer, pending, given, command)) {
                sender = held.take();
                return true;
            }
            if (answer == 3) {
                command = lang::String();
                return false;
            }
        } else if (r == 2 || r == 3) {
            command = r == 2 ? lang::String("CLOSED") : lang::String();
            sender = held.take();
            return true;
        }
    }
    return false;
}

bool GameCanvas3::mouseReleased(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    if (!pressedName.isEmpty()) {
        SpriteBase* armed = sprite(pressedName);
        if (armed && !armed->isInTransition() && isButton(armed)) {
            ButtonMixin* button = ButtonMixin::of(armed);
            if (button && button->releaseHit(e->x, e->y)) {
                command = pressedName;
                armed->addRef();
                sender = armed;
                return true;
            }
        }
    }
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        auto* dialog = dynamic_cast<DialogSprite*>(held.sprite);
        if (!dialog || !dialog->isVisible() || dialog->isInTransition())
            continue;
        const int32_t r = dialog->mouseReleased(e);
        if (r == 1) {
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommand(pending, given);
            if (commandForAnswer(answer, pending, given, command)) {
                sender = held.take();
                return true;
            }
            if (answer == 3) {
                command = lang::String();
                return false;
            }
            command = given;
            return true;
        }
        if (r == 2) {
            command = "CLOSED";
            sender = held.take();
            return true;
        }
        if (dialog->modal) {
            sender = held.take();
            return false;
        }
    }
    return false;
}

bool GameCanvas3::mouseMoved(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    lang::ObjectLock hold(this, true);
    lang::ObjectLock list(sprites, true);
    bool found = false;
    bool blocked = false;
    auto claim = [&](SpriteBase* s) {
        if (!sender) {
            s->addRef();
            sender = s;
        }
        found = true;
    };
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        auto* s = static_cast<SpriteBase*>(sprites->get(i));
        if (!s || !s->isVisible())
            continue;
        if (s->wantsMouse() && !s->isInTransition()) {
            if (auto* dialog = dynamic_cast<DialogSprite*>(s)) {
                if (dialog->mouseMoved(e) && !blocked) {
                    claim(dialog);
                    break;
                }
                if (dialog->modal)
                    break;
                if (dialog->hittest(e->x, e->y))
                    blocked = true;
            } else if (s->mouseOver(e->x, e->y) && !blocked) {
                claim(s); // hover looks follow the pointer even below a dialog
            }
        } else if (!isThreaded() && s->mouseOverCursor == 1 && s->hittest(e->x, e->y)) {
            found = true;
        }
    }
    const bool showingHand = m_cursor && m_cursor == window::Cursor::handCursor;
    if (found && !showingHand) {
        command = "handCursor";
        return true;
    }
    if (!found && showingHand) {
        command = "normalCursor";
        return true;
    }
    return false;
}

bool GameCanvas3::keyReleased(window::Event*, lang::Object*&, lang::String&) { return false; }

bool GameCanvas3::keyTyped(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (!sprites)
        return false;
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        auto* dialog = dynamic_cast<DialogSprite*>(held.sprite);
        if (!dialog || !dialog->isVisible())
            continue;
        if (dialog->isOpen()) {
            sender = held.take();
            if (dialog->keyTyped(e) == 0)
                return false; // keys go to the top-most open dialog only
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommandForInput(pending, given, 1);
            if (commandForAnswer(answer, pending, given, command))
                return true;
            if (answer == 3) {
                command = lang::String();
                return false;
            }
            return true;
        }
        if (dialog->modal) {
            sender = held.take();
            return false;
        }
    }
    return false;
}

void GameCanvas3::handleAction(lang::Object*, const lang::String& command)
{
    if (command.isEmpty())
        return;
    if (command.equals("handCursor")) {
        setCursor(window::Cursor::handCursor);
        return;
    }
    if (command.equals("normalCursor")) {
        setCursor(window::Cursor::arrowCursor);
        return;
    }
    if (command.equals("openHandCursor")) {
        setCursor(window::Cursor::openHandCursor);
        return;
    }
    if (!sprites)
        return;
    lang::ObjectLock list(sprites, true);
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        auto* dialog = dynamic_cast<DialogSprite*>(static_cast<SpriteBase*>(sprites->get(i)));
        if (!dialog || !dialog->isVisible())
            continue;
        const int32_t r = dialog->dialogAction(command);
        if (r >= 1 && r <= 3)
            return;
    }
}

} // namespace sprite
