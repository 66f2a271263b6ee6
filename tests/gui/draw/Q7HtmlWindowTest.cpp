/*
 * Checks that the HTML view inside Q7HtmlWindow and its separate scroll bar stay in step,
 * whichever of the two moves first. The view scrolls in steps of 16 pixels, and the bar's position
 * is compared with the view's offset in pixels. Some effects arrive only through later events, so
 * the tests pump the event loop until a condition holds. The last two tests follow a wheel event
 * through GlobalEventManager: a short page passes it on, and a scrollable one consumes it.
 */
#include "gui/draw/Q7HtmlWindow.h"

#include "ScrollTestSupport.h"
#include "gui/draw/Q7HtmlContent.h"
#include "gui/styles/BaseSizes.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

using namespace scrolltest;

namespace {

// The height grows with the number of paragraphs, and each is long enough to wrap in a narrow
// window. The widening test needs that wrapping.
wxString longPage(const wxString& word, int paragraphs)
{
    wxString html = "<html><body>";
    for (int i = 0; i < paragraphs; ++i) {
        html << "<p>" << word << ' ' << i << " lorem ipsum dolor sit amet, consectetur</p>";
    }
    return html + "</body></html>";
}

/// Counts the wheel events it is offered and lets them go on.
class WheelRecorder : public GlobalEventCatcher {
public:
    bool handleEvent(wxEvent&) override
    {
        ++seen;
        return true;
    }
    int seen = 0;
};

class Q7HtmlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new SupportFrame(wxPoint(80, 80), wxSize(300, 200));
        html = new Q7HtmlWindow(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(html, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // The view gets its size through events after Show(). Tests that load a page or read sizes
        // rely on this wait.
        ASSERT_TRUE(pumpUntil([this] { return html->getHtmlWindow()->GetClientSize().y > 150; }));
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy() on a top-level window is carried out later, so pending events get a turn
        // before the next test builds its own frame.
        wxTheApp->Yield(true);
    }

    Q7HtmlContent* view() const { return html->getHtmlWindow(); }
    ScrollBar* bar() const { return html->getScrollBar(); }
    // The page coordinate shown at the top edge of the view, which is the scroll offset in pixels.
    int viewTop() const { return view()->CalcUnscrolledPosition(wxPoint(0, 0)).y; }

    SupportFrame* frame = nullptr;
    Q7HtmlWindow* html = nullptr;
};

TEST_F(Q7HtmlWindowTest, ScrollsInUnitsOfSixteenPixels)
{
    html->SetPage(longPage("unit", 80));
    // Makes sure that the largest position below, 200, lies far from the end of the page and is
    // not cut off there.
    ASSERT_GT(view()->getScrollSize().y, 1000);
    struct Case {
        int position;
        int unit;
    };
    // Positions go to the nearest unit, with halves going up: 23 / 16 is 1.44 and gives 1, 24 / 16
    // is 1.5 and gives 2, and 200 / 16 is 12.5 and gives 13, so the view then stands at 208.
    const Case cases[] = {{23, 1}, {24, 2}, {7, 0}, {8, 1}, {200, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        view()->scroll(c.position);
        EXPECT_EQ(view()->GetViewStart().y, c.unit);
        EXPECT_EQ(viewTop(), c.unit * 16);
    }
}

TEST_F(Q7HtmlWindowTest, BarScrollsThePageAndANewPageStartsAtTheTop)
{
    html->SetPage(longPage("first", 80));
    const int length = view()->getScrollSize().y;
    EXPECT_EQ(bar()->getScrollLength(), length);
    EXPECT_TRUE(bar()->isActive());
    // 320 is 20 whole units, so the view can show this position without rounding.
    bar()->setScrollPosition(320, ScrollBar::SCROLL_PLAIN);
    EXPECT_TRUE(pumpUntil([this] { return viewTop() == 320; })) << viewTop();

    // A resize lays the page out again; the view keeps showing the bar's position.
    frame->SetSize(frame->GetSize() + wxSize(0, 20));
    EXPECT_TRUE(pumpUntil([this] { return view()->GetClientSize().y > 170; }));
    wxTheApp->Yield(true);
    EXPECT_EQ(viewTop(), bar()->getScrollPosition() / 16 * 16);

    html->SetPage(longPage("second", 60));
    // The bar is back at the top as soon as SetPage() returns, whereas the view may need further
    // events to get there.
    EXPECT_EQ(bar()->getScrollPosition(), 0);
    EXPECT_TRUE(pumpUntil([this] { return viewTop() == 0; })) << viewTop();
}

TEST_F(Q7HtmlWindowTest, BarFollowsKeyboardScrollingOfThePage)
{
    html->SetPage(longPage("keys", 80));
    wxUIActionSimulator simulator;
    ASSERT_TRUE(movePointer(simulator, view()->ClientToScreen(wxPoint(20, 20))));
    // Clicking gives the view the keyboard focus. The wait after it matters, since keys sent
    // earlier could reach another window.
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([this] { return wxWindow::FindFocus() == view(); }));
    simulator.Char(WXK_PAGEDOWN);
    ASSERT_TRUE(pumpUntil([this] { return bar()->getScrollPosition() > 0; }));
    EXPECT_EQ(bar()->getScrollPosition(), viewTop());
    simulator.Char(WXK_END);
    // The last position is the page length less the visible height: a page of 2000 px in a view of
    // 160 px ends at 1840.
    ASSERT_TRUE(pumpUntil([this] {
        return bar()->getScrollPosition() == bar()->getScrollLength() - view()->GetClientSize().y;
    })) << bar()->getScrollPosition();
    simulator.Char(WXK_HOME);
    EXPECT_TRUE(pumpUntil([this] { return bar()->getScrollPosition() == 0; }));
}

TEST_F(Q7HtmlWindowTest, WideningKeepsTheRelativePosition)
{
    html->SetPage(longPage("wrap", 60));
    const int before = bar()->getScrollLength();
    bar()->setScrollPosition(before / 2, ScrollBar::SCROLL_PLAIN);
    frame->SetSize(frame->GetSize() + wxSize(300, 0));
    // The page is wrapped anew at once; the bar follows after the size event.
    pumpUntil([&] { return bar()->getScrollPosition() != before / 2; });
    const int after = bar()->getScrollLength();
    // The wider window must have made the page shorter, otherwise the next check would say nothing
    // about keeping the proportion.
    ASSERT_LT(after, before);
    // Half way stays half way: 1000 of 2000 becomes 700 if the new length is 1400. The tolerance
    // of 1 allows for rounding.
    EXPECT_NEAR(bar()->getScrollPosition(), after / 2, 1);
}

TEST_F(Q7HtmlWindowTest, ShortPageShowsNoPickerAndPassesTheWheelOn)
{
    html->SetPage("<p>short</p>");
    EXPECT_FALSE(bar()->isActive());
    // The bar is painted once before its picker is looked at, so the empty rectangle is not just
    // the state before a first paint.
    drawOffscreen(bar());
    EXPECT_EQ(bar()->getPickerRect(), NULL_RECT);

    wxMouseState pointer;
    pointer.SetPosition(view()->ClientToScreen(wxPoint(20, 20)));
    // Puts the pointer over the view without moving the real one. The lambda refers to `pointer`,
    // which is declared first and so outlives the hook.
    ScopedHook hook(&ScrollBar::setPointerState, ScrollBar::PointerState([&] { return pointer; }));
    wxMouseEvent wheel = wheelEvent(view(), -120);
    // True means that the event was let through: a bar with nothing to scroll does not claim the
    // wheel.
    EXPECT_TRUE(GlobalEventManager::handleEvent(wheel, nullptr));
    EXPECT_EQ(bar()->getScrollPosition(), 0);
}

TEST_F(Q7HtmlWindowTest, ItsBarIsAskedFirstOverAnotherScrollableArea)
{
    // The fixture's own window is not part of this test and must not lie under the pointer
    // position used below.
    frame->Hide();
    // The main window's content with its bar, and a catcher that was there before the page.
    auto* mainFrame = new SupportFrame(wxPoint(0, 0), wxSize(600, 500));
    auto* content = new TestContent(mainFrame, 400, 4000);
    content->SetSize(0, 0, 560, 400);
    ScrollBar* contentBar = connectBar(mainFrame, content, wxRect(560, 0, 24, 400));
    mainFrame->Show();
    WheelRecorder recorder;
    // Registered before the dialog's page exists. Its count later shows whether the page's bar was
    // asked ahead of older catchers.
    GlobalEventManager::registerCatcher(&recorder, wxEVT_MOUSEWHEEL, false);

    auto* dialog = new SupportFrame(wxPoint(100, 100), wxSize(300, 200));
    auto* page = new Q7HtmlWindow(dialog, wxID_ANY);
    page->SetPage(longPage("dialog", 80));
    dialog->Show();
    ScrollBar::addIgnorable(dialog);
    ASSERT_TRUE(pumpUntil([&] { return page->getHtmlWindow()->GetClientSize().y > 150; }));
    page->SetPage(longPage("dialog", 80));

    wxMouseState pointer;
    pointer.SetPosition(page->getHtmlWindow()->ClientToScreen(wxPoint(30, 30)));
    // The wheel test only means something if the page is the topmost window at that point.
    ASSERT_EQ(wxFindWindowAtPoint(pointer.GetPosition()), page->getHtmlWindow());
    ScopedHook hook(&ScrollBar::setPointerState, ScrollBar::PointerState([&] { return pointer; }));
    wxMouseEvent wheel = wheelEvent(page->getHtmlWindow(), -120);
    // False means consumed: the page's bar scrolled, so neither the content's bar nor the recorder
    // gets the event.
    EXPECT_FALSE(GlobalEventManager::handleEvent(wheel, nullptr));
    EXPECT_EQ(page->getScrollBar()->getScrollPosition(), 48);  // 3 lines of 16 px
    EXPECT_EQ(contentBar->getScrollPosition(), 0);
    EXPECT_EQ(recorder.seen, 0);

    // The recorder is a local object, so the manager has to let go of it before the function ends.
    GlobalEventManager::deregisterCatcher(&recorder);
    ScrollBar::removeIgnorable(dialog);
    dialog->Destroy();
    mainFrame->Destroy();
    wxTheApp->Yield(true);
}

}  // namespace
