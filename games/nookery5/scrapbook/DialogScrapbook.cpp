/*
 * Runs the scrapbook's page turning, from the first page shown to the closing of the book. A tab
 * click stores the old and new page in scrapbookPreviousPage and scrapbookPage and calls showPage,
 * which makes the lasting parts if needed, clears the old page and shows the new one. The
 * direction of the turn, 0 forward and 1 backward, sets the fade delays and decides whether title
 * and icon change at once or wait for script answers, which arrive through handleMessage. Stacking
 * depends on the order of calls, since becoming a child again puts a node on top.
 */
#include "games/nookery5/scrapbook/DialogScrapbook.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/media/AnchorPoint.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/scrapbook/ScrapbookRules.h"
#include "games/nookery5/scrapbook/ScrapbookSupport.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>
#include <optional>

namespace nookery5 {

namespace {

constexpr int kStoryFinished = 9;

} // namespace

DialogScrapbook::DialogScrapbook() = default;

DialogScrapbook::~DialogScrapbook() = default;

void DialogScrapbook::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery5::readProperties(node);
    m_closeButton = nookery_shared::templateChildAs<Vantor::Button>(*this, "BUTTON_CLOSE_SCRAPBOOK");
    if (!m_closeButton)
        return;
    m_closeButton->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
    m_closeButton->setCommand(kCloseViaCloseButton);
    m_closeButton->setEnabled(false);
    m_closeButton->setVisible(false);
}

void DialogScrapbook::show()
{
    DialogNookery5::show();
    if (!m_pageFlip) {
        m_pageFlip = new Vantor::Sprite(-40.0f, 0.0f, scrapbookImage("dialogscrapbook", "PAGE_FLIP"));
        // The flip scripts find it by this name.
        m_pageFlip->setName("PAGE_FLIP");
    }
    m_pageFlip->setVisible(false);
    // The flip sprite needs a parent before showPage runs: placeBelowFlip and placeAboveFlip use
    // it as a mark in the stack only while it has one.
    m_pageFlip->becomeChildOf(this);
    // Forced, because on opening the previous page may equal the current one and the page would
    // otherwise be taken for unchanged; not animated, so no page turn plays.
    showPage(true, false);
    if (storyStage == kStoryFinished) {
        // The finished story's book is left through the attic's own controls.
        if (m_closeButton) {
            m_closeButton->setEnabled(false);
            m_closeButton->setVisible(false);
        }
        return;
    }
    nookery5::callLua("delayScrapbookCloseButtonEnabled", {this});
}

void DialogScrapbook::hide()
{
    if (m_closeButton) {
        m_closeButton->resetInputState();
        m_closeButton->setEnabled(false);
    }
    clearPage();
    DialogNookery5::hide();
}

// Takes the answers of the scripts as well as the messages that close the book or lead to the
// trophy room. The last three messages use the title and icon without null tests of their own, so
// they must stay behind the test for both. An unknown message does nothing.
void DialogScrapbook::handleMessage(const std::string& message, Vantor::GameNode*)
{
    if (const std::optional<ScrapbookClose> closing = scrapbookCloseOf(message))
        close(*closing);
    else if (message == "OpenTrophyRoom")
        openTrophyRoom();
    else if (message == "DelayScrapbookCloseButtonEnabled") {
        if (m_closeButton) {
            m_closeButton->setEnabled(true);
            m_closeButton->setVisible(true);
        }
    } else if (!m_titleLabel || !m_pageIcon) {
        // The title and icon are made when a page is first shown: a script
        // may make the book and answer it before that, with nothing to change.
        return;
    } else if (message == "DelayUpdateScrapbookTitleAndIcon") {
        updatePageTitle();
        updatePageIcon();
        placeTitleAndIcon();
    } else if (message == "DelayScrapbookPageIcon")
        showDeferredIcon();
    else if (message == "DelayScrapbookPageTitle")
        showDeferredTitle();
}

void DialogScrapbook::close(const ScrapbookClose& closing)
{
    if (isClosing())
        return;
    // Keeps the book alive to the end of the method, as the attic's handlers or leaveScene may let
    // go of the last other reference.
    Vantor::SmartPtr<DialogScrapbook> hold(this);
    roundFromScrapbook = closing.roundFromScrapbook;
    if (SceneAttic* attic = SceneAttic::named()) {
        attic->onScrapbookClosed(closing.updateButton);
        attic->hideDarkOverlay();
    }
    leaveScene();
}

