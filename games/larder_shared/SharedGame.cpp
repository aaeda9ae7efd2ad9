/*
 * Holds the running game's table and canvas as two process-wide pointers. Only addresses are
 * stored, so an installed table must outlive its use.
 */
#include "games/larder_shared/SharedGame.h"

#include "games/larder_shared/ShopTable.h"
#include "oldengine/sprite/GameCanvas3.h"

#include <atomic>

namespace larder_shared {

namespace {

// Until a program installs its own: the first game's numbers.
constexpr GameTable kUninstalled{"Larder", 55, 54, 53, "", false, 54, 59, 55, false, true};

// Constant-initialised, so a static object in another file can install its table during start-up
// without being overwritten later.
std::atomic<const GameTable*> gTable{&kUninstalled};
std::atomic<sprite::GameCanvas3*> gCanvas{nullptr};

} // namespace

const GameTable& SharedGame::table() { return *gTable.load(); }

const ShopTable& SharedGame::shopTable()
{
    const ShopTable* shop = table().shop;
    return shop ? *shop : kLarder4Shop;
}

void SharedGame::install(const GameTable& table) { gTable.store(&table); }

void SharedGame::setCanvas(sprite::GameCanvas3* canvas) { gCanvas.store(canvas); }

sprite::GameCanvas3* SharedGame::canvas() { return gCanvas.load(); }

void SharedGame::playSound(int32_t index)
{
    // One read serves both test and call.
    if (sprite::GameCanvas3* c = canvas())
        c->playSound(index);
}

} // namespace larder_shared
