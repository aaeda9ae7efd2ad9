#pragma once
#include "engine/frame/ObjectFactory.h"

namespace Vantor {

// An element "Blueprint" anywhere in a scene or dialog description stands for
// a new object of the blueprint that its "id" names.
class Blueprint {
public:
    class _Factory : public Factory {
    public:
        SmartPtr<GameNode> createFromLua(const LuaVar& table) override;
        // The application's data manager makes the object of the blueprint
        // named by the property's name.
        SmartPtr<GameNode> createFromProperty(const PropertyPtr& property) override;
    };
};

} // namespace Vantor
