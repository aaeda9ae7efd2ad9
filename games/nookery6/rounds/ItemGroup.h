#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"

#include <vector>

namespace nookery6 {

class FindableItem;

// The alike items of a round's scene: every item that shows one name to the
// player. A customer asks for items of one group.
class ItemGroup : public Vantor::BaseObject {
public:
    ~ItemGroup() override;

    // The name the group's items show.
    Vantor::UTF8String name{"empty"};
    // The items still to be found in this round, in scene order.
    std::vector<Vantor::SmartPtr<FindableItem>> items;
    // The group's items in the scene, also those found in earlier visits.
    int count = 0;
    // The image name of every item counted, in scene order.
    std::vector<Vantor::UTF8String> imageNames;
};

} // namespace nookery6
