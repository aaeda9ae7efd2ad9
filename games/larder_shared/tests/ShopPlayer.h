#pragma once
// Plays a shop scene from its table the way a player would: for each
// customer still waiting for something, the centres of the visible copies
// of its item are clicked until it has them all.
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/ShopScene.h"
#include "testing/OlderGameDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace larder_shared {

// A shop table: each item text with the centres of its copies.
using ShopLayout = std::map<std::string, std::vector<std::pair<int32_t, int32_t>>>;

// The table file's rows: item number, text, shape, colour, then "x y" per
// copy, tab-separated; "#" lines are comments.
inline ShopLayout readShopLayout(const std::string& path)
{
    ShopLayout table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string number, text, shape, colour, copy;
        std::getline(fields, number, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, shape, '\t');
        std::getline(fields, colour, '\t');
        while (std::getline(fields, copy, '\t')) {
            std::istringstream point(copy);
            int32_t x = 0, y = 0;
            point >> x >> y;
            table[text].emplace_back(x, y);
        }
    }
    return table;
}

class ShopPlayer {
public:
    ShopPlayer(testing_support::CanvasDriver& driver, ShopScene* scene, ShopLayout layout)
        : play(driver), shop(scene), table(std::move(layout))
    {
    }

    // Serves customers until that many were given everything or the steps
    // run out; false then.
    bool serve(int32_t customers, int32_t limit = 3000)
    {
        for (int32_t step = 0; step < limit && completed < customers; ++step) {
            if (eachStep)
                eachStep();
            for (Customer* customer : waiting())
                if (completed < customers)
                    serveOne(customer);
            play.steps(1);
        }
        return completed >= customers;
    }

    // The customers in their slots still missing an item.
    std::vector<Customer*> waiting() const
    {
        std::vector<Customer*> out;
        for (Customer* customer : shop->customers)
            if (customer && customer->active == 1 && customer->toFind > 0)
                out.push_back(customer);
        return out;
    }

    int32_t completed = 0;
    // Runs before each step's serving: answers what a game puts in the
    // player's way (a tutorial's pointer, a page to close).
    std::function<void()> eachStep;

private:
    void serveOne(Customer* customer)
    {
        const auto copies = table.find(Customer::getName(*customer).c_str());
        ASSERT_NE(copies, table.end()) << Customer::getName(*customer).c_str();
        for (const auto& [x, y] : copies->second) {
            if (customer->toFind == 0)
                break;
            if (!visibleCopyAt(x, y))
                continue;
            play.clickAt(x, y, 0);
            if (customer->toFind == 0)
                ++completed;
        }
    }

    // A scene copy, not one flying to a customer (those carry a completion
    // text).
    bool visibleCopyAt(int32_t x, int32_t y)
    {
        for (int32_t i = 0; i < shop->childCount(); ++i) {
            sprite::SpriteBase* child = shop->childAt(i);
            const bool hit = dynamic_cast<ShopItemSprite*>(child) && child->isVisible() && !child->completionCommand
                && child->left() + child->width() / 2 == x && child->top() + child->height() / 2 == y;
            child->release();
            if (hit)
                return true;
        }
        return false;
    }

    testing_support::CanvasDriver& play;
    ShopScene* shop;
    ShopLayout table;
};

} // namespace larder_shared
