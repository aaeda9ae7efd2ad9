/*
 * Builds a key stroke from its codes; zero and negative characters give empty text.
 */
#include "engine/frame/input/KeyStroke.h"

#include "engine/frame/core/LowerCase.h"

namespace Vantor {

KeyStroke::KeyStroke(int code_, int keyCode_)
    : code(code_), text(code_ > 0 ? mapCharToUTF8(static_cast<uint32_t>(code_)) : std::string()), keyCode(keyCode_)
{
}

} // namespace Vantor
