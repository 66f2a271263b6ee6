// The text view: its pages, the editor filled from the filter with each text's place kept, and
// the info cards.
#include "TextViewTestSupport.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/player/MediaBar.h"
#include "gui/textview/TextViewInfoPanel.h"
#include "gui/views/CommentArea.h"
#include "gui/views/SearchBar.h"
#include "gui/views/SingleFilterEditorController.h"
#include "services/transcription/Q7XClient.h"
#include "utils/Definitions.h"

#include <wx/scrolwin.h>

namespace {

using namespace textviewtest;
using Page = TextViewAreaPages;

// The page follows from three inputs: the mode, whether a text is shown, and whether the preview
// is switched on. The test changes one of them at a time, so a wrong page points at the step that
// caused it.
TEST_F(TextViewTest, ThePageFollowsTheFilterTheModeAndThePreview)
{
    EXPECT_FALSE(view->getSearchBar()->IsShown()) << "hidden until opened";
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_INFO);
    useMode(GlobalMode::TRANSCRIPTION);
    EXPECT_EQ(view->getCurrentPage(), Page::TRANSCRIPTION_INFO) << "flips at once";

    auto shown = text(L"Interview", L"Some words.");
    view->showText(shown);
    EXPECT_EQ(view->getCurrentPage(), Page::TRANSCRIPTION_TEXT);
    // The current page is expected to change within the call, but whether a window is really on
    // screen is only asked once the pending events have been handled.
    testsupport::waitForInputHandled();
    EXPECT_TRUE(view->getMediaBar()->IsShownOnScreen());
    // The pointer is kept to be compared by address after the mode switch. The same first block
    // shows that the editor was not filled again.
    Block* block = view->getEditor()->getFirstBlock();
    ASSERT_NE(block, nullptr);

    useMode(GlobalMode::ANALYSIS);
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_TEXT);
    testsupport::waitForInputHandled();
    EXPECT_FALSE(view->getMediaBar()->IsShownOnScreen()) << "only in transcription mode";
    EXPECT_TRUE(view->getEditor()->IsShownOnScreen());
    EXPECT_EQ(view->getEditor()->getFirstBlock(), block) << "one editor, its content kept";

    // The preview setting outlives the text. It is toggled on once here, showing no text falls
    // back to the start page, and showing the text again returns to the preview without a second
    // toggle. Only the next toggle switches it off.
    view->togglePGFEditorPreview();
    EXPECT_EQ(view->getCurrentPage(), Page::PGF_TEXT);
    view->showText(nullptr);
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_INFO) << "the preview needs a text";
    view->showText(shown);
    EXPECT_EQ(view->getCurrentPage(), Page::PGF_TEXT);
    view->togglePGFEditorPreview();
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_TEXT);
    EXPECT_NE(view->getEditor()->getFirstBlock(), nullptr);

    view->reset();
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_INFO);
    EXPECT_EQ(view->getEditor()->getFirstBlock(), nullptr);
    EXPECT_EQ(view->getShownText(), nullptr);
}

