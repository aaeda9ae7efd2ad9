#pragma once
#include "games/larder_shared/Customer.h"
#include "games/larder_shared/FaderSprite.h"
#include "games/larder_shared/GameTable.h"
#include "games/larder_shared/InstructDialog.h"
#include "games/larder_shared/OptionsSprite.h"
#include "games/larder_shared/ProfileInputPrompt.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/StoryBoard.h"

namespace larder_shared {

// The class records of the shared dialogs and sprites, for the data
// manifest to create them by name, and the game's table they follow. Each
// program holds one static instance in its game library:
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
    FaderSprite::FaderSpriteClass m_fader;
    RainSprite::RainSpriteClass m_rain;
    SparkleSprite::SparkleSpriteClass m_sparkle;
    Customer::CustomerClass m_customer;
    ShopItemSprite::ShopItemSpriteClass m_shopItem;
};

} // namespace larder_shared
