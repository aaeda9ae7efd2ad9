/*
 * A fixture for tests that need text laid out in a real font. Its constructor registers the scene
 * and gui factories, loads the test data into the engine's resource manager and takes the mono
 * font from it; style() then makes texts in that font. linesOf() and placesOf() flatten a laid-out
 * text into plain strings, so a test can compare a whole layout in one expectation.
 */
#pragma once
// Styled text over the resources of a small game (testing/StyledTextData.h).
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/LabelStyle.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/SceneFactories.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"
#include "testing/ResourceEngine.h"
#include "testing/StyledTextData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gui_test {

using namespace Vantor;

class StyledTextTest : public ::testing::Test {
protected:
    StyledTextTest()
    {
        registerSceneFactories(*gApplication->objectFactory());
        registerGuiFactories(*gApplication->objectFactory());
        // Must come before getFont, which looks the font up in the manager filled here.
        testing_support::loadStyledTextData(data, *engine.manager);
        mono = getFont(*engine.manager, "fonts", "mono");
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and can't be used
        // in a constructor.
        EXPECT_TRUE(mono);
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
            // Added before its runs are read, so a line without runs still appears, as an empty
            // list.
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
        // "12.500000" becomes "12.5" and "10.000000" becomes "10.", whose point goes next. The
        // point stops the trimming, so the zero of the 10 itself stays.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    // Members are destroyed from last to first: the font goes before the engine it came from, and
    // the data folder goes last.
    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;
    std::shared_ptr<Font> mono;
};

using Lines = std::vector<std::vector<std::string>>;
using Places = std::vector<std::string>;

} // namespace gui_test
