#pragma once
#include "engine/frame/core/VtVector.h"

namespace Vantor {

// One full-screen display mode as the mode choice sees it.
struct DisplayMode {
    static constexpr int kAnyFormat = -1;
    static constexpr int kNoAdapter = -1;
    // The aspect class of a shape wider than 1.9:1, or of a mode without area.
    static constexpr int kOtherShape = 255;

    // The empty record: no size, any format, no adapter.
    DisplayMode() = default;
    // Derives orientation and aspect class from the size.
    DisplayMode(int width, int height, int format, int adapter);

    bool hasArea() const { return width > 0 && height > 0; }
    // 16:10 and 16:9 count as one shape.
    bool isWide() const { return aspectClass == 1 || aspectClass == 2; }

    int width = 0;
    int height = 0;
    int format = kAnyFormat;
    bool portrait = false;
    int adapter = kNoAdapter;
    // 0: 5:4 to 3:2, 1: 16:10, 2: 16:9, kOtherShape otherwise.
    int aspectClass = kOtherShape;
};

// The modes of one display or the best mode of each display.
class DisplayModeVector : public VtVector<DisplayMode> {
public:
    // Appends a mode unless one of the same size and format is there: the
    // system lists a size once per refresh rate.
    void addMode(int width, int height, int format, int adapter);
    // The best mode for the wanted one. With a desktop, only modes of its
    // format, orientation and shape qualify and its size is preferred. Out
    // is written only when the answer is true.
    bool chooseBest(DisplayMode& out, const DisplayMode& wanted, const DisplayMode* desktop) const;
};

} // namespace Vantor
