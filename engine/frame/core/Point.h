#pragma once

namespace Vantor {

// A pair of coordinates; positions in game units use Point_t<float>.
template <typename T>
struct Point_t {
    T x{};
    T y{};

    bool operator==(const Point_t&) const = default;
};

} // namespace Vantor
