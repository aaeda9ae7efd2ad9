#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// The older games' story as pictures "+storyboard<chapter>_<picture>", one
// turned per press, whichever sprite layer shows them. The story is over at
// the first picture number with no picture.
class StoryPages {
public:
    lang::String pictureName(int32_t n) const { return lang::String("+storyboard") + chapter + "_" + n; }
    lang::String shownName() const { return pictureName(picture); }

    // Whether a press inside the board turns the page: only while the next
    // button shows and, in a game that asks for it, only on that button.
    static bool pressTurns(bool nextShows, bool onNextButton, bool needsNextButton)
    {
        return nextShows && (onNextButton || !needsNextButton);
    }

    // Whether the resource archive holds the picture. The story's end is
    // found by asking before loading, so that the normal end is not
    // reported as a picture that failed to load.
    static bool inArchive(const lang::String& name);

    // One turn: `show` (picture name) shows that picture and answers whether
    // it had pixels. False when the story is over; the last picture stays.
    template <class Show>
    bool turn(Show&& show)
    {
        if (!show(pictureName(picture + 1)))
            return false;
        ++picture;
        return true;
    }

    int32_t chapter = 1;
    int32_t picture = 1;
};

} // namespace larder_shared
