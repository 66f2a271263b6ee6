// The info pages of the text view: shown while its filter holds no text, one per mode, each a
// greeting over a row of cards naming the ways to start.
#include "gui/textview/TextViewArea.h"
#include "gui/textview/TextViewInfoPanel.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBarsShown.h"
#include "gui/draw/WrapSizer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "services/transcription/Q7XClient.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

// The id is looked up at each use and no pointer is kept, so code that needs the main window must
// cope with there being none.
constexpr int MAIN_WINDOW_ID = 100;

/// A card of an info page; its hint names where its button sits, in a corner of the window while
/// that button's column is open (`hintKey`), in the closed column otherwise (`closedHintKey`).
struct Card {
    // Travels as the id of the wxEVT_BUTTON event the card sends, and onInfoPanelClicked switches
    // on it.
    int commandId;
    const char* titleKey;
    const char* bodyKey;
    const char* hintKey;
    const char* closedHintKey;
    // Picks both the column whose state decides between the two hints and the hotkey that is put
    // into the text.
    bool rightColumn;
};

// The order here is the order in which the cards are created and added to their row. All three
// depend on the left column.
const Card TRANSCRIPTION_CARDS[] = {
    {TextViewArea::IMPORT_TEXTS_ID, "TEXT_VIEW_INFO_OPEN_TEXT_TITLE",
     "TEXT_VIEW_INFO_OPEN_TEXT_BODY", "TEXT_VIEW_INFO_OPEN_TEXT_HINT",
     "TEXT_VIEW_INFO_LEFT_COLUMN_TOP_HINT", false},
    {TextViewArea::NEW_MEDIA_TEXT_ID, "TEXT_VIEW_INFO_MANUAL_TRANSCRIPTION_TITLE",
     "TEXT_VIEW_INFO_MANUAL_TRANSCRIPTION_BODY", "TEXT_VIEW_INFO_MANUAL_TRANSCRIPTION_HINT",
     "TEXT_VIEW_INFO_LEFT_COLUMN_TOP_HINT", false},
    {TextViewArea::AUTO_TRANSCRIPTION_ID, "TEXT_VIEW_INFO_AUTO_TRANSCRIPTION_TITLE",
     "TEXT_VIEW_INFO_AUTO_TRANSCRIPTION_BODY", "TEXT_VIEW_INFO_AUTO_TRANSCRIPTION_HINT",
     "TEXT_VIEW_INFO_LEFT_COLUMN_FOOT_HINT", false},
};

// The first card is the same as on the transcription page and sends the same command. The second
// is the one card tied to the right column, so its hint can change while the others stay as they
// are.
const Card ANALYSIS_CARDS[] = {
    {TextViewArea::IMPORT_TEXTS_ID, "TEXT_VIEW_INFO_OPEN_TEXT_TITLE",
     "TEXT_VIEW_INFO_OPEN_TEXT_BODY", "TEXT_VIEW_INFO_OPEN_TEXT_HINT",
     "TEXT_VIEW_INFO_LEFT_COLUMN_TOP_HINT", false},
    {TextViewArea::SWITCH_TRANSCRIPTION_ID, "TEXT_VIEW_INFO_SWITCH_TRANSCRIPTION_TITLE",
     "TEXT_VIEW_INFO_SWITCH_TRANSCRIPTION_BODY", "TEXT_VIEW_INFO_SWITCH_TRANSCRIPTION_HINT",
     "TEXT_VIEW_INFO_RIGHT_COLUMN_TOP_HINT", true},
};

/// The main window, when the window with its id is one.
wxTopLevelWindow* mainWindow()
{
    // The cast gives null both when no window has the id and when the one found is not a top-level
    // window.
    return dynamic_cast<wxTopLevelWindow*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
}

}  // namespace

