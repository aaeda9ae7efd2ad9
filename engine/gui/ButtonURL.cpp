#include "engine/gui/ButtonURL.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Mutex.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/image/ResourceImage.h"
#include "platform/system/UrlOpener.h"

namespace Vantor {
namespace {

constexpr int kDefaultFrames = 4;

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
    auto resource =
        std::make_shared<ResourceImage>(gApplication->renderer(), file, "", frames, ResourceImage::kPaddingAsRenderer);
    {
        // Loads run under the manager's lock, on any thread.
        MutexLock hold(manager.lock());
        resource->load(&manager);
    }
    if (resource->state() == ResourceObject::kNone && resource->image())
        setImage(resource->image());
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
