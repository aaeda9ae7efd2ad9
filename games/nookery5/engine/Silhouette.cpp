/*
 * Builds a flat-coloured picture in the shape of another one: the whole frame is filled first,
 * then the source's alpha channel is laid over the part both share.
 */
#include "games/nookery5/engine/Silhouette.h"

#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"

#include <algorithm>

namespace Vantor {

std::shared_ptr<Image> makeSilhouette(Renderer& renderer, const ImageFrame* source, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::shared_ptr<Image> silhouette = renderer.createImage("silhouette", width, height, true);
    const std::shared_ptr<ImageFrame> frame = silhouette ? silhouette->frame(0) : nullptr;
    if (!frame)
        return nullptr;
    // The fill writes alpha 0 into every pixel, so it has to come before the copy or it would wipe
    // out the copied alpha.
    ImageFrame::fillPixels(*frame, 0, 0, width, height, kSilhouetteColour);
    if (source)
        ImageFrame::copyPixels(*frame, *source, ImageFrame::kAlpha, std::min(width, source->width()),
                               std::min(height, source->height()));
    return silhouette;
}

} // namespace Vantor
