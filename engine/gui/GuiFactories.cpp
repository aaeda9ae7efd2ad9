#include "engine/gui/GuiFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/gui/Label.h"

namespace Vantor {

void registerGuiFactories(ObjectFactory& factory)
{
    factory.registerFactory("Label", std::make_shared<Label::_Factory>());
}

} // namespace Vantor