void DialogScrapbook::leaveScene()
{
    // The fade-out starts, but the book is taken off the scene at once: the
    // attic's own closing shows next, not a book fading over it.
    DialogNookery5::close();
    // Named with its class, so this runs the base version and not the fading one just called.
    Vantor::Dialog::close();
}

int DialogScrapbook::fadeDelay(float x) const { return scrapbookFadeDelay(m_flipDirection, x); }

// The delay follows from the node's x at the moment of the call and the current m_flipDirection,
// so moving the node afterwards does not change it.
void DialogScrapbook::fadeIn(Vantor::GameNode* node)
{
    if (!node)
        return;
    // Without the script the element still shows, only without motion.
    if (!callLuaWith("fadeInOnScrapbook", {nodeArgument(node), Vantor::LuaArgument::number(fadeDelay(node->x()))}))
        node->setVisible(true);
}

void DialogScrapbook::fadeOut(Vantor::GameNode* node)
{
    if (!node)
        return;
    if (!callLuaWith("fadeOutOnScrapbook", {nodeArgument(node), Vantor::LuaArgument::number(fadeDelay(node->x()))}))
        node->setVisible(false);
}

void DialogScrapbook::placeBelowFlip(Vantor::GameNode* node)
{
    if (node && m_pageFlip && m_pageFlip->parent())
        node->moveBehind(m_pageFlip.get());
    else if (node)
        node->becomeChildOf(this);
}

void DialogScrapbook::placeAboveFlip(Vantor::GameNode* node)
{
    if (node && m_pageFlip && m_pageFlip->parent())
        node->moveInFrontOf(m_pageFlip.get());
    else if (node)
        node->becomeChildOf(this);
}

void DialogScrapbook::bringToTop(Vantor::GameNode* node)
{
    if (node)
        node->becomeChildOf(this);
}

void DialogScrapbook::showPage(bool forceRefresh, bool animate)
{
    const int current = scrapbookPage;
    const int previous = scrapbookPreviousPage;
    const bool changed = previous != current || forceRefresh;
    // These two mark the tabs that change sides: going from 3 to 6 gives 3 and 6, so tabs 4, 5 and
    // 6 move to the left edge and fade in there, while going back from 6 to 3 moves the same three
    // to the right.
    scrapbookLowPage = std::min(previous, current);
    scrapbookHighPage = std::max(previous, current);
    if (previous != 0 && previous != current && animate) {
        playScrapbookSound("dialogscrapbook", "SFX_PAGE_TURN");
        if (previous < current) {
            callLuaWith("flipRightPage", {});
            // Set before clearPage, because the delays of its fades depend on the direction.
            m_flipDirection = 0;
        } else {
            callLuaWith("flipLeftPage", {});
            m_flipDirection = 1;
        }
        scrapbookPreviousPage = current;
    }
    buildTabs();
    buildTabIcons();
    bindPageEdges();
    bindSeparators();
    // The title and icon must exist before the updates below, which use them without a null test.
    ensureTitleLabel();
    ensurePageIcon();
    ensureZoomSprite();
    if (!changed)
        return;
    clearPage();
    showSeparators();
    // A forward turn waits in two stages. The script's first answer makes handleMessage run the
    // same three calls as the else branch; as long as m_flipDirection is still 0, updatePageTitle
    // and updatePageIcon then ask for one more answer each, and showDeferredTitle and
    // showDeferredIcon make the change.
    if (animate && m_flipDirection == 0) {
        nookery5::callLua("delayUpdateScrapbookTitleAndIcon", {this});
    } else {
        updatePageTitle();
        updatePageIcon();
        placeTitleAndIcon();
    }
    // clearPage has hidden the right tabs, the icons from page 2 on and both edges, which these
    // two calls bring back. Stacking comes second because updateTabs also raises icons and would
    // disturb the final order.
    updateTabs();
    stackTabsAndEdges();
    if (current == kAppendixPage) {
        buildBonusKeys();
        buildCollectableButtons();
        setUpSubtitles();
        lightBonusKeys();
        fillTotals();
        showCollectablesNodes();
        refreshSubtitles();
        showTrophyRoomButton();
    } else if (current >= 1 && current < kAppendixPage) {
        readPositions();
        readRoundResults();
        buildKeepsakes();
        buildSilhouettes();
        buildStars();
        bindCounters();
        showKeepsakes();
        showSilhouettes();
        fillPageCounters();
        showCollectablesNodes();
        refreshSubtitles();
        showStars();
    } else {
        Vantor::log("Scrapbook: there is no page %d", current);
    }
    refreshSubtitles();
    if (SceneAttic* attic = SceneAttic::named())
        attic->updateConsoleButtons(4);
}

