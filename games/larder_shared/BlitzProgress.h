#pragma once
#include <array>
#include <cstdint>

namespace lang {
class String;
}
namespace sprite {
class User;
}

namespace larder_shared {

// What the blitz screens read and write of the current profile's record,
// which each game keeps in a form of its own. Shops and visits count from 1.
class BlitzProgress {
public:
    using Times = std::array<int32_t, 10>;

    virtual ~BlitzProgress() = default;

    // The best number of customers served on the visit (or day) of the shop.
    virtual int32_t bestServed(int32_t shop, int32_t visit) const = 0;
    virtual bool reached(int32_t shop) const = 0;
    virtual bool completed(int32_t shop) const = 0;
    // Larder4's menu marks a shop reached and completed from its results.
    virtual void markReached(int32_t shop) = 0;
    virtual void markCompleted(int32_t shop) = 0;
    // The player has begun the game (or seen its story).
    virtual bool started() const = 0;
    // The shop's ten best times, ascending, -1 for an empty place.
    virtual Times blitzTimes(int32_t shop) const = 0;
    virtual void markHelpShown() = 0;
    // The times of the shop in a profile stored in the settings store;
    // false when its record cannot be loaded.
    virtual bool storedTimes(sprite::User* store, const lang::String& profile, int32_t shop, Times& times) const = 0;
    // The current profile's name.
    virtual lang::String playerName() const = 0;

    bool available(int32_t shop) const { return reached(shop) && completed(shop); }
};

} // namespace larder_shared
