#pragma once
#include "testing/RecordingRenderer.h"

#include <memory>

namespace Vantor {
class ResourceManager;
}

namespace testing_support {

// The engine as a game sets it up for loading resources: the application
// (as the global one) with its object factory, Lua state and every resource
// type, a recording renderer for image resources, and a resource manager the
// application holds. All of it goes again with this object.
class ResourceEngine {
public:
    ResourceEngine();
    ~ResourceEngine();
    ResourceEngine(const ResourceEngine&) = delete;
    ResourceEngine& operator=(const ResourceEngine&) = delete;

    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create();
    std::shared_ptr<Vantor::ResourceManager> manager;
};

} // namespace testing_support
