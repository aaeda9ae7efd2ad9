/*
 * Keeps one process-wide count of the bytes held by decoded sound and refuses growth past a limit.
 * Each Charge records its own share and adds it to or takes it from the shared atomic count.
 * Moving a charge hands its share over and leaves the count as it was.
 */
#include "platform/soundkit/SampleBudget.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

std::atomic<std::int64_t> g_held{0};
std::atomic<std::int64_t> g_limit{SampleBudget::kMaxBytes};
std::atomic<bool> g_refusalLogged{false};

} // namespace

SampleBudget::Charge::Charge(Charge&& other) noexcept : m_bytes(std::exchange(other.m_bytes, 0)) {}

SampleBudget::Charge& SampleBudget::Charge::operator=(Charge&& other) noexcept
{
    if (this != &other) {
        // The old share goes back first; overwriting it would leave its bytes counted for good.
        trimTo(0);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

SampleBudget::Charge::~Charge() { trimTo(0); }

bool SampleBudget::Charge::holdAtLeast(std::int64_t bytes)
{
    const std::int64_t more = bytes - m_bytes;
    if (more <= 0)
        return true;
    // Taken only while the total stays within the limit, so that decoders on
    // several threads cannot pass it between them.
    std::int64_t held = g_held.load();
    // A failed exchange reloads held, so the limit is tested again on the new total. With a limit
    // of 1000 and 900 held, 100 of it here, asking for 250 needs 150 more and is refused.
    do {
        if (held + more > g_limit.load()) {
            if (!g_refusalLogged.exchange(true))
                std::fprintf(stderr,
                             "Sound kit: decoded sounds would hold more than %lld bytes; this sound and any other "
                             "past that total are not loaded\n",
                             static_cast<long long>(g_limit.load()));
            return false;
        }
    } while (!g_held.compare_exchange_weak(held, held + more));
    m_bytes = bytes;
    return true;
}

void SampleBudget::Charge::trimTo(std::int64_t bytes)
{
    if (bytes >= m_bytes)
        return;
    g_held -= m_bytes - bytes;
    m_bytes = bytes;
}

std::int64_t SampleBudget::heldBytes() { return g_held.load(); }

void SampleBudget::setLimit(std::int64_t bytes) { g_limit = bytes; }

} // namespace platform
