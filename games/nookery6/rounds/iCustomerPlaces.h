#pragma once

namespace nookery_shared {
class RequestBubble;
}

namespace nookery6 {

// The round's five customer places, as its tools see them: each holds the
// bubble of the customer standing there, or none.
class iCustomerPlaces {
public:
    static constexpr int kPlaces = 5;

    // The bubble at place 0-4; null for an empty place.
    virtual nookery_shared::RequestBubble* customerBubble(int place) const = 0;

protected:
    ~iCustomerPlaces() = default;
};

} // namespace nookery6
