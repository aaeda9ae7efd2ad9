/*
 * Prepares the process before any game code runs: heap and raster settings first, then the version
 * words, then the game's own entry.
 */
#include "games/nookery5/app/WinMain.h"
#include "games/nookery5/engine/ProgramVersion.h"
#include "platform/gl/RasterThreads.h"
#include "platform/system/HeapArenas.h"

int main()
{
    platform::useOneHeapArena();
    platform::chooseSoftwareRasterThreads();
    Vantor::setProgramVersionWords(NOOKERY5_VERSION_MS, NOOKERY5_VERSION_LS);
    return nookery5::WinMain(nullptr, nullptr, "", 0);
}
