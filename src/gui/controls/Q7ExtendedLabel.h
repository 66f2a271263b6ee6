#pragma once

#include "gui/draw/wxDrawingSupport.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"

#include <wx/window.h>

#include <memory>

class Styles;
class wxDC;
class wxFocusEvent;
class wxMouseEvent;
class wxSizeEvent;

/// A self-drawn label: its text is laid out with "<em>" emphasis in a second colour, wraps over
/// up to `maxLines` lines (a cut text ends in an ellipsis), keeps at least `minLines` lines of
/// height, shows hover and focus colours, may differ per element style, and sizes itself to the
/// width it gets. Font 31 in `LABEL_CLR` by default; the look comes from `getStyles()` (colours,
/// paddings, standard height, content alignment) and the emphasis colour from the foreground of
/// `getEmphasisStyles()`. Main thread only.
class Q7ExtendedLabel : public wxWindow, public PPISupport, public wxDrawingSupport {
public:
    Q7ExtendedLabel(wxWindow* parent, const wxString& text);
    ~Q7ExtendedLabel() override;

    /// The same text for every element style; the next size event lays it out anew. With
    /// `relayoutParent` the parent lays out at once.
    void setLabel(const wxString& text, bool relayoutParent = false);
    /// Texts per element style.
    void setLabel(const BaseSize<wxString>& text, bool relayoutParent = false);
    /// The text of the current element style, marks included.
    const wxString& getLabelText() const { return *m_label; }

    void setMultiline(bool multiline) { m_multiline = multiline; }
    bool isMultiline() const { return m_multiline; }
    /// The width comes from the sizer: the best size is measured for a width of 20.
    void setExpandedBySizer(bool expanded) { m_expandedBySizer = expanded; }
    /// The line limit of a multi-line label (a single-line label always has 1).
    void setMaxLines(int lines);
    int getMaxLines() const { return m_maxLines; }
    /// The minimal height in text lines; negative values count as 0.
    void setMinLines(int lines);
    int getMinLines() const { return m_minLines; }
    void setTextColor(const wxColour& colour);
    void setTextColorFocused(const wxColour& colour);
    void setFont(FontName font);
    void setHeightBase(const BaseSize<int>& height);
    Styles* getStyles() const { return PPISupport::getStyles(); }
    Styles* getEmphasisStyles() const { return m_emphasisStyles.get(); }
    /// Shifts the text 2 pixels to the right.
    void enableAlignmentFix() { m_alignmentFix = 2; }
    /// Once: no background is painted and the window becomes transparent.
    void enableTransparency();
    bool isTransparent() const { return m_transparent; }
    /// Whether the label takes the keyboard focus; it repaints on focus changes then.
    void setFocusable(bool focusable);
    /// Fixes the best size to the layout for `width`; it replaces all automatic best sizes.
    void defineBestSize(int width);

    /// Lays out (and unless `measureOnly` draws) the text for `size` on `dc`; the size the text
    /// takes, paddings and the vertical box included.
    wxSize renderLabel(wxDC& dc, bool measureOnly, const wxSize& size);
    /// The colour the text is drawn in now (enabled, hovered, focused, disabled).
    wxColour getTextColour() const;
    /// The colour the background is filled with now.
    wxColour getBackgroundFill() const;

    void draw() override;
    void updateSizes() override {}
    bool AcceptsFocus() const override { return m_focusable; }
    bool AcceptsFocusFromKeyboard() const override { return m_focusable; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void onSize(wxSizeEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onFocusChange(wxFocusEvent& event);
    int lineLimit() const { return m_multiline ? m_maxLines : 1; }
    int glyphHeight(wxDC& dc) const;

    wxSize m_definedBestSize = wxDefaultSize;
    wxString* m_label;
    bool m_multiline = false;
    bool m_transparent = false;
    bool m_expandedBySizer = false;
    int m_alignmentFix = 0;
    int m_maxLines = 20;
    int m_minLines = 0;
    bool m_hovered = false;
    bool m_focusable = false;
    bool m_inParentLayout = false;
    int m_lastWidth = -1;
    wxString m_savedParentToolTip;
    std::unique_ptr<Styles> m_emphasisStyles;
};
