#pragma once

namespace Vantor {

// One object's wish for a mouse cursor. The game window shows, once a frame,
// the cursor with the highest id among the raised requests (ids below 1000
// are system cursors, 8 hides the pointer, 1000 and above are the game's
// image cursors). The owner keeps the raised flag: raise() and withdraw()
// keep it for it; the requester is compared, never followed.
class MouseCursorCounter {
public:
    MouseCursorCounter(int cursorId_ = 0, const void* requester_ = nullptr) : cursorId(cursorId_), requester(requester_)
    {
    }
    // A raised request is withdrawn.
    virtual ~MouseCursorCounter();
    MouseCursorCounter(const MouseCursorCounter&) = delete;
    MouseCursorCounter& operator=(const MouseCursorCounter&) = delete;

    // Adds the request to the application's window (nothing without one).
    void push();
    // Removes one entry of the requester; nothing when there is none.
    void pop();

    void raise();
    void withdraw();
    // Moves a raised request to another requester.
    void setRequester(const void* newRequester);

    bool raised = false;
    int cursorId;
    const void* requester;
};

} // namespace Vantor