// Any page other than the one getPage returns for TRANSCRIPTION_INFO gets the analysis cards, so
// the pages must be registered before this runs. Each page is to be built once: a second call
// would append its label and cards again to the lists that showOpeningProject and showSideColumns
// walk.
void TextViewArea::createInfoPage(wxPanel* page, const wxString& introKey)
{
    const bool transcription = page == getPage(TextViewAreaPages::TRANSCRIPTION_INFO);
    // A page too short for its texts and cards scrolls: nothing of them is ever cut, and its
    // bar shows that a card lies below the page's foot.
    auto* content = new wxScrolled<wxPanel>(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE);
    content->SetBackgroundColour(page->GetBackgroundColour());
    // A horizontal rate of 0 switches sideways scrolling off, so the texts have to fit the width
    // by wrapping.
    content->SetScrollRate(0, *addScalableSize(BaseSize<int>(10)));
    content->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    ScrollBarsShown::keepBesideContent(content);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(content, 1, wxEXPAND);
    page->SetSizer(pageSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const BaseSize<int> top =
        MANAGER_PADDING_TOP_BOTTOM_BASE + ITEM_HEIGHT_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE;
    wxSizerItem* topSpace = addScalableSpacer(sizer, top);
    // On a page too short for it all, the space above the title gives way first, so that the
    // cards stay whole.
    page->Bind(wxEVT_SIZE, [this, page, content, sizer, topSpace, top](wxSizeEvent& event) {
        // Skipping lets the normal size handling go on, which lays the scrolled content out in the
        // page.
        event.Skip();
        // Computed anew at each resize, since the style and the scale may have changed since the
        // page was built.
        const int full = ::scale(top.get(getElementStyle()), determineScale());
        // The minimum height of the sizer includes the space as it stands now, so that is taken
        // off to get the height of all the rest. With a full space of 100 and 450 for the rest, a
        // page 500 high leaves 50, one of 600 gives the full 100 and one of 400 gives 0.
        const int others = sizer->CalcMin().y - topSpace->GetMinSize().y;
        const int room = std::clamp(page->GetClientSize().y - others, 0, full);
        // Only a changed height asks for a layout. Without this test a layout that resizes the
        // page could set off the next one without end.
        if (topSpace->GetMinSize().y != room) {
            topSpace->AssignSpacer(wxSize(0, room));
            // The layout waits until the size event has been dealt with, so that it does not run
            // inside the handling of that event.
            page->CallAfter([page, content] {
                page->Layout();
                content->Layout();
            });
        }
    });
    addInfoLabel(content, sizer, "TEXT_VIEW_INFO_TITLE", FONT_2);
    addScalableSpacer(sizer, BaseSize<int>(14).xsmall(10));
    // The key is kept beside the label because showOpeningProject overwrites the text and needs
    // the key to bring it back.
    m_infoIntros.emplace_back(addInfoLabel(content, sizer, introKey, FONT_30), introKey);
    addScalableSpacer(sizer, BaseSize<int>(36).xsmall(24));
    const wxColour colour =
        transcription ? TEXT_VIEW_TRANSCRIPTION_INFO_PANEL_BG : TEXT_VIEW_ANALYSIS_INFO_PANEL_BG;
    // A reference to the member, not a local list: the cards go on using its address after this
    // method has returned.
    std::vector<TextViewInfoPanel*>& cards = transcription ? m_transcriptionCards : m_analysisCards;
    const auto addCard = [&](const Card& card) {
        cards.push_back(createInfoPanel(content, card.commandId, card.titleKey, card.bodyKey,
                                        card.hintKey, colour));
        // The card starts with the hint for an open column; showSideColumns later picks one of the
        // two keys stored here.
        m_cardHints.push_back({cards.back(), card.hintKey, card.closedHintKey, card.rightColumn});
    };
    if (transcription) {
        for (const Card& card : TRANSCRIPTION_CARDS) {
            addCard(card);
        }
    } else {
        for (const Card& card : ANALYSIS_CARDS) {
            addCard(card);
        }
    }
    for (TextViewInfoPanel* card : cards) {
        // Through this list a card measures its whole row, which gives all cards of the page one
        // size.
        card->setRowMates(&cards);
    }
    sizer->Add(createInfoPanelRow(cards), 0, wxEXPAND);
    content->SetSizer(sizer);
}

// Puts the label between the side paddings of the view. The row is expanded and the label takes
// all the width left in it, so a long text has a definite width to wrap at.
Q7ExtendedLabel* TextViewArea::addInfoLabel(wxWindow* parent, wxBoxSizer* sizer,
                                            const wxString& key, FontName font)
{
    auto* label = new Q7ExtendedLabel(parent, languageStringOrKey(key));
    label->setMultiline(true);
    label->setFont(font);
    label->setHeightBase(ITEM_HEIGHT_BASE);
    label->getStyles()->setContentAlignment(wxALIGN_CENTER_HORIZONTAL);
    label->setExpandedBySizer(true);
    label->SetBackgroundColour(parent->GetBackgroundColour());
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, VIEW_AREA_PADDING_LEFT_BASE);
    row->Add(label, 1);
    addScalableSpacer(row, VIEW_AREA_PADDING_RIGHT_BASE);
    sizer->Add(row, 0, wxEXPAND);
    return label;
}

void TextViewArea::showOpeningProject(bool opening)
{
    if (m_openingProject == opening) {
        return;
    }
    // onInfoPanelClicked reads this flag too: disabling the cards stops new clicks, but not those
    // already waiting in the event queue.
    m_openingProject = opening;
    for (const auto& [label, key] : m_infoIntros) {
        label->setLabel(languageStringOrKey(opening ? wxString("PROJECT_LOAD") : key));
    }
    for (auto* cards : {&m_transcriptionCards, &m_analysisCards}) {
        for (TextViewInfoPanel* card : *cards) {
            card->Enable(!opening);
        }
    }
    // Both pages are laid out, the hidden one too, because the new intro may take another number
    // of lines and the mode may change before the next call.
    for (const TextViewAreaPages page :
         {TextViewAreaPages::ANALYSIS_INFO, TextViewAreaPages::TRANSCRIPTION_INFO}) {
        relayoutInfoPage(getPage(page));
    }
}

