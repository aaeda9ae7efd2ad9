#pragma once
#include "oldengine/lang/String.h"

#include <filesystem>
#include <optional>

namespace io {

// Where a loose data file named by the program or its data lies. The games
// ship their files beside the program and name them either bare
// ("loading.png") or as the program's folder, a backslash and the name, so a
// relative name is taken from the program's folder (never from the folder the
// game was started from) and an absolute one is accepted when it lies inside
// that folder. "\" separates folders like "/". Nothing when the name is empty,
// climbs with "..", or points outside the program's folder.
std::optional<std::filesystem::path> looseFilePath(const lang::String& name);

} // namespace io
