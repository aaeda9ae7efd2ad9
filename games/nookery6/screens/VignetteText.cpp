/*
 * Copies one story's numbers out of a Lua table into a struct that starts at zero.
 * readVignetteText() needs the line count first, since it tells which entry holds the unique item,
 * and then reads the item's fields one by one, so a bad field leaves only itself at 0. Numbers
 * pass readNumber() before they are cast.
 */
#include "games/nookery6/screens/VignetteText.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

namespace {

// The bound also keeps the casts to int in range; casting a double that int cannot hold is
// undefined.
constexpr double kLargest = 100000.0;

// A number of the table inside +-kLargest; false for anything else.
bool readNumber(const Vantor::LuaVar& value, double& number)
{
    if (!value.isNumber())
        return false;
    const double read = value.toNumber();
    // NaN fails both comparisons.
    if (!(read >= -kLargest && read <= kLargest))
        return false;
    number = read;
    return true;
}

template <class T>
void readField(Vantor::LuaVar& table, const char* field, int story, T& out)
{
    Vantor::LuaVar value = table.getField(field).get();
    double number = 0.0;
    if (readNumber(value, number))
        out = static_cast<T>(number);
    else
        Vantor::log("vignetteTripText[%d]: \"%s\" is no usable number; 0 is used", story, field);
}

} // namespace

VignetteText readVignetteText(int story)
{
    VignetteText text;
    Vantor::LuaVar texts = luaGlobal("vignetteTripText").get();
    Vantor::LuaVar entry = texts.isTable() ? texts.getField(story).get() : Vantor::LuaVar();
    Vantor::LuaVar lines = entry.isTable() ? entry.getField("numberOfLines").get() : Vantor::LuaVar();
    // A missing table, story or count returns the zeros without a log line; only a count that is
    // present but unusable is logged.
    if (lines.isNil())
        return text;
    double count = 0.0;
    if (!readNumber(lines, count) || count < 0.0) {
        Vantor::log("vignetteTripText[%d]: \"numberOfLines\" is no count of lines; the story is read without one",
                    story);
        return text;
    }
    // Fractions are cut: 4.8 counts as 4 lines, and the item is then looked up in entry 5.
    text.lineCount = static_cast<int>(count);
    Vantor::LuaVar item = entry.getField(text.lineCount + 1).get();
    if (!item.isTable()) {
        Vantor::log("vignetteTripText[%d]: no entry %d for the unique item; it stands at (0, 0)", story,
                    text.lineCount + 1);
        return text;
    }
    readField(item, "x", story, text.x);
    readField(item, "y", story, text.y);
    readField(item, "showat", story, text.showAt);
    return text;
}

} // namespace nookery6
