/*
 * Makes one-pixel pictures of a plain colour and spreads an opaque black one behind a scene, which
 * is sized to the game window even when no picture could be made.
 */
#include "games/nookery_shared/ScreenBackdrop.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/scenes/Scene.h"

namespace nookery_shared {

std::shared_ptr<Vantor::Image> plainPicture(const std::string& name, std::uint32_t pixel)
{
    // Each step passes null on, so a missing application, renderer, image or frame all end at the
    // one check of the frame.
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

void fillWithBlack(Vantor::Scene& scene)
{
    if (std::shared_ptr<Vantor::Image> black = plainPicture("Black bg", 0xFF000000u))
        scene.setImage(black);
    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    // The explicit size below has to stand instead of one taken from the 1 x 1 picture; without a
    // window it falls back to 800 x 600.
    scene.setAutoSize(false);
    scene.setSize(window ? static_cast<float>(window->width) : 800.0f,
                  window ? static_cast<float>(window->height) : 600.0f);
}

} // namespace nookery_shared
