#pragma once
#include "platform/system/OpaqueCovers.h"

#include <cstdint>
#include <vector>

namespace util {
class RectangleNM;
class Vector;
} // namespace util

namespace sprite {

class FancyContainer;
class SpriteBase;

// Which sprites of a canvas's picture lie wholly under opaque pictures of
// sprites drawn after them, so that the canvas need not draw them: the
// sprites of its list and, at any depth, of the containers among them. One
// walk from the last sprite drawn back to the first keeps the largest
// opaque areas in screen pixels; a sprite counts as hidden only when its
// kind says that it draws nothing outside its bounds.
//
// The walk follows a container only while its paint merely moves its
// children (FancyContainer::childrenOrigin): their boxes are then theirs
// moved by the container's place and cut to its clip, and they cover only
// while the alpha of every container around them is full. A sprite drawn
// in two places (in two lists) is never hidden. The marks are the sprites'
// hiddenInPicture, each held with a reference until clear; the storage is
// kept from frame to frame.
class HiddenSprites {
public:
    // Marks the sprites of one picture for as long as it lives.
    class Picture {
    public:
        Picture(HiddenSprites& hidden, const util::Vector& sprites) : m_hidden(hidden) { hidden.mark(sprites); }
        ~Picture() { m_hidden.clear(); }
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;

    private:
        HiddenSprites& m_hidden;
    };

    HiddenSprites() = default;
    ~HiddenSprites() { clear(); }
    HiddenSprites(const HiddenSprites&) = delete;
    HiddenSprites& operator=(const HiddenSprites&) = delete;

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // Marks the hidden sprites of the list (SpriteBase each, or null) and
    // of its containers; the caller holds the list's monitor and paints
    // before it calls clear.
    void mark(const util::Vector& sprites);
    // Takes the marks off, so that a sprite drawn anywhere else (into a
    // transition's picture) is drawn whole. What was found stays counted.
    void clear();

    // What the last walk found hidden: sprites, and the pixels of their bounds.
    int32_t hiddenSprites() const { return m_hiddenSprites; }
    double hiddenPixels() const { return m_hiddenPixels; }

private:
    using Box = platform::OpaqueCovers::Box;
    // Where the sprites of a list are drawn: the screen point of their
    // space's origin, the clip in force and the alpha they are drawn with
    // (128 in full).
    struct Place {
        int32_t x = 0;
        int32_t y = 0;
        Box clip;
        int32_t alpha = 128;
    };
    struct Marked {
        SpriteBase* sprite;
        double pixels;
    };

    void walk(const util::Vector& list, const Place& place);
    void walkChildren(FancyContainer& container, const Place& place);
    // The sprites of a container the walk cannot follow are drawn all the
    // same: they are met, so that none stays hidden elsewhere.
    void meetAll(const util::Vector& list);
    // False when the walk met the sprite before: it is drawn in another
    // place too, and loses a hidden mark.
    bool meet(SpriteBase* sprite);
    void hide(SpriteBase* sprite, double pixels);
    void unhide(SpriteBase* sprite);
    // The rectangle in the place's space as a screen box inside its clip.
    static Box onScreen(const util::RectangleNM& rect, const Place& place);

    std::vector<Marked> m_marked;
    platform::OpaqueCovers m_covers;
    uint32_t m_walk = 0;
    bool m_enabled = true;
    int32_t m_hiddenSprites = 0;
    double m_hiddenPixels = 0.0;
};

} // namespace sprite
