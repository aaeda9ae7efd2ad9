/*
 * Serves one fixed table of picture sizes by shape name, built at the first call and then shared
 * by reference.
 */
#include "tools/larderart/ItemShapes.h"

namespace larderart {

const std::map<std::string, Shape>& itemShapes()
{
    static const std::map<std::string, Shape> table{{"box", {56, 44}},  {"oval", {60, 42}},  {"wide", {76, 34}},
                                                    {"tall", {38, 64}}, {"round", {50, 50}}, {"plus", {56, 56}}};
    return table;
}

} // namespace larderart
