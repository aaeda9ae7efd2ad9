#pragma once
// A profile's stored record that cannot be read (one byte, no record's
// size), for tests of how a game keeps those bytes aside before a fresh
// record takes their place.
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/Array.h"
#include "oldengine/sprite/User.h"

#include <gtest/gtest.h>
#include <string>

namespace larder_shared_test {

inline constexpr unsigned char kUnreadableByte = 42;

inline void storeUnreadableRecord(sprite::User& user, const std::string& profile)
{
    auto* one = new lang::ByteArray(1);
    one->data()[0] = kUnreadableByte;
    user.setLargeBinary(larder_shared::ProfileStore::recordName(profile.c_str()), *one);
    one->release();
}

// The unreadable byte lies under the record's ".bad" name.
inline void expectKeptAside(sprite::User& user, const std::string& profile)
{
    auto* kept = new lang::ByteArray(0);
    EXPECT_TRUE(user.getLargeBinary(larder_shared::ProfileStore::recordName(profile.c_str()) + ".bad", *kept));
    EXPECT_EQ(kept->length(), 1);
    EXPECT_EQ(kept->length() == 1 ? kept->data()[0] : 0, kUnreadableByte);
    kept->release();
}

} // namespace larder_shared_test
