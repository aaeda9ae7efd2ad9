/*
 * Stores a layer's cell corners by code point; cellPosition points straight into that map, so its
 * result survives later additions but not the layer itself.
 */
#include "engine/media/font/FontLayer.h"

namespace Vantor {

FontLayer::FontLayer(float padding, const Color& colour, std::shared_ptr<Image> image)
    : m_image(std::move(image)), m_padding(padding), m_colour(colour)
{
}

void FontLayer::addCellPosition(std::uint32_t codePoint, Point_t<float> position) { m_cells[codePoint] = position; }

const Point_t<float>* FontLayer::cellPosition(std::uint32_t codePoint) const
{
    auto found = m_cells.find(codePoint);
    return found == m_cells.end() ? nullptr : &found->second;
}

} // namespace Vantor
