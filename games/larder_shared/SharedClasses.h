#pragma once
#include "games/larder_shared/GameTable.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/StoryBoard.h"

namespace larder_shared {

// The class records of the shared dialogs, for the data manifest to create
// them by name, and the game's table they follow. Each program holds one
// static instance in its game library:
//
//     larder_shared::SharedClasses sharedClasses{kLarder2Table};
class SharedClasses {
public:
    explicit SharedClasses(const GameTable& table) { SharedGame::install(table); }

private:
    InstructDialog::InstructDialogClass m_instructions;
    OptionsSprite::OptionsSpriteClass m_options;
    ProfileInputPrompt::ProfileInputPromptClass m_prompt;
    ProfileList::ProfileListClass m_profiles;
    StoryBoard::StoryBoardClass m_story;
};

} // namespace larder_shared
