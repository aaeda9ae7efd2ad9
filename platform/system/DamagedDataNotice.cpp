/*
 * Queues messages about damaged data under one mutex: report() adds at the back, and take() moves
 * the oldest out, so each is told once.
 */
#include "platform/system/DamagedDataNotice.h"

#include <deque>
#include <mutex>

namespace platform {
namespace {

std::mutex& waitingLock()
{
    // Built on first use, as the queue below is, so a report during another file's static
    // initialisation finds both ready.
    static std::mutex lock;
    return lock;
}

std::deque<std::string>& waiting()
{
    static std::deque<std::string> messages;
    return messages;
}

} // namespace

std::string DamagedDataNotice::messageFor(const std::string& what, const std::string& keptAs)
{
    return "Damaged " + what + " kept aside: " + keptAs;
}

void DamagedDataNotice::report(const std::string& what, const std::string& keptAs)
{
    std::lock_guard<std::mutex> hold(waitingLock());
    waiting().push_back(messageFor(what, keptAs));
}

std::string DamagedDataNotice::take()
{
    std::lock_guard<std::mutex> hold(waitingLock());
    if (waiting().empty())
        return {};
    std::string message = std::move(waiting().front());
    waiting().pop_front();
    return message;
}

} // namespace platform
