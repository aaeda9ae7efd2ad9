/*
 * Sets up heap and software rasterising before handing control to the application.
 */
#include "games/nookery6/app/Nookery6App.h"
#include "platform/gl/RasterThreads.h"
#include "platform/system/HeapArenas.h"

int main()
{
    platform::useOneHeapArena();
    platform::chooseSoftwareRasterThreads();
    return nookery6::runApplication();
}
