#pragma once

#include "gui/painted/Painted.h"

#include <memory>

/// Static text wrapped to the width its sizer offers (at most `getMaxLines` lines), drawn in the
/// element's font and state foreground colour and aligned in its box by the styles' content
/// alignment. Runs marked "<em>" take the state foreground colour of the emphasis record, which
/// a label shares with its copies; the record lives as long as the last of them. The
/// background covers the padding around the text as well.
class PaintedLabel : public Painted {
public:
    /// The default number of lines the text is wrapped to.
    static constexpr int DEFAULT_MAX_LINES = 20;

    /// On `styles` (adopted unless shared). `secondText` is kept with the label, never shown.
    PaintedLabel(Styles* styles, const wxString& text, const wxString& secondText);
    /// On the default styles, in white.
    PaintedLabel(const wxString& text, const wxString& secondText);
    /// Both texts, the line limit and the last wrapped layout; the emphasis record is shared.
    PaintedLabel(const PaintedLabel& other);

    PaintedLabel* clone() const override;

    const wxString& getText() const { return m_text; }
    const wxString& getSecondText() const { return m_secondText; }
    int getMaxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines) { m_maxLines = maxLines; }
    /// The size of the text as last wrapped.
    const wxSize& getTextSize() const { return m_textSize; }
    /// Shows at the next layout, which the owner requests.
    void setFont(const FontName& font);
    void setTextClrHovered(const wxColour& colour);
    /// The record whose state foreground colours colour emphasised runs; owned by the label and
    /// its copies together.
    Styles* getEmphasisStyles() const { return m_emphasisStyles.get(); }

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    void initialise();

    wxString m_text;
    wxString m_secondText;
    int m_maxLines = DEFAULT_MAX_LINES;
    DrawingSupport::TokenInfo m_textLayout;
    wxSize m_textSize{0, 0};
    std::shared_ptr<Styles> m_emphasisStyles;
};