// Hides stars, right tabs and edges at once and sends the title, icon, collectables nodes and
// subtitles through fadeOut. The left tabs are left to updateTabs, and the icon of page 1 stays
// because its loop starts at 2.
void DialogScrapbook::clearPage()
{
    for (auto& star : m_stars)
        if (star)
            star->setVisible(false);
    for (const Vantor::SmartPtr<Vantor::Button>& tab : m_rightTabs)
        if (tab)
            tab->setVisible(false);
    for (int page = 2; page <= kPages; ++page)
        if (Vantor::Sprite* icon = tabIcon(page))
            icon->setVisible(false);
    fadeOut(m_titleLabel.get());
    fadeOut(m_pageIcon.get());
    hideKeepsakes();
    fadeOutCounters();
    // On the first clear showCollectablesNodes has not run yet, so the nodes are bound here for
    // the loop below.
    bindCollectablesNodes();
    for (auto& node : m_collectablesNodes)
        fadeOut(node.get());
    for (auto& subtitle : m_subtitles)
        fadeOut(subtitle.get());
    if (m_pageEdgeLeft)
        m_pageEdgeLeft->setVisible(false);
    if (m_pageEdgeRight)
        m_pageEdgeRight->setVisible(false);
    fadeOutAppendix();
}

// Title and icon.

void DialogScrapbook::ensureTitleLabel()
{
    if (m_titleLabel)
        return;
    m_titleLabel = new Vantor::Label(0.0f, 0.0f, 200.0f, 30.0f, Vantor::Label::kAutoWidth,
                                     scrapbookFont("sceneattic", "TITLE_FONT"));
    m_titleLabel->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
}

// Starts with the image of the layout child, such as "ICON_4" for page 4, or with none if the
// layout lacks it. The sprite stays hidden until updatePageIcon or showDeferredIcon gives it the
// page's image.
void DialogScrapbook::ensurePageIcon()
{
    if (m_pageIcon)
        return;
    const std::string name = "ICON_" + std::to_string(scrapbookPage);
    auto* layoutIcon = dynamic_cast<Vantor::Sprite*>(child(name, true));
    m_pageIcon = new Vantor::Sprite(900.0f, 900.0f, layoutIcon ? layoutIcon->image() : nullptr);
    m_pageIcon->setVisible(false);
}

// Page 4 reads the text "4_LOCATION_NAME", page 13 reads "APPENDIX". The text is kept in
// m_titleText because a forward turn puts it on the label later, in showDeferredTitle.
void DialogScrapbook::updatePageTitle()
{
    const int page = scrapbookPage;
    m_titleText = Vantor::UTF8String(
        Vantor::gameText(page == kAppendixPage ? std::string("APPENDIX") : std::to_string(page) + "_LOCATION_NAME"));
    if (m_flipDirection == 0) {
        nookery5::callLua("delayScrapbookPageTitle", {m_titleLabel.get(), this});
        return;
    }
    m_titleLabel->setText(m_titleText);
    placeAboveFlip(m_titleLabel.get());
    m_titleLabel->layout();
    fadeIn(m_titleLabel.get());
}

void DialogScrapbook::updatePageIcon()
{
    if (m_flipDirection == 0) {
        nookery5::callLua("delayScrapbookPageIcon", {m_pageIcon.get(), this});
        return;
    }
    m_pageIcon->setImage(scrapbookImage("dialogscrapbook", "ICON_" + std::to_string(scrapbookPage)));
    placeBelowFlip(m_pageIcon.get());
    fadeIn(m_pageIcon.get());
}

