/*
 * Queues input messages as they arrive and, once a frame, offers each to the active listeners in
 * turn until one consumes it. onMessage fills m_queue; update rebuilds m_targets from the tree and
 * the extra listeners, reverses it, and passes the queue through deliver and offer. Both entry
 * points hold m_lock. Listeners are kept as plain pointers beside a weak life token, which has to
 * be checked before the pointer is used.
 */
#include "engine/frame/input/InputHandler.h"

#include "engine/frame/ApplicationCore.h"

#include "engine/frame/input/GameWindow.h"
#include "engine/frame/input/KeyboardMessageData.h"

#include <algorithm>

namespace Vantor {

namespace {

// The Nookery5 form names the lock after the game.
std::string inputLockName()
{
    // The name is settled when the handler is constructed, so the application object must exist by
    // then for the game's id to be part of it.
    if (engineVariant() == EngineVariant::Nookery5 && gApplication)
        return "INPUTHANDLER_" + gApplication->gameId();
    return "InputHandler";
}

} // namespace
void resetInputStates(iInputNode* node)
{
    for (iInputNode* child = node->firstInputChild(); child; child = child->nextInputSibling()) {
        // A node without a listener is still descended into, since listeners may sit below it.
        if (iInputListener* listener = child->inputListener())
            listener->resetInputState();
        resetInputStates(child);
    }
}

// treeHold and tree are the same object: the first keeps it alive, the second gives access to its
// nodes.
InputHandler::InputHandler(std::weak_ptr<GameWindow> window, SmartPtr<RefCountable> treeHold, iInputNode* tree)
    : m_window(std::move(window)), m_treeHold(std::move(treeHold)), m_tree(tree), m_lock(Mutex::create(inputLockName()))
{
}

InputHandler::~InputHandler() = default;

void InputHandler::onMessage(const Message& message)
{
    MutexLock hold(m_lock.get());
    std::shared_ptr<GameWindow> window = m_window.lock();
    switch (message.type()) {
    case kMsgMouseMove:
        // Only moves depend on the window being active; without a window they are accepted.
        if (!window || window->active)
            m_queue.push_back(message);
        break;
    case kMsgLeftButtonDown:
    case kMsgLeftButtonUp:
    case kMsgMiddleButtonDown:
    case kMsgMiddleButtonUp:
    case kMsgRightButtonDown:
    case kMsgRightButtonUp:
    case kMsgMouseWheel:
    case kMsgMouseLeave:
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgCharacter: m_queue.push_back(message); break;
    case kMsgActivationChanged: {
        auto active = Message::boolData(message);
        if (active && active->value) {
            if (m_tree)
                resetInputStates(m_tree);
        } else if (active) {
            // Hover states follow the pointer where it was left.
            Point_t<int> at = window ? window->cursorPosition() : Point_t<int>{-1, -1};
            // Queued directly, past the test for moves above, which would drop it because the
            // window is already inactive. Without a window the position is (-1, -1).
            m_queue.push_back(Message(
                kMsgMouseMove, std::make_shared<MouseMessageData>(static_cast<float>(at.x), static_cast<float>(at.y))));
        }
        break;
    }
    default: break;
    }
}

void InputHandler::addExtraListener(iInputListener* listener)
{
    // Removing first keeps the listener from being listed twice and moves it to the front when it
    // is added again.
    removeExtraListener(listener);
    m_extraListeners.insert(0, Target{listener, listener->inputLifeToken()});
}

void InputHandler::removeExtraListener(iInputListener* listener)
{
    for (std::size_t i = 0; i < m_extraListeners.size();) {
        const Target& target = m_extraListeners[i];
        // With a null listener only the expired entries match. The index stays put after an erase
        // because the next entry moves into its place.
        if (target.listener == listener || target.alive.expired())
            m_extraListeners.erase(i);
        else
            ++i;
    }
}

void InputHandler::addTarget(iInputListener* listener)
{
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].listener == listener) {
            // A listener met again moves to the end, so its last place in the walk decides its
            // rank.
            m_targets.erase(i);
            break;
        }
    m_targets.push_back(Target{listener, listener->inputLifeToken()});
}

