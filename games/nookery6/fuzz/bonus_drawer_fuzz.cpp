// Feeds arbitrary drawer tunables, as the game's property data may give
// them (any integer, any float: zero, negative, unordered, huge, NaN and
// infinities), to the bonus drawer's motion: the tunables are read and
// mended, then junk records move for a number of frames against a box of
// any size, with any velocities, and the layers of a drawer of any size up
// to 64 items are drawn. Nothing may crash, hang or overflow.
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"
#include "games/nookery6/bonus/DrawerMotion.h"
#include "games/nookery6/fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>

using Input = nookery6_fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    Vantor::BasicProperties properties;
    for (const char* key :
         {"DRAWER_drift", "DRAWER_impulseFraction", "DRAWER_impulseFriction", "DRAWER_significantImpulse"})
        properties.floatEntry(key) = in.take<float>();
    for (const char* key :
         {"DRAWER_idleTime", "DRAWER_lessenMax", "DRAWER_lessenMin", "DRAWER_renewMax", "DRAWER_renewMin"})
        properties.integerEntry(key) = in.take<int32_t>();
    const nookery6::DrawerTunables tunables = nookery6::DrawerTunables::read(properties);
    Vantor::Rand random(in.take<uint32_t>());

    nookery6::ShakeStruct record;
    record.velocityX = in.take<float>();
    record.velocityY = in.take<float>();
    record.frictionScale = random.nextFloat(0.5f, 1.0f);
    nookery6::renewDrift(record, tunables, random);
    const nookery6::BoxEdges box{in.take<float>(), in.take<float>(), in.take<float>(), in.take<float>()};
    float x = in.take<float>();
    float y = in.take<float>();
    const bool moving = (in.take<uint8_t>() & 1) != 0;
    for (int frame = 0; frame < 16; ++frame) {
        const nookery6::JunkMove move = nookery6::junkMove(record, tunables, moving, 16, random);
        if (move.stopped)
            break;
        const nookery6::Placed placed = nookery6::placeInBox(record, x, y, 40.0f, 40.0f, move, box);
        x = placed.x;
        y = placed.y;
    }
    const int items = in.take<uint8_t>() % 65;
    const std::vector<int> layers = nookery6::junkLayerOrder(items, random);
    for (int layer : layers)
        nookery6::shadeForLayer(layer, items);
    nookery6::dragShare(in.take<int32_t>(), in.take<int32_t>(), random.nextInt(6, 15));
    return 0;
}
