#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform::gdi {
class Bitmap;
}

namespace window {

class CDCWin32;
class Graphics;

// A picture of the engine: 32-bit pixels 0xAARRGGBB, rows top-down and packed,
// with the name it can be loaded again by: "+item" for an item of the resource
// archive or the name of a file in the program's folder (io::looseFilePath),
// optionally followed by "|" and the name of a mask picture whose inverted
// blue becomes the alpha. Loading keeps only the size
// while the data loader defers decoding; the pixels are decoded on first use.
// The kinds that draw an image (GDI, Direct3D) derive from it.
class ImageBase : public lang::Object {
public:
    ~ImageBase() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ImageBase"; }

    // Takes width and height from the drawing surface, if the kind has one.
    virtual void sizeFromBitmap() {}
    // Moves the pixels into a drawing surface of the kind, if it has one.
    virtual void createDIBSection() = 0;
    virtual int32_t bytesPerRow() const { return width * 4; }
    // Frees the pixels (and what the kind made of them); a named image keeps
    // its size, so it can be loaded again on the next use.
    virtual void unload();
    // A new graphics that draws into the image, owned by the caller; null
    // when the kind cannot draw into images.
    virtual Graphics* getGraphics() = 0;
    virtual bool hasDIB() const = 0;
    // The GDI drawing surface holding the pixels, null when there is none.
    virtual platform::gdi::Bitmap* getDIB() { return nullptr; }
    // The device context drawing into the DIB section, made once; null for
    // kinds without one. No reference is passed.
    virtual CDCWin32* getDC() { return nullptr; }
    // A copy of the same kind, owned by the caller.
    virtual ImageBase* clone() = 0;

    // Decodes on demand: nothing when the pixels exist, the name is empty or
    // an earlier load failed. Every reader of the pixels calls it first.
    void load();
    // Loads the picture named (no "|" part) into this image. A missing or
    // unreadable item or file, a file name outside the program's folder, and
    // data too short to be a picture mark the load failed, so it is not read
    // again on every use.
    void loadNamed(const lang::String& name);
    // What a decode made of the bytes.
    enum class DecodeResult { TooShort, Failed, Decoded, SizeOnly };
    // Decodes GIF, PNG or JPEG by content. Data under 7 bytes leaves the
    // image empty without marking the load failed.
    DecodeResult decode(const uint8_t* bytes, size_t length);
    // Lays the mask over the image repeatedly from the top-left corner; the
    // image's alpha becomes 255 minus the mask's blue.
    void applyMask(ImageBase* mask);
    // As applyMask, and names the mask in the image's name so that a reload
    // applies it again.
    void setMask(ImageBase* mask);
    // Copies size, name, alpha flag and pixels from source to target.
    static void copyImage(ImageBase* source, ImageBase* target);

    // The pixels after load(); null when nothing readable could be loaded.
    uint32_t* getData();
    // Every pixel had full alpha when the picture was decoded, and nothing
    // has changed the pixels since: drawn whole, it hides what lies beneath.
    // False while the pixels are not loaded.
    bool isOpaque() const { return m_opaque && pixels; }
    // Whoever changes the pixels says so: the drawing kinds make their
    // copies anew, and the picture may no longer be opaque.
    void markChanged()
    {
        dirty = true;
        m_opaque = false;
    }

    // A new image by name of the kind the sprites draw with, owned by the
    // caller (the mask of a "|" name is loaded through it). The Direct3D
    // layer installs its own kind; until then GDI images are made.
    using Factory = ImageBase* (*)(const lang::String& name);
    static ImageBase* newImageByName(const lang::String& name);
    static void setImageFactory(Factory factory);

    // Decoding is deferred (only the size is read) while eager loading is off
    // and the data loader has image loads in progress.
    static bool isEagerLoading();
    static void setEagerLoading(bool eager);
    static void addImageLoadsInProgress(int32_t delta);

    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    bool loadFailed = false;
    bool dirty = false;
    lang::String name;
    // Pixels the last load by name decoded: the picture's and those of each
    // mask the name adds, every one of which is decoded for that load and
    // let go. A loader's budget charges them all, since a small picture may
    // name a mask of the largest size.
    int64_t decodedPixels = 0;

protected:
    // The kinds construct by name (then load), from memory (then decode) or
    // blank (then makeBlank).
    ImageBase() = default;
    explicit ImageBase(const lang::String& imageName) : name(imageName) {}
    // A block of width x height pixels owned by the image, every pixel 0.
    // Marks dirty.
    void makeBlank(int32_t w, int32_t h);
    // Gives up the pixels' own block (after they moved elsewhere).
    void freePixelBlock();

private:
    void failLoad(const char* why);
    // Width x height while the pixels are there, else 0.
    int64_t pixelCount() const;
    bool m_opaque = false;

    std::vector<uint32_t> m_block;
    static std::atomic<bool> s_eagerLoading;
    static std::atomic<int32_t> s_imageLoadsInProgress;
};

} // namespace window
