// Typing through the input method of GTK under Xvfb: dead keys, compose sequences and AltGr
// sent by xdotool, and input-method commits as IBus delivers them. Then the speaker drop-down.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/InputMethodSupport.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/PersonsDropDownCtrl.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

using editorwintest::TypingTest;

namespace {

wxString imeScreenshotFolder()
{
    // Falls back to the working directory when the variable is unset. The returned path has no
    // trailing slash, so callers add one.
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    // wxPATH_MKDIR_FULL creates missing parent folders and accepts a folder that already exists.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

/// Runs a command to its end; its exit code.
int run(const wxString& command)
{
    wxArrayString output;
    wxArrayString errors;
    // Waits for the command, yet wxEXEC_NODISABLE leaves the windows enabled, so the editor can
    // still take the keys that xdotool sends.
    return static_cast<int>(wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
}

// A failed ASSERT in here leaves only this helper; the calling test goes on.
void saveScreenshot(wxWindow* window, const std::string& name)
{
    // Saving needs the PNG handler to be registered.
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    window->Refresh();
    const wxImage image = WindowCapture::captureWhenSettled(window, 5000);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(imeScreenshotFolder() + "/" + name, wxBITMAP_TYPE_PNG));
}

// Text reaches the editor in two ways: as key events sent through the X server, and as commits
// emitted on the editor's input context. Key events go to the window with the focus, so tests open
// their editor with focused().
class EditorInputMethodTest : public TypingTest {
protected:
    // Runs once before the first test of the suite, so the variable is set before any editor is
    // opened here. The last argument of 1 replaces a value that the environment already has.
    static void SetUpTestSuite()
    {
        // GTK's own input method: dead keys and compose sequences without a daemon.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    }

    /// The editor focused on the X display, with the caret after "Text: ".
    Editor* focused(const std::shared_ptr<Text>& doc, int caret)
    {
        Editor* editor = open(doc, caret);
        frame->Raise();
        editor->SetFocus();
        // Focus arrives asynchronously from the X server, and keys sent before it would miss the
        // editor.
        editorwintest::settleUntil([editor] { return editor->HasFocus(); });
        testsupport::waitForInputHandled();
        return editor;
    }

    /// Waits until the typed text arrived and was written.
    void waitFor(const std::shared_ptr<Text>& doc, const std::wstring& content)
    {
        // Does not fail the test when the text never arrives, so callers compare the content
        // again.
        editorwintest::settleUntil([&] { return doc->getContent() == content; }, 3000);
    }
};

TEST_F(EditorInputMethodTest, DeadKeysComposeAndAltGrTypeThroughTheInputMethod)
{
    ASSERT_EQ(run("xdotool version"), 0) << "xdotool is one of the test tools (scripts/setup)";
    auto doc = textOf(L"Keys: ");
    Editor* editor = focused(doc, 6);
    ASSERT_TRUE(editor->HasFocus());

    // Seven keys give three characters: the dead acute with e, the dead diaeresis with u, and the
    // compose key with apostrophe and e.
    ASSERT_EQ(run("xdotool key --delay 40 dead_acute e dead_diaeresis u Multi_key apostrophe e"),
              0);
    waitFor(doc, L"Keys: \u00e9\u00fc\u00e9");
    EXPECT_EQ(doc->getContent(), L"Keys: \u00e9\u00fc\u00e9");

    wxArrayString query;
    wxArrayString errors;
    wxExecute("setxkbmap -query", query, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    // The layout in use is noted so that it can be restored; "us" serves when the query names
    // none.
    wxString layout = "us";
    for (const wxString& line : query) {
        if (line.StartsWith("layout:")) {
            // Takes what follows the colon and trims it on the left, then on the right: "layout:
            // de" gives "de".
            layout = line.AfterFirst(':').Trim(false).Trim();
        }
    }
    ASSERT_EQ(run("setxkbmap de"), 0);
    testsupport::waitForInputHandled();
    // AltGr with Q and E types @ and the euro sign on the German layout.
    run("xdotool key --delay 40 ISO_Level3_Shift+q ISO_Level3_Shift+e");
    waitFor(doc, L"Keys: \u00e9\u00fc\u00e9@\u20ac");
    // Restored before the content is compared, and with no ASSERT since the switch, so a failure
    // cannot leave the display on the German layout.
    run("setxkbmap " + layout);
    testsupport::waitForInputHandled();
    EXPECT_EQ(doc->getContent(), L"Keys: \u00e9\u00fc\u00e9@\u20ac");
}

TEST_F(EditorInputMethodTest, ACommitOfTheInputContextInsertsAtTheCaretAsOneUndoStep)
{
    auto doc = textOf(std::wstring(L"Interview") + PAR_CHAR + L"Anna said:  and left.");
    // 21 is the 9 letters of "Interview", the separator and the 11 characters of "Anna said: ", so
    // the commits land between the two spaces.
    Editor* editor = focused(doc, 21);
    for (const wxString& text :
         {wxString::FromUTF8("ő"), wxString::FromUTF8("ş"), wxString::FromUTF8("ł"),
          wxString::FromUTF8("😀"), wxString::FromUTF8("日本語")}) {
        ASSERT_TRUE(InputMethodSupport::emitCommit(editor, text));
    }
    // Five commits bring seven characters. wchar_t has 32 bits on Linux, so the emoji counts as
    // one and the caret ends at 28.
    const std::wstring typed = L"\u0151\u015f\u0142\U0001F600\u65e5\u672c\u8a9e";
    const std::wstring expected =
        std::wstring(L"Interview") + PAR_CHAR + L"Anna said: " + typed + L" and left.";
    waitFor(doc, expected);
    EXPECT_EQ(doc->getContent(), expected);
    EXPECT_EQ(caretOf(editor), 21 + static_cast<int>(typed.size()));

    editor->Update();
    saveScreenshot(editor, "editor-ime.png");

    // A single undo has to take back all five commits.
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), std::wstring(L"Interview") + PAR_CHAR + L"Anna said:  and left.");
}

// ---- Speaker drop-down ----

class EditorSpeakerPopupTest : public TypingTest {
protected:
    // Set before the test body runs, so the editor is opened in this mode.
    EditorSpeakerPopupTest() { GlobalModeHolder::set(GlobalMode::TRANSCRIPTION); }

    std::shared_ptr<Text> interview()
    {
        auto doc = textOf(std::wstring(L"Anna: Good morning, how are you?") + PAR_CHAR +
                          L"Ben: Fine, thank you." + PAR_CHAR + L"Anna: Let us begin.");
        // Creates the speakers from the name prefixes. Tests look up their positions in the
        // content afterwards instead of counting them in the literals above.
        SpeakerDetection::detectAndInsertPersons(doc, 3, nullptr);
        return doc;
    }

    // The tests paint before they ask whether the drop-down is shown, because its state is checked
    // as of the last paint.
    static void paint(Editor* editor) { editorwintest::repaintAndWait(editor); }
};

TEST_F(EditorSpeakerPopupTest, ShownOverAMarkReachedByAKeyNotAfterAProgrammaticMove)
{
    auto doc = interview();
    const int secondMark = static_cast<int>(doc->getContent().find(PAR_CHAR)) + 1;
    Editor* editor = open(doc, secondMark + 1);
    PersonsDropDownCtrl* dropDown = editor->getPersonsDropDown();

    editor->setCaretPosition(secondMark, doc.get(), false);
    paint(editor);
    EXPECT_FALSE(dropDown->IsShown()) << "a programmatic caret move";

    // Steps off the mark again, so that the key press below is what brings the caret onto it.
    editor->setCaretPosition(secondMark + 1, doc.get(), true);
    press(editor, WXK_LEFT);
    paint(editor);
    ASSERT_TRUE(dropDown->IsShown());
    ASSERT_NE(dropDown->getSelectedOption(), nullptr);
    EXPECT_EQ(dropDown->getSelectedOption()->getTitle(), "Ben");
    saveScreenshot(frame, "editor-speaker-dropdown.png");

    // Choosing a person is one undo step.
    DropDownOption* anna = nullptr;
    // The options stay owned by the drop-down; the raw pointer is only used for the commit right
    // below.
    for (const auto& option : dropDown->getPersonOptions()) {
        if (option->getTitle() == "Anna") {
            anna = option.get();
        }
    }
    ASSERT_NE(anna, nullptr);
    dropDown->commitSelection(anna);
    testsupport::waitForInputHandled();
    // Asks for the speaker inside the paragraph, two positions past its start, rather than at the
    // mark itself.
    auto speaker = PersonRegistry::getPerson(doc, secondMark + 2);
    ASSERT_TRUE(speaker.has_value());
    EXPECT_EQ((*speaker)->getName(), L"Anna");
    CommandRegistry::undo(project);
    speaker = PersonRegistry::getPerson(doc, secondMark + 2);
    ASSERT_TRUE(speaker.has_value());
    EXPECT_EQ((*speaker)->getName(), L"Ben");

    press(editor, WXK_RIGHT, wxMOD_SHIFT);
    paint(editor);
    EXPECT_FALSE(dropDown->IsShown()) << "hidden while something is selected";
}

// The narrow, low window forces both corrections of the drop-down's place: it must stay within the
// render width and open above the caret's line.
TEST_F(EditorSpeakerPopupTest, ShiftedAtTheRightEdgeAndOpeningUpwardsAtTheBottom)
{
    auto doc = interview();
    frame->SetClientSize(260, 400);
    const int lastMark = static_cast<int>(doc->getContent().rfind(PAR_CHAR)) + 1;
    Editor* editor = open(doc, lastMark + 1);
    press(editor, WXK_LEFT);
    paint(editor);
    // The window ends just below the mark's line: the drop-down has no room below it.
    frame->SetClientSize(260, editor->getCaretRect().GetBottom() + 6);
    // The new size has to reach the editor before the paint that places the drop-down again. It
    // leaves 6 pixels below the caret's line.
    frame->Layout();
    testsupport::waitForInputHandled();
    paint(editor);
    PersonsDropDownCtrl* dropDown = editor->getPersonsDropDown();
    ASSERT_TRUE(dropDown->IsShown());
    const wxRect box = dropDown->GetRect();
    // A shift to the left must not push the box out on the other side.
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.GetRight(), editor->getRenderWidth());
    EXPECT_LT(box.y, editor->getCaretRect().y) << "above the mark near the bottom";
    saveScreenshot(frame, "editor-speaker-dropdown-bottom.png");
}

}  // namespace
