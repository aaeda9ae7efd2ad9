/*
 * Switches the process's current folder between a temporary folder and the one found at
 * construction, whose path is stored before the first switch.
 */
#include "testing/DataFolder.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace testing_support {

DataFolder::DataFolder() : m_previous(fs::current_path()) { fs::current_path(m_folder.path()); }

DataFolder::~DataFolder()
{
    // The error code keeps a vanished previous folder from throwing out of the destructor.
    std::error_code ec;
    fs::current_path(m_previous, ec);
}

void DataFolder::leave() const { fs::current_path(m_previous); }

void DataFolder::enter() const { fs::current_path(m_folder.path()); }

std::string DataFolder::read(const std::string& relative) const
{
    std::ifstream in(m_folder.path() / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace testing_support
