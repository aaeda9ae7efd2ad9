#pragma once
#include "engine/frame/core/Mutex.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/frame/input/iInputNode.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "engine/frame/runtime/iTask.h"

#include <deque>
#include <memory>

namespace Vantor {

class GameWindow;

// Calls resetInputState on every input listener below the node (not the
// node itself), depth first.
void resetInputStates(iInputNode* node);

// Takes the input messages off the bus into a queue and hands them out once
// a frame: first to the extra listeners (the cheat manager), then to the game
// tree's listeners, topmost first, until one consumes the event. A modal
// listener hides everything drawn beneath it. The queue and the whole frame
// pass are guarded by the lock "InputHandler", so other threads may send
// input; what arrives during a pass waits for the next frame.
class InputHandler : public iMessageListener, public iTask {
public:
    // The tree is held for the handler's life.
    template <class Tree>
    InputHandler(std::weak_ptr<GameWindow> window, const SmartPtr<Tree>& tree)
        : InputHandler(std::move(window), SmartPtr<RefCountable>(tree), tree.get())
    {
    }
    ~InputHandler() override;

    void onMessage(const Message& message) override;
    void update(int milliseconds) override;

    // Listeners that are not nodes; each is listed once, the newest first.
    // Not retained: a listener that has gone is skipped and dropped.
    void addExtraListener(iInputListener* listener);
    void removeExtraListener(iInputListener* listener);

private:
    struct Target {
        iInputListener* listener = nullptr;
        std::weak_ptr<const void> alive;
    };

    InputHandler(std::weak_ptr<GameWindow> window, SmartPtr<RefCountable> treeHold, iInputNode* tree);
    void collect(iInputNode* node);
    void addTarget(iInputListener* listener);
    void deliver(const Message& message);
    static bool offer(iInputListener& listener, const Message& message);

    std::weak_ptr<GameWindow> m_window;
    SmartPtr<RefCountable> m_treeHold;
    iInputNode* m_tree = nullptr;
    std::unique_ptr<Mutex> m_lock;
    std::deque<Message> m_queue;
    VtVector<Target> m_targets;
    VtVector<Target> m_extraListeners;
};

} // namespace Vantor
