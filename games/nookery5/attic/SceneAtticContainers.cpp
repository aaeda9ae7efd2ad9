// The containers, the bonus key and the sparkles that point the way.
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/screens/ScreenServices.h"

#include <tuple>

namespace nookery5 {

// Builds the attic's containers, each with an outline and a lock, and runs the hints and bonus key
// that lead the player to them. The arrays for containers, outlines, locks and states share one
// zero-based index, while the player record and the resource keys count from 1. The build must
// come before highlighting and sparkling, which return early while their sprites are missing.
// showBonusKey makes the key visible, which lets sparkleNextContainer point at a closed container,
// and openContainer then records the opening, drops the key and ends the sparkles.
void SceneAttic::buildContainers()
{
    // The sound doubles as the marker that the sparkles exist. It is set after the loop, and
    // stopSparkles tests it too.
    if (!m_sparkleSound) {
        for (std::size_t s = 0; s < m_sparkles.size(); ++s) {
            m_sparkles[s] = new Vantor::Sprite(1000.0f, 1000.0f,
                                               attic_support::picture(attic_support::kSection, "CONTAINER_SPARKLE"));
            m_sparkles[s]->becomeChildOf(this);
            m_sparkles[s]->setVisible(false);
            if (s == 0)
                m_sparkles[s]->setFlipVertical(true);
            else
                m_sparkles[s]->setFlipHorizontal(true);
        }
        m_sparkleSound = attic_support::soundNode(attic_support::kSection, "SFX_CONTAINER_SPARKLE");
    }
    // Containers have their own guard, so a repeated call neither replaces them nor adds second
    // locks.
    if (m_containers[0])
        return;
    for (int n = 1; n <= kContainers; ++n) {
        const std::string key = containerKey(n);
        // Container 1 is stored at index 0.
        const auto i = static_cast<std::size_t>(n - 1);
        m_containers[i] = new KeepsakeContainer(key, static_cast<float>(attic_support::integerOf(key + "_X")),
                                                static_cast<float>(attic_support::integerOf(key + "_Y")));
        m_containers[i]->setCommand(key);
        std::shared_ptr<Vantor::Image> outlineImage = attic_support::picture(attic_support::kSection, key + "_OUTLINE");
        m_outlines[i] =
            new KeepsakeContainer(static_cast<float>(attic_support::integerOf(key + "_OUTLINE_X")),
                                  static_cast<float>(attic_support::integerOf(key + "_OUTLINE_Y")), outlineImage);
        m_outlines[i]->setVisible(true);
        // The outline is visible from the start but held at its resting alpha. It gets its parent
        // in highlightContainer, not here.
        m_outlines[i]->setAlpha(kOutlineRestAlpha);
        m_outlines[i]->setHitMaskThreshold(0.01f);
        m_outlines[i]->setAnchorPoint(0u);
        m_containers[i]->becomeChildOf(this);
        m_locks[i] =
            new Vantor::Sprite(attic_support::floatOf(key + "_LOCK_X"), attic_support::floatOf(key + "_LOCK_Y"),
                               attic_support::picture(attic_support::kSection, "LOCK"));
        m_locks[i]->setAnchorPoint(4u);
        m_locks[i]->becomeChildOf(this);
    }
}

// An index that matches no container, such as -1, highlights nothing and fades back whichever
// outline is still above its resting alpha.
void SceneAttic::highlightContainer(int index)
{
    if ((m_darkOverlay && m_darkOverlay->isVisible()) || !m_outlines[0])
        return;
    Nookery5Player* p = player();
    for (int j = 0; j < kContainers; ++j) {
        KeepsakeContainer* outline = m_outlines[static_cast<std::size_t>(j)].get();
        Vantor::Sprite* lock = m_locks[static_cast<std::size_t>(j)].get();
        if (j == index) {
            fadeTo(outline, 1.0f, kHighlightMs);
            // Attaching the outline first and the lock second keeps that order between the two.
            outline->becomeChildOf(this);
            lock->becomeChildOf(this);
            const int state = m_containerState[static_cast<std::size_t>(j)];
            // The lock fades in only for a container the player has not opened and whose state is
            // neither kClosed nor kOpen.
            if (p && !p->isContainerOpened(j + 1) && state != kClosed && state != kOpen)
                fadeTo(lock, 1.0f, kHighlightMs);
        } else if (outline->color().alpha() > kOutlineRestAlpha) {
            fadeTo(outline, kOutlineRestAlpha, kUnhighlightMs);
            fadeTo(lock, 0.0f, kUnhighlightMs);
        }
    }
}

// Starts from the sprite's current alpha, so a fade reversed halfway does not jump. Without an
// animation group the final alpha is set at once.
void SceneAttic::fadeTo(Vantor::Sprite* sprite, float alpha, int ms)
{
    if (!sprite)
        return;
    sprite->cancelAnimations();
    if (!animationGroup()) {
        sprite->setAlpha(alpha);
        return;
    }
    auto fade = Vantor::ModifierAlpha::create(sprite, sprite->color().alpha(), alpha, ms);
    fade->setTarget(sprite);
    animationGroup()->addChild(fade);
}

void SceneAttic::sparkleNextContainer()
{
    const int state = atticState();
    if (state != 1 && state != 4 && state != 7)
        return;
    // The lowest index wins. An open container ends the search even when no flight is pending and
    // nothing sparkles, while a closed one counts only while the bonus key is showing.
    for (int i = 0; i < kContainers; ++i) {
        const int look = m_containerState[static_cast<std::size_t>(i)];
        if (look == kOpen) {
            if (m_flightPending)
                sparkleContainer(i);
            return;
        }
        if (look == kClosed && m_bonusKey && m_bonusKey->isVisible()) {
            sparkleContainer(i);
            return;
        }
    }
}

void SceneAttic::sparkleContainer(int index)
{
    Nookery5Player* p = player();
    if (!p || p->isContainerOpened(index + 1) || !m_sparkles[0])
        return;
    const std::string key = containerKey(index + 1);
    const double time = atticState() == 7 ? 1600.0 : 100.0;
    using namespace attic_support;
    // Both sparkles start at the lock's position, and the script gets the index s to tell them
    // apart.
    for (std::size_t s = 0; s < m_sparkles.size(); ++s) {
        m_sparkles[s]->setPosition(floatOf(key + "_LOCK_X"), floatOf(key + "_LOCK_Y"));
        m_sparkles[s]->setAnchorPoint(4u);
        call("sparkleContainer", {node(m_sparkles[s].get()), node(this), number(time), number(static_cast<double>(s))});
        call("sparkleContainerSound", {node(m_sparkles[s].get()), node(this), number(time)});
    }
}

void SceneAttic::stopSparkles()
{
    if (!m_sparkleSound)
        return;
    for (const auto& sparkle : m_sparkles)
        if (sparkle) {
            sparkle->cancelAnimations();
            sparkle->setVisible(false);
        }
}

void SceneAttic::showBonusKey()
{
    Nookery5Player* p = player();
    if (!p || atticState() == 7 || storyStage == 9)
        return;
    const int c = currentContainer();
    // State 4 skips this test, so the key can show there even if the current container is already
    // opened.
    if (atticState() != 4 && p->isContainerOpened(c))
        return;
    if (!m_bonusKey) {
        m_bonusKey = new Vantor::Sprite(1000.0f, 1000.0f, nullptr);
        m_bonusKey->becomeChildOf(this);
    }
    // One sprite is reused and only its picture changes. The picture names count from 0, so
    // container 1 uses BONUS_KEY_0.
    m_bonusKey->setImage(attic_support::picture(attic_support::kSection, "BONUS_KEY_" + std::to_string(c - 1)));
    m_bonusKey->setVisible(true);
    applyContainerStates();
}

void SceneAttic::openContainer()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    KeepsakeContainer* box = container(c - 1);
    if (!p || !box)
        return;
    // Once this is recorded, sparkleContainer ignores the container and highlightContainer no
    // longer fades its lock in.
    p->setContainerOpened(c, true);
    dropBonusKey();
    sendKeepsakesToSlots();
    if (Vantor::Sprite* lockOfC = lock(c - 1); lockOfC && lockOfC->isVisible())
        lockOfC->setVisible(false);
    m_containerState[static_cast<std::size_t>(c - 1)] = kDone;
    const double x = box->x(), y = box->y();
    using namespace attic_support;
    // Seven dust clouds, given as offsets from the box and a size. For a box at 400, 300 the
    // fourth lands at 475, 250 with size 100.
    for (const auto& [dx, dy, size] : {std::tuple{0, 0, 110},
                                       {50, 0, 120},
                                       {-50, 0, 120},
                                       {75, -50, 100},
                                       {-75, 50, 100},
                                       {5, -75, 70},
                                       {-5, 75, 70}})
        call("dustCloud", {number(x + dx), number(y + dy), number(size)});
    call("delayContainerOpening", {node(this)});
    stopSparkles();
}

void SceneAttic::dropBonusKey()
{
    if (!m_bonusKey)
        return;
    // While container 1 is current, the scrapbook button is not enabled here until the first
    // keepsake has been shown.
    if (m_scrapbookButton && !(currentContainer() == 1 && !m_firstKeepsakeShown))
        m_scrapbookButton->setEnabled(true);
    m_bonusKey->setVisible(false);
    attic_support::call("delayUpdateButton", {attic_support::node(m_playButton.get()), attic_support::node(this)});
}

void SceneAttic::onMainMenu()
{
    // Hides the key directly instead of through dropBonusKey, so leaving the scene does not touch
    // the scrapbook or play buttons.
    if (m_bonusKey && m_bonusKey->isVisible())
        m_bonusKey->setVisible(false);
    changeScene({"SCENE_SELECTION", "sceneselection", true, false});
}

} // namespace nookery5
