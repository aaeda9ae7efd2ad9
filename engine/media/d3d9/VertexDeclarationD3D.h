#pragma once
#include "platform/d3d9/Device.h"

#include <memory>

namespace Vantor {

// How the device reads the engine's 24-byte vertex: position, packed
// colour, texture coordinates.
class VertexDeclarationD3D {
public:
    explicit VertexDeclarationD3D(platform::d3d9::Device& device);
    // Null when the device refused it.
    const std::shared_ptr<platform::d3d9::VertexDeclaration>& declaration() const { return m_declaration; }
    void release() { m_declaration.reset(); }

private:
    std::shared_ptr<platform::d3d9::VertexDeclaration> m_declaration;
};

} // namespace Vantor
