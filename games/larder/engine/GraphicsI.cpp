/*
 * Draws into an image's 32-bit pixels in software, while inherited methods such as drawString use
 * a device context on the same image. The pixel methods take the buffer from target, add the
 * translation and cut rectangles to the clip; pictures pass through the helper, whose source must
 * be set before compose runs. The clip lives in two places: m_clip exists from the start, and the
 * context's clip only once acquireDC has attached a context. clipRects joins the two, whereas
 * setPixel and getPixel check only the image's bounds.
 */
#include "games/larder/engine/GraphicsI.h"

#include "games/larder/engine/CDC.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Image.h"
#include "platform/system/FrameReport.h"

namespace larder {

namespace {

platform::gdi::Rect toRect(const util::RectangleNM& r)
{
    return platform::gdi::Rect::fromSize(r.x, r.y, r.width, r.height);
}

} // namespace

// The image must not be null, as its size becomes the first clip. References to the image and to a
// given helper are held until dispose.
GraphicsI::GraphicsI(Image* image, FancyHelper* helper)
    : m_image(image), m_helper(helper), m_clip(0, 0, image->width, image->height)
{
    m_image->addRef();
    if (m_helper)
        m_helper->addRef();
}

GraphicsI::~GraphicsI() { GraphicsI::dispose(); }

void GraphicsI::dispose()
{
    // The base goes first: the context belongs to the image, so its state must be restored while
    // the image is still held.
    Graphics::dispose();
    lang::release(m_helper);
    lang::release(m_image);
}

bool GraphicsI::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "GraphicsI") || Graphics::isInstanceOf(className);
}

void GraphicsI::acquireDC()
{
    if (m_dc || !m_image)
        return;
    // Asking the image for its context may move its pixels into a DIB section and free the old
    // block, so a PixelTarget taken before this call must not be used after it.
    useDC(m_image->getDC());
    // Clips set before the context existed changed m_clip alone; this brings the context into line
    // with them.
    m_dc->context().intersectClip(toRect(m_clip));
}

FancyHelper* GraphicsI::getFancyHelper()
{
    if (!m_helper) {
        // No addRef is needed: the reference from new is the one dispose gives back.
        m_helper = new FancyHelper();
    }
    return m_helper;
}

Graphics* GraphicsI::create()
{
    // A helper that exists is shared with the sub-graphics, source and balance included; if there
    // is none yet, each makes its own. Colour and font are not passed on.
    auto* sub = new GraphicsI(m_image, m_helper);
    sub->m_translateX = m_translateX;
    sub->m_translateY = m_translateY;
    sub->m_clip = m_clip;
    sub->m_drawMode = m_drawMode;
    // The shared context's state is saved once more for the sub-graphics, whose dispose restores
    // it.
    if (m_dc)
        sub->useDC(m_dc);
    return sub;
}

std::vector<platform::gdi::Rect> GraphicsI::clipRects()
{
    // Regions and excluded rectangles reach only the device context, so its region has to be
    // consulted here. With region columns 0 to 10 and 20 to 30 and a clip of 5 to 15, a single
    // rectangle of columns 5 to 10 remains. An empty list means nothing is drawn.
    const platform::gdi::Rect clip = toRect(m_clip);
    if (!m_dc || !m_dc->context().clipRegion())
        return {clip};
    std::vector<platform::gdi::Rect> rects;
    for (const platform::gdi::Rect& r : m_dc->context().clipRegion()->rects()) {
        const platform::gdi::Rect cut = r.intersected(clip);
        if (!cut.isEmpty())
            rects.push_back(cut);
    }
    return rects;
}

void GraphicsI::countDrawn(const platform::gdi::Rect& area, std::span<const platform::gdi::Rect> clips)
{
    platform::FrameReport* counts = platform::FrameReport::fromEnvironment();
    if (!counts)
        return;
    for (const platform::gdi::Rect& clip : clips) {
        const platform::gdi::Rect cut = area.intersected(clip);
        // The width becomes a double before multiplying, so a large area cannot overflow 32 bits.
        if (!cut.isEmpty())
            counts->addDrawn(static_cast<double>(cut.width()) * cut.height());
    }
}

window::PixelTarget GraphicsI::target()
{
    // This may load the picture and change its size, so width and height are read afterwards.
    uint32_t* pixels = m_image ? m_image->pixels() : nullptr;
    return {pixels, pixels ? m_image->width : 0, pixels ? m_image->height : 0};
}

void GraphicsI::compose(int32_t x, int32_t y, bool shadowOnly)
{
    const window::PixelTarget dest = target();
    if (!dest.pixels)
        return;
    const FancyHelper& helper = *getFancyHelper();
    x += m_translateX;
    y += m_translateY;
    const std::vector<platform::gdi::Rect> clips = clipRects();
    const auto sourceAt = [&](int32_t left, int32_t top) {
        return platform::gdi::Rect::fromSize(left, top, helper.source.width, helper.source.height);
    };
    if (shadowOnly)
        countDrawn(sourceAt(x, y), clips);
    else if (helper.shadow)
        countDrawn(sourceAt(x + helper.shadowDx, y + helper.shadowDy), clips);
    if (!shadowOnly)
        countDrawn(sourceAt(x, y), clips);
    for (const platform::gdi::Rect& clip : clips) {
        // Drawn alone, the shadow sits at (x, y) itself; the helper's offset applies only to a
        // shadow beneath a picture.
        if (shadowOnly) {
            helper.shadowBlit(clip, dest, x, y);
            continue;
        }
        // The shadow comes first so that the picture lies over it.
        if (helper.shadow)
            helper.shadowBlit(clip, dest, x + helper.shadowDx, y + helper.shadowDy);
        if (m_drawMode == 1)
            helper.addBlit(clip, dest, x, y, m_image->hasAlpha);
        else
            helper.blendBlit(clip, dest, x, y, m_image->hasAlpha);
    }
}

