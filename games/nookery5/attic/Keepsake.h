#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <memory>

namespace nookery5 {

// The picture of a keepsake (or a completion star) in the attic's console
// slots and on the scrapbook's pages. Once its owner switches hovering on,
// it tells the attic when the pointer enters or leaves it. The scrapbook
// draws it tinted purple (clicked once) and highlighted (under the
// pointer), and keeps the round and location code it stands for.
class Keepsake : public Vantor::Sprite, public Vantor::iInputListener {
public:
    class _Factory : public Vantor::NodeFactory<Keepsake> {};

    // The tint: the whole picture, lighter along its top edge.
    static constexpr std::uint32_t kTintColour = 0xBB55FFu;
    static constexpr std::uint32_t kTintEdgeColour = 0xDD99FFu;
    // Added over the picture while selected.
    static constexpr std::uint32_t kHighlightColour = 0x003A7Cu;

    Keepsake() = default;
    Keepsake(float x, float y, std::shared_ptr<Vantor::Image> image);

    void readLua(const Vantor::LuaVar& table) override;
    void writeLua(Vantor::LuaVar& table) const override;
    void reset() override;
    bool isInputListener() const override { return true; }
    void draw(Vantor::Graphics& graphics) override;
    // Never consumes the move.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;

    void setName(const Vantor::UTF8String& name) { m_name = name; }
    Vantor::UTF8String getName() const { return m_name; }

    bool selected = false;
    bool tinted = false;
    bool hoverEnabled = false;
    // The slot or page position the owner gives it, 0-based.
    int index = -1;
    // The round (1-5) it stands for on a scrapbook page.
    int round = 1;
    bool hovered = false;

private:
    void drawTinted(Vantor::Graphics& graphics);

    // The location code on a scrapbook page.
    Vantor::UTF8String m_name;
};

} // namespace nookery5