// Parents are added before their children and earlier siblings before later ones; the reversal in
// update then puts the topmost first.
void InputHandler::collect(iInputNode* node)
{
    iInputListener* listener = node->inputListener();
    if (!node->isInputReachable()) {
        if (listener)
            listener->resetInputState();
        resetInputStates(node);
        return;
    }
    if (listener) {
        // Clears what the walk has gathered so far, ancestors included; nodes visited later are
        // still added. Extra listeners join after the walk, so a modal listener does not hide
        // them.
        if (listener->modal) {
            for (const Target& target : m_targets)
                if (!target.alive.expired())
                    target.listener->resetInputState();
            m_targets.clear();
        }
        if (listener->selfInputActive)
            addTarget(listener);
        if (!listener->childrenInputActive) {
            resetInputStates(node);
            return;
        }
    }
    for (iInputNode* child = node->firstInputChild(); child; child = child->nextInputSibling())
        collect(child);
}

// True means consumed. A message whose data is absent or of another type counts as not consumed,
// and the next listener is tried.
bool InputHandler::offer(iInputListener& listener, const Message& message)
{
    switch (message.type()) {
    case kMsgMouseLeave: return listener.onMouseLeave();
    case kMsgMouseWheel: {
        auto scroll = message.dataAs<ScrollMessageData>();
        return scroll && listener.onMouseWheel(*scroll);
    }
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgCharacter: {
        auto key = message.dataAs<KeyboardMessageData>();
        if (!key)
            return false;
        if (message.type() == kMsgKeyDown)
            return listener.onKeyDown(*key);
        return message.type() == kMsgKeyUp ? listener.onKeyUp(*key) : listener.onChar(*key);
    }
    default: break;
    }
    auto mouse = message.dataAs<MouseMessageData>();
    if (!mouse)
        return false;
    switch (message.type()) {
    case kMsgMouseMove: return listener.onMouseMove(*mouse);
    case kMsgLeftButtonDown: return listener.onLeftDown(*mouse);
    case kMsgLeftButtonUp: return listener.onLeftUp(*mouse);
    case kMsgMiddleButtonDown: return listener.onMiddleDown(*mouse);
    case kMsgMiddleButtonUp: return listener.onMiddleUp(*mouse);
    case kMsgRightButtonDown: return listener.onRightDown(*mouse);
    case kMsgRightButtonUp: return listener.onRightUp(*mouse);
    default: return false;
    }
}

void InputHandler::deliver(const Message& message)
{
    // Handlers may add or remove extra listeners here: that changes m_extraListeners, not this
    // list, and takes effect at the next update.
    for (const Target& target : m_targets) {
        // A handler may release other listeners (or itself) on the way.
        if (target.alive.expired())
            continue;
        if (offer(*target.listener, message))
            return;
    }
}

void InputHandler::update(int milliseconds)
{
    MutexLock hold(m_lock.get());
    m_targets.clear();
    if (m_tree)
        collect(m_tree);
    removeExtraListener(nullptr); // drops the extra listeners that have gone
    for (const Target& extra : m_extraListeners)
        m_targets.push_back(extra);
    // Tree order A, B followed by extras New, Old becomes Old, New, B, A: extras come before the
    // tree, and among them the one added earliest is asked first.
    std::reverse(m_targets.begin(), m_targets.end());

    std::deque<Message> queue;
    // Emptied before delivery, so a message queued by a handler does not extend the list being
    // walked.
    queue.swap(m_queue);
    for (const Message& message : queue)
        deliver(message);

    if (std::shared_ptr<GameWindow> window = m_window.lock()) {
        // After delivery, so cursor requests raised by handlers count in this same frame.
        window->updateCursor();
        window->advanceCustomCursor(milliseconds);
    }
    m_targets.clear();
}

} // namespace Vantor
