#pragma once
#include "engine/frame/resources/ResourceObject.h"

#include <memory>

namespace Vantor {

class LuaState;

// A script file known to the resource system. It is loaded from the start:
// the Lua state runs it when asked.
class ResourceScript : public ResourceObject {
public:
    explicit ResourceScript(std::weak_ptr<LuaState> lua = {});

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void load(ResourceManager*) override { markLoaded(); }
    std::shared_ptr<BaseObject> getObject() override { return shared_from_this(); }

    bool reloadable() const { return m_reloadable; }
    const std::weak_ptr<LuaState>& luaState() const { return m_lua; }

private:
    std::weak_ptr<LuaState> m_lua;
    bool m_reloadable = true;
};

} // namespace Vantor
