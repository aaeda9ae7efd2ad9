#pragma once
#include <string>
#include <string_view>

namespace platform::gdi {

// The free face that stands in for a face a game names. The faces the games
// were made with are not on this system; each is replaced by a free face of
// the same metrics (Liberation Sans for Arial, Liberation Serif for Times New
// Roman, DejaVu Sans for Verdana, ...), so texts keep their widths and line
// breaks. A name that is not known gets Liberation Sans, as an unknown face
// gets the system's default face.
struct FaceFiles {
    std::string family; // the free face's family name, e.g. "Liberation Sans"
    std::string regular; // full paths; empty when the style is not installed
    std::string bold;
    std::string italic;
    std::string boldItalic;
};

// Names are compared without case. The files are looked up under
// /usr/share/fonts once per process.
FaceFiles findFace(std::string_view requestedName);

} // namespace platform::gdi
