#pragma once
// Styled text over the resources of a small game: the section "fonts" holds
// two fixed-cell fonts, "mono" (every character advances 10, n characters
// measure 10 (n - 1) + 8, a blank 5, lines 16 apart) and "flat" (the same
// glyphs with lines 0 apart); the section "ui" holds the pictures "icon"
// (10 x 10) and "pic" (30 x 20).
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/LabelStyle.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/SceneFactories.h"
#include "testing/DataFolder.h"
#include "testing/FontFixture.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gui_test {

using namespace Vantor;

class StyledTextTest : public ::testing::Test {
protected:
    StyledTextTest()
    {
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        data.write("fonts/glyphs.png", picture(160, 96));
        for (const auto& [name, lineHeight] : {std::pair{"mono", 16}, std::pair{"flat", 0}}) {
            data.write(std::string("fonts/") + name + ".xml",
                       "<Properties><Node id=\"font\">" + testing_support::monoGlyphsXml()
                           + "<Float id=\"lineheight\" value=\"" + std::to_string(lineHeight)
                           + "\"/><Node id=\"image\"><String id=\"mask\" value=\"glyphs.png\"/></Node>"
                             "<Vector id=\"layers\"><Node><String id=\"color\" value=\"#ffffffff\"/></Node></Vector>"
                             "</Node></Properties>");
        }
        data.write("ui/icon.png", picture(10, 10));
        data.write("ui/pic.png", picture(30, 20));
        data.write("resources.xml", R"(<Properties><Vector id="Sections">
            <Section><String id="name" value="fonts"/><Boolean id="ondemand" value="true"/>
              <Font id="mono" file="fonts/mono.xml"/><Font id="flat" file="fonts/flat.xml"/></Section>
            <Section><String id="name" value="ui"/><Boolean id="ondemand" value="true"/>
              <Image id="icon" file="ui/icon.png"/><Image id="pic" file="ui/pic.png"/></Section>
            </Vector></Properties>)");
        registerSceneFactories(*gApplication->objectFactory());
        registerGuiFactories(*gApplication->objectFactory());
        engine.manager->addResourceFile("resources.xml");
        engine.manager->loadResourceFiles();
        mono = getFont(*engine.manager, "fonts", "mono");
        EXPECT_TRUE(mono);
    }

    static std::string picture(int width, int height)
    {
        return testing_support::makePng(
            width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xFFFFFFFFu));
    }

    // A styled text in the mono font of that width and wrap style.
    SmartPtr<LabelStyle> style(const std::string& text, float width = 200.0f, int wrapStyle = Label::kAutoWidth)
    {
        SmartPtr<LabelStyle> made(new LabelStyle(mono, 0.0f, 0.0f, width, 0.0f, wrapStyle));
        made->setText(text);
        return made;
    }

    // The runs' texts, line by line.
    static std::vector<std::vector<std::string>> linesOf(const LabelStyle& style)
    {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : style.lines()) {
            auto& texts = lines.emplace_back();
            for (const SmartPtr<Label>& run : *line)
                texts.push_back(run->text().str());
        }
        return lines;
    }
    // Every run with its place: "text@x,y".
    static std::vector<std::string> placesOf(const LabelStyle& style)
    {
        std::vector<std::string> places;
        for (const auto& line : style.lines())
            for (const SmartPtr<Label>& run : *line)
                places.push_back(run->text().str() + "@" + number(run->x()) + "," + number(run->y()));
        return places;
    }
    static std::string number(float value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;
    std::shared_ptr<Font> mono;
};

using Lines = std::vector<std::vector<std::string>>;
using Places = std::vector<std::string>;

} // namespace gui_test
