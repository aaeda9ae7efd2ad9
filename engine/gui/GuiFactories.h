#pragma once

namespace Vantor {

class GameNode;
class ObjectFactory;

// The GUI types by name: "Label", "LabelStyle", "ToolTipLabel", "Button",
// "Switch" and the shared "DialogPainter". "Dialog" needs the scene manager:
// the application registers it once that exists.
void registerGuiFactories(ObjectFactory& factory);
// "Tooltip": tooltip services over the tree, each scheduled as it is made.
void registerTooltipFactory(ObjectFactory& factory, GameNode* tree);

} // namespace Vantor
