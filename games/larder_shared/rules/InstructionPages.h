#pragma once
#include <cstdint>

namespace larder_shared {

// The older games' instructions as pages 1..count, one shown at a time,
// turned one page forwards or back; whichever sprite layer draws them.
class InstructionPages {
public:
    // The dialog opens on page 1 of count pages.
    void open(int32_t count)
    {
        page = 1;
        pageCount = count;
    }
    bool canTurn(bool forward) const { return forward ? page < pageCount : page > 1; }
    // The page a turn shows, 0 when there is none that way (the page stays).
    int32_t turn(bool forward)
    {
        if (!canTurn(forward))
            return 0;
        page += forward ? 1 : -1;
        return page;
    }

    int32_t page = 1;
    int32_t pageCount = 0;
};

} // namespace larder_shared
