#include "games/nookery_shared/MessageNumber.h"

#include "engine/frame/core/TextUtils.h"

namespace nookery_shared {

int messageNumber(const std::string& message, const std::string& prefix)
{
    const std::size_t first = message.find(prefix);
    if (first == std::string::npos || prefix.empty())
        return 0;
    std::string rest = message.substr(first + prefix.size());
    for (std::size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    return Vantor::stringToInt(rest);
}

} // namespace nookery_shared
