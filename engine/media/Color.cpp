/*
 * Keeps four float channels beside a cached packed value. The setters either mark the cache stale
 * or, in setRGB, refill it at once, and packed() rebuilds it when stale. Any new code that writes
 * a channel must do one or the other, or packed() returns the old colour.
 */
#include "engine/media/Color.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

namespace {
float byteToChannel(std::uint32_t value, int shift) { return static_cast<float>((value >> shift) & 0xFFu) / 255.0f; }
} // namespace

Color::Color(std::uint32_t packedValue)
    : m_alpha(byteToChannel(packedValue, 24)), m_red(byteToChannel(packedValue, 16)),
      m_green(byteToChannel(packedValue, 8)), m_blue(byteToChannel(packedValue, 0)), m_stale(false),
      m_packed(packedValue)
{
}

Color::Color(float alpha, float red, float green, float blue)
    : m_alpha(alpha), m_red(red), m_green(green), m_blue(blue), m_stale(true)
{
}

void Color::set(float alpha, float red, float green, float blue)
{
    m_alpha = alpha;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_stale = true;
}

void Color::setAlpha(float alpha)
{
    m_alpha = alpha;
    m_stale = true;
}

void Color::setRedGreenBlue(float red, float green, float blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_stale = true;
}

void Color::setRGB(std::uint32_t value)
{
    m_red = byteToChannel(value, 16);
    m_green = byteToChannel(value, 8);
    m_blue = byteToChannel(value, 0);
    // Alpha is packed afresh from its channel, as the cached value may be stale.
    m_packed = (value & 0x00FFFFFFu) | (channelByte(m_alpha) << 24);
    m_stale = false;
}

std::uint32_t Color::channelByte(float value)
{
    const float scaled = value * 255.0f + 0.5f;
    // Written as a negation so that NaN also ends up as 0. Both limits are tested before the cast,
    // which is undefined for values out of range. 0.5 gives 128 and 1.0 gives 255.5, cut to 255.
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 256.0f)
        return 255;
    const auto n = static_cast<std::uint32_t>(scaled);
    return n > 255 ? 255 : n;
}

// Writes the cache although const, so threads sharing a colour need their own locking.
std::uint32_t Color::packed() const
{
    if (m_stale) {
        m_packed = (channelByte(m_alpha) << 24) | (channelByte(m_red) << 16) | (channelByte(m_green) << 8)
            | channelByte(m_blue);
        m_stale = false;
    }
    return m_packed;
}

bool Color::equals(float alpha, float red, float green, float blue) const
{
    // Exact comparison: two colours that pack to the same value can still differ here.
    return m_alpha == alpha && m_red == red && m_green == green && m_blue == blue;
}

void Color::fromLua(const LuaVar& value)
{
    if (value.isNumber()) {
        *this = Color(static_cast<std::uint32_t>(saturatedInt64(value.toNumber())));
        return;
    }
    if (!value.isTable())
        return;
    static constexpr const char* kKeys[4] = {"a", "r", "g", "b"};
    float* channels[4] = {&m_alpha, &m_red, &m_green, &m_blue};
    for (int i = 0; i < 4; ++i) {
        // Element positions are fixed per channel: {a = 0.5, 1, 0, 0} takes alpha 0.5 by name, red
        // and green 0 from elements 2 and 3, and keeps blue.
        LuaVar named = value.field(kKeys[i]).get();
        LuaVar indexed = value.field(i + 1).get();
        if (named.isNumber())
            *channels[i] = named.toFloat();
        else if (indexed.isNumber())
            *channels[i] = indexed.toFloat();
    }
    // The packed value no longer matches whatever it was built from.
    m_stale = true;
}

void Color::toLua(LuaVar& table) const
{
    static constexpr const char* kKeys[4] = {"a", "r", "g", "b"};
    const float channels[4] = {m_alpha, m_red, m_green, m_blue};
    for (int i = 0; i < 4; ++i) {
        // A skipped channel leaves an entry already in the table as it was.
        if (channels[i] != 1.0f)
            table.getField(kKeys[i]).set(channels[i]);
    }
}

Color Color::operator*(const Color& other) const
{
    return Color(m_alpha * other.m_alpha, m_red * other.m_red, m_green * other.m_green, m_blue * other.m_blue);
}

} // namespace Vantor
