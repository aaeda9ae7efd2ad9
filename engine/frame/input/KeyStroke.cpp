#include "engine/frame/input/KeyStroke.h"

#include "engine/frame/core/TextUtils.h"

namespace Vantor {

KeyStroke::KeyStroke(int code_, int keyCode_)
    : code(code_), text(code_ > 0 ? encodeUTF8(static_cast<uint32_t>(code_)) : std::string()), keyCode(keyCode_)
{
}

} // namespace Vantor
