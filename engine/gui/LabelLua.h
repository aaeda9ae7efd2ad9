#pragma once

namespace Vantor {

class Label;

// Gives the label's table the class "vtx.Label" (made on first use from
// "vtx.Sprite", the class table vtx.Label and the label's native functions).
void bindLabelLuaClass(Label& label);

} // namespace Vantor
