/*
 * Checks how a Switch toggles, alone and as a member of a radio group, and what it reports, plays,
 * draws and writes while doing so. Most tests build a 10 x 10 switch with make(), click it with a
 * press and a release, and read the names that its command recorded in the fixture's list. Groups
 * are known by number alone: switches made separately, with no common parent, still uncheck one
 * another. That state outlives a single call, so several tests give their group a number of its
 * own.
 */
#include "engine/gui/Switch.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"

using namespace Vantor;

namespace {

// Points to the running test's list, because the command is a plain function without access to the
// fixture. SetUp sets it and TearDown clears it.
std::vector<std::string>* gSwitchChanges = nullptr;
void recordChange(ToStringable*, ToStringable* argument)
{
    // The command's second argument is the switch that changed; its name goes into the list, which
    // therefore shows the order of changes as well as their number.
    gSwitchChanges->push_back(dynamic_cast<GameNode*>(argument)->name());
}

// What CountingSwitches were asked to uncheck.
int gUnchecks = 0;
// Counts at the virtual setChecked, so it also sees the unchecks that a group makes on its other
// members, not just the test's own calls. The counter is global and has to be zeroed before each
// measurement.
class CountingSwitch : public Switch {
public:
    void setChecked(bool checked) override
    {
        if (!checked)
            ++gUnchecks;
        Switch::setChecked(checked);
    }
};

class SwitchTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Widths of 80 and 60 over 8 and 6 frames make every frame 10 x 10, the size of the
        // switches from make().
        loadPictures({{"eight", 80, 10, {0xFF808080u}, 8}, {"six", 60, 10, {0xFF808080u}, 6}});
        gSwitchChanges = &changes;
    }
    void TearDown() override
    {
        gSwitchChanges = nullptr;
        GuiTest::TearDown();
    }

    // A 10 x 10 switch at (0, 0).
    SmartPtr<Switch> make(const std::string& name, const std::string& keys = "")
    {
        SmartPtr<Switch> made = fromProperties<Switch>("<Switch><String id='name' value='" + name
                                                       + "'/>"
                                                         "<Float id='width' value='10'/><Float id='height' value='10'/>"
                                                       + keys + "</Switch>");
        // Attached after the properties are read, so a switch that is read as checked adds nothing
        // to the list.
        made->callback = &recordChange;
        return made;
    }
    // The point (5, 5) is the middle of the switch made by make(); press and release must both hit
    // it.
    static void click(Switch& s)
    {
        s.onLeftDown(MouseMessageData(5, 5));
        s.onLeftUp(MouseMessageData(5, 5));
    }

    std::vector<std::string> changes;
};

TEST_F(SwitchTest, ARadioGroupOfThreeKeepsOneChecked)
{
    std::vector<SmartPtr<Switch>> group;
    for (const char* name : {"first", "second", "third"})
        group.push_back(make(name, "<String id='groupid' value='5'/>"));
    runWith(group[1].get(), "node.onClick = function() clicks = (clicks or 0) + 1 end");
    click(*group[0]);
    click(*group[1]);
    EXPECT_FALSE(group[0]->isChecked());
    EXPECT_TRUE(group[1]->isChecked());
    EXPECT_FALSE(group[2]->isChecked());
    // Checking the second unchecks the first, but only the clicked switch reports: there is no
    // further "first" in the list.
    EXPECT_EQ(changes, (std::vector<std::string>{"first", "second"}));

    click(*group[1]);
    EXPECT_TRUE(group[1]->isChecked()) << "a checked member stays checked";
    EXPECT_EQ(changes.size(), 2u) << "and reports no change";
    EXPECT_EQ(global("clicks"), "2") << "but its onClick runs every time";
}

