#pragma once

namespace nookery5 {

// What a keepsake under the pointer tells the attic (the scene on screen,
// or the one a running transition enters). Only the attic implements it,
// so a keepsake shown over any other scene calls nobody.
class iKeepsakeOwner {
public:
    virtual ~iKeepsakeOwner() = default;

    // Whether the attic's scrapbook button is shown: without it the
    // rollover is passive.
    virtual bool isScrapbookButtonShown() const = 0;
    // The pointer entered (hovered) or left the keepsake of that slot or
    // page position.
    virtual void rolloverKeepsake(bool passive, bool hovered, int index) = 0;
};

} // namespace nookery5
