#pragma once
#include "engine/gui/Button.h"

#include <string>

namespace Vantor {

// A button that opens a web address in the user's browser, for links from
// a menu or dialog. Only absolute http and https addresses are opened,
// never through a shell; a Lua "onClick" replaces the opening. It may load
// its face from a picture file of its own. Lua sees it as a "vtx.Button".
// Main thread only.
class ButtonURL : public Button {
public:
    class _Factory : public NodeFactory<ButtonURL> {};

    // Each cut of a face picture (its frame count) pads its cells its own
    // way and is a texture of its own, loaded outside every section's
    // budget; a screen needs one or two, while a file could ask for as many
    // as the picture has rows. Past this many cuts of one file shown at
    // once, a face is not loaded.
    static constexpr int kMaxCutsOfOneFile = 16;

    ButtonURL() = default;

    // The button's keys, then "url", and "file" with "frames".
    void readProperties(const PropertyNode* node) override;
    // The button's keys, then "url|URL", and "file" with "frames".
    void readLua(const LuaVar& table) override;
    void reset() override;
    // "URL" when the address is not empty.
    void writeLua(LuaVar& table) const override;
    // A completed click without a Lua "onClick": opens the address, then
    // runs the command callback when one is bound, so that a link works
    // inside a dialog and on its own.
    void fire(ToStringable* argument) override;

    // Leaves full screen first, so that the browser can be seen; false
    // when the address was refused or the browser did not start.
    bool open();
    const std::string& url() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }

private:
    // Takes the picture of the file, cut into that many frames stacked from
    // top to bottom, shared with every link that shows the same; a picture
    // that does not load leaves the face as it is.
    void loadFace(const std::string& file, int frames);

    std::string m_url;
};

} // namespace Vantor
