#pragma once
#include "engine/gui/Button.h"

namespace nookery6 {

// The drawer's shaking button: a button that layout files name by its own
// type. Made from a Lua table, or handed one, it reads nothing and keeps its
// defaults; everything else is the button's.
class ButtonShake : public Vantor::Button {
public:
    class _Factory : public Vantor::NodeFactory<ButtonShake> {};

    void readLua(const Vantor::LuaVar&) override {}
};

} // namespace nookery6
