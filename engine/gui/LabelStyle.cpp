#include "engine/gui/LabelStyle.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/MarkupScanner.h"
#include "engine/gui/StyleFormats.h"
#include "engine/gui/StyleParser.h"
#include "engine/media/Graphics.h"
#include "engine/media/font/Font.h"
#include "engine/media/font/ResourceFont.h"

#include <climits>
#include <cmath>

namespace Vantor {
namespace {

// A run that would overflow every later run of its line once it has been
// truncated: the pen moves this far right.
constexpr float kPastTheEdge = 99999.0f;

// Passes over the images that one run may take to get clear of them. A run
// moves right of an image, or down a line, at each step; text beside tall
// images in lines of a tiny height would take very many.
constexpr int kMaxAvoidPasses = 256;

const char kEllipsis[] = "...";

std::shared_ptr<Font> fontOf(const std::string& section, const std::string& name)
{
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    return manager ? getFont(*manager, section, name) : nullptr;
}

bool overlaps(const Label& run, const Sprite& image)
{
    const float rx = run.x(), ry = run.y(), rw = run.width(), rh = run.effectiveLineHeight();
    const float ix = image.x(), iy = image.y(), iw = image.width(), ih = image.height();
    return rx < ix + iw && ry < iy + ih && ix < rx + rw && iy < ry + rh;
}

} // namespace

LabelStyle::LabelStyle(std::shared_ptr<Font> font, float x, float y, float width, float height, int wrapStyle)
    : Sprite(x, y, width, height)
{
    m_state.font = std::move(font);
    m_state.wrapStyle = wrapStyle;
}

void LabelStyle::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    Sprite::readProperties(node);
    if (node->hasProperty("font") && node->hasProperty("section"))
        m_state.font = fontOf(node->getText("section"), node->getText("font"));
    // A word outside its list stores -1, which lays out as autowidth and left.
    if (node->hasProperty("wrapstyle"))
        m_state.wrapStyle = node->getEnum("wrapstyle", Label::kWrapWords, -1);
    if (node->hasProperty("alignh"))
        m_state.alignH = node->getEnum("alignh", Label::kAlignWords, -1);
    if (node->hasProperty("autofitheight"))
        m_autoFitHeight = node->getBoolean("autofitheight");
    if (node->hasProperty("text"))
        setText(node->getText("text"));
    else if (node->hasProperty("textid"))
        setText(gameText(node->getText("textid")));
}

void LabelStyle::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    const LuaVar font = table.field("font").get();
    if (font.toObject()) {
        m_state.font.reset();
    } else if (font.isString()) {
        std::string section;
        if (table.readField("section", section))
            m_state.font = fontOf(section, font.toStdString());
    }
    int word = table.readField("wrapstyle|wrapStyle", Label::kWrapWords);
    if (word >= 0)
        m_state.wrapStyle = word;
    word = table.readField("alignh|alignH", Label::kAlignWords);
    if (word >= 0)
        m_state.alignH = word;
    table.readField("autofitheight|autoFitHeight", m_autoFitHeight);
    std::string text;
    if (table.readField("text", text))
        setText(text);
    else if (table.readField("textid|textId", text))
        setText(gameText(text));
}

void LabelStyle::draw(Graphics& graphics)
{
    graphics.pushColor(color());
    Matrix3x3 matrix;
    const bool transformed = applyTransform(matrix);
    if (transformed)
        graphics.pushMatrix(matrix);
    for (const std::shared_ptr<TextLine>& line : m_lines)
        for (const SmartPtr<Label>& run : *line)
            run->draw(graphics);
    for (const SmartPtr<Sprite>& image : m_state.inlineImages)
        image->draw(graphics);
    if (transformed)
        graphics.popMatrix();
    graphics.popColor();
}

void LabelStyle::setText(const UTF8String& text)
{
    std::string bytes = text.str();
    replaceAll("\\n", bytes, "\n");
    if (bytes == m_text.str())
        return;
    m_state.inlineImages.clear();
    m_text = std::move(bytes);
    relayout();
}

// The runs are drawn one by one; the text is not also rendered into an
// image of the sprite's own, which nothing would show.
void LabelStyle::relayout() { layout(); }

float LabelStyle::spaceAdvance()
{
    if (m_spaceFont != m_state.font) {
        m_spaceFont = m_state.font;
        m_spaceAdvance = m_spaceFont->textWidth(" ", 0.0f, Font::kPen, 0, INT_MAX) - 2.0f * m_spaceFont->padding();
    }
    return m_spaceAdvance;
}

