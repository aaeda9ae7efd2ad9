#pragma once

namespace Vantor {

class Button;

// Gives the button's table the class "vtx.Button" (on "vtx.Sprite") with
// "enabled", "isEnabled" and "setEnabled".
void bindButtonLuaClass(Button& button);

} // namespace Vantor
