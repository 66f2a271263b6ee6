// The page book: shared windows that move between page slots, page-aware callbacks, focus kept
// across a page change.
#include "gui/frame/Q7Book.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "utils/EnumNames.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <stdexcept>
#include <vector>

using controlstest::waitFor;
using Pages = LeftManagerPages;

namespace {

// Sets up a frame with an empty book and, next to it, the shared panel with two text fields. Tests
// add pages through addPageWithSlot and then watch which slot the panel is in.
class Q7BookTest : public ::testing::Test {
protected:
    Q7BookTest()
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, wxID_ANY, "book", wxPoint(40, 40), wxSize(400, 300));
        book = new Q7Book<Pages>(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(book, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The shared window: a texts panel with a field inside, first in the frame's own sizer.
        shared = new wxPanel(frame, wxID_ANY);
        field = new wxTextCtrl(shared, wxID_ANY, "texts");
        other = new wxTextCtrl(shared, wxID_ANY, "other", wxPoint(0, 40));
        sizer->Add(shared, 0);
        // Counts the page changes that are really sent; Skip lets the event go on to other
        // handlers.
        book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            ++pageEvents;
            event.Skip();
        });
    }
    ~Q7BookTest() override
    {
        frame->Destroy();
        // The frame is deleted by the event loop, so the wait finishes that before the next test
        // builds its own.
        testsupport::waitForInputHandled();
    }

    /// A page with a slot for the shared window, placed in the page's sizer.
    wxPanel* addPageWithSlot(Pages key)
    {
        // The page must be in the book before its slot is requested. For the first page this makes
        // it current, and the request then moves the shared window into the slot straight away.
        auto* page = new wxPanel(book);
        EXPECT_TRUE(book->addPage(page, key));
        wxPanel* slot = book->requestSlot(key, shared);
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        pageSizer->Add(slot, 1, wxEXPAND);
        page->SetSizer(pageSizer);
        return slot;
    }
    bool holds(wxPanel* slot) const
    {
        // A move has two halves, the new parent and the entry in the slot's sizer. With only one
        // of them the window would sit in the slot without layout, or be laid out by a sizer of a
        // foreign parent. The false keeps the search out of nested sizers.
        return shared->GetParent() == slot && slot->GetSizer()->GetItem(shared, false) != nullptr;
    }

    wxFrame* frame;
    Q7Book<Pages>* book;
    wxPanel* shared;
    wxTextCtrl* field;
    wxTextCtrl* other;
    int pageEvents = 0;
};

TEST_F(Q7BookTest, WithoutPagesThereIsNoCurrentPageAndNothingToSelect)
{
    EXPECT_FALSE(book->hasCurrentPage());
    // Caught by hand so that the message can be compared as well as the type.
    try {
        book->getCurrentPage();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No current page available");
    }
    // Unlike getCurrentPage, selecting a page and changing a slot report a missing page by
    // returning false.
    EXPECT_FALSE(book->setSelection(Pages::ANALYSIS_WITH_AI));
    EXPECT_FALSE(book->setSlotVisible(Pages::ANALYSIS_WITH_AI, shared, false));
}

TEST_F(Q7BookTest, ASharedWindowMovesIntoTheSlotOfTheCurrentPage)
{
    wxPanel* manual = addPageWithSlot(Pages::MANUAL_TRANSCRIPTION);
    EXPECT_EQ(book->getCurrentPage(), Pages::MANUAL_TRANSCRIPTION) << "the first page is current";
    EXPECT_TRUE(holds(manual)) << "the slot of the current page holds its window at once";
    EXPECT_EQ(frame->GetSizer()->GetItem(shared, false), nullptr) << "taken from its old sizer";

    wxPanel* analysis = addPageWithSlot(Pages::ANALYSIS_WITH_AI);
    EXPECT_TRUE(holds(manual)) << "a slot requested for another page does not take it";
    // Pages keep the order in which they were added, so the second one has index 1.
    EXPECT_EQ(analysis->GetParent(), book->GetPage(1));
    EXPECT_EQ(book->getSlot(Pages::ANALYSIS_WITH_AI, shared), analysis);
    EXPECT_EQ(book->getSlot(Pages::ANALYSIS_WITHOUT_AI, shared), nullptr);
    EXPECT_FALSE(book->setSelection(Pages::AUTOMATIC_TRANSRIPTION)) << "never added";
    EXPECT_EQ(book->getCurrentPage(), Pages::MANUAL_TRANSCRIPTION);

    ASSERT_TRUE(book->setSelection(Pages::ANALYSIS_WITH_AI));
    EXPECT_TRUE(holds(analysis));
    // An entry left behind would make this sizer go on arranging a window that now belongs to
    // another page.
    EXPECT_TRUE(manual->GetSizer()->IsEmpty()) << "the other page's slot sizer is emptied";
    EXPECT_EQ(book->GetSelection(), 1);
    // Adding the two pages sent no event; the one counted comes from the selection.
    EXPECT_EQ(pageEvents, 1);

    ASSERT_TRUE(book->setSelection(Pages::MANUAL_TRANSCRIPTION));
    EXPECT_TRUE(holds(manual));
    EXPECT_TRUE(analysis->GetSizer()->IsEmpty());
    EXPECT_EQ(field->GetParent(), shared) << "the same window, never re-created";

    // Selecting the current page again synchronises but sends no page-change event.
    EXPECT_TRUE(book->setSelection(Pages::MANUAL_TRANSCRIPTION));
    // One event for each of the two real changes; the third selection succeeds but adds none.
    EXPECT_EQ(pageEvents, 2);
}

