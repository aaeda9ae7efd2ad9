/*
 * Keeps the sprite list and drives it: nextFrame runs due actions, updates the sprites and gathers
 * what changed, and paintBackBuffer redraws the sprites that touch that area. The list runs from
 * bottom to top, so painting goes forward through it and input goes backward. dispatchEvent sends
 * an event to its routing method, which may name a command and a sender for handleAction. load
 * fills the list and its name table from a manifest. The input loops lock the list anew for each
 * sprite and hold a reference to the one in hand.
 */
#include "games/larder/engine/GameCanvas2.h"

#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/DataLoader.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Graphics.h"
#include "oldengine/lang/ObjectLock.h"

namespace larder {

namespace {

// A sprite reference that ends with the scope, unless handed over.
struct Held {
    explicit Held(SpriteBase* s) : sprite(s) {}
    ~Held() { lang::release(sprite); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    lang::Object* take()
    {
        // The pointer is nulled so that the destructor does not release the reference the caller
        // now owns.
        SpriteBase* s = sprite;
        sprite = nullptr;
        return s;
    }
    SpriteBase* sprite;
};

DialogSprite* visibleDialog(SpriteBase* s)
{
    auto* dialog = dynamic_cast<DialogSprite*>(s);
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

} // namespace

GameCanvas2::GameCanvas2() = default;

GameCanvas2::~GameCanvas2()
{
    // Called here and not left to the base destructor, because the render thread goes through
    // sprites until it is joined; releasing the list first would pull it away from a running step.
    stopAll();
    lang::release(sprites);
    lang::release(names);
}

bool GameCanvas2::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GameCanvas2") || GameCanvas::isInstanceOf(className);
}

// ---- Loading

bool GameCanvas2::load()
{
    auto* loader = new DataLoader(folder, this, settings);
    itemCount = loader->countItems(manifestName);
    const bool parsed = loader->parse(manifestName);
    if (parsed) {
        lang::ObjectLock hold(this, true);
        std::swap(sprites, loader->sprites);
        std::swap(names, loader->names);
        // Released before the slots are overwritten, because assigning a pointer gives back no
        // reference. The copies below get references of their own, apart from the loader's.
        sounds.releaseElements();
        sounds.setLength(loader->sounds.length());
        for (int32_t i = 0; i < sounds.length(); ++i) {
            if (loader->sounds[i])
                loader->sounds[i]->addRef();
            sounds[i] = loader->sounds[i];
        }
        strings.releaseElements();
        strings.setLength(loader->strings.length());
        for (int32_t i = 0; i < strings.length(); ++i)
            strings.set(i, new lang::String(*loader->strings.get(i)));
        numbers.setLength(loader->numbers.length());
        std::copy_n(loader->numbers.data(), numbers.length(), numbers.data());
        // Runs while the loader is still alive and the monitor is held. On a failed parse this
        // whole block is passed over, and loadDone is not set here.
        loaded(loader);
    }
    loader->release();
    return parsed;
}

SpriteBase* GameCanvas2::createSprite(const lang::String&, lang::IntArray&, ImageArray&, DataLoader*)
{
    return nullptr;
}

void GameCanvas2::loaded(DataLoader*)
{
    invalidate(nullptr);
    loadDone = true;
}

// ---- Sprites

SpriteBase* GameCanvas2::sprite(const lang::String& spriteName)
{
    return names ? static_cast<SpriteBase*>(names->get(spriteName)) : nullptr;
}

int32_t GameCanvas2::spriteCount()
{
    if (!sprites)
        return 0;
    lang::ObjectLock hold(sprites, true);
    return sprites->count();
}

SpriteBase* GameCanvas2::spriteAt(int32_t index)
{
    if (!sprites)
        return nullptr;
    lang::ObjectLock hold(sprites, true);
    // Callers count and fetch under separate locks, so the list may have shrunk by now; an index
    // beyond its end gives null, which the input loops pass over.
    if (index < 0 || index >= sprites->count())
        return nullptr;
    auto* s = static_cast<SpriteBase*>(sprites->get(index));
    if (s)
        s->addRef();
    return s;
}

void GameCanvas2::addSprite(SpriteBase* added)
{
    if (!added)
        return;
    if (!sprites)
        sprites = new util::Vector(10);
    lang::ObjectLock hold(sprites, true);
    sprites->addElement(added);
}

void GameCanvas2::removeSprite(SpriteBase* removed)
{
    // The removal waits in a list of its own, so a sprite that goes during its own update does not
    // shift the others under nextFrame's loop.
    lang::ObjectLock hold(&removals, true);
    if (removed)
        removals.addElement(removed);
}

void GameCanvas2::pauseAnimations(bool paused)
{
    if (!sprites)
        return;
    lang::ObjectLock hold(sprites, true);
    for (int32_t i = 0; i < sprites->count(); ++i)
        if (auto* animated = dynamic_cast<AnimateSprite*>(static_cast<SpriteBase*>(sprites->get(i))))
            animated->setPaused(paused);
}

// ---- Logic step and paint

void GameCanvas2::nextFrame()
{
    lang::ObjectLock canvas(this, true);
    // Actions run before the sprites are updated, so what they change is picked up in the same
    // step. One without a target goes to the canvas; a target that is not a sprite is passed over.
    if (!actionsPaused && scheduled.count() > 0)
        sprite::ActionSchedule::runDue(scheduled, frameNumber, [this](sprite::FrameNotify& action) {
            if (!action.target)
                handleAction(action.sender, action.command);
            else if (auto* target = dynamic_cast<SpriteBase*>(action.target))
                target->handleAction(action.sender, action.command);
        });
    if (sprites) {
        lang::ObjectLock region(&dirtyRegion, true);
        lang::ObjectLock list(sprites, true);
        const int32_t width = getSize().width, height = getSize().height;
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            util::RectangleNM changed;
            if (!each || !each->update(frameNumber, changed, dirtyRegion))
                continue;
            // Only a change that reaches the canvas needs a present.
            if (int64_t(changed.x) + changed.width > 0 && changed.x < width && int64_t(changed.y) + changed.height > 0
                && changed.y < height) {
                // On a canvas 640 wide, a change at x -30 with width 20 ends at -10 and is left
                // out, while at x -10 it ends at 10 and counts. The 64-bit sums keep a huge x plus
                // width from overflowing.
                dirty = true;
                if (dirtyRect.width == 0 && dirtyRect.height == 0)
                    dirtyRect.setBounds(changed);
                else
                    dirtyRect.add(changed);
            }
        }
        lang::ObjectLock gone(&removals, true);
        for (int32_t i = removals.count() - 1; i >= 0; --i)
            sprites->removeElement(removals.get(i));
        removals.removeAllElements();
    }
    stepClips(frameNumber);
    // Raised last, so actions, sprites and clips of one step all see the same number. It climbs
    // even while actions are paused.
    ++frameNumber;
}

void GameCanvas2::paintBackBuffer(Graphics*)
{
    lang::ObjectLock canvas(this, true);
    lang::ObjectLock region(&dirtyRegion, true);
    // Cleared under the region's monitor, which invalidate takes too, so an area reported by
    // another thread during the painting waits and sets the flag again.
    dirty = false;
    if (!backBuffer)
        return;
    if (!backGraphics)
        backGraphics = backBuffer->getGraphics();
    Graphics* drawing = backGraphics->create();
    drawing->setColor(getBackground());
    // The rectangle can be empty when present runs just to show a new buffer; no clip is set then.
    if (dirtyRect.width != 0 || dirtyRect.height != 0) {
        drawing->clipRect(dirtyRect.x, dirtyRect.y, dirtyRect.width, dirtyRect.height);
        drawing->setClip(dirtyRegion);
    }
    if (sprites) {
        lang::ObjectLock list(sprites, true);
        for (int32_t i = 0; i < sprites->count(); ++i) {
            auto* each = static_cast<SpriteBase*>(sprites->get(i));
            if (each && each->isVisible() && dirtyRegion.intersects(each->getBounds()))
                each->paint(drawing);
        }
    }
    // Back to the empty state that nextFrame and invalidate test for; without it each present
    // would redraw all the areas changed so far.
    dirtyRect = util::RectangleNM();
    dirtyRegion.clear();
    drawing->dispose();
    drawing->release();
}

void GameCanvas2::reportSprites(platform::FrameReport& report)
{
    if (!sprites)
        return;
    const util::Dimension& size = getSize();
    const ReportPlace canvas{0, 0, util::RectangleNM(0, 0, size.width, size.height)};
    lang::ObjectLock list(sprites, true);
    for (int32_t i = 0; i < sprites->count(); ++i) {
        auto* each = static_cast<SpriteBase*>(sprites->get(i));
        // There is no test against the dirty region: the report gets the whole picture, even the
        // sprites this present did not redraw.
        if (each && each->isVisible())
            each->reportDrawn(report, canvas);
    }
}

// ---- Commands

bool GameCanvas2::receive(Event* event)
{
    if (event && event->source && event->source->isInstanceOf("String"))
        handleAction(event->target, *static_cast<lang::String*>(event->source));
    return true;
}

void GameCanvas2::scheduleAction(int32_t count, const lang::String& command, uint32_t flags, lang::Object* sender,
                                 lang::Object* target)
{
    sprite::ActionSchedule::schedule(scheduled, frameNumber, kFramePeriodMs, count, command, flags, sender, target);
}

void GameCanvas2::handleAction(lang::Object*, const lang::String& command)
{
    if (command.equalsIgnoreCase("handCursor")) {
        setCursor(Cursor::handCursor);
        return;
    }
    if (command.equalsIgnoreCase("normalCursor")) {
        setCursor(Cursor::arrowCursor);
        return;
    }
    if (command.equalsIgnoreCase("openHandCursor")) {
        setCursor(Cursor::openHandCursor);
        return;
    }
    // An empty command is what fromDialog gives for input a dialog used up without naming one, so
    // it ends here.
    if (command.isEmpty() || !sprites)
        return;
    for (int32_t i = spriteCount() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        DialogSprite* dialog = visibleDialog(held.sprite);
        if (dialog && dialog->dialogAction(command) >= 1)
            return;
    }
}

bool GameCanvas2::keyDown(Event* e, int32_t key)
{
    if (key == kEscape)
        return false;
    return queueInput(e, Event::keyPressed, 0, 0);
}

bool GameCanvas2::keyUp(Event* e, int32_t) { return queueInput(e, Event::keyReleased, 0, 0); }

void GameCanvas2::dispatchEvent(Event* event)
{
    if (!event)
        return;
    lang::Object* out = nullptr;
    lang::String command;
    bool act = false;
    switch (event->type) {
    case Event::pressed: act = mousePressed(event, out, command); break;
    case Event::moved:
    case Event::dragged: act = mouseMoved(event, out, command); break;
    case Event::released: act = mouseReleased(event, out, command); break;
    case Event::keyPressed: act = keyTyped(event, out, command); break;
    case Event::keyReleased: act = mouseDragged(event, out, command); break;
    case Event::completion: receive(event); break;
    default: break;
    }
    if (act)
        handleAction(out, command);
    // Released even when nothing was acted on: mouseMoved and mouseReleased can set out and still
    // return false.
    lang::release(out);
}

bool GameCanvas2::fromDialog(DialogSprite* dialog, int32_t answer, lang::Object*& out, lang::String& command)
{
    switch (answer) {
    case DialogSprite::command: {
        lang::String taken;
        // The command can be the dialog's pending text itself (0), the text it handed back (1) or
        // the closing one (2); any other answer means no command, and out is left as it was.
        switch (dialog->takeCommand(dialog->commandString, taken)) {
        case 0: command = dialog->commandString; break;
        case 1: command = taken; break;
        case 2: command = "CLOSED"; break;
        default: command = lang::String(); return false;
        }
        break;
    }
    case DialogSprite::closed: command = "CLOSED"; break;
    case DialogSprite::used: command = lang::String(); break;
    default: return false;
    }
    // The caller's Held gives its reference back on return, so out needs one of its own.
    dialog->addRef();
    out = dialog;
    return true;
}

bool GameCanvas2::mousePressed(Event* e, lang::Object*& out, lang::String& command)
{
    for (int32_t i = spriteCount() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        if (DialogSprite* dialog = visibleDialog(held.sprite)) {
            const int32_t answer = dialog->mousePressed(e);
            if (answer != DialogSprite::notTaken)
                return fromDialog(dialog, answer, out, command);
        } else if (auto* button = dynamic_cast<ButtonSprite*>(held.sprite)) {
            // Not the look but the state decides: a hot spot latched down
            // shows nothing and still takes the press; a button hidden by
            // setVisible was disabled with it.
            if (!button->hittestEnabled(e->x, e->y))
                continue;
            // A button that takes the click fires at once. Otherwise its name is kept for
            // mouseReleased; a name and not a pointer, so one missing from the table by then is
            // simply not found.
            if (button->takeClick()) {
                command = button->name;
                out = held.take();
                return true;
            }
            pressedButton = button->name;
            return false;
        }
    }
    return false;
}

bool GameCanvas2::mouseReleased(Event* e, lang::Object*& out, lang::String& command)
{
    // Comes before the dialogs, so a button held down gets its release even with a dialog above
    // it. releaseHit decides, since the name stays set after a release.
    if (!pressedButton.isEmpty())
        if (auto* button = dynamic_cast<ButtonSprite*>(sprite(pressedButton)))
            if (button->releaseHit(e->x, e->y)) {
                command = button->name;
                button->addRef();
                out = button;
                return true;
            }
    for (int32_t i = spriteCount() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        DialogSprite* dialog = visibleDialog(held.sprite);
        if (!dialog)
            continue;
        const int32_t answer = dialog->mouseReleased(e);
        if (answer != DialogSprite::notTaken)
            return fromDialog(dialog, answer, out, command);
        // A modal dialog ends the search even when it did not take the release; out is set, but
        // false keeps handleAction from running.
        if (dialog->modal) {
            out = held.take();
            return false;
        }
    }
    return false;
}

bool GameCanvas2::keyTyped(Event* e, lang::Object*& out, lang::String& command)
{
    for (int32_t i = spriteCount() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        DialogSprite* dialog = visibleDialog(held.sprite);
        if (!dialog)
            continue;
        // The first open dialog met is the last one asked, whether it takes the key or not. A
        // modal one that is not open blocks the key as well.
        if (dialog->isOpen()) {
            // A dialog that takes the key names its command as its pending
            // one, as a press on one of its buttons does.
            if (!dialog->keyTyped(e))
                return false;
            return fromDialog(dialog, DialogSprite::command, out, command);
        }
        if (dialog->modal)
            return false;
    }
    return false;
}

bool GameCanvas2::mouseMoved(Event* e, lang::Object*& out, lang::String& command)
{
    bool found = false;
    bool covered = false;
    for (int32_t i = spriteCount() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        if (DialogSprite* dialog = visibleDialog(held.sprite)) {
            if (dialog->mouseMoved(e) && !covered) {
                found = true;
                if (!out)
                    out = held.take();
                break;
            }
            if (dialog->modal)
                break;
            // A dialog under the pointer covers the buttons below it.
            if (dialog->hittest(e->x, e->y))
                covered = true;
        } else if (auto* button = dynamic_cast<ButtonSprite*>(held.sprite)) {
            // Hover looks follow the pointer even below a dialog; as for a
            // press, a hidden but enabled hot spot counts.
            if (button->mouseOver(e->x, e->y) && !covered) {
                found = true;
                // The first one found is the topmost and stays the sender; the loop goes on so
                // that the buttons below can update their hover looks too.
                if (!out)
                    out = held.take();
            }
        }
    }
    // The cursor changes just when it has to: found with the arrow gives handCursor, not found
    // with the hand gives normalCursor. Not found with the open hand counts as no change, so the
    // open hand stays.
    const bool showingHand = m_cursor && m_cursor == Cursor::handCursor;
    if (found == showingHand)
        return false;
    command = found ? "handCursor" : "normalCursor";
    return true;
}

} // namespace larder
