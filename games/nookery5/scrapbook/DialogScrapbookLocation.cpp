// The location pages of the scrapbook: keepsakes, silhouettes, stars and
// counters, and the pointer on them.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/media/Renderer.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/engine/Silhouette.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/scrapbook/ScrapbookRules.h"
#include "games/nookery5/scrapbook/ScrapbookSupport.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>

namespace nookery5 {

namespace {

// The same 10 from which completionStarFrame gives a star, so a round counted as won has a star
// frame. Change both together.
constexpr int kWonScore = 10;
constexpr int kStoryReplay = 5;
constexpr int kAtticStartedFromBook = 9;
constexpr float kSilhouetteAlpha = 0.3f;

// The counters in page order: hints, thermometers, cameras, exploding cans,
// picture frame; each a count label and a total label.
constexpr std::array<const char*, 2 * DialogScrapbook::kCounters> kCounterLabels = {
    "HINT_OF_1",   "HINT_OF_2",          "THERMOMETER_OF_1",   "THERMOMETER_OF_2",  "CAMERA_OF_1",
    "CAMERA_OF_2", "EXPLODINGCANS_OF_1", "EXPLODINGCANS_OF_2", "PICTUREFRAME_OF_1", "PICTUREFRAME_OF_2"};
// The counters' "OF" pictures fade in in this order.
constexpr std::array<int, DialogScrapbook::kCounters> kOfOrder = {0, 2, 1, 4, 3};
// A position counted from 0, hence compared with index(counter); the counter loops themselves run
// from 1.
constexpr int kCamerasCounter = 2;

// Page 1 reads entry 0. The page must be that of a location: 0 would wrap to a huge index.
std::string pageCode(int page) { return LOCATION_CODES[static_cast<std::size_t>(page - 1)]; }

template <std::size_t N>
int countSet(const std::array<bool, N>& flags)
{
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

} // namespace

// Reads the places for all 12 locations in one go, so building a page needs no layout lookups for
// them. Taking off the dialog's origin turns the layout's values into places inside the dialog:
// were kDialogX 100, a layout X of 500 would become 400.
void DialogScrapbook::readPositions()
{
    for (int location = 1; location <= 12; ++location)
        for (int k = 1; k <= kKeepsakes; ++k) {
            const std::string key = std::to_string(location) + "_" + std::to_string(k);
            m_keepsakePositions[index(location)][index(k)] = {
                scrapbookFloat("KEEPSAKE_LOCATION_" + key + "_X") - kDialogX,
                scrapbookFloat("KEEPSAKE_LOCATION_" + key + "_Y") - kDialogY};
            m_starPositions[index(location)][index(k)] = {scrapbookFloat("STAR_LOCATION_" + key + "_X") - kDialogX,
                                                          scrapbookFloat("STAR_LOCATION_" + key + "_Y") - kDialogY};
        }
}

// Has to run for the current page before showKeepsakes, showSilhouettes and showStars, which all
// go by these results. Without a player each score is 0 and no round is won.
void DialogScrapbook::readRoundResults()
{
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    for (int k = 1; k <= kKeepsakes; ++k) {
        const int score = player ? player->roundScores[index(scrapbookPage)][index(k)] : 0;
        // A score of 13 is stored as won with 13, a score of 9 as not won with 9.
        m_roundResults[index(k)] = {score >= kWonScore, score};
    }
}

// The same nodes serve every location page and are dressed for the current one. readPositions must
// have filled the table of places before.
void DialogScrapbook::buildKeepsakes()
{
    const std::string code = pageCode(scrapbookPage);
    for (int k = 1; k <= kKeepsakes; ++k) {
        Vantor::SmartPtr<Keepsake>& keepsake = m_keepsakes[index(k)];
        if (!keepsake)
            keepsake = new Keepsake();
        const std::string name = "KEEPSAKE_" + code + "_" + std::to_string(k);
        keepsake->setImage(scrapbookImage("sceneattic", name));
        const Vantor::Point_t<float> at = m_keepsakePositions[index(scrapbookPage)][index(k)];
        keepsake->setPosition(at.x, at.y);
        // clickKeepsake replays by this number and the name set below. hideKeepsakes puts the
        // number back to 1, so it has to be set again for each page.
        keepsake->round = k;
        keepsake->setName(Vantor::UTF8String(code));
        keepsake->setCommand(name);
        placeBelowFlip(keepsake.get());
    }
}

// Must follow buildKeepsakes: image, size, place and name come from the keepsake of the same slot,
// which is dereferenced without a test.
void DialogScrapbook::buildSilhouettes()
{
    // Without an application or a renderer the silhouette keeps whatever image it had, while its
    // alpha, place and name are still set.
    const std::shared_ptr<Vantor::Renderer> renderer =
        Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    for (int k = 1; k <= kKeepsakes; ++k) {
        Vantor::SmartPtr<Keepsake>& silhouette = m_silhouettes[index(k)];
        if (!silhouette)
            silhouette = new Keepsake();
        const Keepsake& keepsake = *m_keepsakes[index(k)];
        if (renderer) {
            // The shared pointer holds the frame while makeSilhouette works on the raw one. A
            // keepsake without an image passes null.
            const std::shared_ptr<Vantor::ImageFrame> own = keepsake.image() ? keepsake.image()->frame(0) : nullptr;
            silhouette->setImage(Vantor::makeSilhouette(*renderer, own.get(), static_cast<int>(keepsake.width()),
                                                        static_cast<int>(keepsake.height())));
        }
        silhouette->setAlpha(kSilhouetteAlpha);
        silhouette->setPosition(keepsake.x(), keepsake.y());
        silhouette->round = k;
        silhouette->setName(keepsake.getName());
        placeBelowFlip(silhouette.get());
    }
}

// The stars share one picture and differ by frame, so they are made once; showStars chooses frame
// and place for each page.
void DialogScrapbook::buildStars()
{
    for (auto& star : m_stars) {
        if (star)
            continue;
        star = new Vantor::Sprite(0.0f, 0.0f, scrapbookImage("dialogscrapbook", "COMPLETION_STARS"));
        star->setVisible(false);
    }
}

void DialogScrapbook::bindCounters()
{
    if (m_countersBound)
        return;
    // Set before the lookups, so the template is searched once even when some labels are absent.
    // Their slots stay null, which setCounters tests for.
    m_countersBound = true;
    for (std::size_t i = 0; i < kCounterLabels.size(); ++i) {
        m_counterLabels[i] = nookery_shared::templateChildAs<Vantor::Label>(*this, kCounterLabels[i]);
        if (m_counterLabels[i])
            m_counterLabels[i]->setAnchorPoint(Vantor::AnchorPoint::kTop);
    }
    for (int counter = 1; counter <= kCounters; ++counter) {
        Vantor::Label* count = counterCount(counter);
        // The "OF" picture stands 15 right of and 8 below its count label: a label at 100, 50 puts
        // it at 115, 58. The labels must therefore be bound first; without one the picture goes to
        // 0, 0.
        m_ofSprites[index(counter)] =
            new Vantor::Sprite(count ? count->x() + 15.0f : 0.0f, count ? count->y() + 8.0f : 0.0f,
                               scrapbookImage("dialogscrapbook", "OF"));
    }
}

// Shows the slots of won rounds and hides the others, while showSilhouettes does the reverse, so
// each slot shows one of the two.
void DialogScrapbook::showKeepsakes()
{
    for (int k = 1; k <= kKeepsakes; ++k) {
        Keepsake& keepsake = *m_keepsakes[index(k)];
        if (!m_roundResults[index(k)].won) {
            keepsake.setVisible(false);
            continue;
        }
        bringToTop(&keepsake);
        keepsake.hoverEnabled = true;
        fadeIn(&keepsake);
    }
}

void DialogScrapbook::showSilhouettes()
{
    for (int k = 1; k <= kKeepsakes; ++k) {
        Keepsake& silhouette = *m_silhouettes[index(k)];
        // Cleared before the test below, so that a silhouette about to be hidden loses its marks
        // too.
        silhouette.selected = false;
        silhouette.tinted = false;
        if (m_roundResults[index(k)].won) {
            silhouette.setVisible(false);
            continue;
        }
        bringToTop(&silhouette);
        fadeIn(&silhouette);
    }
}

void DialogScrapbook::fillPageCounters()
{
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    std::array<int, kCounters> counts{};
    if (player) {
        const std::size_t at = index(scrapbookPage);
        // The order must match kCounterLabels, because setCounters pairs counts with labels by
        // position alone.
        counts = {countSet(player->hintsFound[at]), countSet(player->thermometersFound[at]),
                  countSet(player->camerasFound[at]), countSet(player->explodablesFound[at]),
                  player->collectablesFound[at] ? 1 : 0};
    }
    setCounters(counts, {"4", "2", "2", "3", "1"});
}

// Serves both the location pages and the appendix totals. A label absent from the template is
// skipped, and layout runs after each new text. It ends by showing the counters, so callers need
// no further step.
void DialogScrapbook::setCounters(const std::array<int, kCounters>& counts,
                                  const std::array<const char*, kCounters>& totals)
{
    for (int counter = 1; counter <= kCounters; ++counter) {
        if (Vantor::Label* count = counterCount(counter)) {
            count->setText(Vantor::UTF8String(std::to_string(counts[index(counter)])));
            count->layout();
        }
        if (Vantor::Label* total = counterTotal(counter)) {
            total->setText(Vantor::UTF8String(totals[index(counter)]));
            total->layout();
        }
    }
    showCounters();
}

void DialogScrapbook::showCounters()
{
    for (int counter = 1; counter <= kCounters; ++counter) {
        Vantor::Label* count = counterCount(counter);
        Vantor::Label* total = counterTotal(counter);
        fadeIn(count);
        fadeIn(total);
        placeBelowFlip(count);
        if (index(counter) == kCamerasCounter)
            bringToTop(total);
    }
    // These values already count from 0, so they are not passed through index().
    for (int counter : kOfOrder) {
        Vantor::Sprite* of = m_ofSprites[static_cast<std::size_t>(counter)].get();
        fadeIn(of);
        placeBelowFlip(of);
    }
}

// Needs the stars from buildStars, the places from readPositions and the current page's results
// from readRoundResults.
void DialogScrapbook::showStars()
{
    for (int k = 1; k <= kKeepsakes; ++k) {
        Vantor::Sprite& star = *m_stars[index(k)];
        const int frame = completionStarFrame(m_roundResults[index(k)].score);
        // A score of 14 gives frame 1. One below 10 gives -1, which is no frame: the old one
        // stays, unseen, because such a round is not won and its star is hidden below.
        if (frame >= 0)
            star.setFrame(frame);
        const Vantor::Point_t<float> at = m_starPositions[index(scrapbookPage)][index(k)];
        star.setPosition(at.x, at.y);
        placeBelowFlip(&star);
        if (m_roundResults[index(k)].won) {
            bringToTop(&star);
            fadeIn(&star);
        } else {
            star.setVisible(false);
        }
    }
}

// Hides both groups at once, without a fade, and clears their marks. A tint left over from an
// earlier page would make the first click on the next page replay a round.
void DialogScrapbook::hideKeepsakes()
{
    for (auto* group : {&m_keepsakes, &m_silhouettes})
        for (auto& keepsake : *group) {
            if (!keepsake)
                continue;
            keepsake->setVisible(false);
            keepsake->selected = false;
            keepsake->tinted = false;
            keepsake->round = 1;
        }
}

void DialogScrapbook::fadeOutCounters()
{
    // Binding first gives the loops their labels and pictures even when no counter has been filled
    // yet.
    bindCounters();
    for (auto& label : m_counterLabels)
        fadeOut(label.get());
    for (auto& of : m_ofSprites)
        fadeOut(of.get());
}

// Slots count from 1, and -1 stands for no hovered keepsake. Moving onto another keepsake selects
// it and uses up the message; any other move goes on to the base class.
bool DialogScrapbook::onMouseMove(const Vantor::MouseMessageData& at)
{
    for (int slot = 1; slot <= kKeepsakes; ++slot) {
        Keepsake* keepsake = m_keepsakes[index(slot)].get();
        if (slot == m_hoveredKeepsake || !keepsake || !keepsake->isInside(at))
            continue;
        // The guard keeps -1 away from index() when nothing was hovered before.
        if (m_hoveredKeepsake > 0)
            m_keepsakes[index(m_hoveredKeepsake)]->selected = false;
        m_hoveredKeepsake = slot;
        keepsake->selected = true;
        return true;
    }
    // Asks all slots again, including the hovered one that the loop skipped; otherwise resting on
    // a keepsake would look like leaving it.
    const bool overAny = std::any_of(m_keepsakes.begin(), m_keepsakes.end(),
                                     [&at](const auto& keepsake) { return keepsake && keepsake->isInside(at); });
    if (!overAny) {
        m_hoveredKeepsake = -1;
        for (auto& keepsake : m_keepsakes)
            if (keepsake)
                keepsake->selected = false;
    }
    return DialogNookery5::onMouseMove(at);
}

// The order decides who gets the press: an enlarged picture first, then the keepsakes with their
// stars, then the trophy-room button. Unless a picture was closed or a round replayed, the base
// class gets it as well.
bool DialogScrapbook::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (m_zoomedCollectable && m_zoomedCollectable->isVisible()) {
        m_zoomedCollectable->setVisible(false);
        return true;
    }
    for (int slot = 1; slot <= kKeepsakes; ++slot) {
        Keepsake* keepsake = m_keepsakes[index(slot)].get();
        Vantor::Sprite* star = m_stars[index(slot)].get();
        // A visible star counts as part of its keepsake, so a press on either one selects the same
        // round.
        const bool hit = (keepsake && keepsake->isVisible() && keepsake->isInside(at))
            || (star && star->isVisible() && star->isInside(at));
        if (hit && keepsake && clickKeepsake(slot))
            return true;
    }
    if (m_trophyRoomButton && m_trophyRoomButton->isVisible() && m_trophyRoomButton->isInside(at))
        handleMessage("OpenTrophyRoom", this);
    return DialogNookery5::onLeftDown(at);
}

// True when the click replayed the round: the book is then closing and the
// press goes no further.
bool DialogScrapbook::clickKeepsake(int slot)
{
    // A replay takes two clicks on the same keepsake: the first tints it, the second finds the
    // tint and starts the round. Each click clears the tint of the others, so slots 1, 2, 1 start
    // nothing, while 1, 2, 2 starts the round of slot 2.
    Keepsake& keepsake = *m_keepsakes[index(slot)];
    for (auto& other : m_keepsakes)
        if (other && other.get() != &keepsake)
            other->tinted = false;
    if (SceneAttic* attic = SceneAttic::named())
        attic->updateConsoleButtons(3);
    selectedLocation = keepsake.getName().str();
    selectedRound = keepsake.round;
    if (keepsake.tinted) {
        // Keeps the dialog, and with it the keepsake used below, alive until the return, even if
        // starting the round or closing the book releases other references.
        Vantor::SmartPtr<DialogScrapbook> hold(this);
        // The state is written before startRound, so it is already in place when the round starts.
        if (const std::shared_ptr<Nookery5Player> player = currentPlayer())
            player->atticState = kAtticStartedFromBook;
        SceneAttic::startRound(keepsake.getName().str(), keepsake.round, kStoryReplay);
        // scrapbookCloseOf reads this message as a round started from the book, with no update of
        // the attic's button.
        handleMessage("CloseScrapbook_NoButtonUpdate", this);
        return true;
    }
    keepsake.tinted = true;
    return false;
}

} // namespace nookery5
