#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <functional>

namespace util {
class Vector;
}

namespace sprite {

// One scheduled action: command for target (null: the canvas) from
// sender, after count frames or, repeating, every count frames at phase.
class FrameNotify : public lang::Object {
public:
    ~FrameNotify() override;
    lang::Object* target = nullptr;
    int32_t count = 0;
    lang::Object* sender = nullptr;
    lang::String command;
    bool repeat = false;
    int32_t phase = 0;
};

// The timed commands of a game canvas, kept as FrameNotify entries in a
// vector whose monitor guards them. Every canvas of the older games
// schedules and fires them by these rules.
namespace ActionSchedule {

// Flags of schedule.
enum Flags : uint32_t { inSeconds = 1, reuse = 2, repeating = 4, cancel = 8, sameSenderAndTarget = 0x10 };

// Queues command for target after count frames (flag inSeconds: seconds of
// frameMs frames), re-arms the newest matching entry (reuse), repeats
// every count frames (a period below one frame fires every frame), or
// cancels every matching entry (cancel). Commands match ignoring case,
// with sameSenderAndTarget also by sender and target.
void schedule(util::Vector& entries, int32_t frameNumber, int32_t frameMs, int32_t count, const lang::String& command,
              uint32_t flags, lang::Object* sender, lang::Object* target);

// Fires the entries due at frameNumber, newest first; a fired single entry
// leaves the list. fire may schedule or cancel meanwhile.
void runDue(util::Vector& entries, int32_t frameNumber, const std::function<void(FrameNotify& action)>& fire);

} // namespace ActionSchedule
} // namespace sprite
