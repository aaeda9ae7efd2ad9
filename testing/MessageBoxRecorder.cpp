/*
 * Registers itself as the platform's message box sink, then keeps a copy of each request and
 * returns the preset answer.
 */
#include "testing/MessageBoxRecorder.h"

namespace testing_support {

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) { platform::setMessageBoxSink(this); }

// Clears the sink instead of restoring an earlier one, so recorders must not overlap.
MessageBoxRecorder::~MessageBoxRecorder() { platform::setMessageBoxSink(nullptr); }

int MessageBoxRecorder::show(const platform::MessageBoxRequest& request)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_shown.push_back(request);
    return m_answer;
}

std::vector<platform::MessageBoxRequest> MessageBoxRecorder::shown() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // Copied under the lock, so later boxes don't alter the caller's list.
    return m_shown;
}

} // namespace testing_support
