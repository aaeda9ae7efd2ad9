/*
 * Destroys a group here, where FindableItem is a complete type.
 */
#include "games/nookery6/rounds/ItemGroup.h"

#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

ItemGroup::~ItemGroup() = default;

} // namespace nookery6
