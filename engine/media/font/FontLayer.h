#pragma once
#include "engine/frame/core/Point.h"
#include "engine/media/Color.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Vantor {

class Image;

// One drawing pass of a bitmap font (a fill, an outline, a shadow): its
// glyph image, the margin every glyph cell has in that image, its tint and,
// when the image is not laid out like the font image, where each
// character's cell lies. Built once by the font resource, then only read.
class FontLayer {
public:
    FontLayer(float padding, const Color& colour, std::shared_ptr<Image> image);
    virtual ~FontLayer() = default;

    // A later position for the same character replaces the earlier one.
    void addCellPosition(std::uint32_t codePoint, Point_t<float> position);

    const std::shared_ptr<Image>& image() const { return m_image; }
    float padding() const { return m_padding; }
    const Color& color() const { return m_colour; }
    bool hasCellPositions() const { return !m_cells.empty(); }
    // Null when the layer lists no cell for the character.
    const Point_t<float>* cellPosition(std::uint32_t codePoint) const;

private:
    std::shared_ptr<Image> m_image;
    float m_padding;
    Color m_colour;
    std::unordered_map<std::uint32_t, Point_t<float>> m_cells;
};

} // namespace Vantor