TEST_F(SwitchTest, ASwitchWithoutGroupTogglesOnEveryClick)
{
    SmartPtr<Switch> box = make("box");
    // The handler writes down isEnabled(), which stays true throughout, so the text shows that it
    // ran twice with the switch as self. It says nothing about the checked state.
    runWith(box.get(),
            "node.checkedChanged = function(self) states = (states or '') .. tostring(self:isEnabled()) end");
    click(*box);
    EXPECT_TRUE(box->isChecked());
    click(*box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(global("states"), "truetrue") << "checkedChanged follows each toggle";
    EXPECT_TRUE(changes.empty()) << "the Lua handler replaces the command";
}

TEST_F(SwitchTest, AClickThatChecksPlaysOnAndOneThatUnchecksPlaysOff)
{
    loadSounds({"click", "on", "off"});
    const std::string sounds = "<String id='soundsection' value='sfx'/><String id='clicksound' value='click'/>"
                               "<String id='onsound' value='on'/><String id='offsound' value='off'/>";
    SmartPtr<Switch> box = make("box", sounds);
    SmartPtr<Switch> radio = make("radio", sounds + "<String id='groupid' value='2'/>");
    struct Case {
        const char* what;
        Switch* target;
        bool checked;
        int played; // the press's click and the release's on or off
    };
    // The rows share two switches and build on one another: the second row unchecks the box that
    // the first one checked, and the fourth clicks the radio left checked by the third. Their
    // order matters.
    const Case cases[] = {
        {"box checked", box.get(), true, 2},
        {"box unchecked", box.get(), false, 2},
        {"radio checked", radio.get(), true, 2},
        {"checked radio clicked again: the click alone", radio.get(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // soundsPlayed() is a running total, so each row looks at the difference.
        const int before = soundsPlayed();
        click(*c.target);
        EXPECT_EQ(c.target->isChecked(), c.checked);
        EXPECT_EQ(soundsPlayed() - before, c.played);
    }
}

TEST_F(SwitchTest, OnlyACompletedMouseClickToggles)
{
    loadSounds({"click", "disabled"});
    struct Case {
        const char* what;
        bool enabled;
        MouseMessageData press, release;
        bool keyed; // the fire key pressed and released instead of the mouse
        bool consumed;
        int played;
        int frame; // over and pressed as the release leaves them
    };
    // The second point is well outside the 10 x 10 switch.
    const MouseMessageData in(5, 5), out(50, 50);
    // A press inside plays the click sound even when the release outside cancels it. A press
    // outside plays nothing, yet the release inside leaves the switch drawn as hovered, frame 1.
    // Disabled, it shows frame 3. The fire key plays nothing and leaves frame 0, since the mouse
    // was never over the switch.
    const Case cases[] = {
        {"released outside", true, in, out, false, false, 1, 0},
        {"pressed outside, released inside", true, out, in, false, false, 0, 1},
        {"disabled: the press and the release both play the disabled sound", false, in, in, false, false, 2, 3},
        {"the fire key clicks without toggling", true, in, in, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new switch for every row, so no hover, press or checked state carries over.
        SmartPtr<Switch> box = make("box", "<String id='image' value='eight'/><String id='section' value='gui'/>"
                                           "<String id='soundsection' value='sfx'/><String id='clicksound' value='click'/>"
                                           "<String id='disabledsound' value='disabled'/><String id='firekey' value='a'/>");
        box->setEnabled(c.enabled);
        // The list belongs to the fixture and would otherwise keep the names from earlier rows.
        changes.clear();
        const int before = soundsPlayed();
        bool consumed;
        if (c.keyed) {
            box->onKeyDown(KeyboardMessageData('A', 0));
            consumed = box->onKeyUp(KeyboardMessageData('A', 0));
        } else {
            box->onLeftDown(c.press);
            consumed = box->onLeftUp(c.release);
        }
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(soundsPlayed() - before, c.played);
        EXPECT_EQ(box->currentFrame(), c.frame);
        EXPECT_EQ(changes.size(), c.keyed ? 1u : 0u) << "the key reaches the command as a click";
    }
}

TEST_F(SwitchTest, ReadingTwoCheckedMembersLeavesTheLastOneChecked)
{
    SmartPtr<Switch> a = fromLua<Switch>("{ class = 'Switch', group = 2, checked = true }");
    SmartPtr<Switch> b = fromLua<Switch>("{ class = 'Switch', group = 2, checked = true }");
    SmartPtr<Switch> elsewhere = fromLua<Switch>("{ class = 'Switch', group = 3, checked = true }");
    // Reading the second member as checked unchecks the first, just as a click would. The switch
    // in group 3 isn't touched.
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(elsewhere->isChecked());
}

TEST_F(SwitchTest, CheckedFramesFollowTheUncheckedOnes)
{
    SmartPtr<Switch> eight = make("eight", "<String id='image' value='eight'/><String id='section' value='gui'/>");
    eight->setChecked(true);
    // The first half of the frames is for unchecked and the second for checked. With eight frames
    // the checked ones start at 4, and disabled, the fourth state, is 4 + 3 = 7.
    EXPECT_EQ(eight->currentFrame(), 4);
    eight->setEnabled(false);
    EXPECT_EQ(eight->currentFrame(), 7);
    SmartPtr<Switch> six = make("six", "<String id='image' value='six'/><String id='section' value='gui'/>");
    six->setChecked(true);
    // With six frames each half has three, so checked starts at 3 and hovering gives 3 + 1 = 4.
    EXPECT_EQ(six->currentFrame(), 3);
    six->onMouseMove(MouseMessageData(5, 5));
    EXPECT_EQ(six->currentFrame(), 4);
    // Only pictures with three or four frames for each half fit. Four frames would leave two
    // states per half, and seven can't be split evenly.
    EXPECT_TRUE(six->isValidFrameCount(6) && six->isValidFrameCount(8));
    EXPECT_FALSE(six->isValidFrameCount(4) || six->isValidFrameCount(7));
}

// A dialog may mark every member of a large group checked: each check
// unchecks the member checked before it, and asks no other member, so the
// work of a check does not grow with the group.
TEST_F(SwitchTest, CheckingAMemberAsksOnlyTheCheckedOnes)
{
    constexpr int kMembers = 300;
    std::vector<SmartPtr<CountingSwitch>> group;
    for (int i = 0; i < kMembers; ++i) {
        group.emplace_back(new CountingSwitch());
        group.back()->setGroup(4);
    }
    SmartPtr<Switch> elsewhere = fromLua<Switch>("{ class = 'Switch', group = 5, checked = true }");
    gUnchecks = 0;
    for (const auto& member : group)
        member->setChecked(true);
    // The first check finds nobody to uncheck and each of the other 299 unchecks one member.
    // Asking the whole group every time would give a count that grows with the square of its size.
    EXPECT_EQ(gUnchecks, kMembers - 1);
    for (int i = 0; i < kMembers; ++i)
        EXPECT_EQ(group[i]->isChecked(), i == kMembers - 1) << i;
    EXPECT_TRUE(elsewhere->isChecked());

    // A checked switch that joins the group is one of its checked members;
    // one moved to another group or reset is not.
    SmartPtr<Switch> joined = fromLua<Switch>("{ class = 'Switch', checked = true }");
    // Joining doesn't uncheck anyone, so group 4 now has two checked members: this one and the
    // last of the 300. The next check has to clear both.
    joined->setGroup(4);
    elsewhere->setGroup(4);
    // Only passing through group 4: a group that still remembered this switch would uncheck it
    // below.
    elsewhere->setGroup(6);
    SmartPtr<CountingSwitch> wasReset(new CountingSwitch());
    wasReset->setGroup(8);
    wasReset->setChecked(true);
    wasReset->reset();
    // Zeroed after the reset, so the count covers just the two checks that follow.
    gUnchecks = 0;
    group[0]->setChecked(true);
    EXPECT_FALSE(joined->isChecked());
    EXPECT_FALSE(group[kMembers - 1]->isChecked());
    EXPECT_TRUE(elsewhere->isChecked());
    SmartPtr<CountingSwitch> laterInEight(new CountingSwitch());
    laterInEight->setGroup(8);
    laterInEight->setChecked(true);
    // The one counted is the last of the 300. The joined switch is a plain Switch and isn't
    // counted, and the reset one would add a second if group 8 still held it.
    EXPECT_EQ(gUnchecks, 1) << "the last member checked before, only";
}

TEST_F(SwitchTest, ADestroyedSwitchLeavesItsGroup)
{
    SmartPtr<Switch> kept = make("kept", "<String id='groupid' value='9'/>");
    SmartPtr<Switch> gone = make("gone", "<String id='groupid' value='9'/><Boolean id='checked' value='true'/>");
    // Drops the test's only reference while the switch is the checked one of its group. If the
    // group kept it, the next check would try to uncheck a destroyed switch.
    gone = nullptr;
    kept->setChecked(true);
    EXPECT_TRUE(kept->isChecked());
}

TEST_F(SwitchTest, GroupAndCheckedAreWrittenOnlyWhenSet)
{
    struct Case {
        const char* table;
        const char* group;
        const char* checked;
    };
    // Group 0 is a real group and must be written; only a switch without a group leaves the key
    // out.
    const Case cases[] = {
        {"{ class = 'Switch' }", "nil", "nil"},
        {"{ class = 'Switch', group = 0, checked = true, onSound = 'on' }", "0", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        SmartPtr<Switch> s = fromLua<Switch>(c.table);
        LuaVar written = lua->newTable();
        s->writeLua(written);
        lua->getGlobals().field("written").set(written);
        EXPECT_EQ(lua->runString("return tostring(written.group)").toStdString(), c.group);
        EXPECT_EQ(lua->runString("return tostring(written.checked)").toStdString(), c.checked);
    }
}

TEST_F(SwitchTest, ScriptValuesOfAnotherTypeAreIgnoredAndResetForgetsTheGroup)
{
    struct Case {
        const char* table;
        int group;
        bool checked;
        const char* on; // "" when there is no "on" sound
        const char* off;
    };
    // A string for the group, a number for checked and a number or boolean for a sound are passed
    // over, leaving the defaults. A fraction is cut off, so 2.9 gives group 2. Where both
    // spellings of a sound key are present, the lower-case one wins.
    const Case cases[] = {
        {"{ class = 'Switch', group = 'two', checked = 1, onsound = 5, offSound = false }", -1, false, "", ""},
        {"{ class = 'Switch', group = 2.9, checked = true, onSound = 'tick', offsound = 'tock' }", 2, true, "tick",
         "tock"},
        {"{ class = 'Switch', onsound = 'first', onSound = 'second' }", -1, false, "first", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        SmartPtr<Switch> s = fromLua<Switch>(c.table);
        EXPECT_EQ(s->group(), c.group);
        EXPECT_EQ(s->isChecked(), c.checked);
        // A missing sound becomes an empty text, so that one comparison serves both cases and
        // nothing is inserted into the map.
        auto sound = [&](const char* key) {
            const auto found = s->sounds().find(key);
            return found == s->sounds().end() ? std::string() : found->second;
        };
        EXPECT_EQ(sound("on"), c.on);
        EXPECT_EQ(sound("off"), c.off);
        s->reset();
        EXPECT_EQ(s->group(), Switch::kNoGroup);
        EXPECT_FALSE(s->isChecked());
    }
}

TEST_F(SwitchTest, AClickOnTheExtraHitNodeTogglesTheSwitch)
{
    SmartPtr<Switch> box = make("box");
    // Covers x from 20 to 50, beside the switch, so a click at 25 can only count through the
    // caption.
    SmartPtr<Sprite> caption(new Sprite(20.0f, 0.0f, 30.0f, 10.0f));
    box->setHitNode(caption.get());
    box->onLeftDown(MouseMessageData(25, 5));
    box->onLeftUp(MouseMessageData(25, 5));
    EXPECT_TRUE(box->isChecked());

    // The box is checked by now, so a click that still got through would uncheck it.
    caption->setVisible(false);
    box->onLeftDown(MouseMessageData(25, 5));
    box->onLeftUp(MouseMessageData(25, 5));
    EXPECT_TRUE(box->isChecked()) << "a hidden caption takes no clicks";
    // The switch was given a plain pointer and doesn't keep the caption alive. Once the caption is
    // gone only the switch's own box counts, and 25 lies past its width of 10.
    caption = nullptr;
    EXPECT_FALSE(box->isInside(Point_t<float>{25.0f, 5.0f})) << "nor one that has gone";
}

} // namespace