// The answers of a forward flip: the title and the icon arrive after the
// centring, so each centres the pair again on its own new size.
void DialogScrapbook::showDeferredTitle()
{
    m_titleLabel->setText(m_titleText);
    bringToTop(m_titleLabel.get());
    m_titleLabel->layout();
    m_titleLabel->setVisible(true);
    placeTitleAndIcon();
}

void DialogScrapbook::showDeferredIcon()
{
    // scrapbookPage is read when the answer arrives, so after a further turn the newer page's icon
    // is used.
    m_pageIcon->setImage(scrapbookImage("dialogscrapbook", "ICON_" + std::to_string(scrapbookPage)));
    bringToTop(m_pageIcon.get());
    m_pageIcon->setVisible(true);
    placeTitleAndIcon();
}

// A label 157 wide gives a start of 170 - 200 / 2 = 70, so the icon goes to x 72. With an icon 41
// wide the label begins at 113 and ends at 270, and the pair fills 70 to 270 around the middle at
// 170. An icon of another width shifts the label, not the start.
void DialogScrapbook::placeTitleAndIcon()
{
    // Centred as one line on the middle of the left-hand page.
    const float start = 170.0f - (m_titleLabel->width() + 43.0f) / 2.0f;
    m_pageIcon->setPosition(start + 2.0f, 10.0f);
    m_titleLabel->setPosition(start + m_pageIcon->width() + 2.0f, 9.0f);
}

// Tabs.

void DialogScrapbook::onTabClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender)
{
    // The sender may be a Button tab or a plain icon; both are Sprites, so one cast serves both.
    // Page 0 means that the command names no page.
    auto* self = dynamic_cast<DialogScrapbook*>(dialog);
    auto* tab = dynamic_cast<Vantor::Sprite*>(sender);
    const int page = tab ? scrapbookTabPage(tab->command()) : 0;
    if (!self || page == 0)
        return;
    // The old page has to be saved before it is overwritten: showPage derives the change and its
    // direction from the two values.
    scrapbookPreviousPage = scrapbookPage;
    scrapbookPage = page;
    self->showPage(false, true);
}

namespace {

std::string tabName(const char* edge, int page)
{
    return page == DialogScrapbook::kAppendixPage ? std::string("BUTTON_TAB_") + edge + "_SHORT_13"
                                                  : std::string("BUTTON_TAB_") + edge + "_" + std::to_string(page);
}

// The node bound to the tab command when its command names a page; a node
// whose command names none stays unbound, so it never turns a page.
template <class T>
T* bindTab(DialogScrapbook& dialog, const std::string& name, Vantor::iGuiMethod::Callback onClick)
{
    T* node = nookery_shared::templateChildAs<T>(dialog, name);
    if (!node)
        return nullptr;
    auto* binding = dynamic_cast<Vantor::iGuiMethod*>(node);
    if (!binding)
        return node;
    if (scrapbookTabPage(node->command()) == 0) {
        Vantor::log("Scrapbook: \"%s\" has the command \"%s\", which names no page; left unbound", name.c_str(),
                    node->command().c_str());
        binding->callback = nullptr;
        return node;
    }
    binding->setTarget(&dialog);
    binding->callback = onClick;
    return node;
}

} // namespace

void DialogScrapbook::buildTabs()
{
    if (m_tabsBuilt)
        return;
    m_tabsBuilt = true;
    for (int page = kPages; page >= 1; --page) {
        Vantor::Button* right = bindTab<Vantor::Button>(*this, tabName("RIGHT", page), &onTabClicked);
        Vantor::Button* left = bindTab<Vantor::Button>(*this, tabName("LEFT", page), &onTabClicked);
        for (Vantor::Button* tab : {right, left})
            if (tab)
                tab->setHitMaskThreshold(0.9f);
        m_rightTabs[index(page)] = right;
        m_leftTabs[index(page)] = left;
    }
}

void DialogScrapbook::buildTabIcons()
{
    if (m_iconsBuilt)
        return;
    m_iconsBuilt = true;
    for (int page = 1; page <= kPages; ++page)
        m_tabIcons[index(page)] = bindTab<Vantor::Sprite>(*this, "ICON_" + std::to_string(page), &onTabClicked);
}

