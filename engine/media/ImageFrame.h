#pragma once
#include "engine/media/ImageData.h"
#include "engine/media/RectF.h"
#include "engine/media/TransparentCounts.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

// One rectangle of an image data: what a sprite shows.
class ImageFrame {
public:
    // Channel flags of the pixel operations.
    enum Channel : int { kBlue = 1, kGreen = 2, kRed = 4, kAlpha = 8 };

    // A frame over the whole image data.
    explicit ImageFrame(std::shared_ptr<ImageData> data);
    ImageFrame(std::shared_ptr<ImageData> data, int x, int y, int width, int height, float offsetX = 0.0f,
               float offsetY = 0.0f);

    const std::shared_ptr<ImageData>& imageData() const { return m_data; }
    // u, v, du, dv: position and extent in the texture, 0..1 over its padded size.
    const RectF& textureRect() const { return m_textureRect; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Where the frame's pixels sit relative to the image's origin.
    float offsetX() const { return m_offsetX; }
    float offsetY() const { return m_offsetY; }

    // Every pixel of the frame had full alpha when last marked, and its
    // image data has not been locked for writing since: drawn unblended
    // or over anything, it hides what lies beneath. Masks (alpha-only data)
    // never count.
    bool isOpaque() const;
    // The frame is opaque and so are the texels just outside it, inside
    // its texture (a ring of copies of its edges): a picture drawn from it,
    // however scaled and placed, filters no pixel with a transparent one.
    bool isOpaqueWithRing() const { return isOpaque() && m_ringOpaque; }
    // ringOpaque: the texels around the frame are opaque as well.
    void markOpaque(bool opaque, bool ringOpaque = false);
    // Marks the frame, and the ring of texels around it, by their pixels'
    // alpha, as counted over the frame's image data; the first form counts
    // them itself.
    void scanOpaque();
    void scanOpaque(const TransparentCounts& counts);

    // Something made from the frame's pixels that every node showing the
    // frame may share (a hit mask, a shadow): made once for a tag (the
    // address of the maker's own constant) and a key, again once the pixels
    // change (ImageData::contentId), and kept only while someone holds it.
    // Many nodes over one large picture then hold one copy.
    // The key of something made at a size (width and height in one number).
    static std::int64_t sizeKey(int width, int height)
    {
        return static_cast<std::int64_t>(std::uint64_t{static_cast<std::uint32_t>(width)} << 32
                                         | static_cast<std::uint32_t>(height));
    }
    template <class T, class Make>
    std::shared_ptr<T> derived(const void* tag, std::int64_t key, Make make) const
    {
        const std::uint64_t content = m_data ? m_data->contentId() : 0u;
        for (Derived& each : m_derived) {
            if (each.tag != tag || each.key != key)
                continue;
            if (each.content == content)
                if (std::shared_ptr<T> made = std::static_pointer_cast<T>(each.object.lock()))
                    return made;
            std::shared_ptr<T> made = make();
            each = {tag, key, content, made};
            return made;
        }
        std::shared_ptr<T> made = make();
        m_derived.push_back({tag, key, content, made});
        return made;
    }
    // Whether derived(tag, key, ...) would answer with what it holds, and
    // how many of a tag it holds: for makers that bound their copies.
    bool holdsDerived(const void* tag, std::int64_t key) const;
    std::size_t derivedCount(const void* tag) const;

    bool spansFullWidth() const;
    bool spansFullHeight() const;
    // Address of frame pixel (x, y); the image data must be locked.
    std::uint32_t* pixelAddress(int x, int y) const;

    // Pixel operations; each locks what it touches and answers false,
    // touching nothing, when a lock fails.
    static bool copyPixels(const ImageFrame& destination, const ImageFrame& source, int channels, int width,
                           int height);
    static bool raiseAlpha(const ImageFrame& source, const ImageFrame& destination, int width, int height, int x,
                           int y);
    static bool clearChannels(int width, const ImageFrame& frame, int height, int channels);
    static bool fillPixels(const ImageFrame& frame, int x, int y, int width, int height, std::uint32_t colour);
    static bool blendPixels(const ImageFrame& source, int width, int height, const ImageFrame& destination, int x,
                            int y, float factor);
    // Copies a frame's edge pixels into the ring just outside it; the data
    // must be locked for writing. Ring pixels outside the texture are skipped.
    static void extendEdges(ImageData& data, int x, int y, int width, int height);
    static bool extendEdges(const ImageFrame& frame);
    // Gives fully transparent pixels the colour of a neighbour that is not;
    // the data must be locked for writing.
    static void fillTransparentColors(ImageData& data, int x, int y, int width, int height);
    static bool fillTransparentColors(const ImageFrame& frame);

private:
    // Whether the texels around the frame that filtering may read are
    // opaque. Texels past the texture's edge are never read (the edge is
    // repeated); those past the data's pixels but inside the texture are
    // not known.
    bool ringOpaque(const TransparentCounts& counts) const;

    std::shared_ptr<ImageData> m_data;
    RectF m_textureRect;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    bool m_opaque = false;
    bool m_ringOpaque = false;
    unsigned m_opaqueAtWrite = 0;
    struct Derived {
        const void* tag;
        std::int64_t key;
        std::uint64_t content;
        std::weak_ptr<void> object;
    };
    mutable std::vector<Derived> m_derived;
};

} // namespace Vantor