bool GraphicsI::drawImage(Image* image, int32_t x, int32_t y)
{
    // pixels() may load the picture, so it has to come before hasAlpha and the size are read.
    if (!image || !image->pixels())
        return false;
    // A picture without alpha between two DIB sections is copied as GDI
    // would, alpha and balance aside.
    if (!image->hasAlpha && image->hasDIB() && m_image->hasDIB() && m_drawMode != 1) {
        // Here the source values replace the destination as they are, and the helper's shadow and
        // source play no part. Additive mode stays out because it needs the old pixel.
        const window::PixelTarget dest = target();
        const window::BlitSource source{image->pixels(), image->width, image->height, image->width, false};
        const std::vector<platform::gdi::Rect> clips = clipRects();
        countDrawn(platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, image->width, image->height), clips);
        for (const platform::gdi::Rect& clip : clips)
            window::blitPixels(clip, dest, source, x + m_translateX, y + m_translateY,
                               [](uint32_t s, uint32_t& d) { d = s; });
        return true;
    }
    getFancyHelper()->setSource(image);
    compose(x, y, false);
    return true;
}

bool GraphicsI::drawShadow(Image* image, int32_t x, int32_t y)
{
    if (!image || !image->pixels())
        return false;
    getFancyHelper()->setSource(image);
    compose(x, y, true);
    return true;
}

void GraphicsI::setPixel(int32_t x, int32_t y) { setPixel(x, y, m_colour.value | 0xFF000000u); }

void GraphicsI::setPixel(int32_t x, int32_t y, uint32_t colour)
{
    const window::PixelTarget dest = target();
    x += m_translateX;
    y += m_translateY;
    if (!dest.pixels || x < 0 || y < 0 || x >= dest.rowLength || y >= dest.height)
        return;
    uint32_t& d = dest.pixels[size_t(y) * size_t(dest.rowLength) + size_t(x)];
    const uint32_t a = colour >> 24;
    // Full alpha needs its own case, since dividing by 256 would darken it: 255 * 255 / 256 is
    // 254.
    if (a == 0xFF) {
        d = colour;
        return;
    }
    // The result is opaque whatever was there before. Colour 0x80FF0000 over 0xFF000000 gives red
    // 255 * 128 / 256 = 127, so 0xFF7F0000 is stored.
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const uint32_t c = (colour >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((c * a + dc * (256 - a)) / 256) << shift;
    }
    d = out;
}

uint32_t GraphicsI::getPixel(int32_t x, int32_t y)
{
    const window::PixelTarget dest = target();
    x += m_translateX;
    y += m_translateY;
    if (!dest.pixels || x < 0 || y < 0 || x >= dest.rowLength || y >= dest.height)
        return 0;
    return dest.pixels[size_t(y) * size_t(dest.rowLength) + size_t(x)];
}

void GraphicsI::clipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_clip.intersect(util::RectangleNM(x + m_translateX, y + m_translateY, w, h));
    // The base method would acquire a context, and with it a DIB section, so it is called only
    // when one is already attached.
    if (m_dc)
        Graphics::clipRect(x, y, w, h);
}

void GraphicsI::fillRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const window::PixelTarget dest = target();
    if (!dest.pixels)
        return;
    const FancyHelper& helper = *getFancyHelper();
    const uint32_t c = m_colour.value;
    // The channels are tinted one by one by the helper's balance and the alpha is forced to full.
    // The overload with a colour skips the balance and blends by the colour's own alpha.
    const uint32_t colour = 0xFF000000u | uint32_t(FancyHelper::tint((c >> 16) & 0xFF, helper.redBalance)) << 16
        | uint32_t(FancyHelper::tint((c >> 8) & 0xFF, helper.greenBalance)) << 8
        | uint32_t(FancyHelper::tint(c & 0xFF, helper.blueBalance));
    const platform::gdi::Rect area = platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h);
    // This fill is cut to m_clip alone, not to the rectangles of clipRects.
    const platform::gdi::Rect clip = toRect(m_clip);
    countDrawn(area, {&clip, 1});
    window::FancyHelper::fillPixels(area.intersected(clip), dest, colour);
}

void GraphicsI::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    const window::PixelTarget dest = target();
    if (!dest.pixels || (colour >> 24) == 0)
        return;
    const platform::gdi::Rect area = platform::gdi::Rect::fromSize(x + m_translateX, y + m_translateY, w, h);
    const std::vector<platform::gdi::Rect> clips = clipRects();
    countDrawn(area, clips);
    for (const platform::gdi::Rect& clip : clips)
        window::FancyHelper::blendFill(area.intersected(clip), dest, colour);
}

} // namespace larder
