#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

#include <cstdint>

namespace larder {

class BitmapScaler;

// Shows a scaled and optionally turned copy of a source picture, placed by
// its centre: every position operation takes and answers the centre, so a
// change of size keeps the picture where it stands. startZoom runs a zoom
// over some logic frames (size from one percentage to another, optionally
// turning and fading); a running move keeps heading for the same centre.
//
// Manifest entry: centre x, centre y, columns, rows (1, 1), scale percent
// (also the start frame), alpha, turn in degrees.
class MagnifySprite : public AnimateSprite {
public:
    class MagnifySpriteClass : public lang::ClassOf<MagnifySprite> {
    public:
        MagnifySpriteClass() : ClassOf("MagnifySprite") {}
    };
    static constexpr int32_t kEntryNumbers = 7;

    MagnifySprite() = default;
    ~MagnifySprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MagnifySprite"; }

    // False, logged, for an entry of fewer than seven numbers.
    bool init(ImageArray& images, lang::IntArray& numbers) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    void setPosition(int32_t cx, int32_t cy) override;
    void setPositionQuiet(int32_t cx, int32_t cy) override;
    int32_t getX() override { return x + width / 2; }
    int32_t getY() override { return y + height / 2; }
    util::RectangleNM& getBounds() override;
    Sprite* clone() override;
    void setImage(Image* picture) override { setImageGrid(picture, 1, 1); }
    void unloadImage() override;
    void reloadImage() override;
    // Shows the picture unscaled; the grid is always one cell.
    void setImageGrid(Image* picture, int32_t gridColumns, int32_t gridRows) override;
    bool isCompletionPending() override;
    void setDestination(int32_t cx, int32_t cy, int32_t frames) override;
    int32_t getTargetX() override { return targetX + width / 2; }
    int32_t getTargetY() override { return targetY + height / 2; }

    // Sizes in percent of the source; frames below 1 count as 1. With fade
    // the alpha tween runs alongside and its completion is the zoom's.
    void startZoom(int32_t endPercent, int32_t startPercent, bool turning, int32_t frames, bool fade, int32_t fromAlpha,
                   int32_t toAlpha, double fullTurns);

    Image* getSource() const { return source; }

    // The scaled picture an entry asks for is the sprite's own copy: the
    // data loader lets it have at most pictureAllowance pixels (what the
    // load's budget has left). A larger one is not made and the sprite
    // hides; entryPixels tells the loader what the entry asked for (0 for
    // no picture).
    int64_t pictureAllowance = INT64_MAX;
    int64_t entryPixels = 0;

private:
    // The shown picture, one cell; the source stays.
    void showPicture(Image* picture);
    // Shows the picture, keeping the centre and any running move's target.
    void showResult(Image* picture);

    BitmapScaler* scaler = nullptr;
    Image* source = nullptr;
    int32_t endScale = 0;
    int32_t startScale = 0;
    int32_t zoomFrames = 0;
    int32_t endAlpha = 0;
    int32_t startAlpha = 0;
    double lastScale = -1.0;
    double scaleStep = 0.0;
    int32_t zoomFrame = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    double turns = 0.0;
    double angleStep = 0.0;
    bool rotating = false;
};

} // namespace larder
