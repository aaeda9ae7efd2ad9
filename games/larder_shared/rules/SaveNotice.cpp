/*
 * Queues messages first in, first out behind one lock, so any thread can add one while another
 * takes them out.
 */
#include "games/larder_shared/rules/SaveNotice.h"

namespace larder_shared {

void SaveNotice::keep(const lang::String& message)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.push_back(message);
}

bool SaveNotice::waiting()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return !m_waiting.empty();
}

lang::String SaveNotice::take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // waiting() and take() lock separately, so the queue may have emptied in between; front() on
    // an empty deque is undefined.
    if (m_waiting.empty())
        return lang::String();
    lang::String message = m_waiting.front();
    m_waiting.pop_front();
    return message;
}

std::pair<lang::String, lang::String> SaveNotice::lines(const lang::String& message)
{
    const int32_t colon = message.indexOf(": ");
    if (colon < 0)
        return {message, lang::String()};
    // "Save failed: disk full" has its colon at 11 and gives "Save failed:" and "disk full"; the
    // skipped two characters are the separator.
    return {message.substring(0, colon + 1), message.substring(colon + 2)};
}

} // namespace larder_shared