TEST_F(TextViewTest, ATextFirstOpensAtTheTopWithTheCaretBehindALeadingSpeakerMark)
{
    struct Case {
        const char* name;
        std::wstring content;
        int caret;
    };
    // The mark takes up one caret position, so 1 lies directly behind it and before the space.
    // Plain text has nothing to step over and starts at 0.
    const Case cases[] = {
        {"plain text", L"Hello there.", 0},
        {"a leading speaker mark", PERSON_STRING + L" Hello there.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = text(L"First", c.content);
        view->showText(shown);
        const DocPos caret = view->getEditor()->getCaretPosition();
        EXPECT_EQ(caret.getDocument(), shown);
        EXPECT_EQ(caret.getPos(), c.caret);
        EXPECT_EQ(view->getEditor()->getScrollPosition(), 0);
        testsupport::waitForInputHandled();
        EXPECT_EQ(wxWindow::FindFocus(), view->getEditor());
    }
}

TEST_F(TextViewTest, SwitchingTextsGivesEachItsCaretAndViewBack)
{
    // Both texts must be long enough to scroll and to hold position 4000. As they are equally
    // long, B could show A's scroll position if it were carried over, so the 0 expected for B does
    // not come from B being short.
    auto first = text(L"A", lines(300));
    auto second = text(L"B", lines(300));
    Editor* editor = view->getEditor();
    view->showText(first);
    testsupport::waitForInputHandled();
    editor->scrollTo(2400, 1);
    editor->setCaretPosition(4000, first.get(), false);
    // The position is read back after both calls instead of being taken as 2400, so the later
    // checks compare with where the editor really ended up. It must be above 0, or they would pass
    // even if nothing had been restored.
    const int top = editor->getScrollPosition();
    ASSERT_GT(top, 0);

    view->showText(second);
    EXPECT_EQ(editor->getScrollPosition(), 0) << "B is new";
    view->showText(first);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 4000);
    EXPECT_EQ(editor->getScrollPosition(), top);

    // Refreshing the same text keeps both.
    view->getEditorController()->refreshEditorFromFilter();
    EXPECT_EQ(editor->getCaretPosition().getPos(), 4000);
    EXPECT_EQ(editor->getScrollPosition(), top);

    // Shown again after an empty filter: the caret comes back, the view opens at the top.
    view->showText(nullptr);
    view->showText(first);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 4000);
    EXPECT_EQ(editor->getScrollPosition(), 0);
}

TEST_F(TextViewTest, DeletingTheShownTextEmptiesTheViewAndForgetsItsPlace)
{
    auto shown = text(L"Gone", lines(20));
    view->showText(shown);
    view->getEditor()->setCaretPosition(30, shown.get(), false);
    const int id = shown->getId();
    // Showing another text makes the view leave this one and come back to it. The assertion that
    // follows makes sure a place is remembered at all; otherwise the last check, that it is
    // forgotten, would prove nothing.
    view->showText(text(L"Other", L"Other words."));
    view->showText(shown);
    ASSERT_TRUE(view->getEditorController()->remembers(id));

    // Nothing is called on the view after the removal, so it has to notice by itself that its text
    // is gone.
    DocumentRegistry::remove(shown);
    EXPECT_EQ(view->getShownText(), nullptr);
    EXPECT_EQ(view->getEditor()->getFirstBlock(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), Page::ANALYSIS_INFO);
    EXPECT_FALSE(view->getEditorController()->remembers(id));
}

TEST_F(TextViewTest, TheExportRecordHoldsTheShownText)
{
    auto shown = text(L"Export", L"Words.");
    view->showText(shown);
    const auto record = view->getRTFExportData();
    EXPECT_EQ(record->viewId, TextViewArea::VIEW_ID);
    EXPECT_EQ(record->editor, view->getEditor());
    ASSERT_EQ(record->texts.size(), 1u);
    // The record refers to its texts weakly, so each must be locked before use and may be gone by
    // then. Here the local variable keeps the text alive.
    EXPECT_EQ(record->texts.front().lock(), shown);
    EXPECT_TRUE(record->title.empty());
}

/// Counts the card commands that reach the view (before the view handles them).
class CommandCounter {
public:
    // The view has to outlive the counter, because the destructor still uses it to unbind.
    explicit CommandCounter(wxWindow* view) : m_view(view)
    {
        m_view->Bind(wxEVT_BUTTON, &CommandCounter::onButton, this);
    }
    // Without this the view would keep a handler that points to a destroyed counter and would call
    // it on the next button command.
    ~CommandCounter() { m_view->Unbind(wxEVT_BUTTON, &CommandCounter::onButton, this); }
    void onButton(wxCommandEvent& event)
    {
        ids.push_back(event.GetId());
        // Skipping passes the event on. Without it the command would end here, and the switch card
        // below would be counted but would not change the mode.
        event.Skip();
    }
    // Every id is kept in order of arrival, so comparing with a list of one id catches a missing
    // command, a wrong one and one fired twice.
    std::vector<int> ids;

private:
    wxWindow* m_view;
};

