/*
 * Describes the engine's vertex to the device as a single stream, taking the offsets from the
 * struct itself so that they follow when fields of Vertex are reordered.
 */
#include "engine/media/d3d9/VertexDeclarationD3D.h"

#include "engine/media/Vertex.h"

#include <cstddef>

namespace Vantor {

VertexDeclarationD3D::VertexDeclarationD3D(platform::d3d9::Device& device)
{
    using namespace platform::d3d9;
    const std::vector<VertexElement> elements = {
        {0, offsetof(Vertex, x), DeclType::Float3, DeclUsage::Position, 0},
        {0, offsetof(Vertex, colour), DeclType::Color, DeclUsage::Color, 0},
        {0, offsetof(Vertex, u), DeclType::Float2, DeclUsage::TexCoord, 0},
    };
    device.createVertexDeclaration(elements, m_declaration);
}

} // namespace Vantor
