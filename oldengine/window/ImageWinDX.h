#pragma once
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ImageWin32.h"

#include <memory>
#include <vector>

namespace platform::d3d9 {
class Texture;
}

namespace window {

class GraphicsWWinDX;

// The part of one tile that a draw shows: left, top, right, bottom relative
// to the tile's origin, and the tile's column and row.
struct TileDX {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t column = 0, row = 0;
};

// An image the Direct3D graphics draws through textures made from its
// pixels: a grid of tiles no larger than the device's texture limit, one
// texture each, made at the first draw and again after the pixels change.
// Textures are released on the drawing thread only: a release from any
// other place moves them to a deferred list that the next scene empties.
class ImageWinDX : public ImageWin32 {
public:
    explicit ImageWinDX(const lang::String& name);
    ImageWinDX(const uint8_t* bytes, int32_t length);
    ImageWinDX(int32_t width, int32_t height, int32_t fill, bool withDIB);
    ~ImageWinDX() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ImageWinDX"; }
    void unload() override;
    ImageBase* clone() override;
    // A new image graphics drawing into this image's pixels (one reference
    // for the caller).
    Graphics* getGraphics() override;

    // Makes the tiles' textures; whether the image has textures.
    bool createTextures(GraphicsWWinDX* graphics);
    void releaseTextures(bool immediately);
    // Takes a texture that holds the image (rendered into it).
    void adoptTexture(std::shared_ptr<platform::d3d9::Texture> texture);
    int32_t columns() const { return m_columns; }
    int32_t rows() const { return m_rows; }
    size_t textureCount() const { return m_textures.size(); }
    // Texture of tile index (row by row), null when there is none.
    std::shared_ptr<platform::d3d9::Texture> texture(size_t index) const
    {
        return index < m_textures.size() ? m_textures[index] : nullptr;
    }
    const std::vector<TileDX>& tiles() const { return m_tiles; }

    // Draws the source rectangle of the image centred on (centreX, centreY)
    // through the graphics' top matrix, one quad per tile that shows.
    static void drawTiles(ImageBase* image, GraphicsWWinDX* graphics, int32_t centreX, int32_t centreY,
                          const util::RectangleNM& source, const uint32_t (&colours)[4], bool cornerColours,
                          double scaleX, double scaleY, double rotation, int32_t flip);
    static void releaseAllTextures(bool immediately);
    static void flushDeferredTextures();
    static bool isTextureImageRegistered(ImageWinDX* image);
    // Sprites made by name are made of this kind from now on.
    static void installFactory();

private:
    void registerTextureImage();
    void unregisterTextureImage();
    void fillTiles(const util::RectangleNM& source);

    std::vector<std::shared_ptr<platform::d3d9::Texture>> m_textures;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
    std::vector<TileDX> m_tiles;
};

} // namespace window
