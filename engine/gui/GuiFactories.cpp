#include "engine/gui/GuiFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/gui/Button.h"
#include "engine/gui/DialogPainter.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"

namespace Vantor {

void registerGuiFactories(ObjectFactory& factory)
{
    factory.registerFactory("Label", std::make_shared<Label::_Factory>());
    factory.registerFactory("Button", std::make_shared<Button::_Factory>());
    factory.registerFactory("Switch", std::make_shared<Switch::_Factory>());
    factory.registerSharedFactory("DialogPainter", std::make_shared<DialogPainter::_Factory>());
}

} // namespace Vantor
