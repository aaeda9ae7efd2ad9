/*
 * Runs the loading screen: the first show starts the music, drops the splash and adds the
 * partners' logos, then update() moves the airplane until the resource manager reports that
 * loading is done. m_finished lets the way out run only once. The busy cursor goes up on the first
 * show and is withdrawn at the end of loading or in the destructor, and its raised flag prevents
 * doing so twice.
 */
#include "games/nookery6/screens/SceneLoad.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace nookery6 {

namespace {
constexpr const char* kPartnersFile = "properties/partners.xml";
constexpr int kBusyCursor = 4;
} // namespace

SceneLoad::SceneLoad() : m_waitCursor(kBusyCursor, this) {}

// Needed when the scene goes before loading has ended; the cursor would otherwise stay raised for
// an owner that is gone.
SceneLoad::~SceneLoad()
{
    if (m_waitCursor.raised)
        m_waitCursor.withdraw();
}

void SceneLoad::onFirstShow()
{
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager(); sounds && resources)
        sounds->playStream(resources->getSoundStream("music", "MUSIC_LOAD_LOOP"), false,
                           Vantor::SoundManager::kStreamLooped);
    if (resources)
        resources->removeSection("splash", false);
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_SPLASH"));

    Vantor::PropertyStore partners(kPartnersFile);
    // The logos are optional: a file that cannot be loaded, or one without a "partners" vector,
    // adds none.
    if (partners.canLoad(kPartnersFile) && partners.loadFile(kPartnersFile))
        if (std::shared_ptr<Vantor::PropertyVector> logos = partners.getVector("partners"))
            addComponents(true, *logos);

    m_airplane = dynamic_cast<Vantor::Sprite*>(child("LOADING_AIRPLANE", true));
    if (!m_airplane)
        Vantor::log("SceneLoad: the scene has no sprite \"LOADING_AIRPLANE\"; the progress is not shown");
    if (!m_waitCursor.raised)
        m_waitCursor.raise();
}

// Rescales the way left after the first measurement to 0 ... 1: start 0.2 and progress 0.6 give
// 0.4 / 0.8 = 0.5, half the track. The early return also keeps the divisor from being 0.
float SceneLoad::trackShare(float progress, float startProgress)
{
    // A first measurement at the end leaves no way to go: the airplane is there.
    if (startProgress >= 1.0f)
        return 1.0f;
    return std::clamp(static_cast<float>((progress - startProgress) / (1.0f - startProgress)), 0.0f, 1.0f);
}

void SceneLoad::placeAirplane(float x)
{
    if (m_airplane)
        m_airplane->setPosition(x, kTrackY);
}

void SceneLoad::update(int elapsedMs)
{
    SceneNookery6::update(elapsedMs);
    if (m_finished)
        return;
    m_elapsedMs += elapsedMs;
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (!resources || resources->isLoadingDone()) {
        placeAirplane(kTrackStartX + kTrackLength);
        // Quick loading still waits here, with the airplane already at the end of the track, until
        // the minimum stay is over.
        if (m_elapsedMs < kMinimumStayMs)
            return;
        m_finished = true;
        if (m_waitCursor.raised)
            m_waitCursor.withdraw();
        // The change of scene is handed to the animation group as a method call instead of being
        // made inside update().
        if (animationGroup())
            animationGroup()->addChild(Vantor::createMethodModifier<SceneLoad>(this, &SceneLoad::goToMainMenu));
        return;
    }
    // The main thread gives the loader thread its time.
    platform::sleepMs(kYieldMs);
    const float progress = resources->getLoadProgress();
    // A negative value means not measured yet. The first reading becomes the zero point, so
    // anything loaded earlier does not put the airplane partway along the track.
    if (m_startProgress < 0.0f)
        m_startProgress = progress;
    placeAirplane(trackShare(progress, m_startProgress) * kTrackLength + kTrackStartX);
}

void SceneLoad::goToMainMenu()
{
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->createScene("SCENE_SELECTION", "");
    scenes->gotoScene("SCENE_SELECTION");
}

} // namespace nookery6
