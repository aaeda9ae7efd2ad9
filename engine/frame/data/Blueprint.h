#pragma once
#include "engine/frame/data/ObjectFactory.h"

namespace Vantor {

// An element "Blueprint" anywhere in a scene or dialog description stands for
// a new object of the blueprint that its "id" names.
class Blueprint {
public:
    // Blueprints made inside the making of a blueprint, at most.
    static constexpr int kMaxDepth = 32;

    class _Factory : public Factory {
    public:
        SmartPtr<RefCountable> createFromLua(const LuaVar& table) override;
        // The application's data manager makes the object of the blueprint
        // named by the property's name.
        SmartPtr<RefCountable> createFromProperty(const PropertyPtr& property) override;
    };
};

} // namespace Vantor
