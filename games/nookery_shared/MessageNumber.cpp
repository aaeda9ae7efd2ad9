#include "games/nookery_shared/MessageNumber.h"

#include "engine/frame/core/TextUtils.h"

namespace nookery_shared {

int messageNumber(const std::string& message, const std::string& prefix)
{
    if (prefix.empty() || message.find(prefix) == std::string::npos)
        return 0;
    std::string rest = message;
    for (std::size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    return Vantor::stringToInt(rest);
}

} // namespace nookery_shared
