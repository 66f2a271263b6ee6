// The caret's blink in the main window: a blink draws the editor's caret straight onto the
// window, and no window of the frame paints for it (a paint of the caret's rectangle made GTK draw
// every panel and book over it).
#include "MainFrameTestSupport.h"

#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/TextManager.h"
#include "gui/textview/TextViewArea.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using controlstest::settle;
using controlstest::waitFor;

/// Counts the paint events of every window of a frame, until destroyed.
class Paints {
public:
    explicit Paints(wxWindow* frame) { bindAll(frame); }
    ~Paints()
    {
        for (wxWindow* window : m_bound) {
            window->Unbind(wxEVT_PAINT, &Paints::onPaint, this);
        }
    }
    Paints(const Paints&) = delete;
    Paints& operator=(const Paints&) = delete;

    /// The painted windows' class names with their count of paints.
    const std::map<std::string, int>& painted() const { return m_painted; }

private:
    void bindAll(wxWindow* window)
    {
        window->Bind(wxEVT_PAINT, &Paints::onPaint, this);
        m_bound.push_back(window);
        for (wxWindow* child : window->GetChildren()) {
            bindAll(child);
        }
    }
    void onPaint(wxPaintEvent& event)
    {
        auto* window = static_cast<wxWindow*>(event.GetEventObject());
        ++m_painted[wxString(window->GetClassInfo()->GetClassName()).ToStdString() + " " +
                    window->GetName().ToStdString()];
        event.Skip();  // the window paints as always
    }

    std::vector<wxWindow*> m_bound;
    std::map<std::string, int> m_painted;
};

class MainFrameCaretBlinkTest : public mainframetest::MainFrameTest {
protected:
    MainFrameCaretBlinkTest()
    {
        mainframetest::useMode(GlobalMode::ANALYSIS);
        showAt(1400, 900);
    }
};

TEST_F(MainFrameCaretBlinkTest, ABlinkPaintsNoWindowOfTheFrame)
{
    const auto project = Project::getActiveProject();
    std::vector<std::wstring> lines;
    for (int n = 1; n <= 40; ++n) {
        lines.push_back(L"Paragraph " + std::to_wstring(n) +
                        L", spoken slowly and written down word for word.");
    }
    auto text = DocumentRegistry::createText(L"Blinking", lines, project);
    DocumentRegistry::insert(text, -1, project, false);
    MainFrame::getTextManager()->initManager();
    TextViewArea* view = main->getTextViewArea();
    view->showText(text);
    Editor* editor = view->getEditor();
    ASSERT_TRUE(waitFor([editor] { return editor->getFirstBlock() != nullptr; }, 3000));

    editor->SetFocus();
    ASSERT_TRUE(waitFor(
        [editor] {
            if (wxWindow::FindFocus() != editor) {
                editor->SetFocus();
            }
            return editor->isCaretVisible();
        },
        5000));
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    testsupport::waitForInputHandled();
    // The first blink after a paint keeps the pixels under the caret; the next three, both
    // phases, are drawn from them by the blink timer itself.
    const auto blinks = [editor](int more) {
        const int before = editor->getBlinkPaintCount();
        return waitFor([&] { return editor->getBlinkPaintCount() >= before + more; }, 10000);
    };
    ASSERT_TRUE(blinks(1));
    Paints paints(main);
    ASSERT_TRUE(blinks(3));
    std::string names;
    for (const auto& [name, count] : paints.painted()) {
        names += name + " ×" + std::to_string(count) + "; ";
    }
    EXPECT_TRUE(paints.painted().empty()) << names;

    // What the timer drew reached the screen: the two phases look different there.
    ASSERT_TRUE(blinks(1));
    const wxImage first = WindowCapture::captureClientArea(editor);
    ASSERT_TRUE(blinks(1));
    const wxImage second = WindowCapture::captureClientArea(editor);
    ASSERT_TRUE(first.IsOk() && second.IsOk());
    ASSERT_EQ(first.GetSize(), second.GetSize());
    const std::size_t bytes = static_cast<std::size_t>(first.GetWidth()) *
                              static_cast<std::size_t>(first.GetHeight()) * 3U;
    EXPECT_FALSE(std::equal(first.GetData(), first.GetData() + bytes, second.GetData()));
    mainframetest::saveScreenshot(main, "main-caret-blink", false);
}

}  // namespace
