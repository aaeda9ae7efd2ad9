#include "engine/media/Image.h"

#include "engine/media/Graphics.h"
#include "engine/media/RenderTarget.h"

namespace Vantor {

Image::Image(const std::shared_ptr<ImageData>& data, int frameCount, int columnCount)
{
    if (data)
        addGridFrames(0, 0, data->width(), data->height(), data, frameCount, columnCount);
}

void Image::addGridFrames(int x, int y, int width, int height, const std::shared_ptr<ImageData>& data, int frameCount,
                          int columnCount)
{
    if (frameCount <= 0 || columnCount <= 0)
        return;
    const int rows = gridLines(frameCount, columnCount);
    const int frameWidth = width / columnCount;
    const int frameHeight = height / rows;
    for (int i = 0; i < frameCount; ++i) {
        m_frames.push_back(std::make_shared<ImageFrame>(data, x + (i % columnCount) * frameWidth,
                                                        y + (i / columnCount) * frameHeight, frameWidth, frameHeight));
    }
}

std::shared_ptr<ImageFrame> Image::frame(int n) const
{
    if (n < 0 || n >= frameCount())
        return {};
    return m_frames[static_cast<size_t>(n)];
}

std::shared_ptr<Graphics> Image::createGraphics() const
{
    if (m_frames.empty())
        return {};
    auto target = std::dynamic_pointer_cast<iRenderTarget>(m_frames.front()->imageData());
    return target ? target->createGraphics() : nullptr;
}

} // namespace Vantor
