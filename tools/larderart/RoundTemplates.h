#pragma once
#include "tools/larderart/RoundTable.h"

#include <string>
#include <vector>

namespace larderart {

// The rounds' property files made from the locations' tables: one round
// template per location (a skeleton of the parts every round has, with the
// location's items where the skeleton says "@ITEMS@") and the locations'
// resource sections ("scenegame_" + key, "scenegamebonus_" + key for a
// bonus game's: the background and one picture per item).
class RoundTemplates {
public:
    // Where the pictures go, beside the property files.
    static std::string picturePath(int location, const RoundItem& item);
    static std::string backgroundPath(int location);

    // key: the location's number, "_" and its name ("1_Harbour"); a second
    // table of one location is refused (std::runtime_error).
    void add(const RoundTable& table, const std::string& key);

    // The skeleton is one scene template; "@KEY@" becomes the key, "@NAME@"
    // the location's name,
    // "@SECTION@" the location's section, and "@ITEMS@" (once, on a line of
    // its own) the items. The bonus games' tables take the bonus skeleton
    // and their sections are "scenegamebonus_" + key. Throws
    // std::runtime_error for a skeleton without exactly one "@ITEMS@", or
    // for a bonus table without a bonus skeleton.
    std::string scenes(const std::string& skeleton, const std::string& bonusSkeleton = "") const;
    std::string resources() const;
    // The grouped tables' texts "ITEMNAME_" + location + "_" + group.
    std::string texts() const;

private:
    struct Round {
        std::string key;
        RoundTable table;
    };
    std::vector<Round> m_rounds;
};

} // namespace larderart
