#pragma once
// What screens set on a named sprite they found (or did not: none is left
// alone), whatever its kind: a font sprite's text, a number sprite's value,
// an animated sprite's frame.
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {

class SpriteBase;

void setText(SpriteBase* sprite, const lang::String& text);
void setNumber(SpriteBase* sprite, int32_t value);
void setFrame(SpriteBase* sprite, int32_t frame);

} // namespace sprite
