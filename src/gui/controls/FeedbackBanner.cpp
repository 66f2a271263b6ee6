/*
 * Shows the outcome of an action as a coloured strip with a label and a close button, and runs a
 * callback after showing or hiding it. The create method constructs the banner, fills it through
 * buildUi and leaves it hidden. From then on showFeedback recolours the strip, sets the text,
 * shows it and lays out the parent before the callback runs, while hideFeedback and the close
 * button share hideShown for the way back. The frame colour is kept in m_borderColour and takes
 * effect at the next paint.
 */
#include "gui/controls/FeedbackBanner.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

namespace {
const wxColour FEEDBACK_SUCCESS_BG_CLR(232, 245, 233);
const wxColour FEEDBACK_SUCCESS_BORDER_CLR(123, 167, 64);
}  // namespace

FeedbackBanner::FeedbackBanner(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      PPISupport(this, new Styles()), m_borderColour(FEEDBACK_SUCCESS_BORDER_CLR)
{
    // With this style wxWidgets does not erase the background, so onPaint has to fill the whole
    // client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(FEEDBACK_SUCCESS_BG_CLR);
}

FeedbackBanner::~FeedbackBanner()
{
    // The button is null if buildUi never ran. Otherwise it still exists here, since child windows
    // are deleted in the base destructor, after this body.
    if (m_closeButton != nullptr) {
        m_closeButton->disconnect(Q7ButtonAction::PRESSED, &FeedbackBanner::onCloseButton, this);
    }
}

FeedbackBanner* FeedbackBanner::create(wxWindow* parent)
{
    auto* banner = new FeedbackBanner(parent);
    banner->buildUi();
    banner->Show(false);
    banner->updatePPI();
    return banner;
}

void FeedbackBanner::buildUi()
{
    m_label = new Q7ExtendedLabel(this, wxEmptyString);
    m_label->setFont(FONT_33);
    m_label->setMultiline(true);
    m_label->getStyles()->setContentAlignment(0);

    m_closeButton = Q7Button::createImageButton(this, wxID_CLOSE, ImageResources::CLOSE_DARK,
                                                BUTTON_DEFAULT_IMAGE_SIZE);
    m_closeButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &FeedbackBanner::onCloseButton,
                                         this);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, BUTTON_SPACE_BASE);
    row->Add(m_label, 1, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(row, BUTTON_SPACE_BASE);
    row->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(row, BUTTON_SPACE_BASE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, BUTTON_SPACE_BASE);
    column->Add(row, 0, wxEXPAND);
    addScalableSpacer(column, BUTTON_SPACE_BASE);
    SetSizer(column);
    Bind(wxEVT_PAINT, &FeedbackBanner::onPaint, this);
}

void FeedbackBanner::applySeverity(Severity severity)
{
    switch (severity) {
    case Severity::SUCCESS:
        SetBackgroundColour(FEEDBACK_SUCCESS_BG_CLR);
        m_borderColour = FEEDBACK_SUCCESS_BORDER_CLR;
        break;
    case Severity::FAILED:
        SetBackgroundColour(FEEDBACK_FAILED_BG_CLR);
        m_borderColour = FEEDBACK_FAILED_BORDER_CLR;
        break;
    // A value outside the enum keeps the previous colours, which are still passed on to the
    // children below.
    default:
        break;
    }
    const wxColour background = GetBackgroundColour();
    if (m_label != nullptr) {
        m_label->SetBackgroundColour(background);
        m_label->getStyles()->setBackgroundColor(background);
        m_label->Refresh();
    }
    if (m_closeButton != nullptr) {
        // Q7Button paints with the background of its styles, which it took from the banner at
        // creation, so without the style change below a failure would show a light green close
        // box.
        m_closeButton->SetBackgroundColour(background);
        // The close box shows no hover highlight of its own.
        m_closeButton->getStyles()
            ->setBackgroundColor(background)
            .setBackgroundColorHovered(background);
        m_closeButton->Refresh();
    }
}

void FeedbackBanner::showFeedback(const wxString& text, Severity severity)
{
    applySeverity(severity);
    if (m_label != nullptr) {
        m_label->setLabel(text, true);
    }
    // Must come before the parent's Layout: sizers skip hidden windows, so a banner still hidden
    // would get no space.
    Show(true);
    if (GetParent() != nullptr) {
        GetParent()->Layout();
    }
    Refresh();
    notifyVisibilityChanged();
}

void FeedbackBanner::hideShown()
{
    // Hidden before the parent's Layout, so that the sizer gives the strip's space back to the
    // rest of the page.
    Show(false);
    if (GetParent() != nullptr) {
        GetParent()->Layout();
    }
    notifyVisibilityChanged();
}

void FeedbackBanner::hideFeedback()
{
    if (IsShown()) {
        hideShown();
    }
}

void FeedbackBanner::notifyVisibilityChanged()
{
    if (m_onVisibilityChanged) {
        m_onVisibilityChanged();
    }
}

SlotResult FeedbackBanner::onCloseButton(Q7ButtonActionSlotData)
{
    if (IsShown()) {
        hideShown();
    }
    return SlotResult::NEXT_SLOT;
}

void FeedbackBanner::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*CachedBrushList::getInstance()->findOrCreateBrush(GetBackgroundColour(),
                                                                        wxBRUSHSTYLE_SOLID));
    dc.Clear();
    const wxSize size = GetClientSize();
    dc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(m_borderColour, 1, wxPENSTYLE_SOLID));
    // The transparent brush keeps the fill from being painted over. The one pixel frame lies just
    // inside the client area: at a width of 200 its right edge is at x 199.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
}
