#pragma once
#include <string>

namespace nookery6 {

// The wording and pictures of the bonus console that follow from the
// variant and the set alone.
class BonusConsoleText {
public:
    enum class LegendView {
        kHide,
        kShow,
        // Shown and drawn after everything else.
        kShowOnTop,
        // The picture changes, the visibility stays.
        kKeep,
    };

    // The legend picture of "section_bonus" for the variant's set; empty
    // for none.
    static std::string legendImage(const std::string& variant, int set);
    static LegendView legendView(const std::string& variant, int set);

    // The find-list text: the start text while nothing is done and it is
    // longer than two characters, else the singular text with one left and
    // the plural one otherwise; every "#" becomes the number left.
    static std::string findListText(const std::string& start, const std::string& singular, const std::string& plural,
                                    int needed, int done);
};

} // namespace nookery6
