// The map's presentation: the entry choreography, the scrolling location
// name and arrows, the legend, the dot on the world map and the side panels.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

namespace {

// The legend: one label per kind of special item, with the kind and the
// number of such items each location holds.
struct LegendEntry {
    // Name of the label node in the scene, looked up once in setUpLegend.
    const char* label;
    // Passed to countSpecialItemsFound. It is not the row's position in the table.
    int kind;
    // Shown as the second number of the label, the same for every location.
    int total;
};
// Row i belongs to m_legendIcons[i], so the rows cannot be reordered without also changing the
// indexes in kLegendFadeInOrder.
constexpr std::array<LegendEntry, 6> kLegend = {{
    {"Legend_Hints", 4, 4},
    {"Legend_Therms", 5, 2},
    {"Legend_Cameras", 9, 3},
    {"Legend_Suitcases", 10, 3},
    {"Legend_Powerup", 13, 2},
    {"Legend_PassportStamp", 11, 1},
}};
// The order in which the legend fades in, as indexes into kLegend.
constexpr std::array<int, 6> kLegendFadeInOrder = {1, 2, 0, 3, 5, 4};

// The script functions that run arrow i (1-6) slowly and fast.
constexpr std::array<const char*, SceneMap::kArrows> kSlowScrolls = {
    "scrollRightToLeft", "scrollLeftToRight", "scrollLeftToRight",
    "scrollLeftToRight", "scrollLeftToRight", "scrollRightToLeft",
};
// Entry i-1 serves arrow i, as in the slow table, so both need exactly one entry per arrow.
constexpr std::array<const char*, SceneMap::kArrows> kFastScrolls = {
    "fastScrollRightToLeft", "fastScrollLeftToRight", "fastScrollRightToLeft",
    "fastScrollLeftToRight", "fastScrollLeftToRight", "fastScrollRightToLeft",
};

} // namespace

// Keeps the names and positions that startEntryChoreography later puts back. It has to run before
// the entry, which otherwise finds an empty list and moves no sprite.
void SceneMap::recordChoreographyEntries() { m_choreography = recordChoreography(*this, "choreographyEntries", 2); }

void SceneMap::startEntryChoreography()
{
    for (const auto& record : m_choreography) {
        // Nodes are looked up by name at each entry, so one that is no longer in the scene is
        // skipped.
        Vantor::GameNode* sprite = required(record->name.str());
        if (!sprite)
            continue;
        // The recorded place is restored first, so the script animates from the same position
        // however far the sprite has moved since.
        sprite->setPosition(record->x, record->y);
        Vantor::callLuaGlobal(luaGlobal("choreographSprite"), std::string("entry"), sprite, sprite->name(), 2);
    }
    Vantor::callLuaGlobal(luaGlobal("startSequence_OnEntry"), this, 1500);
    Vantor::callLuaGlobal(luaGlobal("updateBrochureStars"), this, 3000);
}

// Only raises the wait cursor; launchSelectedRound takes it down again.
void SceneMap::startExitChoreography() { pushWaitCursor(); }

void SceneMap::setUpScrollingName()
{
    Vantor::SmartPtr<Vantor::Sprite> name = requiredAs<Vantor::Sprite>("Scrolling_Location_Name");
    if (name) {
        name->setVisible(true);
        // Far off to the left, so that the test in updateScrollingName counts the name as gone and
        // lets its first run begin.
        name->setPosition(-2000.0f, 0.0f);
    }
    // Added even when null: the name's place at index 0 is what puts arrow i at index i.
    m_scrollSprites.push_back(name);
    for (int i = 1; i <= kArrows; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> arrow = requiredAs<Vantor::Sprite>(numbered("Scrolling_Arrow", i));
        if (arrow)
            arrow->setVisible(false);
        m_scrollSprites.push_back(arrow);
    }
}

