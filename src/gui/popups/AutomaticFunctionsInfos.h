#pragma once

#include "gui/dialogs/Q7PopupWindow.h"

class PaintedBoxSizer;
class Q7OptionCanvas;
class Styles;

/// A small dark popup that explains something in a few formatted lines: entries of a title and
/// an explanation, bullet lines and paragraphs, laid out at a fixed width (300, scaled). It holds
/// no texts of its own: the owner adds the lines (already translated) right after constructing
/// it, then opens it like any popup. It closes by the popup rules and delivers no result.
class AutomaticFunctionsInfos : public Q7PopupWindow {
public:
    explicit AutomaticFunctionsInfos(wxTopLevelWindow* parent);

    /// A title and its explanation; from the second line on, a gap of 9 (scaled) goes first.
    void addInfo(const wxString& title, const wxString& detail);
    /// A bullet character and the text beside it.
    void addBullet(const wxString& text);
    void addParagraph(const wxString& text);

    Q7OptionCanvas* getCanvas() const { return m_canvas; }
    PaintedBoxSizer* getRootSizer() const { return m_rootSizer; }
    /// The width the lines are laid out for, scaled.
    int getLayoutWidth() const { return *m_layoutWidth; }

protected:
    /// Lays the lines out for the layout width and fits the window to them.
    void beforeOpen() override;

private:
    Styles* newStyles(int font, bool expand);

    Q7OptionCanvas* m_canvas;
    PaintedBoxSizer* m_rootSizer;
    Styles* m_titleStyles;
    Styles* m_detailStyles;
    Styles* m_bulletMarkStyles;
    Styles* m_bulletTextStyles;
    Styles* m_paragraphStyles;
    bool m_hasEntries = false;
    int* m_layoutWidth;
};
