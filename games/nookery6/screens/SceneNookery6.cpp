#include "games/nookery6/screens/SceneNookery6.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/QuitQuestion.h"

namespace nookery6 {

bool SceneNookery6::onCloseRequest() { return nookery_shared::askQuitQuestionOnWindowClose(); }

void SceneNookery6::leaveSceneManager()
{
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

Vantor::GameNode* SceneNookery6::required(const std::string& name) const
{
    Vantor::GameNode* node = child(name, true);
    if (!node)
        Vantor::log("%s: the scene has no node \"%s\"; what needs it is skipped", this->name().c_str(), name.c_str());
    return node;
}

std::shared_ptr<Vantor::Image> SceneNookery6::plainPicture(const std::string& name, std::uint32_t pixel)
{
    const std::shared_ptr<Vantor::Renderer> renderer =
        Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    std::shared_ptr<Vantor::Image> image = renderer ? renderer->createImage(name, 1, 1, true) : nullptr;
    std::shared_ptr<Vantor::ImageFrame> frame = image ? image->frame(0) : nullptr;
    if (!frame) {
        Vantor::log("no picture \"%s\" without a renderer", name.c_str());
        return nullptr;
    }
    Vantor::ImageFrame::fillPixels(*frame, 0, 0, 1, 1, pixel);
    return image;
}

void SceneNookery6::fillWithBlack()
{
    if (std::shared_ptr<Vantor::Image> black = plainPicture("Black bg", 0xFF000000u))
        setImage(black);
    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    setAutoSize(false);
    setSize(window ? static_cast<float>(window->width) : 800.0f, window ? static_cast<float>(window->height) : 600.0f);
}

void SceneNookery6::playMenuMusic()
{
    std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager();
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (sounds && resources)
        sounds->crossfadeTo(resources->getSoundStream("music", "MUSIC_MENU_LOOP"), 1000, 0.7f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
}

} // namespace nookery6