TEST_F(Q7BookTest, PageAwareCallbacksAreToldOnEveryChange)
{
    std::vector<bool> manualSeen;
    std::vector<bool> analysisSeen;
    // Each registration names a page and an owner pointer; the callback is told whether that page
    // is the current one.
    book->registerPageAware(Pages::MANUAL_TRANSCRIPTION, this,
                            [&](bool current) { manualSeen.push_back(current); });
    EXPECT_TRUE(manualSeen.empty()) << "no current page yet";
    book->addPage(new wxPanel(book), Pages::MANUAL_TRANSCRIPTION);
    // The first page added becomes current, and that alone informs the callback.
    EXPECT_EQ(manualSeen, std::vector<bool>{true});
    book->registerPageAware(Pages::ANALYSIS_WITH_AI, &analysisSeen,
                            [&](bool current) { analysisSeen.push_back(current); });
    EXPECT_EQ(analysisSeen, std::vector<bool>{false}) << "told at once";
    // Registering informs all callbacks, so one can get the same value twice in a row and must
    // cope with the repetition.
    EXPECT_EQ(manualSeen, (std::vector<bool>{true, true})) << "and every other one again";

    addPageWithSlot(Pages::ANALYSIS_WITH_AI);
    // Requesting the slot may inform the callbacks too, so the records are cleared to leave just
    // the result of the selection.
    manualSeen.clear();
    analysisSeen.clear();
    book->setSelection(Pages::ANALYSIS_WITH_AI);
    EXPECT_EQ(manualSeen, std::vector<bool>{false});
    EXPECT_EQ(analysisSeen, std::vector<bool>{true});
}

TEST_F(Q7BookTest, SlotVisibilityOnlyForExistingSlots)
{
    wxPanel* manual = addPageWithSlot(Pages::MANUAL_TRANSCRIPTION);
    // The field lies inside the shared window but has no slot of its own. Slots are found by the
    // exact window they were requested for, and the existing slot stays as it was.
    EXPECT_FALSE(book->setSlotVisible(Pages::MANUAL_TRANSCRIPTION, field, false));
    EXPECT_TRUE(manual->IsShown());
    EXPECT_TRUE(book->setSlotVisible(Pages::MANUAL_TRANSCRIPTION, shared, false));
    EXPECT_FALSE(manual->IsShown());
    EXPECT_TRUE(book->setSlotVisible(Pages::MANUAL_TRANSCRIPTION, shared, true));
    EXPECT_TRUE(manual->IsShown());
}

TEST_F(Q7BookTest, TheFocusedChildOfASharedWindowKeepsTheFocusAcrossAPageChange)
{
    addPageWithSlot(Pages::MANUAL_TRANSCRIPTION);
    addPageWithSlot(Pages::ANALYSIS_WITH_AI);
    // Keyboard focus needs an active window, so the frame is shown and activated before any focus
    // is set.
    controlstest::showAndActivate(frame);
    ASSERT_TRUE(controlstest::focusAndWait(other));
    ASSERT_TRUE(book->setSelection(Pages::ANALYSIS_WITH_AI));
    // Moving the shared window to another parent can disturb the focus, and its return may come
    // with later events, hence the polling.
    EXPECT_TRUE(waitFor([this] { return wxWindow::FindFocus() == other; }));

    // A child that can no longer take the focus hands it to the shared window itself.
    ASSERT_TRUE(controlstest::focusAndWait(other));
    ASSERT_TRUE(book->setSelection(Pages::MANUAL_TRANSCRIPTION));
    other->Disable();
    // The focus moves on once the toolkit has carried out the change.
    waitFor([this] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus != other && GuiUtils::isChildOf(shared, focus);
    });
    EXPECT_NE(wxWindow::FindFocus(), other);
    const wxWindow* focus = wxWindow::FindFocus();
    // The check above would also pass with no focus at all; this one asks for a focus inside the
    // shared window.
    EXPECT_TRUE(GuiUtils::isChildOf(shared, focus)) << "the focus stays inside the shared window";
}

}  // namespace
