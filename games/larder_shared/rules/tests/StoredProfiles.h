#pragma once
// A game's profiles in its settings store, as a play test leaves them for
// the game or reads back what the game stored.
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/User.h"

#include <gtest/gtest.h>

namespace larder_shared {

// The record as the codec writes it, under a listed profile that is the
// most recent one: the game greets it as a returning player.
template <class Record>
void storeReturningProfile(const char* game, const char* profile, const Record& record)
{
    auto* user = new sprite::User;
    user->open(game);
    ProfileStore store(user);
    store.add(profile);
    store.setMostRecentName(profile);
    EXPECT_TRUE(store.save(profile, record)) << profile;
    user->release();
}

// The profile's stored record; a failure when none could be read.
template <class Record>
Record storedProfile(const char* game, const char* profile)
{
    auto* user = new sprite::User;
    user->open(game);
    Record record;
    EXPECT_TRUE(ProfileStore(user).load(profile, record)) << profile;
    user->release();
    return record;
}

} // namespace larder_shared
