#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/styles/FontName.h"

#include <wx/panel.h>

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
    /// The scaled least height (a cell of the owner's scaled sizes); the card grows beyond it
    /// when its fonts need more room for the fixed title and body lines and the hint.
    void setLeastHeight(const int* height) { m_leastHeight = height; }
    Q7ExtendedLabel* getTitleLabel() const { return m_titleLabel; }
    Q7ExtendedLabel* getBodyLabel() const { return m_bodyLabel; }
    Q7ExtendedLabel* getHintLabel() const { return m_hintLabel; }
    /// The "+" icon of the hint; null on the card that switches the mode.
    wxWindow* getPlusButton() const { return m_plusButton; }

protected:
    wxSize DoGetBestSize() const override;

private:
    Q7ExtendedLabel* createLabel(wxWindow* parent, const wxString& text, const wxColour& colour,
                                 FontName font, int lines);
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
    const int* m_leastHeight = nullptr;
};
