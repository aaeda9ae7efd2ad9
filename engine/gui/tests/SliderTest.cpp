/*
 * Drives a Slider through the calls a window would make and checks its value, its knob's place and
 * how often it reports a change. The fixture's make() builds a slider from property text and
 * attaches a counting command, which reaches the running test's counter through a global pointer
 * set in SetUp. The tests then press, drag and release on the slider, or click its decrement
 * button, and compare the results with positions on the track. The last ones cover ranges and
 * tracks of no length, a missing knob and a Lua handler.
 */
#include "engine/gui/Slider.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"

#include <cmath>

using namespace Vantor;

namespace {

// The command is a plain function and can't carry a reference to the fixture, so it counts through
// this pointer. It is valid only between SetUp and TearDown; a command run outside that span would
// write through null.
int* gSliderChanges = nullptr;
void countChange(ToStringable*, ToStringable*) { ++*gSliderChanges; }

// The key becomes the element's id, which tells the slider which of its buttons this is.
// std::to_string writes six decimals, so -20 goes in as "-20.000000".
std::string button(const char* key, float x, float y)
{
    return std::string("<Button id='") + key + "'><Float id='x' value='" + std::to_string(x)
        + "'/><Float id='y' value='" + std::to_string(y)
        + "'/><Float id='width' value='10'/><Float id='height' value='10'/></Button>";
}

class SliderTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        gSliderChanges = &changes;
    }
    void TearDown() override
    {
        gSliderChanges = nullptr;
        GuiTest::TearDown();
    }

    // 120 x 10 at the origin, range 0 to 100, the track from (10, 5) to
    // (110, 5), a 10 x 10 knob and a decrement button left of the slider.
    SmartPtr<Slider> make(const std::string& more = "")
    {
        SmartPtr<Slider> made = fromProperties<Slider>(
            "<Slider><Float id='width' value='120'/><Float id='height' value='10'/>"
            "<Float id='maxvalue' value='100'/><Float id='minx' value='10'/><Float id='miny' value='5'/>"
            "<Float id='maxx' value='110'/><Float id='maxy' value='5'/>"
            + button("button", 0, 0) + button("decbutton", -20, 0) + more + "</Slider>");
        // Attached once the properties are read, so values set while reading them can't reach the
        // counter.
        made->callback = &countChange;
        return made;
    }
    // Press and release fall on the same point, which has to lie on the button for the pair to
    // count as a click. The decrement button covers x from -20 to -10, hence the -15 used below.
    static void click(Button& b, float x, float y)
    {
        b.onLeftDown(MouseMessageData(x, y));
        b.onLeftUp(MouseMessageData(x, y));
    }

    int changes = 0;
};

TEST_F(SliderTest, ThePressJumpsTheKnobAndEachStepTakesATenth)
{
    SmartPtr<Slider> slider = make();
    ASSERT_TRUE(slider->knob() && slider->decrementButton());
    slider->setValue(25.0f);
    // The track is 100 long for a range of 100, so the value 25 lies 25 past its start: 10 + 25 =
    // 35.
    EXPECT_EQ(slider->knobHolder()->position(), (Point_t<float>{35.0f, 5.0f}));

    EXPECT_TRUE(slider->onLeftDown(MouseMessageData(60, 5)));
    slider->onLeftUp(MouseMessageData(60, 5));
    // The press at 60 is 50 along the track, halfway between 0 and 100. The count of 1 covers
    // setValue, the press and the release together.
    EXPECT_EQ(slider->value(), 50.0f);
    EXPECT_EQ(changes, 1);

    // A step is a tenth of the range, here 10: 50, 40, 30, 20, 10, 0. The sixth click changes
    // nothing but still reports, which makes 1 + 6 = 7.
    for (int i = 0; i < 6; ++i)
        click(*slider->decrementButton(), -15, 5);
    EXPECT_EQ(slider->value(), 0.0f) << "five steps down to the minimum, the sixth stays there";
    EXPECT_EQ(changes, 7) << "every step reports, the one at the end too";
}

TEST_F(SliderTest, TheGrabOffsetKeepsTheKnobUnderThePointerAndTheTrackEndHoldsIt)
{
    SmartPtr<Slider> slider = make();
    slider->setValue(25.0f);
    // The knob is at 35 and the press at 40, so the drag keeps an offset of 5. Moving to 50 puts
    // the knob at 45, which is the value 35; without the offset it would jump to 40.
    ASSERT_TRUE(slider->onLeftDown(MouseMessageData(40, 8))) << "on the knob, 5 right of its origin";
    EXPECT_EQ(slider->value(), 25.0f);
    slider->onMouseMove(MouseMessageData(50, 8));
    EXPECT_EQ(slider->value(), 35.0f) << "moved by the pointer's travel only";
    // Far past the end and off the track's line: x is held at 110 and y stays on the track, so
    // only the position along it counts.
    slider->onMouseMove(MouseMessageData(500, 40));
    EXPECT_EQ(slider->value(), 100.0f);
    EXPECT_EQ(slider->knobHolder()->position(), (Point_t<float>{110.0f, 5.0f}));
    slider->onLeftUp(MouseMessageData(500, 40));
    slider->onMouseMove(MouseMessageData(20, 5));
    EXPECT_EQ(slider->value(), 100.0f) << "released: moves no longer drag";
    EXPECT_EQ(changes, 3);
}

