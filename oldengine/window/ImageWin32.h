#pragma once
#include "oldengine/window/ImageBase.h"

#include <memory>

namespace window {

class CDCWin32;

// An image that GDI draws into and from: its pixels move into a DIB section
// (a bitmap of the drawing layer) when a device context is asked for.
class ImageWin32 : public ImageBase {
public:
    // Stores the name and loads at once.
    explicit ImageWin32(const lang::String& name);
    // Decodes the bytes; no name.
    ImageWin32(const uint8_t* bytes, int32_t length);
    // A blank image without name, every pixel 0 whatever the fill (callers
    // pass 1 to ask for cleared pixels, 2 when they overwrite them anyway);
    // with DIB the pixels live in a new DIB section at once.
    ImageWin32(int32_t width, int32_t height, int32_t fill, bool withDIB);
    ~ImageWin32() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ImageWin32"; }

    void sizeFromBitmap() override;
    void createDIBSection() override;
    void unload() override;
    // Image graphics are made directly (GraphicsIWin32); none here.
    Graphics* getGraphics() override { return nullptr; }
    bool hasDIB() const override { return m_dib != nullptr; }
    platform::gdi::Bitmap* getDIB() override { return m_dib.get(); }
    ImageBase* clone() override;

    // The device context drawing into the DIB section, made once (the DIB
    // section with it); no reference is passed.
    CDCWin32* getDC() override;

private:
    void releaseDC();

    std::unique_ptr<platform::gdi::Bitmap> m_dib;
    CDCWin32* m_dc = nullptr;
};

} // namespace window
