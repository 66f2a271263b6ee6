// The mouse wheel in the main window: the scroll bars route it by window geometry that needs no
// round trip to the display server, and a notch scrolls three lines of the editor's text.
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/draw/WindowGeometry.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/textview/TextViewArea.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using controlstest::settle;
using controlstest::waitFor;

void collectShown(wxWindow* window, std::vector<wxWindow*>& out)
{
    if (!window->IsShown()) {
        return;
    }
    out.push_back(window);
    for (wxWindow* child : window->GetChildren()) {
        collectShown(child, out);
    }
}

/// One notch of the real wheel where the pointer is: button 5 scrolls down, 4 up.
void wheelNotch(bool down)
{
    ASSERT_EQ(std::system(down ? "xdotool click 5" : "xdotool click 4"), 0)
        << "xdotool is one of the test tools (scripts/setup)";
}

class MainFrameWheelTest : public mainframetest::MainFrameTest {
protected:
    MainFrameWheelTest()
    {
        mainframetest::useMode(GlobalMode::ANALYSIS);
        showAt(1400, 900);
    }

    /// A text of many paragraphs shown in the text view, and enough codes to scroll the code
    /// system.
    Editor* showLongTextAndManyCodes()
    {
        const auto project = Project::getActiveProject();
        for (int n = 0; n < 80; ++n) {
            CodeRegistry::create(project->getRootCode(), L"Code " + std::to_wstring(n), -1, false);
        }
        MainFrame::getCodeManager()->initManager();
        std::vector<std::wstring> lines;
        for (int n = 1; n <= 300; ++n) {
            std::wstring words = L"Paragraph " + std::to_wstring(n) + L",";
            for (int w = 0; w < 12; ++w) {
                words += L" spoken slowly and written down";
            }
            lines.push_back(words);
        }
        auto text = DocumentRegistry::createText(L"Long", lines, project);
        DocumentRegistry::insert(text, -1, project, false);
        TextManager* texts = MainFrame::getTextManager();
        texts->initManager();
        testsupport::waitForInputHandled();
        Painted* row = managertest::rowOf(texts, text->getId());
        EXPECT_NE(row, nullptr);
        if (row == nullptr) {
            return nullptr;
        }
        const wxRect rect = managertest::rowRect(texts, row);
        const wxPoint at = texts->getCanvas()->virtualToScreenPos(
            rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2));
        EXPECT_TRUE(scrolltest::movePointer(mouse, at));
        mouse.MouseClick();
        testsupport::waitForInputHandled();
        Editor* editor = main->getTextViewArea()->getEditor();
        EXPECT_TRUE(waitFor([editor] { return editor->getFirstBlock() != nullptr; }, 3000));
        return editor;
    }

    wxUIActionSimulator mouse;
};

TEST_F(MainFrameWheelTest, GeometryWithoutTheServerAgreesWithTheToolkitOverTheWholeWindow)
{
    showLongTextAndManyCodes();
    std::vector<wxWindow*> windows;
    collectShown(main, windows);
    ASSERT_GT(windows.size(), 50U);
    // While a panel's layout is on its way to the server the two answers differ (GDK holds the
    // new place, the server still the old one): they agree once it arrived.
    const auto agree = [&windows] {
        return std::all_of(windows.begin(), windows.end(), [](wxWindow* window) {
            return WindowGeometry::screenRect(window) == window->GetScreenRect() &&
                   WindowGeometry::clientToScreen(window, wxPoint(3, 4)) ==
                       window->ClientToScreen(wxPoint(3, 4));
        });
    };
    waitFor(agree, 2000);
    for (wxWindow* window : windows) {
        SCOPED_TRACE(wxString(window->GetClassInfo()->GetClassName()).ToStdString() + " " +
                     window->GetName().ToStdString());
        EXPECT_EQ(WindowGeometry::screenRect(window), window->GetScreenRect());
        EXPECT_EQ(WindowGeometry::clientToScreen(window, wxPoint(3, 4)),
                  window->ClientToScreen(wxPoint(3, 4)));
    }
    const wxRect area = main->GetScreenRect();
    for (int y = area.y + 5; y < area.GetBottom(); y += 37) {
        for (int x = area.x + 5; x < area.GetRight(); x += 53) {
            ASSERT_EQ(WindowGeometry::findWindowAtPoint(wxPoint(x, y)),
                      wxFindWindowAtPoint(wxPoint(x, y)))
                << x << "," << y;
        }
    }
}

TEST_F(MainFrameWheelTest, ANotchScrollsThreeLinesOfTheTextAndOnlyWhatLiesUnderThePointer)
{
    openingtest::AppFilter filter(main);
    Editor* editor = showLongTextAndManyCodes();
    ASSERT_NE(editor, nullptr);
    ScrollBar* codes = MainFrame::getCodeManager()->getCanvasPanel()->getVScrollBar();
    ASSERT_NE(codes, nullptr);
    ASSERT_TRUE(waitFor([codes] { return codes->isActive(); }, 3000))
        << "the code system is long enough to scroll: " << codes->getScrollLength();

    const wxRect text = editor->GetScreenRect();
    ASSERT_TRUE(scrolltest::movePointer(mouse, text.GetPosition() + wxPoint(200, 150)));
    // The distance from one line of a wrapped paragraph to the next.
    const auto& starts = editor->getFirstBlock()->getLineStarts();
    ASSERT_GE(starts.size(), 2U);
    const int line = std::next(starts.begin())->second.y - starts.begin()->second.y;
    ASSERT_GT(line, 10);
    for (int notch = 1; notch <= 2; ++notch) {
        SCOPED_TRACE(notch);
        wheelNotch(true);
        EXPECT_TRUE(waitFor([&] { return editor->getScrollPosition() >= 3 * notch * line; }, 3000))
            << editor->getScrollPosition() << " of " << 3 * notch * line;
        testsupport::waitForInputHandled();
        EXPECT_EQ(editor->getScrollPosition(), 3 * notch * line);
    }
    wheelNotch(false);
    EXPECT_TRUE(waitFor([&] { return editor->getScrollPosition() == 3 * line; }, 3000));
    EXPECT_EQ(codes->getScrollPosition(), 0);

    // Over the code system the codes scroll and the text stays.
    const wxRect list = MainFrame::getCodeManager()->getCanvas()->GetScreenRect();
    ASSERT_TRUE(scrolltest::movePointer(mouse, list.GetPosition() + wxPoint(40, 60)));
    wheelNotch(true);
    EXPECT_TRUE(waitFor([&] { return codes->getScrollPosition() > 0; }, 3000));
    EXPECT_EQ(editor->getScrollPosition(), 3 * line);
}

}  // namespace
