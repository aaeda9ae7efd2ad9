#pragma once
#include <deque>
#include <string>
#include <unordered_set>

namespace Vantor {

// Names of sections waiting for the loader, oldest first, each at most
// once. A resource file may name thousands of sections and a manifest or a
// script may queue them all: queueing, the duplicate check and taking the
// oldest each cost the same whatever the queue's length.
class SectionQueue {
public:
    // False, and nothing changes, when the name is queued already.
    bool push(const std::string& name);
    bool contains(const std::string& name) const { return m_queued.count(name) != 0; }
    bool empty() const { return m_names.empty(); }
    const std::string& front() const { return m_names.front(); }
    void popFront();
    void remove(const std::string& name);
    void clear();

    std::deque<std::string>::const_iterator begin() const { return m_names.begin(); }
    std::deque<std::string>::const_iterator end() const { return m_names.end(); }

private:
    std::deque<std::string> m_names;
    std::unordered_set<std::string> m_queued;
};

} // namespace Vantor
