#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/KeyStroke.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/iGuiMethod.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vantor {

// The push button: its image's frames show normal, over, pressed and
// disabled; the left mouse button and its fire keys press it; it plays a
// click, an over and a disabled sound from its sound section, asks for the
// hand cursor while the pointer rests on it, and a completed click calls
// its Lua "onClick" or else its command callback. Main thread only.
class Button : public Sprite, public iInputListener, public iGuiMethod, public iHitMask {
public:
    enum Flag : std::uint32_t { kOver = 1, kPressed = 2, kDisabled = 4, kChecked = 8 };
    static constexpr int kHandCursor = 2;

    class _Factory : public NodeFactory<Button> {};

    Button(float x = 0.0f, float y = 0.0f, float width = 0.0f, float height = 0.0f, ToStringable* target = nullptr,
           Callback callback = nullptr);
    ~Button() override;

    // The sprite's and the hit mask's keys, then "enabled", the sounds,
    // "soundsection" and "firekey" (a comma list that replaces the keys).
    void readProperties(const PropertyNode* node) override;
    // As readProperties, with the input keys; "firekey" adds to the keys;
    // "onClick" (a function, or code run as a method that returns one).
    void readLua(const LuaVar& table) override;
    void reset() override;
    void reportDrawn(platform::FrameReport& report, const Graphics&) const override { reportAsWidget(report); }
    void writeLua(LuaVar& table) const override;
    // Inside the quad and not a miss of the hit mask.
    bool isInside(const Point_t<float>& world) const override;
    bool isInputListener() const override { return true; }
    void setImage(const std::shared_ptr<Image>& image) override;
    // The sprite's steps, then "enabled" as a step of its own.
    std::shared_ptr<Modifier> buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration) override;
    std::shared_ptr<ImageFrame> maskSourceFrame() const override;

    // The frame and the cursor for the state flags.
    virtual void updateState();
    // Whether an image with that many frames suits the widget.
    virtual bool isValidFrameCount(int) const { return true; }
    virtual void setEnabled(bool enabled);
    // Sets or clears the bits and updates the state, when that changes them.
    virtual void setFlag(std::uint32_t mask, bool on);

    bool onKeyDown(const KeyboardMessageData& key) override;
    bool onKeyUp(const KeyboardMessageData& key) override;
    bool onChar(const KeyboardMessageData& key) override;
    bool onMouseMove(const MouseMessageData& at) override;
    bool onLeftDown(const MouseMessageData& at) override;
    bool onLeftUp(const MouseMessageData& at) override;
    void resetInputState() override;

    bool isEnabled() const { return !hasFlag(kDisabled); }
    bool hasFlag(std::uint32_t mask) const { return (m_flags & mask) == mask; }
    std::uint32_t flags() const { return m_flags; }
    // An empty name removes the section, and with it every sound.
    void setSection(const std::string& section) { setSound("section", section); }
    // Plays the sound stored under the key from the sound section.
    void playSound(const std::string& key) const;
    // Stores a sound name (or the section) under the key; empty removes it.
    void setSound(const std::string& key, const std::string& name);
    const std::map<std::string, std::string>& sounds() const { return m_sounds; }
    void addFireKey(int code);
    const VtVector<KeyStroke>& fireKeys() const { return m_fireKeys; }
    // Reads one fire-key entry: "#" and hexadecimal digits, else the code
    // point of its first character; 0 for an empty entry.
    static int fireKeyCode(const std::string& entry);
    bool cursorRaised() const { return m_cursor.raised; }

protected:
    // Runs the click: Lua "onClick", else the command callback.
    virtual void fireClick();
    // Raises or withdraws the hand cursor for the state flags.
    void updateCursor();
    // The button's frame for the flags, capped to the image's last frame.
    int buttonFrame() const;
    bool matchesFireKey(const KeyStroke& key) const;

private:
    void readSoundKeys(const LuaVar& table);

    MouseCursorCounter m_cursor{kHandCursor, this};
    std::uint32_t m_flags = 0;
    std::map<std::string, std::string> m_sounds;
    VtVector<KeyStroke> m_fireKeys;
    // A character message fired the click of the key held now, so its
    // key-up does not fire it again.
    bool m_keyFired = false;
};

} // namespace Vantor
