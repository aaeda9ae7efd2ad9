#include "games/nookery_shared/SceneSplash.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/image/ResourceImage.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/scenes/SceneManager.h"

#include <cmath>

namespace nookery_shared {

namespace {

constexpr const char* kBrandingFile = "splash/branding.xml";
// The publisher's animation gets this much longer than a picture's stay.
constexpr int kAnimationExtraMs = 400;

// The picture file of that number: the JPEG when there is one, else the
// PNG; empty when neither is in the data.
std::string pictureFile(int number)
{
    const std::string base = "splash/splash" + std::to_string(number);
    for (const char* extension : {".jpg", ".png"})
        if (Vantor::dataFileExists(base + extension, Vantor::ModeDefault))
            return base + extension;
    return {};
}

// The picture loaded at once, outside every resource section; none when it
// is missing or fails to load.
std::shared_ptr<Vantor::Image> loadPicture(int number)
{
    const std::string file = pictureFile(number);
    if (file.empty() || !Vantor::gApplication || !Vantor::gApplication->resourceManager())
        return {};
    Vantor::ResourceManager& manager = *Vantor::gApplication->resourceManager();
    auto resource = std::make_shared<Vantor::ResourceImage>(Vantor::gApplication->renderer(), file, "", 1,
                                                            Vantor::ResourceImage::kPaddingAsRenderer);
    {
        // Loads run under the manager's lock, on any thread.
        Vantor::MutexLock hold(manager.lock());
        resource->load(&manager);
    }
    if (resource->state() != Vantor::ResourceObject::kNone)
        return {};
    std::shared_ptr<Vantor::Image> image = resource->image();
    return image && image->frame(0) ? image : nullptr;
}

// Appends the modifier to the chain: a member when the chain is the scene's
// group, else a follower. The modifier becomes the chain's end.
void then(std::shared_ptr<Vantor::Modifier>& chain, const std::shared_ptr<Vantor::Modifier>& next)
{
    chain->addChild(next);
    chain = next;
}

} // namespace

SceneSplash::SceneSplash(const SplashRules& rules) : m_rules(rules) {}

SceneSplash::~SceneSplash() = default;

Vantor::Point_t<float> SceneSplash::picturePosition(int width, int height)
{
    return {std::floor((kScreenWidth - width) * 0.5f), std::floor((kScreenHeight - height) * 0.5f)};
}

void SceneSplash::onFirstShow()
{
    m_cover = new Vantor::Sprite(0.0f, 0.0f, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight));
    m_cover->setDrawKind(Vantor::GraphicsSettings::kDrawColor);
    m_cover->setColorRGB(Vantor::Color(1.0f, 0.0f, 0.0f, 0.0f));
    // Appended last: above the publisher's animation, below every picture.
    addComponent(m_cover, true);
    readBranding();
    showNextPicture();
}

void SceneSplash::readBranding()
{
    Vantor::PropertyStore branding(kBrandingFile);
    if (!branding.canLoad(kBrandingFile) || !branding.loadFile(kBrandingFile))
        return;
    if (branding.hasProperty("SPLASH_FADE_TIME"))
        m_fadeTime = Vantor::stringToInt(branding.getText("SPLASH_FADE_TIME"));
    if (branding.hasProperty("SPLASH_DISPLAY_TIME"))
        m_displayTime = Vantor::stringToInt(branding.getText("SPLASH_DISPLAY_TIME"));
    if (branding.hasProperty("SHOW_QUILLMARCH_ANIMATION")) {
        const std::string text = branding.getText("SHOW_QUILLMARCH_ANIMATION");
        m_showPublisherAnimation = !text.empty() && text != "false";
    }
}

void SceneSplash::showNextPicture()
{
    if (!animationGroup() || !m_cover)
        return;
    std::shared_ptr<Vantor::Image> picture = loadPicture(m_pictureCount + 1);
    std::shared_ptr<Vantor::Modifier> chain = animationGroup();
    if (m_showPublisherAnimation) {
        m_cover->setAlpha(0.0f);
        // The display time comes from the branding file: the sum is taken
        // in double and saturated, so the longest time stays the longest.
        then(chain, Vantor::ModifierDelay::create(
                        Vantor::saturatedInt(static_cast<double>(m_displayTime) + kAnimationExtraMs)));
        if (picture)
            then(chain, Vantor::ModifierAlpha::create(m_cover.get(), 0.0f, 1.0f, m_fadeTime));
    }
    if (picture) {
        const std::shared_ptr<Vantor::ImageFrame> first = picture->frame(0);
        const Vantor::Point_t<float> at = picturePosition(first->width(), first->height());
        Vantor::SmartPtr<Vantor::Sprite> sprite(new Vantor::Sprite(at.x, at.y, picture));
        sprite->setAlpha(0.0f);
        then(chain, Vantor::ModifierAlpha::create(sprite.get(), 0.0f, 1.0f, m_fadeTime));
        then(chain, Vantor::ModifierDelay::create(m_displayTime));
        auto fadeOut = Vantor::ModifierAlpha::create(sprite.get(), 1.0f, 0.0f, m_fadeTime);
        fadeOut->setOptions(fadeOut->options() | Vantor::Modifier::kRemoveTargetWhenDone);
        then(chain, fadeOut);
        addComponent(sprite, true);
        ++m_pictureCount;
    }
    m_sequenceFinished = !(m_showPublisherAnimation || picture);
    m_showPublisherAnimation = false;
    if (!m_sequenceFinished)
        then(chain, Vantor::ModifierGuiMethod::create(this, &SceneSplash::onStepDone));
}

void SceneSplash::onStepDone(Vantor::ToStringable* target, Vantor::ToStringable*)
{
    if (auto* splash = dynamic_cast<SceneSplash*>(target))
        splash->showNextPicture();
}

void SceneSplash::update(int elapsedMs)
{
    Vantor::Scene::update(elapsedMs);
    if (!m_sequenceFinished || m_transitionStarted || !Vantor::gApplication)
        return;
    const std::shared_ptr<Vantor::ResourceManager>& resources = Vantor::gApplication->resourceManager();
    if (resources && resources->startLoading(m_rules.waitsForSection))
        return;
    m_transitionStarted = true;
    const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_SPLASH");
    if (m_rules.createsLoadScene)
        scenes->createScene("SCENE_LOAD", "");
    scenes->gotoScene("SCENE_LOAD");
}

} // namespace nookery_shared
