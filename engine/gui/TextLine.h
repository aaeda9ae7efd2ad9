#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Label.h"

namespace Vantor {

// The runs of one line of styled text, left to right in the order they
// were placed.
class TextLine : public VtVector<SmartPtr<Label>> {};

} // namespace Vantor
