#include "games/nookery6/bonus/BonusConsoleText.h"

namespace nookery6 {

std::string BonusConsoleText::legendImage(const std::string&, int) { return {}; }
BonusConsoleText::LegendView BonusConsoleText::legendView(const std::string&, int) { return LegendView::kHide; }
std::string BonusConsoleText::findListText(const std::string&, const std::string&, const std::string&, int, int)
{
    return {};
}

} // namespace nookery6
