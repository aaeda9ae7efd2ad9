/*
 * Keeps a five-row window over the profile names and turns button names into effects for the
 * dialog to carry out. An arrow press scrolls once and arms the repeat, step scrolls on while the
 * arrow is held, and release ends it. After a deleteSelected effect the caller changes the store
 * and hands the remaining names to deleted, which passes them on to setNames.
 */
#include "games/larder_shared/rules/ProfileRows.h"

#include "oldengine/lang/TextFunctions.h"

#include <algorithm>
#include <cstdlib>

namespace larder_shared {

void ProfileRows::setNames(std::vector<lang::String> newNames)
{
    names = std::move(newNames);
    // With 7 names the first row can be at most 2; with 3 names the difference is -2 and the outer
    // max makes it 0.
    firstRow = std::max(0, std::min(firstRow, count() - kRows));
    if (selectedName.isEmpty() && count() > 0)
        selectedName = names[0];
}

const lang::String* ProfileRows::nameAt(int32_t row) const
{
    if (row < 0 || row >= kRows || firstRow + row >= count())
        return nullptr;
    return &names[size_t(firstRow + row)];
}

bool ProfileRows::isSelected(int32_t row) const
{
    const lang::String* name = nameAt(row);
    return name && name->equals(selectedName);
}

bool ProfileRows::canScroll(bool up) const { return up ? firstRow > 0 : firstRow + kRows < count(); }

bool ProfileRows::scroll(bool up)
{
    if (!canScroll(up))
        return false;
    firstRow += up ? -1 : 1;
    return true;
}

bool ProfileRows::step()
{
    if (!arrowHeld)
        return false;
    // The press already moved one row, so ten steps pass idle and the eleventh scrolls. The delay
    // is not set again, so from then on each step scrolls a row.
    if (repeatDelay > 0) {
        --repeatDelay;
        return false;
    }
    return scroll(scrollingUp);
}

lang::String ProfileRows::deleted(std::vector<lang::String> remaining)
{
    // Cleared before setNames, which picks a new name only when none is selected; otherwise the
    // deleted one would stay selected.
    selectedName = lang::String();
    setNames(std::move(remaining));
    return names.empty() ? lang::String("addfirstprofile") : lang::String();
}

ProfileRows::Press ProfileRows::press(const lang::String& button)
{
    Press p;
    if (button.equalsIgnoreCase("accept") || button.equalsIgnoreCase("profilecancel")) {
        // With nothing selected the press stays empty, so the button's own name is sent.
        if (hasSelection()) {
            p.effect = Effect::fadeOut;
            p.command = lang::String("profilechosen") + selectedName;
        }
    } else if (button.equalsIgnoreCase("delete")) {
        p = {Effect::showConfirm, {}, true};
    } else if (button.equalsIgnoreCase("cancelDelete")) {
        p = {Effect::hideConfirm, {}, true};
    } else if (button.equalsIgnoreCase("deleteProfile")) {
        p = {Effect::deleteSelected, {}, true};
    } else if (button.equalsIgnoreCase("bsup") || button.equalsIgnoreCase("bsdown")) {
        scrollingUp = button.equalsIgnoreCase("bsup");
        repeatDelay = kRepeatDelay;
        arrowHeld = true;
        p = {scroll(scrollingUp) ? Effect::redraw : Effect::none, {}, true};
    } else if (button.equalsIgnoreCase("new")) {
        p.command = names.empty() ? "addfirstprofile" : "addnewprofile";
    } else if (button.startsWith("bprofilename")) {
        p.taken = true;
        // 12 is the length of "bprofilename": "bprofilename3" gives 3, which is row 2.
        const int32_t number = lang::parseLong(button.c_str() + 12);
        if (const lang::String* name = number > 0 ? nameAt(number - 1) : nullptr) {
            selectedName = *name;
            p.effect = Effect::redraw;
        }
    }
    return p;
}

} // namespace larder_shared
