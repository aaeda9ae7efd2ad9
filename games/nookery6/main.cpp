#include "games/nookery6/app/Nookery6App.h"
#include "platform/system/HeapArenas.h"

int main()
{
    platform::useOneHeapArena();
    return nookery6::runApplication();
}
