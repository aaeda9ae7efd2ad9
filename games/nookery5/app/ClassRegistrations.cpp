// The class records and creators of the game, set up before main: the
// game's classes first, then the engine classes the game makes by name that
// the engine does not register itself. Each record stands next to its
// creator; classes made only by code get a record alone.
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceObject.h"
#include "engine/frame/resources/ResourceStream.h"
#include "engine/gui/Button.h"
#include "engine/gui/ButtonURL.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelInput.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/gui/ToolTipLabel.h"
#include "engine/gui/Tooltip.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/media/image/Mask.h"
#include "engine/media/image/ResourceImage.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneTransition.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/attic/Keepsake.h"
#include "games/nookery5/attic/KeepsakeContainer.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogHelp.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogMenu.h"
#include "games/nookery5/dialogs/DialogNameInput.h"
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery5/dialogs/DialogPause.h"
#include "games/nookery5/dialogs/DialogPlayerSelect.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/dialogs/DialogYesNo.h"
#include "games/nookery5/engine/ClassRecordTable.h"
#include "games/nookery5/engine/CreatorRegistry.h"
#include "games/nookery5/engine/OneFrameButton.h"
#include "games/nookery5/engine/SceneTransitionAlpha.h"
#include "games/nookery5/rounds/BonusItemPair.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/ItemGroup.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/rounds/SceneGameBonus.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/screens/SceneLoad.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery5/screens/SceneSelection.h"
#include "games/nookery5/screens/SceneSplash.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "games/nookery5/screens/SceneVignette.h"
#include "games/nookery5/screens/SpriteTrophy.h"
#include "games/nookery_shared/RequestBubble.h"

