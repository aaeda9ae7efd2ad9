#pragma once
#include "games/nookery6/rounds/SceneGameBase.h"

namespace nookery6 {

// The bonus round. For now its stand-in: a won round marks the current
// trip's bonus round done.
class SceneGameBonus : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};

protected:
    void recordWin() override;
    const char* roundWord() const override { return "trip"; }
};

} // namespace nookery6
