#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <vector>

namespace larder_shared {

// The rules of the older games' profile list, whichever sprite layer draws
// it: five rows over the profile names, scrolled a row at a time by "bsup"
// and "bsdown" (a held arrow repeats after kRepeatDelay logic steps), the
// selected name, and what each of the list's buttons asks for. The list's
// dialog draws the rows and carries out the effects.
class ProfileRows {
public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kRepeatDelay = 10;

    // What a press asks of the dialog besides drawing the rows again.
    enum class Effect {
        none,
        // The list closes: the command became "profilechosen" + name.
        fadeOut,
        showConfirm,
        hideConfirm,
        // Delete the selected profile from the store, then call deleted.
        deleteSelected,
        // The rows changed: draw them again.
        redraw,
    };
    struct Press {
        Effect effect = Effect::none;
        // The command the press sends instead of the button's name; empty
        // for the button's own.
        lang::String command;
        // The press was the list's own business (a row, an arrow, the
        // delete confirmation).
        bool taken = false;
    };

    // The names as the store now has them: the first row shown stays in
    // range, and with no name selected the first one is.
    void setNames(std::vector<lang::String> newNames);
    int32_t count() const { return int32_t(names.size()); }
    // The name shown in a row (0-4), null for an empty row.
    const lang::String* nameAt(int32_t row) const;
    bool isSelected(int32_t row) const;
    bool canScroll(bool up) const;
    bool hasSelection() const { return !selectedName.isEmpty(); }

    Press press(const lang::String& button);
    void release() { arrowHeld = false; }
    // After the selected profile left the store (names as they are now):
    // "addfirstprofile" when none is left, else empty.
    lang::String deleted(std::vector<lang::String> remaining);
    // One logic step; true when a held arrow scrolled a row.
    bool step();
    // One row up or down while possible; true when the rows moved.
    bool scroll(bool up);

    std::vector<lang::String> names;
    lang::String selectedName;
    int32_t firstRow = 0;
    int32_t repeatDelay = 0;
    bool arrowHeld = false;
    bool scrollingUp = false;
};

} // namespace larder_shared
