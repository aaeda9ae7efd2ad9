#include "testing/ResourceEngine.h"

#include "engine/frame/Application.h"
#include "engine/frame/FileLoading.h"
#include "engine/frame/ObjectFactory.h"
#include "engine/frame/ResourceManager.h"
#include "engine/frame/ResourceTypes.h"
#include "engine/media/image/ResourceLookup.h"

namespace testing_support {

ResourceEngine::ResourceEngine()
{
    using namespace Vantor;
    gApplication = std::make_shared<Application>();
    gApplication->createObjectFactory();
    gApplication->createLuaState();
    registerResourceTypes(*gApplication->objectFactory(), gApplication->luaState());
    registerImageResourceTypes(*gApplication->objectFactory(), renderer);
    manager = std::make_shared<ResourceManager>(gApplication->luaState());
    gApplication->setResourceManager(manager);
}

ResourceEngine::~ResourceEngine()
{
    Vantor::gApplication->setResourceManager(nullptr);
    manager.reset();
    Vantor::setApplicationArchive(nullptr);
    Vantor::gApplication.reset();
}

} // namespace testing_support
