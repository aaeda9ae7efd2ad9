#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <memory>

namespace platform::gdi {
class Font;
}

namespace larder {

class Font;

// Measures text in a font: the cell's height, ascent and descent and the
// width of a string.
class FontMetrics : public lang::Object {
public:
    explicit FontMetrics(Font* font);
    ~FontMetrics() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FontMetrics"; }

    int32_t getAscent() const { return m_ascent; }
    int32_t getDescent() const { return m_descent; }
    int32_t getHeight() const { return m_height; }
    int32_t stringWidth(const lang::String& text) const;

private:
    // The face itself, so the metrics outlive no font they measure.
    std::shared_ptr<const platform::gdi::Font> m_handle;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_height = 0;
};

} // namespace larder
