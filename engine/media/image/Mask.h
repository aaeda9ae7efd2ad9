#pragma once
#include "engine/frame/resources/ResourceObject.h"
#include "engine/media/image/MaskData.h"

#include <memory>

namespace Vantor {

class ImageFrame;

// One value per pixel of a picture: an alpha mask (the alpha channel of
// image resources and the source of hit masks), a bit mask (what clicks are
// tested against) or a colour table. Mask files are read like images.
class Mask : public ResourceObject {
public:
    // kSharedAlpha: a frame's alpha that hit tests at many thresholds share,
    // each testing it against its own; never made bits, never from a file.
    enum Kind : int { kAlpha = 0, kBits = 1, kColours = 2, kSharedAlpha = 3 };
    // Bit masks a frame keeps for hit tests at distinct thresholds before
    // further thresholds share its alpha: eight take one byte a pixel, as
    // that alpha does, where one per threshold took up to 32.
    static constexpr std::size_t kBitMasksPerFrame = 8;

    Mask() = default;
    // A mask of the alpha of an image frame, loaded at once; no file.
    Mask(const ImageFrame& frame, int kind, float threshold);
    // The mask a hit test against a frame at a threshold uses, shared by
    // every hit test against that frame at that threshold while its pixels
    // stay as they were (ImageFrame::derived): the bit mask at that
    // threshold, or, once the frame keeps kBitMasksPerFrame of those, the
    // frame's alpha (kSharedAlpha) for every further threshold.
    static std::shared_ptr<Mask> hitMaskOf(const ImageFrame& frame, float threshold);
    // A mask of that file, not loaded yet.
    Mask(const std::string& file, int kind, float threshold, int archiveMode = ModeDefault);

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override { return shared_from_this(); }
    void unload() override;
    std::string toString() const override;

    // Makes the 8-bit values bits, set where a value reaches the threshold.
    void toBitMask();
    // The threshold as an 8-bit value: 0.5 gives 128, 0.9 gives 229.
    static int thresholdValue(float threshold);

    const MaskData* data() const { return m_data.get(); }
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    float threshold() const { return m_threshold; }
    void setThreshold(float threshold) { m_threshold = threshold; }

private:
    std::unique_ptr<MaskData> m_data;
    int m_kind = kAlpha;
    float m_threshold = 0.5f;
};

} // namespace Vantor
