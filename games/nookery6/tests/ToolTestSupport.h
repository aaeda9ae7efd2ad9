#pragma once
// The round's tools on a round of the small data set: customer places the
// test fills itself, items without pictures (no pixel is hit, so distances
// decide), and a count of the animations that run on a node.
#include "engine/frame/lua/LuaState.h"
#include "engine/media/Image.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierGroup.h"
#include "games/nookery6/rounds/RoundTools.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "games/nookery_shared/RequestBubble.h"

#include <array>
#include <memory>
#include <string>

namespace nookery6_test {

class TestPlaces : public nookery6::iCustomerPlaces {
public:
    nookery_shared::RequestBubble* customerBubble(int place) const override
    {
        return bubbles[static_cast<std::size_t>(place)].get();
    }
    std::array<Vantor::SmartPtr<nookery_shared::RequestBubble>, kPlaces> bubbles;
};

// Lua stand-ins that record their calls and send no answer.
constexpr const char* kToolScripts = R"(
function animateFoundHint(item) calls = calls .. "animateFoundHint;" end
function animateThermToBubble(copy, bubble) calls = calls .. "animateThermToBubble;" end
function delayHidingSuitcase(item, scene) calls = calls .. "delayHidingSuitcase;" end
function stopAnimator(cursor) calls = calls .. "stopAnimator;" end
function flickerAnimatorFrame(cursor, interval, sound) calls = calls .. "flicker " .. interval .. " " .. sound .. ";" end
)";

// The modifiers below m, in the whole chain, that are aimed at the node and
// still run; only those of kind M.
template <class M>
int runningOn(const Vantor::ModifierPtr& m, const Vantor::GameNode* node)
{
    if (!m)
        return 0;
    int count = !m->isCancelled() && m->target().get() == node && dynamic_cast<M*>(m.get()) ? 1 : 0;
    if (auto group = std::dynamic_pointer_cast<Vantor::ModifierGroup>(m))
        for (const auto& member : group->members())
            count += runningOn<M>(member, node);
    for (const auto& follower : m->followers())
        count += runningOn<M>(follower, node);
    return count;
}

class ToolTest : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        startRound();
        tools = std::make_unique<nookery6::RoundTools>(*round, places);
    }
    void TearDown() override
    {
        tools.reset();
        places.bubbles = {};
        RoundTest::TearDown();
    }
    // An item of that kind at (x, y), its home there.
    Vantor::SmartPtr<nookery6::FindableItem> item(int type, float x, float y, const std::string& name = "ITEM")
    {
        Vantor::SmartPtr<nookery6::FindableItem> made =
            new nookery6::FindableItem(x, y, std::make_shared<Vantor::Image>());
        made->itemType = type;
        made->setName(name);
        made->setImageName(name);
        made->homeX = x;
        made->homeY = y;
        made->becomeChildOf(round.get());
        return made;
    }
    // A customer at the place who wants the item.
    nookery_shared::RequestBubble& want(int place, nookery6::FindableItem& wanted)
    {
        nookery_shared::RequestBubble::ItemList list;
        list.push_back(Vantor::SmartPtr<nookery_shared::FindableItemBase>(&wanted));
        auto& bubble = places.bubbles[static_cast<std::size_t>(place)];
        bubble = new nookery_shared::RequestBubble(1, list);
        bubble->becomeChildOf(round.get());
        return *bubble;
    }
    // A click on the item, as the round base hands it on.
    bool click(nookery6::FindableItem& clicked)
    {
        round->clickedItems = {Vantor::SmartPtr<nookery6::FindableItem>(&clicked)};
        return tools->onToolClicked(clicked, Vantor::MouseMessageData(clicked.x(), clicked.y(), 1));
    }
    void withToolScripts() { app->luaState()->runString(kToolScripts); }
    // Frames of the round with the test's tools running beside it.
    void run(int ms, int count)
    {
        for (int i = 0; i < count; ++i) {
            tick(ms);
            tools->update(ms);
        }
    }

    TestPlaces places;
    std::unique_ptr<nookery6::RoundTools> tools;
};

} // namespace nookery6_test
