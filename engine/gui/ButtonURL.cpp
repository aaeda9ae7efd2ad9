#include "engine/gui/ButtonURL.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Mutex.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/image/ResourceImage.h"
#include "platform/system/UrlOpener.h"

#include <climits>
#include <iterator>
#include <map>
#include <utility>

namespace Vantor {
namespace {

constexpr int kDefaultFrames = 4;

// The faces loaded so far, by file and frame count, while some button still
// shows them: a screen of many links naming one picture decodes it and
// holds its texture once, not once per link. Guarded by the resource
// manager's lock, under which faces load.
using FaceKey = std::pair<std::string, int>;
std::map<FaceKey, std::weak_ptr<Image>>& loadedFaces()
{
    static std::map<FaceKey, std::weak_ptr<Image>> faces;
    return faces;
}

// The face of the file, shared with every button that shows it; none when
// the picture does not load.
std::shared_ptr<Image> face(ResourceManager& manager, const std::string& file, int frames)
{
    auto& faces = loadedFaces();
    const FaceKey key(file, frames);
    if (auto found = faces.find(key); found != faces.end())
        if (std::shared_ptr<Image> shown = found->second.lock())
            return shown;
    std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
    const auto cuts =
        std::distance(faces.lower_bound(FaceKey(file, INT_MIN)), faces.upper_bound(FaceKey(file, INT_MAX)));
    if (cuts >= ButtonURL::kMaxCutsOfOneFile) {
        log("ButtonURL: \"%s\" is already shown cut %d ways; a face of %d frames is not loaded\n", file.c_str(),
            ButtonURL::kMaxCutsOfOneFile, frames);
        return nullptr;
    }
    auto resource =
        std::make_shared<ResourceImage>(gApplication->renderer(), file, "", frames, ResourceImage::kPaddingAsRenderer);
    resource->load(&manager);
    std::shared_ptr<Image> image = resource->state() == ResourceObject::kNone ? resource->image() : nullptr;
    if (image)
        faces[key] = image;
    return image;
}

} // namespace

void ButtonURL::readProperties(const PropertyNode* node)
{
    Button::readProperties(node);
    if (!node)
        return;
    if (node->hasProperty("url"))
        m_url = node->getText("url");
    if (node->hasProperty("file")) {
        const int frames = node->hasProperty("frames") ? stringToInt(node->getText("frames")) : kDefaultFrames;
        loadFace(node->getText("file"), frames);
    }
}

void ButtonURL::readLua(const LuaVar& table)
{
    Button::readLua(table);
    const LuaVar url = table.getAltField("url|URL");
    if (url.isString())
        m_url = url.toStdString();
    const LuaVar file = table.field("file").get();
    if (file.isString()) {
        const LuaVar frames = table.field("frames").get();
        loadFace(file.toStdString(), frames.isNumber() ? saturatedInt(frames.toNumber()) : kDefaultFrames);
    }
}

void ButtonURL::reset()
{
    Button::reset();
    m_url.clear();
}

void ButtonURL::writeLua(LuaVar& table) const
{
    Button::writeLua(table);
    if (!m_url.empty())
        table.getField("URL").set(m_url);
}

void ButtonURL::loadFace(const std::string& file, int frames)
{
    if (!gApplication || !gApplication->resourceManager() || frames < 1)
        return;
    ResourceManager& manager = *gApplication->resourceManager();
    std::shared_ptr<Image> image;
    {
        // Loads run under the manager's lock, on any thread.
        MutexLock hold(manager.lock());
        image = face(manager, file, frames);
    }
    if (image)
        setImage(image);
}

bool ButtonURL::open()
{
    if (gApplication) {
        const std::shared_ptr<GameWindow>& window = gApplication->gameWindow();
        if (window && window->fullscreen)
            window->setMinimized(true);
    }
    return platform::openUrl(m_url);
}

void ButtonURL::fire(ToStringable* argument)
{
    SmartPtr<ButtonURL> hold(this);
    open();
    Button::fire(argument);
}

} // namespace Vantor
