#pragma once

namespace Vantor {

class Dialog;

// Gives the dialog's table the class "vtx.Dialog" (on "vtx.Sprite") with
// its function "addComponent".
void bindDialogLuaClass(Dialog& dialog);

} // namespace Vantor
