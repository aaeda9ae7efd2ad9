// Drawing: the vertex arrays bound from the stream source and the
// declaration, then the primitives.
#include "platform/d3d9/GlDevice.h"

#include <GL/glew.h>

namespace platform::d3d9 {

namespace {

// Turns a primitive count into a vertex count: five triangles take 15 vertices as a list but 7 as
// a strip or fan, where each one after the first adds a single vertex.
int verticesOf(PrimitiveType type, int primitives)
{
    switch (type) {
    case PrimitiveType::PointList: return primitives;
    case PrimitiveType::LineList: return primitives * 2;
    case PrimitiveType::LineStrip: return primitives + 1;
    case PrimitiveType::TriangleList: return primitives * 3;
    default: return primitives + 2;
    }
}

GLenum glMode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

} // namespace

// Points GL's fixed arrays at the elements of stream 0. prepareDraw must have succeeded first,
// since stream and declaration are used unchecked. The buffer is bound before anything else
// because each pointer call records the buffer bound at that moment.
void GlDevice::applyArrays(int baseVertex)
{
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    stream->buffer().bind();
    // With a buffer bound, GL reads the pointer as a byte offset into it: stream offset 0, base
    // vertex 10, stride 20 and element offset 12 give 212.
    const auto at = [&](int offset) {
        return reinterpret_cast<const void*>(
            static_cast<std::intptr_t>(m_streamOffset + baseVertex * m_streamStride + offset));
    };
    bool colour = false, coordinates = false;
    for (const VertexElement& element : m_declaration->elements()) {
        if (element.stream != 0)
            continue;
        switch (element.usage) {
        case DeclUsage::Position:
        case DeclUsage::PositionT:
            glVertexPointer(element.type == DeclType::Float2 ? 2 : 3, GL_FLOAT, m_streamStride, at(element.offset));
            break;
        case DeclUsage::Color:
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, m_streamStride, at(element.offset));
            colour = true;
            break;
        case DeclUsage::TexCoord:
            if (element.usageIndex == 0) {
                glTexCoordPointer(2, GL_FLOAT, m_streamStride, at(element.offset));
                coordinates = true;
            }
            break;
        }
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    if (colour) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // Without a colour array GL takes the current colour, which an earlier draw may have left
        // at anything; white leaves a modulated texture unchanged.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (coordinates)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The order counts: the context must be current before the GL calls, and bindTarget supplies the
// size that the viewport and the transform need.
bool GlDevice::prepareDraw()
{
    if (!m_inScene || !m_stream || !m_declaration || m_streamStride <= 0 || !m_core->makeCurrent())
        return false;
    int width = 0, height = 0;
    if (!bindTarget(width, height))
        return false;
    glViewport(0, 0, width, height);
    applyBlending();
    applyTransform(width, height);
    applyTexture();
    return true;
}

int GlDevice::drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount)
{
    // While the device is lost, a draw reports success and does nothing.
    if (m_loss != Loss::None)
        return kOk;
    // prepareDraw stands last so that bad counts are refused before GL is touched; its success
    // also means m_stream is set for the cast below.
    if (primitiveCount <= 0 || startVertex < 0 || !prepareDraw())
        return kInvalidCall;
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    const int count = verticesOf(type, primitiveCount);
    // Six vertices from vertex 4 at stride 20 need (4 + 6) * 20 = 200 bytes beyond the stream
    // offset.
    if (stream->buffer().isLocked() || m_streamOffset + (startVertex + count) * m_streamStride > stream->sizeInBytes())
        return kInvalidCall;
    // The base is 0 because glDrawArrays adds startVertex itself.
    applyArrays(0);
    glDrawArrays(glMode(type), startVertex, count);
    m_pacer.drawn(static_cast<std::uint32_t>(count));
    return kOk;
}

int GlDevice::drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minVertex, int vertexCount, int startIndex,
                                   int primitiveCount)
{
    if (m_loss != Loss::None)
        return kOk;
    auto* indices = static_cast<GlIndexBuffer*>(m_indices.get());
    if (primitiveCount <= 0 || startIndex < 0 || vertexCount <= 0 || !indices || !prepareDraw())
        return kInvalidCall;
    const int indexSize = indices->format() == Format::Index32 ? 4 : 2;
    const int count = verticesOf(type, primitiveCount);
    auto* stream = static_cast<GlVertexBuffer*>(m_stream.get());
    if (indices->buffer().isLocked() || stream->buffer().isLocked()
        || (startIndex + count) * indexSize > indices->sizeInBytes())
        return kInvalidCall;
    // The base vertex goes into the array pointers, so the indices and the range given below stay
    // relative to it: minVertex 0 with 4 vertices gives the range 0 to 3.
    applyArrays(baseVertex);
    indices->buffer().bind();
    glDrawRangeElements(glMode(type), static_cast<GLuint>(minVertex), static_cast<GLuint>(minVertex + vertexCount - 1),
                        count, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<std::intptr_t>(startIndex * indexSize)));
    m_pacer.drawn(static_cast<std::uint32_t>(count));
    return kOk;
}

} // namespace platform::d3d9
