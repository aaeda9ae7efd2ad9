/*
 * Fills an ObjectFactory with the makers of the GUI types, each under a text name. The names are
 * plain strings, so renaming a C++ class does not change the name it is registered under.
 * DialogPainter and Tooltip go through registerSharedFactory, the others through registerFactory.
 */
#include "engine/gui/GuiFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/gui/Button.h"
#include "engine/gui/ButtonURL.h"
#include "engine/gui/DialogPainter.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelInput.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/ScrollPanel.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/gui/ToolTipLabel.h"
#include "engine/gui/Tooltip.h"

namespace Vantor {

void registerGuiFactories(ObjectFactory& factory)
{
    factory.registerFactory("Label", std::make_shared<Label::_Factory>());
    factory.registerFactory("LabelStyle", std::make_shared<LabelStyle::_Factory>());
    factory.registerFactory("ToolTipLabel", std::make_shared<ToolTipLabel::_Factory>());
    factory.registerFactory("Button", std::make_shared<Button::_Factory>());
    factory.registerFactory("Switch", std::make_shared<Switch::_Factory>());
    factory.registerFactory("ButtonURL", std::make_shared<ButtonURL::_Factory>());
    factory.registerFactory("Slider", std::make_shared<Slider::_Factory>());
    factory.registerFactory("LabelInput", std::make_shared<LabelInput::_Factory>());
    factory.registerFactory("ScrollPanel", std::make_shared<ScrollPanel::_Factory>());
    factory.registerSharedFactory("DialogPainter", std::make_shared<DialogPainter::_Factory>());
}

// The tooltip factory takes the node tree when it is built, so this can run only once the caller
// has that tree, unlike registerGuiFactories, which needs the factory alone.
void registerTooltipFactory(ObjectFactory& factory, GameNode* tree)
{
    factory.registerSharedFactory("Tooltip", std::make_shared<Tooltip::_Factory>(tree));
}

} // namespace Vantor
