#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/VtVector.h"
#include "engine/gui/StyleFormat.h"

#include <memory>
#include <string>

namespace Vantor {

class LabelStyle;

// Finds the kind of a mark-up tag by its name and lets it act on the styled
// text being laid out. The kinds are tried in a fixed order (line break,
// colour, font, image, wrap style, vertical and horizontal alignment, tabs,
// width) and names compare exactly, case included. Stateless: one parser
// serves every layout.
class StyleParser : public BaseObject {
public:
    StyleParser();

    // False, and nothing happens, for a name that no kind answers to.
    bool applyTag(const std::string& name, const std::string& value, LabelStyle& style) const;

    // The one parser of the engine.
    static const StyleParser& shared();

private:
    VtVector<std::shared_ptr<StyleFormat>> m_formats;
};

} // namespace Vantor
