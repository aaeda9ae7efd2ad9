/*
 * Keeps one cursor request in step with the application's window. raise() and withdraw() go
 * through the flag, so repeated calls add or remove a single entry, while push() and pop() change
 * the window's list without touching the flag.
 */
#include "engine/frame/input/MouseCursorCounter.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/input/GameWindow.h"

namespace Vantor {
namespace {

GameWindow* applicationWindow() { return gApplication ? gApplication->gameWindow().get() : nullptr; }

} // namespace

MouseCursorCounter::~MouseCursorCounter() { withdraw(); }

void MouseCursorCounter::push()
{
    if (GameWindow* window = applicationWindow())
        window->addCursorRequest(cursorId, requester);
}

void MouseCursorCounter::pop()
{
    if (GameWindow* window = applicationWindow())
        window->removeCursorRequest(cursorId, requester);
}

void MouseCursorCounter::raise()
{
    if (raised)
        return;
    raised = true;
    push();
}

void MouseCursorCounter::withdraw()
{
    if (!raised)
        return;
    pop();
    raised = false;
}

void MouseCursorCounter::setRequester(const void* newRequester)
{
    // The old entry goes first, because removal is by the requester it was added under.
    if (raised)
        pop();
    requester = newRequester;
    if (raised)
        push();
}

} // namespace Vantor
