/*
 * Builds and draws a card of an info page: a title, a body text and a hint at its foot on a
 * rounded coloured ground. A left click on the card or on a control inside it is queued as one
 * button event with the card's command id, which then travels up to the parents. The size comes
 * from the texts: the longest word sets the least width, and the cards of a row take the largest
 * size among them. The hint's height is known only after a layout has given it a width, so it is
 * fitted afterwards and again when setHint changes the text.
 */
#include "gui/textview/TextViewInfoPanel.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/DrawingSupport.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/arrstr.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

TextViewInfoPanel::TextViewInfoPanel(wxWindow* parent, int commandId, const wxString& title,
                                     const wxString& body, const wxString& hint,
                                     const wxColour& colour)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      PPISupport(this, new Styles()), m_commandId(commandId), m_panelColour(colour)
{
    // wxAutoBufferedPaintDC requires this style; it also means that nothing is erased before
    // onPaint, which therefore has to fill the whole window.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    // Must match the side spacers of createLabelRow and createHintSlot, since getWordWidth counts
    // it twice to get from a word to a card width.
    m_margin = addScalableSize(BaseSize<int>(18).xsmall(16));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(22);
    // Two title lines and three body lines at least, more where a language needs them.
    m_titleLabel = createLabel(this, title, LABEL_CLR, FONT_31, 2, 4);
    sizer->Add(createLabelRow(m_titleLabel), 0, wxEXPAND);
    addScalableSpacer(sizer, BaseSize<int>(10).xsmall(8));
    m_bodyLabel = createLabel(this, body, TEXT_VIEW_INFO_SECONDARY_TEXT_CLR, FONT_10, 3, 8);
    sizer->Add(createLabelRow(m_bodyLabel), 0, wxEXPAND);
    // Takes up the height a card has beyond its own texts, so the hints stay at the foot when a
    // neighbour makes the row higher.
    sizer->AddStretchSpacer(1);
    sizer->Add(createHintSlot(hint), 0, wxEXPAND);
    addScalableSpacer(sizer, BaseSize<int>(18).xsmall(14));
    SetSizer(sizer);
    Bind(wxEVT_PAINT, &TextViewInfoPanel::onPaint, this);
    // Has to come last: it reaches only the child windows that exist by now.
    bindClickRecursively(this);
}

Q7ExtendedLabel* TextViewInfoPanel::createLabel(wxWindow* parent, const wxString& text,
                                                const wxColour& colour, FontName font, int lines,
                                                int maxLines)
{
    auto* label = new Q7ExtendedLabel(parent, text);
    // For a single line the label keeps its own settings and `maxLines` is ignored.
    if (lines > 1) {
        label->setMaxLines(maxLines);
        label->setMinLines(lines);
        label->setMultiline(true);
    }
    label->setExpandedBySizer(true);
    label->setFont(font);
    label->setTextColor(colour);
    label->SetBackgroundColour(m_panelColour);
    return label;
}

wxBoxSizer* TextViewInfoPanel::createLabelRow(Q7ExtendedLabel* label)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, BaseSize<int>(18).xsmall(16));
    row->Add(label, 1, wxEXPAND);
    addScalableSpacer(row, BaseSize<int>(18).xsmall(16));
    return row;
}

wxPanel* TextViewInfoPanel::createHintSlot(const wxString& hint)
{
    auto* slot = new wxPanel(this, wxID_ANY);
    slot->SetBackgroundColour(m_panelColour);
    m_hintLabel = new Q7ExtendedLabel(slot, hint);
    m_hintLabel->setExpandedBySizer(true);
    m_hintLabel->setFont(FONT_10);
    m_hintLabel->setTextColor(TEXT_VIEW_INFO_HINT_TEXT_CLR);
    m_hintLabel->SetBackgroundColour(m_panelColour);
    m_hintLabel->setMinLines(1);
    // A hint longer than the card's width goes on in the lines it needs: the card grows with
    // them, so that the column and the key it names are never cut away.
    m_hintLabel->setMultiline(true);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, BaseSize<int>(18).xsmall(16));
    // The card that switches the mode has no plus button, so its hint takes the whole row and
    // getWordWidth adds nothing for a button.
    if (m_commandId != SWITCH_TRANSCRIPTION_ID) {
        Q7Button* plus = Q7Button::createImageButton(slot, wxID_ANY, ImageResources::PLUS_DARK,
                                                     MANAGER_PLUS_BUTTON_SIZE_BASE);
        plus->getStyles()->setBackgroundColor(m_panelColour);
        m_plusButton = plus;
        row->Add(plus, 0, wxALIGN_CENTER_VERTICAL);
        addScalableSpacer(row, BaseSize<int>(6).xsmall(5));
    }
    row->Add(m_hintLabel, 1, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(row, BaseSize<int>(18).xsmall(16));
    slot->SetSizer(row);
    // 22 pixels high, or as high as the hint's lines where the font or the text needs more,
    // measured once the slot has laid the hint out at its width. Until then the hint counts as
    // one line: its best size, measured at the least width a label takes, is a word per line.
    const int* least = addScalableSize(BaseSize<int>(22).xsmall(20));
    m_hintLabel->SetMinSize(wxSize(-1, *least));
    const auto fit = [slot, least, this] {
        int height = *least;
        const int width = m_hintLabel->GetSize().x;
        // A width this small means that the label has not been laid out yet; measuring at it would
        // give far too many lines, so the least height stands.
        if (width > 20) {
            wxClientDC dc(m_hintLabel);
            height = std::max(height, m_hintLabel->renderLabel(dc, true, wxSize(width, -1)).y);
        }
        // Ends the circle of layout, size event and new fit once the height has settled. With a
        // least height of 22, a hint of 48 makes the slot 48 high, and the fit that follows finds
        // 48 and does nothing.
        if (slot->GetMinSize().y != height) {
            slot->SetMinSize(wxSize(-1, height));
            // wxWidgets caches the best size, so it must be dropped before the layouts. The parent
            // is laid out as well, because the card's new height changes the row.
            InvalidateBestSize();
            Layout();
            if (GetParent() != nullptr) {
                GetParent()->Layout();
            }
        }
    };
    // Kept so that setHint can fit a new text at once, as a new text alone need not bring a size
    // event.
    m_fitHint = fit;
    slot->Bind(wxEVT_SIZE, [this, fit](wxSizeEvent& event) {
        event.Skip();
        // Deferred until the slot has given the label its new width; measured here, it could still
        // be the old one.
        CallAfter(fit);
    });
    slot->SetMinSize(wxSize(-1, *least));
    return slot;
}

