#pragma once
#include <memory>
#include <string>

namespace Vantor {
class Font;
class Image;
} // namespace Vantor

namespace nookery5 {

// What the scrapbook takes from the running game. A missing picture, font
// or sound is logged by name and gives null, so the step that needs it is
// skipped.
std::shared_ptr<Vantor::Image> scrapbookImage(const std::string& section, const std::string& name);
std::shared_ptr<Vantor::Font> scrapbookFont(const std::string& section, const std::string& name);
void playScrapbookSound(const std::string& section, const std::string& name);
// A layout number; a missing key reads 0.
float scrapbookFloat(const std::string& key);

} // namespace nookery5
