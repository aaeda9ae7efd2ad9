/*
 * Logs each missing script function once per process, because the static set's insert succeeds
 * only for a new name.
 */
#include "games/nookery6/rounds/RoundScript.h"

#include "engine/frame/core/Log.h"

#include <set>

namespace nookery6 {

void reportMissingScript(const std::string& name)
{
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        Vantor::log("round: the scripts have no function \"%s\"; the round goes on without it", name.c_str());
}

} // namespace nookery6
