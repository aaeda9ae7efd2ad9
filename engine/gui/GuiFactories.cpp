#include "engine/gui/GuiFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/ToolTipLabel.h"
#include "engine/gui/Tooltip.h"

namespace Vantor {

void registerGuiFactories(ObjectFactory& factory)
{
    factory.registerFactory("Label", std::make_shared<Label::_Factory>());
    factory.registerFactory("LabelStyle", std::make_shared<LabelStyle::_Factory>());
    factory.registerFactory("ToolTipLabel", std::make_shared<ToolTipLabel::_Factory>());
}

void registerTooltipFactory(ObjectFactory& factory, GameNode* tree)
{
    factory.registerSharedFactory("Tooltip", std::make_shared<Tooltip::_Factory>(tree));
}

} // namespace Vantor
