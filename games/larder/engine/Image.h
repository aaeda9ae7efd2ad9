#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {
class Bitmap;
}

namespace larder {

class CDC;
class Graphics;

// A picture: 32-bit pixels 0xAARRGGBB, rows top-down, decoded from GIF, PNG
// or JPEG data of an archive item ("+name") or a file inside the data
// folder, optionally with a mask ("picture|mask") whose blue becomes the
// inverted alpha, and optionally held in a DIB section that GDI draws into.
class Image : public lang::Object {
public:
    // Loads the named picture at once.
    explicit Image(const lang::String& imageName);
    // Decodes the bytes. Such a picture (an image pack's) has no name to be
    // loaded again by, so it keeps its pixels when unloaded.
    Image(const uint8_t* bytes, size_t length);
    // An empty picture; fill mode 1 clears it. With dib the pixels live in a
    // DIB section from the start.
    Image(int32_t w, int32_t h, int32_t fillMode, bool dib);
    ~Image() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Image"; }

    // A new image graphics on this image (no pixel helper), owned by the caller.
    virtual Graphics* getGraphics();
    virtual int32_t bytesPerRow() const { return width * 4; }
    // The pixels, loaded first when there are none; null when unreadable.
    virtual uint32_t* pixels();
    virtual const lang::String& getName() const { return name; }
    // A new image of the same size, pixels and name, owned by the caller.
    virtual Image* clone();

    // Loads by name again unless pixels exist, there is no name or a load failed.
    void load();
    bool hasPixels() const { return m_pixels != nullptr; }
    void setAlphaFlag(bool flag);
    // Frees the pixels, unless the picture was decoded from bytes.
    void unload();
    // Takes the mask's alpha; names it in the image's name so a reload
    // applies it again.
    void applyMask(Image* mask);
    void createDIBSection();
    bool hasDIB() const { return m_dib != nullptr; }
    platform::gdi::Bitmap* getDIB() { return m_dib.get(); }
    // The image's own device context on its DIB section, made once; no
    // reference is passed.
    CDC* getDC();
    void clearRect(int32_t x, int32_t y, int32_t w, int32_t h);

    int32_t height = 0;
    int32_t width = 0;
    bool hasAlpha = false;
    bool loadFailed = false;
    lang::String name;
    // Pixels the last load by name decoded: the picture's and those of each
    // mask the name adds, decoded for that load and let go. The loader's
    // budget charges them all, since a small picture may name a large mask.
    int64_t decodedPixels = 0;

private:
    void loadNamed(const lang::String& imageName);
    // Width x height while the pixels are there, else 0.
    int64_t pixelCount() const;
    void decode(const uint8_t* bytes, size_t length);
    void takePixels(std::vector<uint32_t>&& block, int32_t w, int32_t h);
    void maskWith(Image* mask);
    void freePixels();

    std::unique_ptr<platform::gdi::Bitmap> m_dib;
    CDC* m_dc = nullptr;
    std::vector<uint32_t> m_block;
    uint32_t* m_pixels = nullptr;
    bool m_fromBytes = false;
};

using ImageArray = lang::TArray<Image>;

} // namespace larder
