/*
 * Keeps the timed commands of a canvas in a list and fires them as frames pass. schedule adds,
 * re-arms or cancels entries, and runDue, called with the current frame number, decides which are
 * due. A single entry counts down once per runDue call, while a repeating one is computed from the
 * frame number and its phase. Both hold the list's monitor throughout.
 */
#include "oldengine/sprite/ActionSchedule.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/util/Vector.h"

namespace sprite {

FrameNotify::~FrameNotify()
{
    lang::release(target);
    lang::release(sender);
}

namespace ActionSchedule {

void schedule(util::Vector& entries, int32_t frameNumber, int32_t frameMs, int32_t count, const lang::String& command,
              uint32_t flags, lang::Object* sender, lang::Object* target)
{
    auto matches = [&](FrameNotify* action) {
        return action->command.equalsIgnoreCase(command)
            && (!(flags & sameSenderAndTarget) || (action->sender == sender && action->target == target));
    };
    lang::ObjectLock hold(&entries, true);
    FrameNotify* action = nullptr;
    if (flags & (reuse | cancel)) {
        // Backwards, so that reuse finds the newest match first and a removal does not shift
        // entries still to be visited.
        for (int32_t i = entries.count() - 1; i >= 0; --i) {
            auto* each = static_cast<FrameNotify*>(entries.get(i));
            if (!matches(each))
                continue;
            if (flags & cancel) {
                entries.removeElementAt(i);
                continue;
            }
            action = each;
            lang::release(action->target);
            lang::release(action->sender);
            break;
        }
        if (flags & cancel)
            return;
    }
    const bool added = action == nullptr;
    if (added)
        action = new FrameNotify;
    // With frames of 40 ms, 2 seconds become 2 * 1000 / 40 = 50 frames.
    if (flags & inSeconds)
        count = count * 1000 / frameMs;
    action->repeat = (flags & repeating) != 0;
    // A period below one frame would never come round: it fires every frame.
    if (action->repeat && count < 1)
        count = 1;
    action->count = count;
    if (target)
        target->addRef();
    action->target = target;
    if (sender)
        sender->addRef();
    action->sender = sender;
    action->command = command;
    // Scheduled at frame 17 with count 5, phase is 17 % 5 - 1 = 1, so the entry is due at 21, 26
    // and so on. This needs the count raised to at least 1 above.
    action->phase = action->repeat ? frameNumber % count - 1 : 0;
    if (added) {
        entries.addElement(action);
        action->release();
    }
}

void runDue(util::Vector& entries, int32_t frameNumber, const std::function<void(FrameNotify& action)>& fire)
{
    lang::ObjectLock hold(&entries, true);
    // Newest first; a handler may add or cancel actions meanwhile.
    for (int32_t i = entries.count() - 1; i >= 0; --i) {
        // A handler may have cancelled several entries, leaving i past the end.
        if (i >= entries.count())
            continue;
        auto* action = static_cast<FrameNotify*>(entries.get(i));
        // Keeps the action alive through fire, even when it has left the list.
        action->addRef();
        bool due;
        if (action->repeat) {
            due = (frameNumber - action->phase) % action->count == 0;
        } else {
            due = --action->count < 1;
            if (due)
                entries.removeElementAt(i);
        }
        if (due)
            fire(*action);
        action->release();
    }
}

} // namespace ActionSchedule
} // namespace sprite