TEST_F(TextViewTest, EachCardFiresItsCommandOnceWhereverItIsClicked)
{
    const auto& analysis = view->getInfoCards(Page::ANALYSIS_INFO);
    const auto& transcription = view->getInfoCards(Page::TRANSCRIPTION_INFO);
    ASSERT_EQ(analysis.size(), 2u);
    ASSERT_EQ(transcription.size(), 3u);
    EXPECT_EQ(analysis[1]->getCommandId(), TextViewArea::SWITCH_TRANSCRIPTION_ID);
    EXPECT_EQ(analysis[1]->getPlusButton(), nullptr) << "no + on the mode switch";
    EXPECT_NE(analysis[0]->getPlusButton(), nullptr);

    TextViewInfoPanel* open = analysis[0];
    CommandCounter counter(view);
    struct Part {
        const char* name;
        wxWindow* window;
    };
    const Part parts[] = {
        {"the card", open},
        {"its title", open->getTitleLabel()},
        {"its body", open->getBodyLabel()},
        {"its hint", open->getHintLabel()},
        {"its + icon", open->getPlusButton()},
    };
    // Unlike command events, mouse events do not climb from a child window to its parent in
    // wxWidgets. A click on a label or on the icon therefore counts only if that part passes it on
    // to the card.
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        counter.ids.clear();
        dialogtest::click(part.window);
        EXPECT_EQ(counter.ids, std::vector<int>{TextViewArea::IMPORT_TEXTS_ID});
    }

    counter.ids.clear();
    dialogtest::click(analysis[1]->getBodyLabel());
    EXPECT_EQ(counter.ids, std::vector<int>{TextViewArea::SWITCH_TRANSCRIPTION_ID});
    EXPECT_EQ(GlobalSwitch::getInstance()->getMode(), GlobalMode::TRANSCRIPTION);
    EXPECT_EQ(view->getCurrentPage(), Page::TRANSCRIPTION_INFO);
}

/// The upload command of the job panel: a window with its id that counts its commands.
class UploadCommand {
public:
    explicit UploadCommand(wxWindow* parent)
        : m_window(new wxWindow(parent, TextViewArea::AUTO_TRANSCRIPTION_ID, wxDefaultPosition,
                                wxSize(0, 0)))
    {
        // The event is not skipped, so it goes no further than this window.
        m_window->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++uploads; });
    }
    // The parent owns the window and would delete it along with itself, so this object has to go
    // before the parent does. Destroying the window also ends the handler that captured this
    // object.
    ~UploadCommand() { m_window->Destroy(); }
    int uploads = 0;

private:
    wxWindow* m_window;
};

// The client and the coordinator are shared instances, so their state is set at the start and put
// back at the end. The counts add up over the three clicks: login requests go 1, 2, 2 and uploads
// 0, 1, 2.
TEST_F(TextViewTest, TheAutomaticTranscriptionCardLogsInFirstAndThenUploadsOnce)
{
    useMode(GlobalMode::TRANSCRIPTION);
    UploadCommand upload(frame);
    Q7XClient* client = Q7XClient::getInstance();
    Q7XAccountCoordinator* account = Q7XAccountCoordinator::getInstance();
    account->reset();
    client->setLoggedIn(false);
    wxWindow* card = view->getInfoCards(Page::TRANSCRIPTION_INFO)[2];

    // The flow ends without a login: nothing stays pending, a later login uploads nothing.
    account->setLoginFlow([&](wxWindow*) { EXPECT_TRUE(view->isAutoTranscriptionPending()); });
    dialogtest::click(card);
    EXPECT_EQ(account->getLoginRequestCount(), 1);
    EXPECT_FALSE(view->isAutoTranscriptionPending());
    // Logging in after the flow has ended would set off an upload if the request were still
    // pending. The events are handled before counting, so that a queued upload would be seen too.
    client->setLoggedIn(true);
    testsupport::waitForInputHandled();
    EXPECT_EQ(upload.uploads, 0);
    client->setLoggedIn(false);

    // A login completed while the flow runs starts exactly one upload.
    account->setLoginFlow([&](wxWindow*) { client->setLoggedIn(true); });
    dialogtest::click(card);
    testsupport::waitForInputHandled();
    EXPECT_EQ(account->getLoginRequestCount(), 2);
    EXPECT_EQ(upload.uploads, 1);

    // Logged in already: the upload at once, no login.
    dialogtest::click(card);
    testsupport::waitForInputHandled();
    EXPECT_EQ(account->getLoginRequestCount(), 2);
    EXPECT_EQ(upload.uploads, 2);
    client->setLoggedIn(false);
    account->reset();
}

