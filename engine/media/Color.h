#pragma once
#include <cstdint>

namespace Vantor {

class LuaVar;

// A colour of four float channels (0..1) for computing and interpolating,
// with the packed 0xAARRGGBB form the renderer reads made only on demand.
class Color {
public:
    Color() = default;
    explicit Color(std::uint32_t packedValue);
    Color(float alpha, float red, float green, float blue);

    float alpha() const { return m_alpha; }
    float red() const { return m_red; }
    float green() const { return m_green; }
    float blue() const { return m_blue; }

    void set(float alpha, float red, float green, float blue);
    void setAlpha(float alpha);
    void setRedGreenBlue(float red, float green, float blue);
    // Red, green and blue from the low 24 bits; alpha stays.
    void setRGB(std::uint32_t value);

    std::uint32_t packed() const;
    bool equals(float alpha, float red, float green, float blue) const;
    bool differs(float alpha, float red, float green, float blue) const { return !equals(alpha, red, green, blue); }
    bool isOpaqueWhite() const { return equals(1.0f, 1.0f, 1.0f, 1.0f); }

    // From a table ("a", "r", "g", "b", else elements 1 to 4; a channel
    // given neither way keeps its value) or a packed number; anything else
    // changes nothing.
    void fromLua(const LuaVar& value);
    // Writes "a", "r", "g", "b", each only when it is not 1 (readers start
    // from opaque white).
    void toLua(LuaVar& table) const;

    // Per-channel product.
    Color operator*(const Color& other) const;
    // The byte a channel packs to: value * 255 rounded half up, clamped.
    static std::uint32_t channelByte(float value);

private:
    float m_alpha = 1.0f;
    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
    // Opaque white packs to all ones: the default needs no packing.
    mutable bool m_stale = false;
    mutable std::uint32_t m_packed = 0xFFFFFFFFu;
};

} // namespace Vantor
