// resarchive pack FOLDER ARCHIVE   writes every file below FOLDER as one item
//                                  (".zin" names get the packed form)
// resarchive list ARCHIVE          prints offset, size and name of each item
//
// How files become items is told in ResourceFolder.h.
#include "tools/resarchive/ResourceFolder.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "pack") {
            resarchive::packFolder(args[1], args[2]);
            return 0;
        }
        if (args.size() == 2 && args[0] == "list") {
            std::cout << resarchive::listArchive(args[1]);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "resarchive: " << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: resarchive pack FOLDER ARCHIVE | resarchive list ARCHIVE\n";
    return 2;
}
