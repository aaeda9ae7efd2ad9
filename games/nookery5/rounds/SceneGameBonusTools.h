#pragma once
#include <memory>
#include <string>

namespace Vantor {
class Button;
class GameNode;
class Modifier;
class ModifierGroup;
} // namespace Vantor

namespace nookery5 {

class FindableItem;

// What the bonus game's files share: its games, the measures more than one
// of them reads and the small steps they all take.
namespace bonus_tools {

enum Game : int { kBuild = 1, kMatch = 2, kCombine = 3, kMove = 4 };

constexpr int kFirstBonusLocation = 13;
// BUILD and MOVE: the finished picture's alpha while it is faint.
constexpr float kFinalImageFaint = 0.3f;
// COMBINE: the board's first row and the step from row to row.
constexpr float kRowTop = 33.0f;
constexpr float kRowStep = 60.0f;

bool isGame(int mode);
bool isFirstHalf(const FindableItem& item);
std::string numbered(const std::string& key, int location, int mode);
void setButtonImage(Vantor::Button* button, const char* image);
std::shared_ptr<Vantor::ModifierGroup> namedGroup(const char* name);
std::shared_ptr<Vantor::Modifier> glide(Vantor::GameNode& node, float toX, float toY, int ms, int easing);

} // namespace bonus_tools

} // namespace nookery5
