#pragma once
// The sprite benchmarks' scene: count sprites of one 32x32 image of
// 0xC0FF8040 at seeded random integer positions of a width x height screen,
// anchored at their centres, under one game tree.
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>
#include <vector>

namespace bench_support {

struct SpriteScene {
    Vantor::SmartPtr<Vantor::GameTree> root;
    std::vector<Vantor::Sprite*> sprites;
};

inline SpriteScene makeSpriteScene(Vantor::Renderer& renderer, int count, int width, int height)
{
    auto image = renderer.createImage("sprite", 32, 32, false);
    Vantor::ImageFrame::fillPixels(*image->frame(0), 0, 0, 32, 32, 0xC0FF8040u);
    SpriteScene scene{Vantor::SmartPtr<Vantor::GameTree>(new Vantor::GameTree()), {}};
    std::srand(7);
    for (int i = 0; i < count; ++i) {
        auto* sprite = new Vantor::Sprite(static_cast<float>(std::rand() % width),
                                          static_cast<float>(std::rand() % height), image);
        sprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        sprite->becomeChildOf(scene.root.get());
        scene.sprites.push_back(sprite);
    }
    return scene;
}

} // namespace bench_support
