#pragma once
#include "games/larder4/ShopItemSprite.h"
#include <cstdint>

namespace sprite {
class SpriteBase;
}

namespace larder4 {

class Larder4Shop;

// What a scene hides besides the customers' items: the licence plate and
// squirrels of a shop, whose finds count towards trophies over all shops;
// a bonus level's firefly jar, which bursts and sends its fireflies to the
// next thing to find under a darkening spotlight; the burst of a served or
// collected item; and the butterflies of bonus levels.
class ShopCollectibles {
public:
    static constexpr int32_t kFireflies = 36;

    explicit ShopCollectibles(Larder4Shop& shop) : m_shop(shop) {}

    void findLicencePlate(ShopItemSprite* plate);
    // "Fade license plate".
    void fadeLicencePlate();
    void findSquirrel(ShopItemSprite* squirrel);
    void playItemExplosion(int32_t x, int32_t y);

    // A press on the jar: its burst, the swarm and the found flag.
    void openJar();
    // The targets are chosen afresh for every opening.
    void chooseFireflyTarget();
    void releaseFireflies(int32_t x, int32_t y);
    void explodeJar();
    void placeFireflies();
    // A press put the spotlight out.
    void scatterFireflies();

    void addButterflies();
    // The level is left: the butterflies go with it.
    void removeButterflies();

    // Where the swarm goes; (0, 0) until the jar opens.
    int32_t targetX = 0;
    int32_t targetY = 0;
    int32_t target2X = 0;
    int32_t target2Y = 0;
    // The enlarging copy of a found plate until its fade.
    sprite::SpriteBase* licenceClone = nullptr;

private:
    void swarm(int32_t first, int32_t last, int32_t x, int32_t y, int32_t firstDelay, int32_t fadeBase,
               int32_t fadeSpread, int32_t& released);
    // A move-it pair from the piece's number on: the first piece that
    // stands away from its place in both coordinates, trying every pair
    // once.
    bool chooseMovePair(int32_t from);

    Larder4Shop& m_shop;
};

} // namespace larder4