void TextViewArea::showSideColumns(bool left, bool right)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    for (const CardHint& hint : m_cardHints) {
        // With the left column open and the right one closed, the import card gets its open hint,
        // while the card for switching to transcription gets its closed hint with the hotkey of
        // the code manager.
        const bool open = hint.rightColumn ? right : left;
        wxString text = languageStringOrKey(open ? hint.openKey : hint.closedKey);
        // The label is asked for at each call, so a changed hotkey shows after the next call. A
        // text without the placeholder stays as it is.
        text.Replace("%hotkey%", hotkeys->getLabel(hint.rightColumn ? KEYID_SHOW_HIDE_CODEMANAGER
                                                                    : KEYID_SHOW_HIDE_TEXTMANAGER));
        hint.card->setHint(text);
    }
    for (const TextViewAreaPages page :
         {TextViewAreaPages::ANALYSIS_INFO, TextViewAreaPages::TRANSCRIPTION_INFO}) {
        relayoutInfoPage(getPage(page));
    }
}

TextViewInfoPanel* TextViewArea::createInfoPanel(wxWindow* parent, int commandId,
                                                 const wxString& titleKey, const wxString& bodyKey,
                                                 const wxString& hintKey, const wxColour& colour)
{
    // The card receives finished texts, not keys, so whoever changes a text later has to translate
    // it first, as showSideColumns does.
    auto* card =
        new TextViewInfoPanel(parent, commandId, languageStringOrKey(titleKey),
                              languageStringOrKey(bodyKey), languageStringOrKey(hintKey), colour);
    // At least 222 wide and 188 high; wider where a word of the texts needs it (no word is
    // broken), higher where the texts need more lines in the language shown.
    card->setLeastWidth(addScalableSize(BaseSize<int>(222).xsmall(190)));
    card->setLeastHeight(addScalableSize(BaseSize<int>(188).xsmall(178)));
    return card;
}

wxBoxSizer* TextViewArea::createInfoPanelRow(const std::vector<TextViewInfoPanel*>& cards)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The same side paddings as in addInfoLabel, so the cards keep within the same edges as the
    // title and the intro.
    addScalableSpacer(row, VIEW_AREA_PADDING_LEFT_BASE);
    const int gap = *addScalableSize(BaseSize<int>(16));
    auto* wrap = new WrapSizer(wxALIGN_CENTER_HORIZONTAL);
    wrap->setGaps(gap, gap);
    for (TextViewInfoPanel* card : cards) {
        wrap->Add(card, 0);
    }
    row->Add(wrap, 1);
    addScalableSpacer(row, VIEW_AREA_PADDING_RIGHT_BASE);
    return row;
}

void TextViewArea::onInfoPanelClicked(wxCommandEvent& event)
{
    // A click queued before the project began to open is no way to start that project.
    if (m_openingProject) {
        return;
    }
    switch (event.GetId()) {
    case IMPORT_TEXTS_ID:
    case NEW_MEDIA_TEXT_ID:
        // The main window gets the command at once, under the card's own id, as if one of its
        // buttons had been pressed. Without a main window the click does nothing.
        if (wxTopLevelWindow* main = mainWindow()) {
            wxCommandEvent command(wxEVT_BUTTON, event.GetId());
            command.SetEventObject(this);
            main->ProcessWindowEvent(command);
        }
        break;
    case AUTO_TRANSCRIPTION_ID:
        if (Q7XClient::getInstance()->isLoggedIn()) {
            queueUploadCommand();
            break;
        }
        // Set before the login is requested, because the login signal may arrive while that call
        // is still running, and onQ7XLoggedIn acts only when it finds the flag set.
        m_pendingAutoTranscription = true;
        Q7XAccountCoordinator::getInstance()->requestLogin(mainWindow());
        // When the call returns without a login the wish is dropped; otherwise a later login made
        // for another reason would start an upload.
        if (!Q7XClient::getInstance()->isLoggedIn()) {
            m_pendingAutoTranscription = false;
        }
        break;
    case SWITCH_TRANSCRIPTION_ID:
        GlobalSwitch::getInstance()->setMode(GlobalMode::TRANSCRIPTION);
        break;
    default:
        // Ids of other controls are passed on to the handlers further up.
        event.Skip();
    }
}

void TextViewArea::queueUploadCommand()
{
    // The cards are created with wxID_ANY and keep their command id in a field, so this search
    // cannot find the card that was clicked. When no window has the id, nothing is queued.
    if (wxWindow* upload = wxWindow::FindWindowById(AUTO_TRANSCRIPTION_ID)) {
        wxCommandEvent command(wxEVT_BUTTON, AUTO_TRANSCRIPTION_ID);
        command.SetEventObject(upload);
        // Queued rather than processed here, so that the click or login being handled ends before
        // the upload command starts.
        upload->GetEventHandler()->AddPendingEvent(command);
    }
}

SlotResult TextViewArea::onQ7XLoggedIn(Q7XEventSlotData)
{
    if (m_pendingAutoTranscription) {
        // Cleared before the command is queued, so one click on the card leads to one upload
        // command at most, however many login signals follow.
        m_pendingAutoTranscription = false;
        CallAfter([this] { queueUploadCommand(); });
    }
    return SlotResult::NEXT_SLOT;
}
