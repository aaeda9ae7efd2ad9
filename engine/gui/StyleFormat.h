#pragma once
#include "engine/frame/core/VtVector.h"

#include <string>

namespace Vantor {

class LabelStyle;

// One kind of mark-up tag: the names it answers to (the opening form first,
// then the closing form where there is one) and what it does to the styled
// text being laid out. Kinds keep no state of their own.
class StyleFormat {
public:
    virtual ~StyleFormat() = default;

    // nameIndex is the position of the tag's name in names(); the value is
    // empty for a tag without "=".
    virtual void apply(int nameIndex, const std::string& value, LabelStyle& style) const = 0;

    const VtVector<std::string>& names() const { return m_names; }

protected:
    void addName(const std::string& name) { m_names.push_back(name); }

private:
    VtVector<std::string> m_names;
};

} // namespace Vantor
