#include "games/nookery_shared/MessageNumber.h"

#include "engine/frame/core/TextUtils.h"

namespace nookery_shared {

int messageNumber(const std::string& message, const std::string& prefix)
{
    if (prefix.empty() || message.find(prefix) == std::string::npos)
        return 0;
    // In one pass: a command text from data may be long, and removing each
    // occurrence on its own would take time of the square of its length.
    std::string rest = message;
    Vantor::replaceAll(prefix, rest, "");
    return Vantor::stringToInt(rest);
}

} // namespace nookery_shared
