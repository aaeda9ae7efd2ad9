#pragma once
#include "engine/media/ImageFrame.h"

#include <memory>
#include <vector>

namespace Vantor {

class Graphics;

// Rows (or columns) a grid of count frames needs with per frames to a line;
// both positive. Free of overflow for any such counts.
inline int gridLines(int count, int per) { return count / per + (count % per != 0 ? 1 : 0); }

// The frames of a picture, in frame order; frames share their image data.
class Image : public std::enable_shared_from_this<Image> {
public:
    Image() = default;
    explicit Image(std::vector<std::shared_ptr<ImageFrame>> frames) : m_frames(std::move(frames)) {}
    // A grid of frames over the whole image data (none without data).
    Image(const std::shared_ptr<ImageData>& data, int frameCount, int columnCount);

    // Frames laid out row by row over the rectangle; the last row may stay short.
    void addGridFrames(int x, int y, int width, int height, const std::shared_ptr<ImageData>& data, int frameCount,
                       int columnCount);
    std::shared_ptr<ImageFrame> frame(int n) const;
    int frameCount() const { return static_cast<int>(m_frames.size()); }
    // A drawing context into the first frame's data when that is a render target.
    std::shared_ptr<Graphics> createGraphics() const;

private:
    std::vector<std::shared_ptr<ImageFrame>> m_frames;
};

} // namespace Vantor
