#pragma once

namespace Vantor {

class TaskManager;

// Something that must happen once per frame. A task lives in a task
// manager's list from addTask until it asks to leave or the manager goes;
// it is started just before its first active frame.
class iTask {
public:
    virtual ~iTask() = default;

    // Once, just before the first update.
    virtual void start() {}
    // The frame's work, with the milliseconds since the previous frame.
    virtual void update(int /*milliseconds*/) {}
    // When the task manager goes while the task is listed.
    virtual void stop() {}
    virtual void setActive(bool active) { m_active = active; }

    bool isActive() const { return m_active; }
    // The task leaves the list at its next visit, without stop().
    void requestRemoval() { m_removalRequested = true; }
    bool removalRequested() const { return m_removalRequested; }
    bool isListed() const { return m_listed; }
    bool isStarted() const { return m_started; }

private:
    friend class TaskManager;

    bool m_active = true;
    bool m_removalRequested = false;
    bool m_listed = false;
    bool m_started = false;
};

} // namespace Vantor
