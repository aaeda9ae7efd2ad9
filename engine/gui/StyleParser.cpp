/*
 * Looks up mark-up tags by walking an ordered list of format objects, filled once by the
 * constructor, and hands the tag's value to the first one that lists its name.
 */
#include "engine/gui/StyleParser.h"

#include "engine/gui/StyleFormats.h"

namespace Vantor {

StyleParser::StyleParser()
{
    m_formats.push_back(std::make_shared<FormatNewLine>());
    m_formats.push_back(std::make_shared<FormatColor>());
    m_formats.push_back(std::make_shared<FormatFont>());
    m_formats.push_back(std::make_shared<FormatImage>());
    m_formats.push_back(std::make_shared<FormatWrapStyle>());
    m_formats.push_back(std::make_shared<FormatAlignV>());
    m_formats.push_back(std::make_shared<FormatAlignH>());
    m_formats.push_back(std::make_shared<FormatTab>());
    m_formats.push_back(std::make_shared<FormatWidth>());
}

bool StyleParser::applyTag(const std::string& name, const std::string& value, LabelStyle& style) const
{
    for (const std::shared_ptr<StyleFormat>& format : m_formats) {
        const VtVector<std::string>& names = format->names();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                // The position of the matched name goes along, so a format with several names can
                // tell which was used: a match on its second name passes 1. The search ends here,
                // so the earlier format wins a shared name.
                format->apply(static_cast<int>(i), value, style);
                return true;
            }
        }
    }
    return false;
}

const StyleParser& StyleParser::shared()
{
    static const StyleParser parser;
    return parser;
}

} // namespace Vantor
