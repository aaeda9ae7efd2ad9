/*
 * Builds the global application with what resource loading needs, and takes it apart again in the
 * destructor. Since the application is global, two of these objects must not be alive at once.
 */
#include "testing/ResourceEngine.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/media/image/ResourceLookup.h"

namespace testing_support {

ResourceEngine::ResourceEngine()
{
    using namespace Vantor;
    gApplication = std::make_shared<ApplicationCore>();
    gApplication->createObjectFactory();
    gApplication->createLuaState();
    // The factory and Lua state must exist by now; the renderer does too, as member initialisers
    // run before this body.
    registerResourceTypes(*gApplication->objectFactory(), gApplication->luaState());
    registerImageResourceTypes(*gApplication->objectFactory(), renderer);
    registerMaskResourceType(*gApplication->objectFactory());
    manager = std::make_shared<ResourceManager>(gApplication->luaState());
    gApplication->setResourceManager(manager);
}

ResourceEngine::~ResourceEngine()
{
    // The application gives up the manager while it still exists, then this object drops its own
    // reference, so the application goes last.
    Vantor::gApplication->setResourceManager(nullptr);
    manager.reset();
    Vantor::setApplicationArchive(nullptr);
    Vantor::gApplication.reset();
}

} // namespace testing_support