namespace nookery5 {
namespace {

using Vantor::ClassRecordTable;
using Vantor::ClassRegistration;
using Vantor::CreatorRegistry;
using Vantor::nodeFactory;

// Players and score entries of the saved files: a T that reads its node.
template <class T>
class SavedItemFactory : public Vantor::SharedFactory {
public:
    // A Lua description gives null: these items are built from a property alone, in the method
    // below.
    std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar&) override { return nullptr; }
    // Builds a default T first and lets it read its own fields, so T needs a default constructor
    // and a readProperties that takes the result of asPropertyNode. Nookery5Player::readProperties
    // returns at once on a null node, so a player made from one keeps its default values.
    std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override
    {
        auto item = std::make_shared<T>();
        item->readProperties(Vantor::asPropertyNode(property));
        return item;
    }
};

// Wraps the factory for one saved type as the base pointer that a registration takes as its last
// argument. It serves the types that fill themselves through readProperties, where the scenes,
// dialogs and sprites below use nodeFactory instead.
template <class T>
std::shared_ptr<Vantor::SharedFactory> saved()
{
    return std::make_shared<SavedItemFactory<T>>();
}

// A record of a class that has no C++ type of its own yet.
struct RecordOnly {
    // Defines the name and its bases only. No C++ type is bound to the record and no creator is
    // registered, so the name can be looked up in the table but this object gives no way to make
    // one.
    RecordOnly(const char* name, std::initializer_list<const char*> bases)
    {
        ClassRecordTable::instance().define(name, bases);
    }
};

// An engine class: its record exists; the type answers it, and with a
// factory the game creates it by name.
template <class T>
struct EngineClass {
    // Unlike ClassRegistration, this takes no bases, because it defines no record and works on one
    // that is already there. The two optional arguments belong together: typeName is the name the
    // creator answers to, and it may differ from the record's name.
    explicit EngineClass(const char* name, const char* typeName = nullptr,
                         std::shared_ptr<Vantor::Factory> factory = nullptr)
    {
        // The result of find is dereferenced at once, so a record with exactly this name must be
        // in the table before this constructor runs. A misspelled name would fail here, during
        // static initialisation and before main.
        ClassRecordTable::instance().bindType(typeid(T), *ClassRecordTable::instance().find(name));
        // Both parts are needed for a creator. With neither given, as for GameNode below, the
        // object stops after binding the type.
        if (typeName && factory)
            CreatorRegistry::instance().registerCreator(typeName, std::move(factory));
    }
};

// The game's classes, each after its bases.
const ClassRegistration<DialogNookery5> kDialogNookery5("DialogNookery5", {"Dialog"}, "DialogNookery5",
                                                        nodeFactory<DialogNookery5>());
// The base is given by its record name, and the record "DialogNookery5" is defined by the object
// just above. Objects of one source file are initialised from top to bottom, so a class must stay
// below the bases that are registered here.
const ClassRegistration<DialogHelp> kDialogHelp("DialogHelp", {"DialogNookery5"}, "DialogHelp",
                                                nodeFactory<DialogHelp>());
const ClassRegistration<DialogMedium> kDialogMedium("DialogMedium", {"DialogNookery5"}, "DialogMedium",
                                                    nodeFactory<DialogMedium>());
const ClassRegistration<DialogMenu> kDialogMenu("DialogMenu", {"DialogNookery5"}, "DialogMenu",
                                                nodeFactory<DialogMenu>());
const ClassRegistration<DialogNameInput> kDialogNameInput("DialogNameInput", {"DialogNookery5"}, "DialogNameInput",
                                                          nodeFactory<DialogNameInput>());
const ClassRegistration<DialogPause> kDialogPause("DialogPause", {"DialogNookery5"}, "DialogPause",
                                                  nodeFactory<DialogPause>());
const ClassRegistration<DialogPlayerSelect> kDialogPlayerSelect("DialogPlayerSelect", {"DialogNookery5"},
                                                                "DialogPlayerSelect",
                                                                nodeFactory<DialogPlayerSelect>());
const ClassRegistration<DialogSettings> kDialogSettings("DialogSettings", {"DialogNookery5"}, "DialogSettings",
                                                        nodeFactory<DialogSettings>());
const ClassRegistration<DialogYesNo> kDialogYesNo("DialogYesNo", {"DialogNookery5"}, "DialogYesNo",
                                                  nodeFactory<DialogYesNo>());
const ClassRegistration<DialogScrapbook> kDialogScrapbook("DialogScrapbook", {"DialogNookery5"}, "DialogScrapbook",
                                                          nodeFactory<DialogScrapbook>());
// No type name and no factory, so this is a record without a creator.
// Nookery5Main::createGameSettings makes the settings object directly with make_unique.
const ClassRegistration<Nookery5GameSettings> kSettings("Nookery5GameSettings", {"GameSettings"});
const ClassRegistration<Nookery5Main> kMain("Nookery5Main", {"Application"});
// The creator's name comes from the class's own constant, the same one setupHighScores passes to
// acceptEntryType. Using the constant in both places keeps the accepted name and the registered
// creator in step.
const ClassRegistration<Nookery5ScoreEntry> kScoreEntry("Nookery5ScoreEntry", {"HighScoreEntry"},
                                                        Nookery5ScoreEntry::kTypeName, saved<Nookery5ScoreEntry>());
// The same constant is written into the saved node by Nookery5Player::writeProperties and accepted
// by setupPlayers. Changing its value would leave players saved under the old name without this
// creator.
const ClassRegistration<Nookery5Player> kPlayer("Nookery5Player", {"AbstractPlayer"}, Nookery5Player::kTypeName,
                                                saved<Nookery5Player>());
// A class with several bases lists each one by record name; here the sprite base comes first and
// the listener interface second.
const ClassRegistration<FindableItem> kFindableItem("FindableItem", {"Sprite", "iInputListener"}, "FindableItem",
                                                    nodeFactory<FindableItem>());
const ClassRegistration<Keepsake> kKeepsake("Keepsake", {"Sprite", "iInputListener"}, "Keepsake",
                                            nodeFactory<Keepsake>());
const ClassRegistration<KeepsakeContainer> kKeepsakeContainer("KeepsakeContainer",
                                                              {"Sprite", "iInputListener", "iHitMask"},
                                                              "KeepsakeContainer", nodeFactory<KeepsakeContainer>());
const ClassRegistration<SpriteTrophy> kSpriteTrophy("SpriteTrophy", {"Sprite", "iInputListener"}, "SpriteTrophy",
                                                    nodeFactory<SpriteTrophy>());
// The record name carries no namespace, although the type lives in nookery_shared. There is no
// creator, so the name serves for records only.
const ClassRegistration<nookery_shared::RequestBubble> kRequestBubble("RequestBubble", {"Sprite"});
// This type is in the Vantor namespace but is registered like a game class: ClassRegistration
// defines the record itself, where EngineClass would need to find one already made.
const ClassRegistration<Vantor::OneFrameButton> kOneFrameButton("OneFrameButton", {"Button"}, "OneFrameButton",
                                                                nodeFactory<Vantor::OneFrameButton>());
// A name under "Modifier" and nothing more: since no type is bound here, a lookup that starts from
// a C++ type does not reach this record through this line.
const RecordOnly kModifierShake("ModifierShake", {"Modifier"});
// Base of the game's scenes that follow, so it has to be registered before them. It has a creator
// of its own as well and can be made by name.
const ClassRegistration<SceneNookery5> kSceneNookery5("SceneNookery5", {"Scene"}, "SceneNookery5",
                                                      nodeFactory<SceneNookery5>());
const ClassRegistration<SceneAttic> kSceneAttic("SceneAttic", {"SceneNookery5"}, "SceneAttic",
                                                nodeFactory<SceneAttic>());
const ClassRegistration<SceneBlitzMenu> kSceneBlitzMenu("SceneBlitzMenu", {"SceneNookery5"}, "SceneBlitzMenu",
                                                        nodeFactory<SceneBlitzMenu>());
const ClassRegistration<SceneBlitzTimes> kSceneBlitzTimes("SceneBlitzTimes", {"SceneNookery5"}, "SceneBlitzTimes",
                                                          nodeFactory<SceneBlitzTimes>());
// The round frame is only ever a base: a record, no creator.
const ClassRegistration<SceneGameBase> kSceneGameBase("SceneGameBase", {"SceneNookery5"});
const ClassRegistration<SceneLoad> kSceneLoad("SceneLoad", {"SceneNookery5"}, "SceneLoad", nodeFactory<SceneLoad>());
const ClassRegistration<SceneSelection> kSceneSelection("SceneSelection", {"SceneNookery5"}, "SceneSelection",
                                                        nodeFactory<SceneSelection>());
const ClassRegistration<SceneTrophy> kSceneTrophy("SceneTrophy", {"SceneNookery5"}, "SceneTrophy",
                                                  nodeFactory<SceneTrophy>());
const ClassRegistration<SceneVignette> kSceneVignette("SceneVignette", {"SceneNookery5"}, "SceneVignette",
                                                      nodeFactory<SceneVignette>());
// The records form a chain here: SceneGame, SceneGameBase, SceneNookery5, Scene. The first three
// are defined in this file, base first, and "Scene" is an engine record.
const ClassRegistration<SceneGame> kSceneGame("SceneGame", {"SceneGameBase"}, "SceneGame", nodeFactory<SceneGame>());
const ClassRegistration<SceneGameBonus> kSceneGameBonus("SceneGameBonus", {"SceneGameBase"}, "SceneGameBonus",
                                                        nodeFactory<SceneGameBonus>());
// Stands directly on the engine's "Scene", not on SceneNookery5 like most of the game's scenes, so
// a kind test for "SceneNookery5" should not expect to match it.
const ClassRegistration<SceneSplash> kSceneSplash("SceneSplash", {"Scene"}, "SceneSplash", nodeFactory<SceneSplash>());
// The base is named by its record, not by its C++ type. That is why it can stand above
// kSceneTransition, which only binds the type to that engine record.
const ClassRegistration<SceneTransitionTitle> kSceneTransitionTitle("SceneTransitionTitle", {"SceneTransition"},
                                                                    "SceneTransitionTitle",
                                                                    nodeFactory<SceneTransitionTitle>());
// This class and the next are records directly under "BaseObject" with no creator, so they are not
// made by name through this registry.
const ClassRegistration<ItemGroup> kItemGroup("ItemGroup", {"BaseObject"});
const ClassRegistration<BonusItemPair> kBonusItemPair("BonusItemPair", {"BaseObject"});

// The engine's classes that the game makes by name or tests by record.
const EngineClass<Vantor::GameNode> kGameNode("GameNode");
// Bindings such as this one connect the C++ type to the engine's record and leave creation alone.
// The game's classes above name several of these records as bases, for example "Sprite", "Button"
// and "Dialog".
const EngineClass<Vantor::Sprite> kSprite("Sprite");
const EngineClass<Vantor::Label> kLabel("Label");
const EngineClass<Vantor::Button> kButton("Button");
const EngineClass<Vantor::Dialog> kDialog("Dialog");
// Here the type name and the factory are both given, so besides the binding a creator is
// registered, under the same name as the record.
const EngineClass<Vantor::Scene> kScene("Scene", "Scene", nodeFactory<Vantor::Scene>());
const EngineClass<Vantor::SceneTransition> kSceneTransition("SceneTransition", "SceneTransition",
                                                            nodeFactory<Vantor::SceneTransition>());
// The two names differ: the record is found as "SceneTransitionAlpha", while data that wants one
// made must ask for "AlphaTransition". Swapping the arguments would make the record lookup use the
// wrong name.
const EngineClass<Vantor::SceneTransitionAlpha> kAlpha("SceneTransitionAlpha", "AlphaTransition",
                                                       nodeFactory<Vantor::SceneTransitionAlpha>());
// As with the alpha transition, the creator answers to a different name than the record:
// "FadeBlackTransition" makes the class recorded as "SceneTransitionFadeBlack".
const EngineClass<Vantor::SceneTransitionFadeBlack> kFadeBlack("SceneTransitionFadeBlack", "FadeBlackTransition",
                                                               nodeFactory<Vantor::SceneTransitionFadeBlack>());
const EngineClass<Vantor::GameTree> kGameTree("GameTree");
// Made by name through the engine's own creators; their records let a kind
// test or a text form name them too.
const EngineClass<Vantor::LabelStyle> kLabelStyle("LabelStyle");
const EngineClass<Vantor::ToolTipLabel> kToolTipLabel("ToolTipLabel");
const EngineClass<Vantor::Switch> kSwitch("Switch");
const EngineClass<Vantor::ButtonURL> kButtonURL("ButtonURL");
const EngineClass<Vantor::Slider> kSlider("Slider");
const EngineClass<Vantor::LabelInput> kLabelInput("LabelInput");
const EngineClass<Vantor::Tooltip> kTooltip("Tooltip");
const EngineClass<Vantor::SoundNode> kSoundNode("SoundNode");
const EngineClass<Vantor::ModifierFrame> kModifierFrame("ModifierFrame");
// Only the type is bound here. The creator for this class is registered further down under the
// shorter name "Image", and the one for ResourceFont under "Font".
const EngineClass<Vantor::ResourceImage> kResourceImage("ResourceImage");
const EngineClass<Vantor::ResourceFont> kResourceFont("ResourceFont");
const EngineClass<Vantor::Mask> kMask("Mask");
const EngineClass<Vantor::ResourceSound> kResourceSound("ResourceSound");
const EngineClass<Vantor::ResourceStream> kResourceStream("ResourceStream");
const EngineClass<Vantor::ResourceParticle> kResourceParticle("ResourceParticle");
// Images and fonts find the renderer when they load.
template <class T>
std::shared_ptr<Vantor::SharedFactory> resource()
{
    // Returned as the shared base pointer, so that one call form registers image, font and mask
    // factories alike.
    return std::make_shared<Vantor::ResourceFactory<T>>();
}
// A plain call cannot stand at namespace scope, so the three registrations run as part of
// initialising this constant. The comma operator evaluates them from left to right, drops their
// results and leaves true as the value. Nothing reads the constant, hence the attribute against an
// unused warning. By the time main runs the creators are in the registry, from where
// Nookery5Main::registerFactories installs them into the object factory.
[[maybe_unused]] const bool kImages =
    (CreatorRegistry::instance().registerCreator("Image", resource<Vantor::ResourceImage>()),
     CreatorRegistry::instance().registerCreator("Font", resource<Vantor::ResourceFont>()),
     CreatorRegistry::instance().registerCreator("Mask", resource<Vantor::Mask>()), true);

} // namespace
} // namespace nookery5
