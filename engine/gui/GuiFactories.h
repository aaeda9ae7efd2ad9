#pragma once

namespace Vantor {

class GameNode;
class ObjectFactory;

// The GUI node types by name: "Label", "LabelStyle", "ToolTipLabel".
void registerGuiFactories(ObjectFactory& factory);
// "Tooltip": tooltip services over the tree, each scheduled as it is made.
void registerTooltipFactory(ObjectFactory& factory, GameNode* tree);

} // namespace Vantor
