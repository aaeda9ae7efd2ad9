#pragma once

namespace nookery_shared {

// What differs between the games' how-to-play dialogs. Each game keeps one
// row (see games/<game>/dialogs/DialogHelp.h).
struct HelpRules {
    // How the old page goes and the new one comes.
    enum class PageFade {
        // The script's "fadeThing" (page, from alpha, to alpha); a page the
        // template lacks is handed over as nil.
        Script,
        // Alpha fades of kPageFadeMs on the dialog animations; a page the
        // template lacks is logged and not faded.
        Alpha,
    };
    // What the header does on a page change.
    enum class Header {
        // The script's "fadeAndReappearTitle" with the child "HEADER".
        ScriptReappear,
        // On the credits page "LABEL_HEADER" gives way to
        // "LABEL_HEADER_CREDITS", and back when that page is left.
        CreditsSwap,
    };

    // The number of pages whatever the template holds; 0 when it is the
    // number of consecutive "PAGE_" children.
    int fixedPageCount;
    PageFade pageFade;
    Header header;
};

} // namespace nookery_shared