TEST_F(SliderTest, ADisabledSliderIgnoresInputAndDisablesItsButtons)
{
    SmartPtr<Slider> slider = make();
    // Disabling must reach the buttons too, since they take clicks of their own.
    slider->setEnabled(false);
    EXPECT_FALSE(slider->knob()->isEnabled());
    EXPECT_FALSE(slider->decrementButton()->isEnabled());
    EXPECT_FALSE(slider->onLeftDown(MouseMessageData(60, 5)));
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(changes, 0);
}

TEST_F(SliderTest, AVerticalSliderFitsItsTrackUnlessOneTrackKeyIsGiven)
{
    const std::string knob = button("button", 0, 0);
    SmartPtr<Slider> fitted = fromProperties<Slider>(
        "<Slider><Float id='width' value='16'/><Float id='height' value='200'/><Boolean id='vertical' value='true'/>"
        + knob + "</Slider>");
    // Without track keys the track runs down the middle, 16 / 2 = 8, and stops 5 short of both
    // ends. That is half the knob's height, so a knob centred there stays within the slider.
    EXPECT_EQ(fitted->trackStart(), (Point_t<float>{8.0f, 5.0f}));
    EXPECT_EQ(fitted->trackEnd(), (Point_t<float>{8.0f, 195.0f}));

    // A single track key turns the fitting off, and the keys left out count as 0 instead of being
    // fitted: only the end's y differs from the origin.
    SmartPtr<Slider> given = fromProperties<Slider>(
        "<Slider><Float id='width' value='16'/><Float id='height' value='200'/><Boolean id='vertical' value='true'/>"
        "<Float id='maxy' value='150'/>"
        + knob + "</Slider>");
    EXPECT_EQ(given->trackStart(), (Point_t<float>{0.0f, 0.0f}));
    EXPECT_EQ(given->trackEnd(), (Point_t<float>{0.0f, 150.0f}));
}

TEST_F(SliderTest, DegenerateRangesTracksAndAMissingKnobStayFinite)
{
    struct Case {
        const char* table;
        bool consumesPress;
    };
    // In turn a range of no size, a track of no length and a slider without a knob. The first two
    // would divide by zero if the position were turned into a value unguarded; the third doesn't
    // take the press.
    const Case cases[] = {
        {"{ class = 'Slider', width = 100, height = 10, minValue = 5, maxValue = 5, value = 5,"
         " button = { class = 'Button', width = 10, height = 10 } }",
         true},
        {"{ class = 'Slider', width = 100, height = 10, minX = 20, minY = 5, maxX = 20, maxY = 5, value = 0.5,"
         " button = { class = 'Button', width = 10, height = 10 } }",
         true},
        {"{ class = 'Slider', width = 100, height = 10, maxX = 90, value = 0.5 }", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        SmartPtr<Slider> slider = fromLua<Slider>(c.table);
        ASSERT_TRUE(slider);
        slider->callback = &countChange;
        EXPECT_EQ(slider->onLeftDown(MouseMessageData(50, 5)), c.consumesPress);
        slider->onMouseMove(MouseMessageData(70, 5));
        EXPECT_TRUE(std::isfinite(slider->value()));
        EXPECT_TRUE(std::isfinite(slider->knobHolder()->x()) && std::isfinite(slider->knobHolder()->y()));
        Slider::stepUp(slider.get(), nullptr);
        EXPECT_TRUE(std::isfinite(slider->value()));
    }
}

TEST_F(SliderTest, ALuaValueChangedReplacesTheCommandAndOnlyChangedKeysAreWritten)
{
    SmartPtr<Slider> slider = fromLua<Slider>("{ class = 'Slider', width = 100, height = 10, maxValue = 10,"
                                              " button = { class = 'Button', width = 10, height = 10 } }");
    slider->callback = &countChange;
    // Here node is the slider handed to runWith, and the handler keeps its argument in a global so
    // that the test can compare the two.
    runWith(slider.get(), "node.valueChanged = function(self) seen = self end");
    Slider::stepUp(slider.get(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lua->runString("return tostring(seen == node)").toStdString(), "true");
    EXPECT_EQ(slider->value(), 1.0f);

    LuaVar written = lua->newTable();
    slider->writeLua(written);
    lua->getGlobals().field("written").set(written);
    // The texts are joined without separators: "10" for maxValue, "1" for the value after one
    // step, then a "nil" for each key left at its default.
    EXPECT_EQ(
        lua->runString("return tostring(written.maxValue) .. tostring(written.value) .. tostring(written.minValue)"
                       " .. tostring(written.vertical) .. tostring(written.maxX)")
            .toStdString(),
        "101nilnilnil");
}

} // namespace
