#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/styles/FontName.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class Q7ExtendedLabel;
class wxBoxSizer;
class wxPaintEvent;

/// One card of the text view's info pages: a rounded panel with a title, a body, and a hint
/// naming where the matching "+" button sits. A click anywhere on it (labels, hint, icon
/// included) queues one button command with the card's command id, which travels up to the text
/// view. Main thread only.
class TextViewInfoPanel : public wxPanel, public PPISupport {
public:
    /// The card without a "+" icon: the switch to transcription mode.
    static constexpr int SWITCH_TRANSCRIPTION_ID = 373;

    /// The texts are already looked up.
    TextViewInfoPanel(wxWindow* parent, int commandId, const wxString& title, const wxString& body,
                      const wxString& hint, const wxColour& colour);

    int getCommandId() const { return m_commandId; }
    /// The scaled least width and height (cells of the owner's scaled sizes). The card grows
    /// beyond them where a word of its texts would not fit a line, or its texts need more lines
    /// than the title's two and the body's three.
    void setLeastWidth(const int* width) { m_leastWidth = width; }
    void setLeastHeight(const int* height) { m_leastHeight = height; }
    /// The cards of one row: each takes the width and height of the largest, so the row stays
    /// even. Not owned; the vector must outlive the cards.
    void setRowMates(const std::vector<TextViewInfoPanel*>* cards) { m_rowMates = cards; }
    /// The width that fits the widest word of each text on its line, with the card's margins.
    int getWordWidth() const;
    Q7ExtendedLabel* getTitleLabel() const { return m_titleLabel; }
    Q7ExtendedLabel* getBodyLabel() const { return m_bodyLabel; }
    Q7ExtendedLabel* getHintLabel() const { return m_hintLabel; }
    /// The "+" icon of the hint; null on the card that switches the mode.
    wxWindow* getPlusButton() const { return m_plusButton; }
    /// Replaces the hint's text (already looked up) and fits the card to it.
    void setHint(const wxString& hint);

protected:
    wxSize DoGetBestSize() const override;

private:
    Q7ExtendedLabel* createLabel(wxWindow* parent, const wxString& text, const wxColour& colour,
                                 FontName font, int lines, int maxLines);
    wxBoxSizer* createLabelRow(Q7ExtendedLabel* label);
    wxPanel* createHintSlot(const wxString& hint);
    void onPaint(wxPaintEvent& event);
    void bindClickRecursively(wxWindow* window);

    int m_commandId;
    wxColour m_panelColour;
    Q7ExtendedLabel* m_titleLabel = nullptr;
    Q7ExtendedLabel* m_bodyLabel = nullptr;
    Q7ExtendedLabel* m_hintLabel = nullptr;
    wxWindow* m_plusButton = nullptr;
    /// Gives the hint's slot the height of the hint's lines at its width.
    std::function<void()> m_fitHint;
    const int* m_leastWidth = nullptr;
    const int* m_leastHeight = nullptr;
    const int* m_margin = nullptr;
    const std::vector<TextViewInfoPanel*>* m_rowMates = nullptr;
    /// The last word width and what it was measured from.
    mutable wxString m_wordWidthKey;
    mutable int m_wordWidth = 0;
};
