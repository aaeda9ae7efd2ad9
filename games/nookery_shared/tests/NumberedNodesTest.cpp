#include "games/nookery_shared/HelpPager.h"
#include "games/nookery_shared/NumberedNodes.h"

#include "engine/gui/Dialog.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vantor;
using nookery_shared::NumberedNodes;

namespace {

Sprite* addNode(GameNode& parent, const std::string& name)
{
    SmartPtr<Sprite> node = new Sprite();
    node->setName(name);
    node->becomeChildOf(&parent);
    return node.get();
}

} // namespace

// Each number finds the node the search by name finds: the first in the
// search order, nested ones included, past obsolete branches, and only names
// written as the numbers are.
TEST(NumberedNodesTest, EachNumberFindsWhatTheSearchByNameFinds)
{
    SmartPtr<Sprite> root = new Sprite();
    GameNode* group = addNode(*root, "GROUP");
    addNode(*group, "PAGE_2");
    addNode(*root, "PAGE_2");
    addNode(*root, "PAGE_1");
    GameNode* gone = addNode(*root, "GONE");
    addNode(*gone, "PAGE_3");
    gone->setObsolete(true);
    addNode(*root, "PAGE_3");
    for (const char* name : {"PAGE_04", "PAGE_", "PAGE_x5", "PAGE_-6", "PAGE_12345678901", "OTHER_7"})
        addNode(*root, name);
    GameNode* late = addNode(*root, "LATE");
    addNode(*late, "PAGE_8");

    const NumberedNodes pages(*root, "PAGE_");
    // Made obsolete after the walk: its subtree is passed over all the same.
    late->setObsolete(true);
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pages.find(n), root->child("PAGE_" + std::to_string(n), true));
    }
    EXPECT_EQ(pages.find(2)->parent(), group);
    EXPECT_EQ(pages.find(3)->parent(), root.get());
    EXPECT_EQ(pages.find(4), nullptr) << "a leading zero names no page";
    EXPECT_EQ(pages.numbersBelow(3), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(pages.numbersBelow(100), (std::vector<int64_t>{1, 2, 3, 8}));
}

// Every page of a template of many is counted, the first shown and the rest
// hidden; the time this takes is measured by the nookery benchmarks.
TEST(NumberedNodesTest, AHelpTemplateOfManyPagesCountsThemAll)
{
    constexpr int kPages = 2000;
    SmartPtr<Dialog> dialog = new Dialog();
    for (int n = 1; n <= kPages; ++n)
        addNode(*dialog, "PAGE_" + std::to_string(n));
    static constexpr nookery_shared::HelpRules kCounted{0, nookery_shared::HelpRules::PageFade::Alpha,
                                                        nookery_shared::HelpRules::Header::CreditsSwap};
    nookery_shared::HelpPager pager(*dialog, kCounted);

    pager.setUp();
    EXPECT_EQ(pager.pageCount(), kPages);
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(dialog->child("PAGE_1", false))->color().alpha(), 1.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(dialog->child("PAGE_" + std::to_string(kPages), false))->color().alpha(),
                    0.0f);
}
