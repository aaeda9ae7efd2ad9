// datpack [--scramble] FOLDER ARCHIVE
// Writes every file below FOLDER into the zip data archive ARCHIVE (a game's
// "data.dat"); with --scramble each entry is stored scrambled under its name
// plus ".!".
#include "engine/frame/files/ArchiveWriter.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    bool scrambled = argc > 1 && std::strcmp(argv[1], "--scramble") == 0;
    int first = scrambled ? 2 : 1;
    if (argc - first != 2) {
        std::cerr << "usage: datpack [--scramble] FOLDER ARCHIVE\n";
        return 2;
    }
    return Vantor::packFolder(argv[first], argv[first + 1], scrambled) ? 0 : 1;
}
