#pragma once
#include "platform/system/OpaqueCovers.h"

#include <cstdint>
#include <vector>

namespace util {
class Vector;
}

namespace sprite {

// Which sprites of a list drawn first to last lie wholly under opaque
// pictures of sprites drawn after them, so that the canvas need not draw
// them. One walk from the last sprite back to the first keeps the largest
// opaque areas; a sprite counts as hidden only when its kind says that
// it draws nothing outside its bounds. The marks hold until the next walk;
// the storage is kept from frame to frame.
class HiddenSprites {
public:
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // Marks the sprites of the list (SpriteBase each, or null); the caller
    // holds the list's monitor.
    void mark(const util::Vector& sprites);
    bool hidden(int32_t index) const;

    // What the last walk found hidden: sprites, and the pixels of their bounds.
    int32_t hiddenSprites() const { return m_hiddenSprites; }
    double hiddenPixels() const { return m_hiddenPixels; }

private:
    std::vector<bool> m_hidden;
    platform::OpaqueCovers m_covers;
    bool m_enabled = true;
    int32_t m_hiddenSprites = 0;
    double m_hiddenPixels = 0.0;
};

} // namespace sprite
