#include "games/nookery6/screens/ScreenServices.h"

#include "engine/app/Application.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/lua/LuaState.h"

namespace nookery6 {

std::shared_ptr<Vantor::SoundManager> gameSoundManager()
{
    auto app = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication);
    return app ? app->soundManager() : nullptr;
}

int randomInt(int low, int high)
{
    if (Vantor::gApplication && Vantor::gApplication->random())
        return Vantor::gApplication->random()->nextInt(low, high);
    // Without the manifest's generator: the same sequence every run.
    static Vantor::Rand fallback;
    return fallback.nextInt(low, high);
}

Vantor::LuaTableRef luaGlobal(const std::string& name)
{
    if (Vantor::gApplication && Vantor::gApplication->luaState())
        return Vantor::gApplication->luaState()->getGlobal(name);
    return Vantor::LuaTableRef(Vantor::LuaVar(), Vantor::LuaVar());
}

} // namespace nookery6
