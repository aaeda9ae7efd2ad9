/*
 * Maps SDL scancodes to virtual keys from two constant tables, one of consecutive runs and one of
 * single keys. The key state is answered by the same mapping in reverse: the keys SDL reports as
 * held are translated until one has the wanted code. Modifiers take a shorter way through SDL's
 * modifier state, which can also tell the sides apart.
 */
#include "platform/window/Keys.h"

#include <SDL.h>

namespace platform {
namespace {

// Several scancodes may share a code, as Return and keypad Enter share 13; extended then tells
// them apart.
struct KeyEntry {
    SDL_Scancode scancode;
    int code;
    bool extended;
};

// Holds what the runs cannot express: scattered codes and the extended keys. A scancode that also
// lies in a run would never be looked up here.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8, false},     {SDL_SCANCODE_TAB, 9, false},
    {SDL_SCANCODE_RETURN, 13, false},       {SDL_SCANCODE_KP_ENTER, 13, true},
    {SDL_SCANCODE_LSHIFT, 16, false},       {SDL_SCANCODE_RSHIFT, 16, true},
    {SDL_SCANCODE_LCTRL, 17, false},        {SDL_SCANCODE_RCTRL, 17, true},
    {SDL_SCANCODE_LALT, 18, false},         {SDL_SCANCODE_RALT, 18, true},
    {SDL_SCANCODE_PAUSE, 19, false},        {SDL_SCANCODE_CAPSLOCK, 20, false},
    {SDL_SCANCODE_ESCAPE, 27, false},       {SDL_SCANCODE_SPACE, 32, false},
    {SDL_SCANCODE_PAGEUP, 33, true},        {SDL_SCANCODE_PAGEDOWN, 34, true},
    {SDL_SCANCODE_END, 35, true},           {SDL_SCANCODE_HOME, 36, true},
    {SDL_SCANCODE_LEFT, 37, true},          {SDL_SCANCODE_UP, 38, true},
    {SDL_SCANCODE_RIGHT, 39, true},         {SDL_SCANCODE_DOWN, 40, true},
    {SDL_SCANCODE_PRINTSCREEN, 44, true},   {SDL_SCANCODE_INSERT, 45, true},
    {SDL_SCANCODE_DELETE, 46, true},        {SDL_SCANCODE_LGUI, 91, true},
    {SDL_SCANCODE_RGUI, 92, true},          {SDL_SCANCODE_APPLICATION, 93, true},
    {SDL_SCANCODE_KP_0, 96, false},         {SDL_SCANCODE_KP_MULTIPLY, 106, false},
    {SDL_SCANCODE_KP_PLUS, 107, false},     {SDL_SCANCODE_KP_MINUS, 109, false},
    {SDL_SCANCODE_KP_PERIOD, 110, false},   {SDL_SCANCODE_KP_DIVIDE, 111, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, true}, {SDL_SCANCODE_SCROLLLOCK, 145, false},
    {SDL_SCANCODE_SEMICOLON, 186, false},   {SDL_SCANCODE_EQUALS, 187, false},
    {SDL_SCANCODE_COMMA, 188, false},       {SDL_SCANCODE_MINUS, 189, false},
    {SDL_SCANCODE_PERIOD, 190, false},      {SDL_SCANCODE_SLASH, 191, false},
    {SDL_SCANCODE_GRAVE, 192, false},       {SDL_SCANCODE_LEFTBRACKET, 219, false},
    {SDL_SCANCODE_BACKSLASH, 220, false},   {SDL_SCANCODE_RIGHTBRACKET, 221, false},
    {SDL_SCANCODE_APOSTROPHE, 222, false},  {SDL_SCANCODE_NONUSBACKSLASH, 226, false},
};

// Scancodes in runs whose virtual keys count up by one.
struct KeyRun {
    // Both ends belong to the run.
    SDL_Scancode first;
    SDL_Scancode last;
    int code;
};

// SDL puts 0 after 9, while the code of '0' comes before '1', so 0 is a run of its own; keypad 0
// is in the table above for the same reason. F13 starts a new run because its scancode does not
// follow F12, though its code does: 112 + 12 = 124.
constexpr KeyRun kRuns[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, '0'},    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 97},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112}, {SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124},
};

// The codes 160-165 are never produced by virtualKeyOfScancode(), so the scan in isKeyDown() could
// not find them; this table is their only way to an answer.
struct ModifierKey {
    int code;
    SDL_Keymod mod;
};

constexpr ModifierKey kModifiers[] = {
    {16, KMOD_SHIFT},  {17, KMOD_CTRL},   {18, KMOD_ALT},   {160, KMOD_LSHIFT}, {161, KMOD_RSHIFT},
    {162, KMOD_LCTRL}, {163, KMOD_RCTRL}, {164, KMOD_LALT}, {165, KMOD_RALT},
};

} // namespace

VirtualKey virtualKeyOfScancode(int scancode)
{
    // The distance from the run's start is added to its code: SDL_SCANCODE_C is 2 past A, giving
    // 65 + 2 = 67, 'C'.
    for (const KeyRun& run : kRuns)
        if (scancode >= run.first && scancode <= run.last)
            return {run.code + (scancode - run.first), false};
    for (const KeyEntry& key : kKeys)
        if (key.scancode == scancode)
            return {key.code, key.extended};
    // An unknown scancode gives code 0.
    return {};
}

bool isKeyDown(int virtualKey)
{
    // The modifier state is what SDL keeps up to date from every key event,
    // including those it synthesises when the focus returns.
    for (const ModifierKey& modifier : kModifiers)
        if (modifier.code == virtualKey)
            return (SDL_GetModState() & modifier.mod) != 0;
    int count = 0;
    // The array belongs to SDL and must not be freed; it changes only as SDL processes events, so
    // a loop that does not pump sees old state.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Goes through all held keys, since a code can come from more than one: 13 is down with either
    // Enter key.
    for (int scancode = 0; scancode < count; ++scancode)
        if (keys[scancode] && virtualKeyOfScancode(scancode).code == virtualKey)
            return true;
    return false;
}

} // namespace platform