void DialogScrapbook::bindPageEdges()
{
    if (m_edgesBound)
        return;
    m_edgesBound = true;
    m_pageEdgeLeft = nookery_shared::templateChild(*this, "PAGE_EDGE_LEFT");
    m_pageEdgeRight = nookery_shared::templateChild(*this, "PAGE_EDGE_RIGHT");
    for (Vantor::GameNode* edge : {m_pageEdgeLeft.get(), m_pageEdgeRight.get()})
        if (edge)
            edge->setVisible(true);
}

// Puts the tabs of pages up to the current one on the left and the later ones on the right. A page
// is available once one of its scores reaches 10: scores of 4 and 11 open it, a best score of 9
// does not. The appendix needs no score, and without a player it is the one page available.
void DialogScrapbook::updateTabs()
{
    const int current = scrapbookPage;
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    for (int page = kPages; page >= 1; --page) {
        bool available = page == kAppendixPage;
        if (!available && player)
            for (int score : player->roundScores[index(page)])
                available = available || score >= 10;
        Vantor::Button* shown = page <= current ? leftTab(page) : rightTab(page);
        Vantor::Button* other = page <= current ? rightTab(page) : leftTab(page);
        if (other)
            other->setVisible(false);
        if (shown)
            shown->setEnabled(false);
        if (Vantor::Sprite* icon = tabIcon(page))
            icon->setAlpha(available ? 1.0f : 0.15f);
        if (shown && available)
            shown->setEnabled(true);
        if (scrapbookLowPage < page && page <= scrapbookHighPage)
            fadeIn(shown);
        else if (shown)
            shown->setVisible(true);
        placeTabIcon(page);
    }
    // The loop has enabled the current page's tab if it is available, so it is disabled here
    // afterwards. A page number outside the book falls back to tab 1, which keeps the index in
    // range.
    if (Vantor::Button* tab = leftTab(current >= 1 && current <= kPages ? current : 1))
        tab->setEnabled(false);
}

void DialogScrapbook::placeTabIcon(int page)
{
    Vantor::Sprite* icon = tabIcon(page);
    if (!icon)
        return;
    auto size = [](Vantor::Sprite* node, bool width) {
        return node && node->image() ? (width ? node->width() : node->height()) : 0.0f;
    };
    Vantor::Button* left = leftTab(page);
    Vantor::Button* right = rightTab(page);
    const TabIconPlace place{page,
                             scrapbookPage,
                             size(icon, true),
                             size(icon, false),
                             left ? left->x() : 0.0f,
                             left ? left->y() : 0.0f,
                             size(left, true),
                             size(left, false),
                             right ? right->x() : 0.0f,
                             right ? right->y() : 0.0f};
    const Vantor::Point_t<float> at = tabIconPosition(place);
    icon->setPosition(at.x, at.y + 4.0f);
    if (scrapbookLowPage < page && page <= scrapbookHighPage) {
        fadeIn(icon);
    } else {
        bringToTop(icon);
        icon->setVisible(true);
    }
    // Page 1 falls into the fading range when the previous page was 0, as in a first showing of
    // page 5; its icon is shown at once even then.
    if (page == 1)
        icon->setVisible(true);
}

// Each bringToTop covers what came before, so the calls build the stack from below. On page 5 the
// right tabs 13 down to 7 go first, then the right edge over them, then tab 6 over the edge. The
// left tabs and icons 2 to 13 follow, then the left edge, then tab 5 with its icon above that
// edge, and last the icon of page 1.
void DialogScrapbook::stackTabsAndEdges()
{
    const int current = scrapbookPage;
    for (int page = kPages; page >= current + 2 && current < 12; --page) {
        bringToTop(rightTab(page));
        bringToTop(tabIcon(page));
    }
    if (m_pageEdgeRight) {
        bringToTop(m_pageEdgeRight.get());
        m_pageEdgeRight->setVisible(true);
    }
    if (current < kPages) {
        bringToTop(rightTab(current + 1));
        bringToTop(tabIcon(current + 1));
    }
    for (int page = 2; page <= kPages; ++page) {
        bringToTop(leftTab(page));
        bringToTop(tabIcon(page));
    }
    if (m_pageEdgeLeft) {
        bringToTop(m_pageEdgeLeft.get());
        m_pageEdgeLeft->setVisible(true);
    }
    if (current >= 1 && current <= kPages) {
        bringToTop(leftTab(current));
        bringToTop(tabIcon(current));
    }
    bringToTop(tabIcon(1));
}

} // namespace nookery5
