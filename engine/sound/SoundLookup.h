#pragma once
#include <memory>
#include <string>

namespace Vantor {

class Sound;

// The sound of a sound resource of the application's resource manager;
// empty when there is no manager, no such resource or it gave no sound.
std::shared_ptr<Sound> getSound(const std::string& section, const std::string& name);
// Splits "section:name" at the first colon; a text without one names both.
void splitSoundName(const std::string& text, std::string& section, std::string& name);

} // namespace Vantor
