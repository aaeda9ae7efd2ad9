/*
 * Turns key presses into cheat calls through three states: off, typing a word, and collecting
 * extra characters. Typed text gathers in m_typed; matchWord looks it up among the registered
 * words and either activates the cheat or parks it in m_pending until its extra characters are
 * complete. Both ways end in activate, which leaves cheat mode, works out the scene or dialog, and
 * only then runs the callback.
 */
#include "engine/frame/input/CheatManager.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"

namespace Vantor {

CheatManager::CheatManager(const std::shared_ptr<InputHandler>& inputHandler, std::weak_ptr<iCheatContext> sceneManager)
    : m_inputHandler(inputHandler), m_sceneManager(std::move(sceneManager))
{
    if (inputHandler)
        inputHandler->addExtraListener(this);
}

CheatManager::~CheatManager()
{
    // The handler is held weakly, so it may be gone first; if it lives, this listener must leave
    // it before the object dies.
    if (std::shared_ptr<InputHandler> handler = m_inputHandler.lock())
        handler->removeExtraListener(this);
}

void CheatManager::addCheat(const std::string& word, Callback callback, void* userData, int extraCount, GameNode* owner)
{
    auto entry = std::make_shared<CheatEntry>();
    entry->callback = std::move(callback);
    entry->word = lowerCaseASCII(word);
    entry->userData = userData;
    entry->extraCount = extraCount;
    entry->owner = owner;
    // std::move is only a cast here, so entry->word can still be read as the key; the assignment
    // itself empties entry.
    m_cheats[entry->word] = std::move(entry);
}

void CheatManager::removeCheatsFor(GameNode* owner)
{
    std::erase_if(m_cheats, [owner](const auto& item) { return item.second->owner == owner; });
    // m_pending shares ownership, so erasing from the map would not stop a half-entered cheat from
    // running for this owner.
    if (m_pending && m_pending->owner == owner)
        cancel();
}

void CheatManager::setSounds(std::function<void()> success, std::function<void()> failure)
{
    m_successSound = std::move(success);
    m_failureSound = std::move(failure);
}

void CheatManager::cancel()
{
    m_pending.reset();
    m_typed.clear();
    m_state = kOff;
}

bool CheatManager::onKeyDown(const KeyboardMessageData& key)
{
    if (key.keyCode == kKeyF8 && getKeyState(kKeyCtrl)) {
        // Read before cancel(), which sets the state to kOff.
        bool on = m_state == kOff;
        cancel();
        m_state = on ? kTypingWord : kOff;
        return false;
    }
    if (m_state == kOff)
        return false;
    if (key.keyCode == kKeyEnter) {
        // Enter completes only an open-ended parameter. With extraCount 3 and "12" typed, it drops
        // the cheat.
        if (m_state == kCollectingExtra && m_pending && m_pending->extraCount <= 0)
            activate(m_pending, m_typed);
        cancel();
        return true;
    }
    if (key.keyCode == kKeyEscape) {
        cancel();
        return true;
    }
    m_typed += key.text.str();
    if (m_state == kTypingWord)
        matchWord();
    else
        collectExtra();
    return true;
}

bool CheatManager::isProperPrefixOfWord(const std::string& text) const
{
    for (const auto& [word, entry] : m_cheats)
        if (text.size() < word.size() && word.compare(0, text.size(), text) == 0)
            return true;
    return false;
}

// Drops leading characters until the rest is a word or could become one. With "abcd" and "bce"
// registered, "abc" is kept; a following "e" gives "abce", which shrinks to "bce" and matches.
void CheatManager::matchWord()
{
    m_typed = lowerCaseASCII(m_typed);
    // The last characters typed are matched, however much came before them.
    while (!m_typed.empty()) {
        auto found = m_cheats.find(m_typed);
        if (found != m_cheats.end()) {
            std::shared_ptr<CheatEntry> entry = found->second;
            if (entry->extraCount != 0) {
                m_pending = entry;
                m_typed.clear();
                m_state = kCollectingExtra;
            } else {
                activate(entry, m_typed);
            }
        }
        // m_typed is empty after either kind of match, since activate also clears it.
        if (m_typed.empty() || isProperPrefixOfWord(m_typed))
            return;
        m_typed.erase(0, 1);
    }
}

void CheatManager::collectExtra()
{
    if (!m_pending) {
        m_state = kTypingWord;
        return;
    }
    if (m_pending->extraCount > 0 && m_typed.size() >= static_cast<std::size_t>(m_pending->extraCount)) {
        activate(m_pending, m_typed);
    }
}

// Both arguments are copies because cancel() resets m_pending and m_typed, which callers pass in.
void CheatManager::activate(std::shared_ptr<CheatEntry> entry, std::string parameter)
{
    cancel(); // cheat mode ends with every activation
    GameNode* context = nullptr;
    if (std::shared_ptr<iCheatContext> scenes = m_sceneManager.lock()) {
        context = scenes->currentScene();
        if (entry->owner && entry->owner != context && scenes->isOpenDialogOf(context, entry->owner))
            context = entry->owner;
    }
    // With no scene manager the context is null: owned cheats are refused, the others run with a
    // null context.
    if (entry->owner && entry->owner != context) {
        if (playSounds && m_failureSound)
            m_failureSound();
        return;
    }
    if (entry->callback && entry->callback(context, entry->userData, parameter)) {
        m_cheatUsed = true;
        if (playSounds && m_successSound)
            m_successSound();
    }
}

} // namespace Vantor