void TextViewInfoPanel::setHint(const wxString& hint)
{
    // showSideColumns sets the hints of all cards at each call, so an unchanged text must not cost
    // a measurement and a layout.
    if (m_hintLabel->getLabelText() == hint) {
        return;
    }
    m_hintLabel->setLabel(hint);
    InvalidateBestSize();
    if (m_fitHint) {
        m_fitHint();
    }
}

int TextViewInfoPanel::getWordWidth() const
{
    // Asked for at every layout of the page, for each card of a row: the texts are measured
    // again only when a text, a font or a size they depend on changed.
    const Q7ExtendedLabel* labels[] = {m_titleLabel, m_bodyLabel, m_hintLabel};
    // The button and the gap after it share the row with the hint, so they narrow the room for its
    // words but not for those of the title and body.
    const int extra = m_plusButton != nullptr
                          ? m_plusButton->GetSize().x + m_plusButton->GetParent()->FromDIP(6)
                          : 0;
    // The key holds everything the result depends on: button and margin widths, and the font and
    // text of each label. An input added to the calculation below must be added here too, or an
    // old width would be returned.
    wxString key = wxString::Format("%d %d", extra, *m_margin);
    for (const Q7ExtendedLabel* label : labels) {
        const wxFont* font = Fonts::getFont(label->getStyles()->getFont());
        key << '\n'
            << (font != nullptr ? font->GetNativeFontInfoDesc() : wxString()) << '\n'
            << label->getLabelText();
    }
    if (key == m_wordWidthKey) {
        return m_wordWidth;
    }
    wxClientDC dc(const_cast<TextViewInfoPanel*>(this));
    int widest = 0;
    for (const Q7ExtendedLabel* label : labels) {
        if (const wxFont* font = Fonts::getFont(label->getStyles()->getFont())) {
            dc.SetFont(*font);
        }
        // Measures the text as parseEmphasis returns it, so that the marks it takes out do not
        // widen the card.
        const wxString text = DrawingSupport::parseEmphasis(label->getLabelText()).text;
        const int labelExtra = label == m_hintLabel ? extra : 0;
        // The '\0' switches off the escape character of wxSplit, which would otherwise treat a
        // backslash in a text specially.
        for (const wxString& word : wxSplit(text, ' ', '\0')) {
            widest = std::max(widest, dc.GetTextExtent(word).x + labelExtra);
        }
    }
    // One pixel either side for the rounding of the label's layout.
    m_wordWidth = widest + 2 * *m_margin + 2;
    m_wordWidthKey = key;
    return m_wordWidth;
}

wxSize TextViewInfoPanel::DoGetBestSize() const
{
    wxSize best = wxPanel::DoGetBestSize();
    if (m_leastWidth != nullptr) {
        best.x = std::max(best.x, *m_leastWidth);
    }
    if (m_leastHeight != nullptr) {
        best.y = std::max(best.y, *m_leastHeight);
    }
    // A card without row mates is measured as a row of its own.
    const std::vector<const TextViewInfoPanel*> row =
        m_rowMates != nullptr
            ? std::vector<const TextViewInfoPanel*>(m_rowMates->begin(), m_rowMates->end())
            : std::vector<const TextViewInfoPanel*>{this};
    for (const TextViewInfoPanel* card : row) {
        // Asks the mates for word width and sizer height, not for their best size: that would call
        // back into this method for the whole row and never end. If one card needs a height of 210
        // and the others 188, each of them reports at least 210.
        best.x = std::max(best.x, card->getWordWidth());
        if (card->GetSizer() != nullptr) {
            best.y = std::max(best.y, card->GetSizer()->CalcMin().y);
        }
    }
    return best;
}

void TextViewInfoPanel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxColour around =
        GetParent() != nullptr ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    // The corners outside the rounded rectangle show the parent's colour, so the card seems to lie
    // on the page.
    dc.SetBackground(wxBrush(around));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_panelColour));
    dc.DrawRoundedRectangle(GetClientRect(), 8.0);
}

void TextViewInfoPanel::bindClickRecursively(wxWindow* window)
{
    // Mouse events do not travel up to parent windows, so each child needs its own handler. All of
    // them send the event in the name of the card, whichever window was hit.
    window->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        wxCommandEvent command(wxEVT_BUTTON, m_commandId);
        command.SetEventObject(this);
        // Queued, so that the mouse event is finished before the command runs, which may open a
        // dialog or change the page.
        AddPendingEvent(command);
        event.Skip();
    });
    window->SetCursor(wxCursor(wxCURSOR_HAND));
    for (wxWindow* child : window->GetChildren()) {
        bindClickRecursively(child);
    }
}
