#pragma once
#include <cstdint>

namespace platform {

// The memory that sounds decoded whole, and the frames that open streams
// decode ahead, hold between them, whoever decodes them and on whichever
// thread. Each sample is bounded by its length, but a
// short, highly compressed file can decode to hundreds of MB, and a game's
// data may name a different such file for each sound: without a total, a
// few tens of files would take tens of GB.
class SampleBudget {
public:
    // Far above what any game's sounds hold at once (a few MB), far below
    // what would exhaust the memory.
    static constexpr std::int64_t kMaxBytes = std::int64_t(1) << 30;
    // The error of a sound refused for the total.
    static constexpr const char* kRefusal = "past the total of decoded sounds";

    // A share of the budget, held while a sample decodes and then for the
    // sample's life; given back when it ends. Moves, never copies.
    class Charge {
    public:
        Charge() = default;
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        Charge(const Charge&) = delete;
        Charge& operator=(const Charge&) = delete;
        ~Charge();

        // Holds at least this many bytes; false, holding what it held, when
        // that would pass the budget (the first refusal is logged).
        bool holdAtLeast(std::int64_t bytes);
        // Gives back what it holds beyond this many bytes.
        void trimTo(std::int64_t bytes);
        std::int64_t bytes() const { return m_bytes; }

    private:
        std::int64_t m_bytes = 0;
    };

    // What all charges hold now.
    static std::int64_t heldBytes();
    // Tests set a small budget; kMaxBytes otherwise.
    static void setLimit(std::int64_t bytes);
};

} // namespace platform
