/*
 * Drives a loading screen from its first show to the request for the main menu. The owning scene
 * calls begin once, then advance on each update; when that returns true, the caller follows with
 * goToMainMenu. Progress is measured from the first reading rather than from zero, so the
 * indicator starts empty even if the loader has already done some work. The wait cursor stays up
 * from begin until the finish, an early release or destruction.
 */
#include "games/nookery_shared/LoadProgress.h"

#include "engine/app/Application.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace nookery_shared {

namespace {

constexpr const char* kPartnersFile = "properties/partners.xml";
constexpr int kWaitCursor = 4;

} // namespace

LoadProgress::LoadProgress(const LoadRules& rules, const void* cursorRequester)
    : m_rules(rules), m_waitCursor(kWaitCursor, cursorRequester)
{
}

LoadProgress::~LoadProgress() { releaseCursor(); }

void LoadProgress::releaseCursor()
{
    // Both the finish in advance and the destructor come here, so the flag is tested to withdraw
    // the cursor only while it is raised.
    if (m_waitCursor.raised)
        m_waitCursor.withdraw();
}

void LoadProgress::begin(Vantor::Scene& scene)
{
    const std::shared_ptr<Vantor::ResourceManager> manager = Vantor::applicationResourceManager();
    auto application = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication);
    if (application && application->soundManager() && manager)
        if (std::shared_ptr<Vantor::SoundStream> music = manager->getSoundStream("music", m_rules.musicStream))
            application->soundManager()->playStream(music, false, Vantor::SoundManager::kStreamLooped);
    if (manager)
        manager->removeSection("splash", false);
    if (std::shared_ptr<Vantor::SceneManager> scenes = scene.sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_SPLASH"));

    Vantor::PropertyStore partners(kPartnersFile);
    // The partners' file is optional: if it cannot be loaded or has no "partners" vector, the
    // scene simply gets no logos.
    if (partners.canLoad(kPartnersFile) && partners.loadFile(kPartnersFile))
        if (std::shared_ptr<Vantor::PropertyVector> logos = partners.getVector("partners"))
            scene.addComponents(true, *logos);

    m_indicator = dynamic_cast<Vantor::Sprite*>(scene.child(m_rules.indicatorName, true));
    if (!m_indicator)
        Vantor::log("%s: no sprite \"%s\"; the progress is not shown", scene.name().c_str(), m_rules.indicatorName);
    show(0.0f);
    if (!m_waitCursor.raised)
        m_waitCursor.raise();
}

bool LoadProgress::loadingDone()
{
    const std::shared_ptr<Vantor::ResourceManager> manager = Vantor::applicationResourceManager();
    return !manager || !manager->isRunning() || manager->isLoadingDone();
}

float LoadProgress::share(float progress, float base)
{
    // Also keeps the division below away from zero. With base 0.2, a progress of 0.6 gives 0.4 /
    // 0.8 = 0.5; a progress below the base is clamped to 0.
    if (base >= 1.0f)
        return 1.0f;
    return std::clamp((progress - base) / (1.0f - base), 0.0f, 1.0f);
}

void LoadProgress::show(float share)
{
    if (!m_indicator)
        return;
    // With a track starting at 100 and 400 long, a share of 0.5 puts the airplane at x 300.
    if (m_rules.indicator == LoadRules::kAirplaneOnTrack) {
        m_indicator->setPosition(m_rules.trackStartX + share * m_rules.trackLength, m_rules.trackY);
        return;
    }
    // The bar's full size comes from the image frame, not from the clip, which shrinks with the
    // share. Without an image the size is 0 and nothing is uncovered.
    const std::shared_ptr<Vantor::ImageFrame> frame = m_indicator->image() ? m_indicator->image()->frame(0) : nullptr;
    const float width = frame ? static_cast<float>(frame->width()) : 0.0f;
    const float height = frame ? static_cast<float>(frame->height()) : 0.0f;
    m_indicator->setClipRect({m_indicator->left(), m_indicator->top(), width * share, height});
}

bool LoadProgress::advance(int elapsedMs)
{
    if (m_finished)
        return false;
    m_elapsedMs += elapsedMs;
    if (!loadingDone()) {
        // The main thread gives the loader thread its time.
        platform::sleepMs(static_cast<std::uint32_t>(m_rules.yieldMs));
        // The manager cannot be null here, since loadingDone counts a missing one as done.
        const float progress = Vantor::applicationResourceManager()->getLoadProgress();
        // A negative base means no reading has been taken yet. The first one becomes the base and
        // so shows as an empty indicator, unless it is already complete.
        if (m_progressBase < 0.0f)
            m_progressBase = progress;
        show(share(progress, m_progressBase));
        return false;
    }
    show(1.0f);
    // Time spent loading counts towards the stay: with a minimum of 3000 ms and loading done after
    // 2000, the full indicator remains for about another 1000.
    if (m_elapsedMs < m_rules.minimumStayMs)
        return false;
    // Later updates return at the top, so the menu is requested a single time.
    m_finished = true;
    releaseCursor();
    return true;
}

void LoadProgress::goToMainMenu(Vantor::Scene& scene)
{
    std::shared_ptr<Vantor::SceneManager> scenes = scene.sceneManager();
    if (!scenes)
        return;
    // The new menu joins the list; the first of that name (one made at
    // start-up, when there is one) is the one entered.
    scenes->createScene("SCENE_SELECTION", "");
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->gotoScene("SCENE_SELECTION");
}

} // namespace nookery_shared
