#pragma once
#include "oldengine/util/Random.h"

#include <algorithm>
#include <cstdint>

namespace larder_shared {

// A face 0..faces-1 that no customer in the slots shows, searched onwards
// from a random one; that random one when every face is taken. Customer is
// either sprite layer's customer (its look is its face).
template <class Customer, class Slots>
int32_t freeCustomerLook(const Slots& slots, int32_t faces, util::Random& random)
{
    const int32_t first = random.nextInt(faces - 1);
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t look = (first + i) % faces;
        if (std::none_of(slots.begin(), slots.end(), [look](const Customer* c) { return c && c->look == look; }))
            return look;
    }
    return first;
}

} // namespace larder_shared