void LabelStyle::layout()
{
    StyleState& state = m_state;
    state.penX = state.penY = state.lineHeight = 0.0f;
    m_runLineHeight = 0.0f;
    m_rightEdge = 0.0f;
    m_run.clear();
    m_lines.clear();
    m_currentLine = std::make_shared<TextLine>();
    m_images.clear();
    const StyleParser& parser = StyleParser::shared();
    MarkupScanner scanner(m_text.str());
    for (MarkupScanner::Token token = scanner.next(); token.kind != MarkupScanner::Kind::kEnd; token = scanner.next()) {
        switch (token.kind) {
        case MarkupScanner::Kind::kText: m_run.append(token.text); break;
        case MarkupScanner::Kind::kLineBreak:
            flushRun();
            finishLine();
            break;
        case MarkupScanner::Kind::kBlank:
            flushRun();
            // Blanks are never part of a run, and add nothing at the start of a line.
            if (state.penX != 0.0f && state.font)
                state.penX += spaceAdvance();
            break;
        case MarkupScanner::Kind::kTag:
            // Every tag ends the run before it; one that no kind answers to
            // does nothing more.
            flushRun();
            parser.applyTag(std::string(token.name), std::string(token.value), *this);
            break;
        case MarkupScanner::Kind::kEnd: break;
        }
    }
    flushRun();
    finishLine();
    if (m_autoFitHeight && width() < m_rightEdge)
        setWidth(m_rightEdge);
    setHeight(std::max(height(), state.penY + (state.font ? state.font->cellHeight() : 0.0f)));
    if (height() == 0.0f)
        setHeight(1.0f);
    if (width() == 0.0f)
        setWidth(1.0f);
    m_currentLine.reset();
    // New runs stand in the place of the old ones.
    markFrameDirty();
}

void LabelStyle::flushRun()
{
    if (m_run.empty())
        return;
    StyleState& state = m_state;
    SmartPtr<Label> run(new Label(state.penX, state.penY, 0.0f, 0.0f, Label::kAutoWidth, state.font));
    // The colour goes first: set before the text, it lays out only the empty run.
    if (!state.colorStack.empty()) {
        const auto& [colour, layer] = state.colorStack.back();
        if (layer >= 0 && layer <= FormatColor::kMaxLayer)
            run->setLayerColor(colour, layer);
    }
    run->setText(m_run);
    m_run.clear();
    run->setAlignV(state.alignV);

    bool truncated = false;
    const bool overflows = run->width() + state.penX > width();
    switch (state.wrapStyle) {
    case Label::kTruncate:
        m_runLineHeight = run->effectiveLineHeight();
        if (overflows) {
            truncated = width() > m_rightEdge;
            if (truncated)
                truncateRun(*run);
            else
                run->setText(UTF8String());
        }
        break;
    case Label::kWordWrap:
        if (overflows)
            wrapRun(*run);
        break;
    default: m_runLineHeight = run->effectiveLineHeight(); break;
    }
    avoidImages(*run);

    if (!run->text().empty()) {
        m_currentLine->push_back(run);
        m_rightEdge = run->width() + state.penX;
        state.lineHeight = std::max(state.lineHeight, run->effectiveLineHeight());
        state.penX += run->width();
    }
    // Every later run of a truncated line overflows. The line's own right
    // edge stays where its text ends, so that aligning and fitting it do not
    // reach for the pen pushed past the edge.
    if (truncated)
        state.penX += kPastTheEdge;
}

void LabelStyle::truncateRun(Label& run)
{
    const UTF8String& text = run.text();
    run.setText(text.substr(0, 1) + kEllipsis);
    if (run.width() + m_state.penX <= width())
        return;
    run.setText(UTF8String());
    if (m_currentLine->empty())
        return;
    Label& last = *m_currentLine->back();
    const UTF8String& lastText = last.text();
    const int length = lastText.length();
    last.setText((length > 3 ? lastText.substr(0, length - 3) : lastText.substr(0, 1)) + kEllipsis);
    m_rightEdge = last.x() + last.width();
}

bool LabelStyle::wrapRun(Label& run)
{
    if (m_state.penX != 0.0f && run.width() <= width()) {
        m_runLineHeight = run.effectiveLineHeight();
        finishLine();
        run.setPosition(std::floor(m_state.penX), std::floor(m_state.penY));
        return true;
    }
    run.setText(UTF8String());
    return false;
}

