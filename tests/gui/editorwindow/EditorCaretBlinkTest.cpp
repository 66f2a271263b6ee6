// The caret's blink: each blink repaints only the caret's rectangle, from the pixels under the
// caret that the last paint left, and the window looks exactly as a repaint of everything in the
// same blink phase draws it: in analysis and transcription mode, over plain and coded text.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/PassageCommand.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/Code.h"
#include "gui/draw/WindowCapture.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

using editorwintest::TypingTest;

namespace {

/// The same picture: each channel of each pixel within 2 of the other's (a bitmap and the window
/// round the blending of a translucent underline apart by one step now and then).
bool sameImage(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight()) * 3U;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData(),
                      [](unsigned char x, unsigned char y) { return std::abs(x - y) <= 2; });
}

/// Runs the event loop until the editor painted one more blink from the kept pixels (the blink
/// timer's own events); false after ten seconds.
bool waitForBlink(Editor* editor)
{
    const int before = editor->getBlinkPaintCount();
    for (wxStopWatch watch; editor->getBlinkPaintCount() == before && watch.Time() < 10000;) {
        wxTheApp->Yield(true);
    }
    return editor->getBlinkPaintCount() > before;
}

/// Gives the editor the keyboard focus and waits until the toolkit reports it (the caret blinks
/// only in a focused editor; a window that just appeared gets it a moment later).
bool focus(Editor* editor)
{
    editor->SetFocus();
    for (wxStopWatch watch; !editor->isCaretVisible() && watch.Time() < 10000;) {
        wxTheApp->Yield(true);
        if (wxWindow::FindFocus() != editor) {
            editor->SetFocus();
        }
    }
    return wxWindow::FindFocus() == editor;
}

void saveShot(const wxImage& image, const std::string& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    image.SaveFile(folder + "/" + wxString::FromUTF8(name), wxBITMAP_TYPE_PNG);
}

class EditorCaretBlinkTest : public TypingTest {};

TEST_F(EditorCaretBlinkTest, ABlinkRepaintsOnlyTheCaretAndLooksLikeAWholeRepaint)
{
    std::wstring content;
    for (int p = 0; p < 8; ++p) {
        content += L"Paragraph " + std::to_wstring(p) +
                   L" holds words enough to fill a line of the editor, some of them coded.";
        content += p < 7 ? L"\u2029" : L"";
    }
    auto doc = textOf(content);
    auto code = Code::create(L"A", project);
    PassageCommand::executeNewCoding(doc, Range(80, 40), code);
    const int coded = 95;
    const int plain = 4;

    struct Case {
        const char* name;
        GlobalMode mode;
        int caret;
    };
    const Case cases[] = {
        {"analysis-plain", GlobalMode::ANALYSIS, plain},
        {"analysis-coded", GlobalMode::ANALYSIS, coded},
        {"transcription-plain", GlobalMode::TRANSCRIPTION, plain},
        {"transcription-coded", GlobalMode::TRANSCRIPTION, coded},
    };
    Editor* editor = open(doc, plain);
    ASSERT_TRUE(focus(editor));
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GlobalModeHolder::set(each.mode);
        editor->setCaretPosition(each.caret, doc.get(), true);
        ASSERT_TRUE(focus(editor));
        editor->Refresh(true);
        editor->Update();
        // The first blink draws the blocks under the caret once, into the kept pixels; the
        // next reuses them and draws no block. Each of the two following blinks (one of each
        // phase) is compared with a repaint of everything, which drops the kept pixels again.
        ASSERT_TRUE(waitForBlink(editor));
        EXPECT_LE(editor->getPaintedBlockCount(), 2) << "only the blocks under the caret";
        for (int blink = 0; blink < 2; ++blink) {
            ASSERT_TRUE(waitForBlink(editor));
            EXPECT_LE(editor->getPaintedBlockCount(), blink == 0 ? 0 : 2);
            const bool visible = editor->isCaretVisible();
            const wxImage blinked = WindowCapture::captureClientArea(editor);
            editor->Refresh(true);
            editor->Update();
            ASSERT_EQ(editor->isCaretVisible(), visible) << "the same phase for both pictures";
            EXPECT_GT(editor->getPaintedBlockCount(), 2) << "a repaint of everything";
            EXPECT_TRUE(sameImage(blinked, WindowCapture::captureClientArea(editor)));
            saveShot(blinked,
                     std::string("caret-blink-") + each.name + (visible ? "-on.png" : "-off.png"));
        }
    }
}

TEST_F(EditorCaretBlinkTest, AChangeUnderTheCaretIsPaintedWholeBeforeTheNextBlink)
{
    auto doc = textOf(L"A short paragraph with the caret in it.\u2029And a second one.");
    auto code = Code::create(L"B", project);
    Editor* editor = open(doc, 10);
    ASSERT_TRUE(focus(editor));
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    ASSERT_TRUE(waitForBlink(editor));

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a coding under the caret",
         [&] { PassageCommand::executeNewCoding(doc, Range(2, 20), code); }},
        {"a letter typed at the caret",
         [&] {
             type(editor, L"x");
             editor->writeBuffer();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        editor->Update();
        ASSERT_TRUE(waitForBlink(editor));
        const bool visible = editor->isCaretVisible();
        const wxImage blinked = WindowCapture::captureClientArea(editor);
        editor->Refresh(true);
        editor->Update();
        ASSERT_EQ(editor->isCaretVisible(), visible);
        EXPECT_TRUE(sameImage(blinked, WindowCapture::captureClientArea(editor)));
    }
}

}  // namespace
