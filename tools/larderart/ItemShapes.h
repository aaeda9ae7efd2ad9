#pragma once
#include <map>
#include <string>

namespace larderart {

// The size of an item picture of each shape; every shape covers its centre.
struct Shape {
    int width;
    int height;
};

// box, oval, wide, tall, round and plus.
const std::map<std::string, Shape>& itemShapes();

} // namespace larderart
