/*
 * Gives the saved-data tests a player whose state is split between two records, and a factory that
 * builds such objects from a Lua table or a property node. The level travels through
 * writeProperties and readProperties, the notes through writeFileData and readFileData, so a test
 * can tell which of the two records was written or read. The factory counts what it makes, which
 * lets a test see whether a type was created.
 */
#pragma once
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/AbstractPlayer.h"

#include <memory>
#include <string>

namespace saved_test {

// A game's player class: a level kept in the list, and notes kept in the
// player's own file.
class TestPlayer : public Vantor::AbstractPlayer {
public:
    explicit TestPlayer(const std::string& name = {}, int level = 0) : level(level) { m_name = name; }

    void readProperties(const Vantor::PropertyNode* node) override
    {
        AbstractPlayer::readProperties(node);
        // A null node leaves the level as the constructor set it.
        if (node)
            level = Vantor::stringToInt(node->getText("level"));
    }
    void writeProperties(Vantor::PropertyNode& node) const override
    {
        AbstractPlayer::writeProperties(node);
        // Set after the base call so that this name is the one left on the node; the tests
        // register the factory under it.
        node.setTypeName("TestPlayer");
        node.addValue(std::make_unique<Vantor::PropertyValue>("level", level, true));
    }
    void writeFileData(Vantor::PropertyNode& node) const override
    {
        // Empty notes put no value on the node.
        if (!notes.empty())
            node.addValue(std::make_unique<Vantor::PropertyValue>("notes", notes));
    }
    void readFileData(const Vantor::PropertyNode& node) override { notes = node.getText("notes"); }
    void onDeselected() override { ++deselections; }

    int level;
    std::string notes;
    int deselections = 0;
};

// The usual shared factory of a game class.
template <class T>
class ReadingFactory : public Vantor::SharedFactory {
public:
    std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar& table) override
    {
        auto object = std::make_shared<T>();
        object->readLua(table);
        ++made;
        return object;
    }
    std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override
    {
        auto object = std::make_shared<T>();
        object->readProperties(Vantor::asPropertyNode(property));
        // Counted after reading, so an object whose reading throws is not counted.
        ++made;
        return object;
    }
    int made = 0;
};

} // namespace saved_test
