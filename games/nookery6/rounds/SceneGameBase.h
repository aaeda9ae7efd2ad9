#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The base of the rounds. Until the rounds are built it is a stand-in
// that names its template, mode and round (or trip) in "LABEL_ROUND" and
// offers "RoundBack" (back to the map, or to the blitz menu from a blitz
// round) and "RoundWin" (the round counted as won). It removes itself when
// hidden, as every round does.
class SceneGameBase : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBase> {};

    static constexpr int kBlitzMode = 0;

    // Keeps the mode (0 blitz, 1 standard, 2 bonus, 255 other) and the round
    // of a location round or the trip of a bonus round; returns 0.
    virtual int setMode(int mode, int roundOrTrip);
    int mode() const { return m_mode; }
    int roundOrTrip() const { return m_roundOrTrip; }

    void onShow() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

protected:
    // What a won round leaves in the profile; the base leaves nothing.
    virtual void recordWin() {}
    // "round", or "trip" for the bonus round.
    virtual const char* roundWord() const { return "round"; }
    void leaveRound();

private:
    int m_mode = 1;
    int m_roundOrTrip = 1;
};

} // namespace nookery6
