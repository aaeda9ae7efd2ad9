#pragma once
#include "engine/gui/StyleFormat.h"
#include "engine/gui/StyleState.h"

namespace Vantor {

// The mark-up tag kinds of styled text. Values are read as the tags'
// authors wrote them for the original readers: integers in C's "%i" form
// (decimal, "0x" hexadecimal, "0" octal), colours in "%x".

// "br": ends the current line.
class FormatNewLine : public StyleFormat {
public:
    FormatNewLine() { addName("br"); }
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

// "color=#rrggbb[,layer]" pushes a colour for the runs that follow (red,
// green and blue only, on the given layer of their font); "/color" drops it.
class FormatColor : public StyleFormat {
public:
    // Layers beyond this are no font's: their colours are kept on the stack
    // but given to no run.
    static constexpr int kMaxLayer = 63;

    FormatColor();
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

// "font=name,section" switches the font (to none when it is not found);
// "/font" goes back to the one before. Without "," the value is the font's
// full resource name.
class FormatFont : public StyleFormat {
public:
    FormatFont();
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

// "image=name,section[,placement[,flow]]" puts a picture into the text:
// placed "left", "center", "right" or "inline" (at the pen), it stands on
// a line of its own (flow "none"), in the current line ("single"), or
// beside the text that flows around it ("multi", the default). An image
// that cannot be found inserts nothing.
class FormatImage : public StyleFormat {
public:
    FormatImage() { addName("image"); }
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

// An opening tag that saves a setting and sets it by a word of its list
// (an unknown word keeps the value, but the save still happens), and the
// closing tag that restores the saved value.
class FormatWord : public StyleFormat {
public:
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;

protected:
    FormatWord(const char* open, const char* close, const char* const* words, int StyleState::*setting,
               VtVector<int> StyleState::*saved);

private:
    const char* const* m_words;
    int StyleState::*m_setting;
    VtVector<int> StyleState::*m_saved;
};

// "wrapstyle=autowidth|wordwrap|truncate", "/wrapstyle".
class FormatWrapStyle : public FormatWord {
public:
    FormatWrapStyle();
};

// "alignv=top|center|baseline|bottom", "/alignv".
class FormatAlignV : public FormatWord {
public:
    FormatAlignV();
};

// "alignh=left|center|right", "/alignh".
class FormatAlignH : public FormatWord {
public:
    FormatAlignH();
};

// "tabs=x1,x2,..." sets the tab stops; "tab" moves the pen to the next stop
// that is not left of it, "tab=n" to stop n (from 1), left or right.
class FormatTab : public StyleFormat {
public:
    FormatTab();
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

// "width=n": what follows wraps, truncates and aligns at that width. A
// value without a number changes nothing; a negative one counts as 0.
class FormatWidth : public StyleFormat {
public:
    FormatWidth() { addName("width"); }
    void apply(int nameIndex, const std::string& value, LabelStyle& style) const override;
};

} // namespace Vantor
