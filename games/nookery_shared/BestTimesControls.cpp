/*
 * Turns the commands of a best-time screen into changes of a BestTimesList and keeps the tabs and
 * location switches in step with it. The current view and location live in the list, which is held
 * by reference and must outlive this object. Choosing a tab or location changes the list's state
 * and returns Refresh; refresh() then derives the switches from that state. Scrolling acts on the
 * list at once and leaves the switches alone.
 */
#include "games/nookery_shared/BestTimesControls.h"

#include "engine/frame/core/Log.h"
#include "engine/gui/Dialog.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/BestTimesList.h"
#include "games/nookery_shared/MessageNumber.h"

namespace nookery_shared {

namespace {

Vantor::Switch* tab(Vantor::Scene& scene, const char* name)
{
    auto* found = dynamic_cast<Vantor::Switch*>(scene.child(name, true));
    // The cast also gives null for a child of another type, so that case is logged and treated
    // like a missing switch.
    if (!found)
        Vantor::log("%s: no switch \"%s\"; the lists are chosen without it", scene.name().c_str(), name);
    return found;
}

} // namespace

BestTimesControls::BestTimesControls(BestTimesList& list, LocationOpen isOpen)
    : m_list(list), m_isOpen(std::move(isOpen))
{
}

void BestTimesControls::build(Vantor::Scene& scene, bool onlineScores, bool shareOnline)
{
    m_local = tab(scene, "BUTTON_LOCAL");
    m_global = tab(scene, "BUTTON_GLOBAL");
    m_list.onlineScores = onlineScores;
    m_list.shareOnline = onlineScores && shareOnline;
    if (onlineScores) {
        m_list.global = m_list.shareOnline;
        return;
    }
    for (Vantor::Switch* each : {m_local.get(), m_global.get()})
        if (each)
            each->setVisible(false);
}

void BestTimesControls::addLocationSwitch(Vantor::Scene& scene, int location, Vantor::SmartPtr<Vantor::Switch> choice)
{
    if (choice) {
        choice->setTarget(&scene);
        choice->callback = &Vantor::Dialog::dispatchCommand;
        choice->setCommand(kShowTimes + std::to_string(location));
        choice->setGroup(kLocationGroup);
    }
    m_locations.emplace_back(location, std::move(choice));
}

void BestTimesControls::refresh()
{
    Vantor::Switch* shown = m_list.global ? m_global.get() : m_local.get();
    Vantor::Switch* other = m_list.global ? m_local.get() : m_global.get();
    if (shown) {
        shown->setChecked(true);
        shown->setEnabled(false);
    }
    if (other) {
        // An earlier refresh may have disabled this tab while its list was on view, so it is
        // enabled again. It is hidden only when it is the online tab and online scores are off.
        if (m_list.global || m_list.onlineScores)
            other->setEnabled(true);
        else
            other->setVisible(false);
    }
    for (const auto& [location, choice] : m_locations) {
        if (!choice)
            continue;
        if (location == m_list.location) {
            choice->setChecked(true);
            choice->setEnabled(false);
        } else {
            choice->setEnabled(m_isOpen(location));
        }
    }
}

bool BestTimesControls::chooseLocation(const std::string& command)
{
    const int location = messageNumber(command, kShowTimes);
    // The range is tested before m_isOpen, so the callback is asked only about 1..locations. With
    // 16 locations, number 17 is refused here and m_list.location keeps its old value.
    if (location < 1 || location > m_list.rules().locations || !m_isOpen(location)) {
        Vantor::log("Best times: \"%s\" names no open location; ignored", command.c_str());
        return false;
    }
    m_list.location = location;
    return true;
}

BestTimesControls::Outcome BestTimesControls::handleCommand(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BUTTON_LOCAL") {
        m_list.global = false;
        return Outcome::Refresh;
    }
    if (command == "BUTTON_GLOBAL") {
        if (m_list.mayShowGlobal()) {
            m_list.global = true;
            m_list.clearRows();
            return Outcome::Refresh;
        }
        // The switch checked itself on the click; the view stays local until
        // the question is answered.
        if (m_global)
            m_global->setChecked(false);
        if (m_local)
            m_local->setChecked(true);
        return Outcome::Done;
    }
    if (command == "SHARE_BLITZ_ONLINE_CONTINUE") {
        if (!m_list.onlineScores) {
            Vantor::log("SHARE_BLITZ_ONLINE_CONTINUE: online scores are off; the list stays local");
            return Outcome::Done;
        }
        // Taking the answer also voids the count held by the list, so the next showFirstPage()
        // asks for it again under the new choice.
        m_list.takeShareAnswer(sender);
        m_list.global = true;
        return Outcome::Refresh;
    }
    if (command == "ScrollUp") {
        m_list.scrollUp();
        return Outcome::Done;
    }
    if (command == "ScrollDown") {
        m_list.scrollDown();
        return Outcome::Done;
    }
    // The text may stand anywhere in the command. A refused location still gives Done, so the
    // command counts as handled.
    if (command.find(kShowTimes) != std::string::npos)
        return chooseLocation(command) ? Outcome::Refresh : Outcome::Done;
    return Outcome::NotMine;
}

} // namespace nookery_shared
