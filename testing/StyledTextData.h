#pragma once
// The small data set of styled text: in the section "fonts" two fixed-cell
// fonts, "mono" (every character advances 10, n characters measure
// 10 (n - 1) + 8, a blank 5, lines 16 apart) and "flat" (the same glyphs,
// lines 0 apart), and in the section "ui" the pictures "icon" (10 x 10) and
// "pic" (30 x 20). Written into the current data folder, then read by the
// resource manager.
#include "engine/frame/resources/ResourceManager.h"
#include "testing/DataFolder.h"
#include "testing/FontFixture.h"
#include "testing/ImageFiles.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline std::string whitePng(int width, int height)
{
    return makePng(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xFFFFFFFFu));
}

inline void loadStyledTextData(const DataFolder& data, Vantor::ResourceManager& manager)
{
    data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
    data.write("fonts/glyphs.png", whitePng(160, 96));
    for (const auto& [name, lineHeight] : {std::pair{"mono", 16}, std::pair{"flat", 0}}) {
        data.write(std::string("fonts/") + name + ".xml",
                   "<Properties><Node id=\"font\">" + monoGlyphsXml() + "<Float id=\"lineheight\" value=\""
                       + std::to_string(lineHeight)
                       + "\"/><Node id=\"image\"><String id=\"mask\" value=\"glyphs.png\"/></Node>"
                         "<Vector id=\"layers\"><Node><String id=\"color\" value=\"#ffffffff\"/></Node></Vector>"
                         "</Node></Properties>");
    }
    data.write("ui/icon.png", whitePng(10, 10));
    data.write("ui/pic.png", whitePng(30, 20));
    data.write("resources.xml", R"(<Properties><Vector id="Sections">
        <Section><String id="name" value="fonts"/><Boolean id="ondemand" value="true"/>
          <Font id="mono" file="fonts/mono.xml"/><Font id="flat" file="fonts/flat.xml"/></Section>
        <Section><String id="name" value="ui"/><Boolean id="ondemand" value="true"/>
          <Image id="icon" file="ui/icon.png"/><Image id="pic" file="ui/pic.png"/></Section>
        </Vector></Properties>)");
    manager.addResourceFile("resources.xml");
    manager.loadResourceFiles();
}

} // namespace testing_support
