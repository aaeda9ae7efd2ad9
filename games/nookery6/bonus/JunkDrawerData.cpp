#include "games/nookery6/bonus/JunkDrawerData.h"

#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

std::vector<JunkKind> JunkDrawerData::readKinds(Vantor::LuaVar, int, int) { return {}; }
std::vector<JunkKind> JunkDrawerData::readKinds(int) { return {}; }
std::vector<Vantor::SmartPtr<FindableItem>> JunkDrawerData::createJunkCopies(int) { return {}; }

} // namespace nookery6
