#pragma once
#include "engine/frame/core/FrameDirty.h"
#include "engine/media/Lockable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {

class ImageManager;

// The pixels of one texture: 32 bits per pixel, 0xAARRGGBB as a value
// (blue, green, red, alpha in memory). Made by the renderer.
class ImageData : public Lockable {
public:
    static constexpr int kBytesPerPixel = 4;

    ImageData(std::string name, int width, int height, int textureWidth, int textureHeight,
              std::weak_ptr<ImageManager> imageManager);
    ~ImageData() override;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Drops the device copy of the pixels; later locks start afresh.
    virtual void release();
    virtual void markRestored() { m_lost = false; }
    // Pixel (0, 0) while locked, else null.
    virtual std::uint8_t* pixels() = 0;

    // Stamps the last use with the image manager's clock.
    void touch();
    // Transparent white over the image and one row and column beyond it
    // inside the texture, so filtering at the edges picks up nothing stray.
    void clearToTransparent();
    // Address of a pixel; the data must be locked.
    std::uint32_t* pixelAddress(int x, int y);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int textureWidth() const { return m_textureWidth; }
    int textureHeight() const { return m_textureHeight; }
    int pitch() const { return m_pitch; }
    bool usesAlpha() const { return m_usesAlpha; }
    void setUsesAlpha(bool value) { m_usesAlpha = value; }
    bool alphaOnly() const { return m_alphaOnly; }
    void setAlphaOnly(bool value) { m_alphaOnly = value; }
    bool modified() const { return m_modified; }
    void setModified(bool value) { m_modified = value; }
    bool lost() const { return m_lost; }
    std::int64_t lastUse() const { return m_lastUse; }
    // A number no other picture of the program had: it changes whenever the
    // pixels do, so a draw from this data looks the same while it holds.
    std::uint64_t contentId() const { return m_contentId.load(std::memory_order_relaxed); }
    // The pixels changed other than through a lock (a picture drawn into them).
    void contentChanged();

protected:
    void setPitch(int pitch) { m_pitch = pitch; }
    // New pixels (a load finished, a picture painted) show at the next frame.
    void written() override;

private:
    std::string m_name;
    int m_width;
    int m_height;
    int m_textureWidth;
    int m_textureHeight;
    int m_pitch = 0;
    bool m_usesAlpha = true;
    bool m_alphaOnly = false;
    bool m_modified = false;
    bool m_lost = false;
    std::int64_t m_lastUse = 0;
    std::atomic<std::uint64_t> m_contentId;
    std::weak_ptr<ImageManager> m_imageManager;
};

} // namespace Vantor