void LabelStyle::avoidImages(Label& run)
{
    StyleState& state = m_state;
    for (int pass = 0; pass < kMaxAvoidPasses && !run.text().empty(); ++pass) {
        bool moved = false;
        // Only images reaching below the run's top can stand beside it; its
        // top is read again at each step, since a wrap moves it down.
        for (std::size_t i = m_images.next(state.inlineImages, 0, run.y()); i != InlineImageIndex::kNone;
             i = m_images.next(state.inlineImages, i + 1, run.y())) {
            const SmartPtr<Sprite>& image = state.inlineImages[i];
            if (!overlaps(run, *image))
                continue;
            moved = true;
            state.penX = image->x() + image->width() + 1.0f;
            run.setX(std::floor(state.penX));
            if (state.wrapStyle != Label::kWordWrap || run.width() + state.penX <= width())
                continue;
            // Lines without height never get below the image: the run stays.
            const float top = state.penY;
            if (!wrapRun(run) || state.penY <= top)
                return;
        }
        if (!moved)
            return;
    }
}

std::size_t LabelStyle::nextBesideLine(std::size_t first) const
{
    return m_images.next(m_state.inlineImages, first, m_state.penY);
}

bool LabelStyle::standsInFreeSpace(const Sprite& image, float free) const
{
    const float ix = image.x(), iy = image.y(), iw = image.width(), ih = image.height();
    return ix + iw > m_rightEdge && iy + ih > m_state.penY && ix < m_rightEdge + free
        && iy < m_state.penY + m_state.lineHeight;
}

float LabelStyle::skipWholePasses(float free) const
{
    // While every image found at the start of a pass is still found at the
    // end of it, each pass narrows by the sum of their widths, so many such
    // passes are one subtraction. An image that starts left of the text's
    // end is found until nothing is left: in a wide line a narrow one took a
    // pass per its width, millions of passes for each line. A space without
    // end is left as it is, as a step of the passes would leave it.
    if (!std::isfinite(free))
        return free;
    double widths = 0.0;
    double lastEdge = 0.0; // the free space that keeps every image found
    for (std::size_t i = nextBesideLine(0); i != InlineImageIndex::kNone; i = nextBesideLine(i + 1)) {
        const SmartPtr<Sprite>& image = m_state.inlineImages[i];
        if (!standsInFreeSpace(*image, free))
            continue;
        if (image->width() <= 0.0f)
            return free;
        widths += image->width();
        lastEdge = std::max(lastEdge, static_cast<double>(image->x()) - m_rightEdge);
    }
    if (widths <= 0.0)
        return free;
    // One pass fewer than could be skipped: the last ones, where an image
    // drops out, are walked one by one.
    const double passes = std::floor((free - lastEdge) / widths) - 1.0;
    if (passes < 1.0)
        return free;
    return static_cast<float>(std::max(free - passes * widths, 0.0));
}

float LabelStyle::freeSpace() const
{
    float free = width() - m_rightEdge;
    // Images standing in the free space right of the text narrow it. A pass
    // that narrows nothing more ends the search: an image that straddles the
    // text's edge would otherwise be found again forever.
    for (bool narrowed = true; narrowed && free > 0.0f;) {
        free = skipWholePasses(free);
        narrowed = false;
        for (std::size_t i = nextBesideLine(0); i != InlineImageIndex::kNone; i = nextBesideLine(i + 1)) {
            const SmartPtr<Sprite>& image = m_state.inlineImages[i];
            if (standsInFreeSpace(*image, free)) {
                const float narrower = std::max(free - image->width(), 0.0f);
                narrowed = narrowed || narrower < free;
                free = narrower;
            }
        }
    }
    return free;
}

void LabelStyle::finishLine()
{
    StyleState& state = m_state;
    const float free = freeSpace();
    if (state.alignH == Label::kCenter) {
        for (const SmartPtr<Label>& run : *m_currentLine)
            run->setX(std::floor(run->x() + free * 0.5f));
    } else if (state.alignH == Label::kRight && free > 0.0f) {
        for (const SmartPtr<Label>& run : *m_currentLine)
            run->setX(std::floor(run->x() + free));
    }
    m_lines.push_back(m_currentLine);
    if (state.lineHeight != 0.0f)
        state.penY += state.lineHeight;
    else if (state.font)
        state.penY += state.font->lineHeight();
    state.penX = 0.0f;
    state.lineHeight = m_runLineHeight;
    m_currentLine = std::make_shared<TextLine>();
    if (m_autoFitHeight) {
        if (height() < state.penY)
            setHeight(state.penY);
        if (width() < m_rightEdge)
            setWidth(m_rightEdge);
    }
}

} // namespace Vantor
