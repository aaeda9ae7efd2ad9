#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/ToStringable.h"

namespace nookery_shared {

// What Yes does to end the game.
enum class QuitEnding {
    // Clears the application's running flag: the main loop ends, and the
    // run saves and shuts down.
    StopRunning,
};

// How one game asks whether the player wants to leave.
struct QuitRules {
    Vantor::EngineVariant game;
    // The text key of the question's header; the message key is always
    // "CTEXT_QUESTION_QUIT", which also names the dialog.
    const char* headerKey;
    QuitEnding ending;
    // Whether closing the game window asks the question (else the window
    // just closes).
    bool windowCloseAsks;
    // The resource section loaded, and waited for, before the question
    // shows (its pictures and sounds).
    const char* waitSection;
};

// The running game's rules; null (logged) for a game without a row.
const QuitRules* quitRules();

// Opens the quit question on the current scene (the scene being entered
// during a transition), in front of everything of that scene, unless it is
// already open there. True when the question is on screen afterwards;
// false, logged, when there is no scene or no "DIALOG_YESNO".
bool askQuitQuestion();
// For a scene's close request: asks the question when the game's rules
// say so; true keeps the window open. Without the question (no rules, no
// template) the window closes.
bool askQuitQuestionOnWindowClose();
// The Yes of the quit question: ends the game as the rules say.
void onQuitConfirmed(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);

} // namespace nookery_shared
