#pragma once
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/frame/files/FileArchive.h"

#include <memory>
#include <string>

// Reading whole data files by archive mode: loose or from the application's
// zip archive, plain or scrambled.
namespace Vantor {

// The archive the application holds. Its mode becomes the engine-wide
// defaultArchiveMode; none (null) sets that back to 0.
void setApplicationArchive(std::shared_ptr<FileArchive> archive);
std::shared_ptr<FileArchive> applicationArchive();
int defaultArchiveMode();
// mode, or defaultArchiveMode when mode has ModeDefault.
int effectiveArchiveMode(int mode);

// The name a file is stored under: name + ".!" when the effective mode
// scrambles.
std::string getStoredFileName(const std::string& name, int mode);

// Reads a whole file into buffer; true only when every byte of it arrived
// (and descrambled when the mode says so). Paths leaving the data folder are
// refused. With ModeZip the file must be in the archive: there is no fall-back
// to loose files. An empty loose file counts as missing. The caller reports.
bool loadFile(const std::string& path, MemoryBuffer_t& buffer, int mode);
// Whether loadFile would find the file, without reading it: for files that
// are opened later by a streaming reader.
bool dataFileExists(const std::string& path, int mode);

} // namespace Vantor
