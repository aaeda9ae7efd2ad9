// imgpack pack FOLDER PACK.bin   writes the pictures of FOLDER into an image pack
// imgpack list PACK.bin          prints the length and name of each entry
//
// Which files become entries, and their names, is told in PictureFolder.h.
#include "tools/imgpack/PictureFolder.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "pack") {
            imgpack::packFolder(args[1], args[2]);
            return 0;
        }
        if (args.size() == 2 && args[0] == "list") {
            std::cout << imgpack::listPack(args[1]);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "imgpack: " << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: imgpack pack FOLDER PACK.bin | imgpack list PACK.bin\n";
    return 2;
}