// Starts the next run of the location name, but only once the last has left the screen, so a
// change of location shows from the following run on.
void SceneMap::updateScrollingName()
{
    Vantor::Sprite* name = m_scrollSprites.empty() ? nullptr : m_scrollSprites.front().get();
    std::shared_ptr<Nookery6Player> current = player();
    if (!name || !current)
        return;
    // While a round is starting, the run in progress is cancelled and no new one begins.
    if (m_startingRound) {
        Vantor::callLuaGlobal(luaGlobal("cancelAllAnims"), name);
        return;
    }
    // A name 600 wide is still partly in view at x -599 and returns here; at -600 it is gone and
    // may be changed.
    if (name->x() > -name->width())
        return;
    // Frames count from 0 and locations from 1, so location 7 shows frame 6.
    name->setFrame(current->currentContainer - 1);
    if (m_localizedMapPanel)
        m_localizedMapPanel->moveBehind(name);
    Vantor::callLuaGlobal(luaGlobal("updateScrollingLocaleName"), this, name);
}

// Can be called again and again: a hidden arrow counts as idle and is started, a visible one is
// left to finish. While a round is starting, all of them are hidden and cancelled instead.
void SceneMap::startArrowScrolling()
{
    // Starts at 1 because index 0 is the location name.
    for (std::size_t i = 1; i < m_scrollSprites.size(); ++i) {
        Vantor::Sprite* arrow = m_scrollSprites[i].get();
        if (!arrow)
            continue;
        if (m_startingRound) {
            arrow->setVisible(false);
            Vantor::callLuaGlobal(luaGlobal("cancelAllAnims"), arrow);
        } else if (!arrow->isVisible()) {
            // The table counts from 0, but the script is given the arrow's own number, 1-6.
            Vantor::callLuaGlobal(luaGlobal(kSlowScrolls[i - 1]), this, arrow, static_cast<int>(i));
        }
    }
}

// Unlike the slow start, this also hands over arrows that are already visible.
void SceneMap::startFastArrowScrolling()
{
    for (std::size_t i = 1; i < m_scrollSprites.size(); ++i)
        if (Vantor::Sprite* arrow = m_scrollSprites[i].get())
            Vantor::callLuaGlobal(luaGlobal(kFastScrolls[i - 1]), this, arrow, static_cast<int>(i));
}

void SceneMap::setUpLegend()
{
    m_mapDot = requiredAs<Vantor::Sprite>("LEGEND_MAP_DOT");
    if (m_mapDot) {
        m_mapDot->becomeChildOf(this);
        m_mapDot->setVisible(false);
    }
    for (const char* name : {"MAP_LEGEND_BACKGROUND", "MAP_SPECIALPIECETEXT_BACKGROUND"})
        if (Vantor::GameNode* node = required(name))
            node->setVisible(false);
    for (std::size_t i = 0; i < kLegend.size(); ++i) {
        m_legendIcons[i] = requiredAs<Vantor::Label>(kLegend[i].label);
        if (m_legendIcons[i])
            m_legendIcons[i]->setAnchorPoint(0u);
    }
    // Works on the labels gathered just above, so it has to follow the loop.
    hideLegend();
}

void SceneMap::hideLegend()
{
    for (const auto& label : m_legendIcons)
        if (label)
            label->setVisible(false);
}

void SceneMap::updateLegend()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    // Each label reads as found count, gap and total: one item found of a kind with four gives 1
    // and 4.
    for (std::size_t i = 0; i < kLegend.size(); ++i)
        if (m_legendIcons[i])
            m_legendIcons[i]->setText(Vantor::UTF8String(
                std::to_string(current->countSpecialItemsFound(current->currentContainer, kLegend[i].kind)) + "       "
                + std::to_string(kLegend[i].total)));
}

void SceneMap::fadeInLegend()
{
    Vantor::callLuaGlobal(luaGlobal("startLegendTextSound"), this);
    // The order list turns into rows 1, 2, 0, 3, 5, 4, so the therms label comes first and the
    // powerup label last.
    for (int index : kLegendFadeInOrder) {
        Vantor::Label* label = m_legendIcons[static_cast<std::size_t>(index)].get();
        if (!label)
            continue;
        // Set to zero first, so that a label left opaque by an earlier legend does not flash
        // before it fades in.
        label->setAlpha(0.0f);
        Vantor::callLuaGlobal(luaGlobal("fadeInLegendText"), this, label, 1);
    }
}

