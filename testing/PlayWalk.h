#pragma once
// A scripted walk through a game under the play driver: steps that wait
// for a condition and then act as a player would, with the waits that the
// games' fades need.
#include "engine/scene/GameNode.h"
#include "testing/PlayDriver.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support::play_walk {

// One step of a scripted walk: it waits until `ready` holds, then acts once.
struct WalkStep {
    std::string what;
    std::function<bool(PlayDriver&)> ready;
    std::function<void(PlayDriver&)> act;
};

// Runs the steps in order, one at most per frame; the run ends early when a
// step waits longer than `patience` frames, and `stuck` names that step.
class Walk {
public:
    explicit Walk(std::vector<WalkStep> steps, int patience = 900) : m_steps(std::move(steps)), m_patience(patience) {}
    void onFrame(PlayDriver& play, int frame)
    {
        if (m_next >= m_steps.size())
            return;
        WalkStep& step = m_steps[m_next];
        if (step.ready(play)) {
            step.act(play);
            ++m_next;
            m_since = frame;
        } else if (frame - m_since > m_patience) {
            stuck = step.what;
            Vantor::gApplication->setRunning(false);
        }
    }
    bool done() const { return m_next == m_steps.size(); }
    // The step waited for: the one that ran out of patience, or the one
    // the frame limit cut short; "" once all are taken.
    std::string waitingFor() const { return done() ? std::string() : m_steps[m_next].what; }

    std::string stuck;

private:
    std::vector<WalkStep> m_steps;
    int m_patience;
    std::size_t m_next = 0;
    int m_since = 0;
};

// Ready after `frames` more frames than when first asked.
inline std::function<bool(PlayDriver&)> after(int frames)
{
    auto start = std::make_shared<int>(-1);
    return [start, frames](PlayDriver& play) {
        if (*start < 0)
            *start = play.frames();
        return play.frames() - *start >= frames;
    };
}

// Ready once the condition has held for `frames` frames: dialogs take no
// input while they fade in.
inline std::function<bool(PlayDriver&)> settled(std::function<bool()> condition, int frames = 30)
{
    auto since = std::make_shared<int>(-1);
    return [=](PlayDriver& play) {
        if (!condition()) {
            *since = -1;
            return false;
        }
        if (*since < 0)
            *since = play.frames();
        return play.frames() - *since >= frames;
    };
}

// Ready once `ready` is, for a step that waits for another thread: a
// request reaching the loopback server, a reply taken. The frames run on
// the fake clock, often far faster than real time, so each frame that finds
// the step not ready gives the other threads kAwaitSliceMs of real time:
// the walk's patience in frames then spans at least as many slices.
constexpr int kAwaitSliceMs = 10;
inline std::function<bool(PlayDriver&)> awaiting(std::function<bool(PlayDriver&)> ready)
{
    return [ready](PlayDriver& play) {
        if (ready(play))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kAwaitSliceMs));
        return false;
    };
}
inline std::function<bool(PlayDriver&)> awaiting(std::function<bool()> event)
{
    return awaiting([event](PlayDriver&) { return event(); });
}

inline void clickNode(PlayDriver& play, Vantor::GameNode* node)
{
    Vantor::BoundsRect bounds = node->worldBounds(false);
    play.clickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

// A name typed and confirmed with Return.
inline void typeName(PlayDriver& play, const std::string& name)
{
    play.typeText(name);
    play.pressKey(0x0D);
}

} // namespace testing_support::play_walk
