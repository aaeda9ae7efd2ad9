/*
 * Keeps a deque for order and a set for membership, changed together so that they hold the same
 * names.
 */
#include "engine/frame/resources/SectionQueue.h"

#include <algorithm>

namespace Vantor {

bool SectionQueue::push(const std::string& name)
{
    if (!m_queued.insert(name).second)
        return false;
    m_names.push_back(name);
    return true;
}

void SectionQueue::popFront()
{
    // The set entry goes first, while front() still holds the name. The queue must not be empty.
    m_queued.erase(m_names.front());
    m_names.pop_front();
}

void SectionQueue::remove(const std::string& name)
{
    // A name found in the set is also in the deque, so find can't return end; only this removal
    // searches the queue.
    if (m_queued.erase(name) != 0)
        m_names.erase(std::find(m_names.begin(), m_names.end(), name));
}

void SectionQueue::clear()
{
    m_names.clear();
    m_queued.clear();
}

} // namespace Vantor