TEST_F(TextViewTest, CardsWrapIntoCentredRowsInANarrowView)
{
    useMode(GlobalMode::TRANSCRIPTION);
    const auto& cards = view->getInfoCards(Page::TRANSCRIPTION_INFO);
    testsupport::waitForInputHandled();
    // Cards are laid out in order, so if the first and the third share a row, the second is in it
    // as well.
    EXPECT_EQ(cards[0]->GetPosition().y, cards[2]->GetPosition().y) << "one row when wide";
    saveScreenshot(view, "text-view-transcription-info");
    useMode(GlobalMode::ANALYSIS);
    testsupport::waitForInputHandled();
    saveScreenshot(view, "text-view-analysis-info");

    useMode(GlobalMode::TRANSCRIPTION);
    // Room for two cards beside the page's bar, which shows while the third row lies below.
    frame->SetSize(wxSize(560, 800));
    // A window manager may apply a new size later, so the test waits for the width before it looks
    // at the layout.
    waitFor([&] { return frame->GetSize().x == 560; }, 2000);
    testsupport::waitForInputHandled();
    EXPECT_EQ(cards[1]->GetPosition().y, cards[0]->GetPosition().y);
    EXPECT_GT(cards[2]->GetPosition().y, cards[0]->GetPosition().y) << "wrapped";
    // The row of one card is centred.
    const int left = cards[2]->GetPosition().x;
    const int right = cards[2]->GetParent()->GetClientSize().x - cards[2]->GetRect().GetRight();
    // The right edge is the last pixel inside the card, which makes the right gap one larger. A
    // card 300 wide at x 120 in a parent 540 wide gives 120 and 540 - 419 = 121. Aligned to the
    // left it would give 0 and 241, far outside the tolerance of 40.
    EXPECT_NEAR(left, right, 40);
    saveScreenshot(view, "text-view-transcription-info-narrow");
}

TEST_F(TextViewTest, AStartPageTooShortForItsCardsScrollsInsteadOfCuttingThem)
{
    useMode(GlobalMode::TRANSCRIPTION);
    const auto& cards = view->getInfoCards(Page::TRANSCRIPTION_INFO);
    auto* content = dynamic_cast<wxScrolled<wxPanel>*>(cards[0]->GetParent());
    ASSERT_NE(content, nullptr) << "the cards stand in a scrolled part of the page";
    // Narrow: the third card wraps into a row of its own; low: that row lies below the page.
    frame->SetSize(wxSize(520, 420));
    waitFor([&] { return frame->GetSize() == wxSize(520, 420); }, 2000);
    // The frame having its new size does not mean the cards have been laid out again, so the wrap
    // is waited for separately. Both positions shift equally when scrolled, so the comparison
    // holds at any scroll position.
    waitFor([&] { return cards[2]->GetPosition().y > cards[0]->GetPosition().y; }, 2000);
    const int bottom = cards[2]->GetRect().GetBottom() + content->GetViewStart().y;
    EXPECT_GT(bottom, content->GetClientSize().y) << "the content is taller than the page";
    // The check before shows that there is something to scroll to, this one that scrolling reaches
    // it. With a card ending at 650 and a virtual height of 600, the last 50 pixels could never be
    // seen.
    EXPECT_GE(content->GetVirtualSize().y, bottom) << "and can be scrolled to its last card";
    // A bar laid over the cards would show only under a moving pointer.
    EXPECT_TRUE(content->IsScrollbarShown(wxVERTICAL)) << "and shows that it scrolls";
    // The client area leaves out a bar that has its own space, whereas a bar laid over the content
    // would not make it narrower.
    EXPECT_LT(content->GetClientSize().x, content->GetSize().x) << "with a bar beside the cards";
    // The intro keeps every line it needs at its width.
    for (wxWindow* child : content->GetChildren()) {
        // The cards are children of the same window, and the cast leaves them out. A label lower
        // than its minimum height would cut off its last lines.
        if (auto* label = dynamic_cast<Q7ExtendedLabel*>(child)) {
            EXPECT_GE(label->GetSize().y, label->GetMinSize().y) << label->getLabelText();
        }
    }
    saveScreenshot(view, "text-view-transcription-info-short");
}

}  // namespace