void SceneMap::fadeOutLegend()
{
    // Only a legend fully shown fades: one fading already is left alone.
    if (!m_legendIcons[0] || m_legendIcons[0]->color().alpha() != 1.0f || !animationGroup())
        return;
    // The first label's alpha was judged for all six, so they fade together or not at all.
    for (const auto& label : m_legendIcons)
        if (label)
            animationGroup()->addChild(Vantor::ModifierAlpha::create(label.get(), 1.0f, 0.0f, 1));
}

void SceneMap::updateMapDot()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || !m_mapDot)
        return;
    Vantor::LuaVar places = luaGlobal("LegendWorldLocations").get();
    // A missing table gives an empty value, so a missing table and a missing entry both end in the
    // branch below.
    Vantor::LuaVar place = places.isTable() ? places.getField(current->currentContainer).get() : Vantor::LuaVar();
    Vantor::GameNode* background = required("MAP_LEGEND_BACKGROUND");
    if (!place.isTable() || !background) {
        Vantor::log("SceneMap: LegendWorldLocations has no place for location %d; the map dot stays",
                    current->currentContainer);
        return;
    }
    // The script's coordinates count from the legend background: with that at 500, 300, a place of
    // 40, 25 puts the dot at 540, 325.
    m_mapDot->setPosition(background->x() + place.getField("x").get().toFloat(),
                          background->y() + place.getField("y").get().toFloat());
}

void SceneMap::fadeInMapDot()
{
    if (!m_mapDot)
        return;
    m_mapDot->becomeChildOf(this);
    Vantor::callLuaGlobal(luaGlobal("fadeInMapDot"), this, m_mapDot);
}

void SceneMap::fadeOutMapDot() { Vantor::callLuaGlobal(luaGlobal("fadeOutMapDot"), m_mapDot); }

void SceneMap::updateSidePanels()
{
    std::shared_ptr<Nookery6Player> current = player();
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (!current || !loader)
        return;
    // Location 7 takes the images "llmap_7" and "ppmap_7".
    const std::string n = std::to_string(current->currentContainer);
    if (m_localizedMapPanel)
        m_localizedMapPanel->setImage(loader->getImage("scenemap", "llmap_" + n));
    if (m_promoPanel)
        m_promoPanel->setImage(loader->getImage("scenemap", "ppmap_" + n));
}

void SceneMap::slideInPanels()
{
    // A slide asked for after a round has begun to start hides the panels instead of bringing them
    // in over the exit.
    if (m_startingRound) {
        for (Vantor::Sprite* panel : {m_localizedMapPanel.get(), m_promoPanel.get()})
            if (panel)
                panel->setVisible(false);
        return;
    }
    if (!animationGroup())
        return;
    if (m_localizedMapPanel)
        animationGroup()->addChild(
            Vantor::ModifierLocationLine::create(m_localizedMapPanel.get(), m_localizedMapPanel->x(),
                                                 m_localizedMapPanel->y(), 0.0f, m_localizedMapPanel->y(), 400, 1));
    // The right panel stops with its right edge at 800: one 250 wide ends at x 550. The left one
    // ends at x 0.
    if (m_promoPanel)
        animationGroup()->addChild(
            Vantor::ModifierLocationLine::create(m_promoPanel.get(), m_promoPanel->x(), m_promoPanel->y(),
                                                 800.0f - m_promoPanel->width(), m_promoPanel->y(), 400, 1));
}

void SceneMap::slideOutPanels()
{
    if (!animationGroup())
        return;
    for (Vantor::Sprite* panel : {m_localizedMapPanel.get(), m_promoPanel.get()}) {
        if (!panel)
            continue;
        // Each panel leaves by its own width, the left one to the left and the other to the right,
        // counted from where it stands: 550 with a width of 250 ends at 800.
        const float shift = panel == m_localizedMapPanel.get() ? -panel->width() : panel->width();
        animationGroup()->addChild(Vantor::ModifierLocationLine::create(panel, panel->x(), panel->y(),
                                                                        panel->x() + shift, panel->y(), 400, 1));
    }
}

} // namespace nookery6
