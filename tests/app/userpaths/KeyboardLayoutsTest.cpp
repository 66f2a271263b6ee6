// Keys pressed on the real keyboard of the display in its US and German layouts, with the focus
// in the text view's editor: the zoom keys the hotkey page names zoom and type nothing, a
// printable key with Control types nothing, and the hint of Control+A leaves the keys typed
// after it to the text.
#include "UserPathsTestSupport.h"

#include "gui/controls/Q7CheckBox.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/textview/TextViewArea.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/timer.h>
#include <wx/utils.h>

#include <string>

using namespace userpaths;

namespace {

const std::wstring LAYOUT_TEST_TEXT = L"The establishment of the night shift changed everything.";

/// Runs a command to its end; its exit status.
int runLayoutCommand(const wxString& command)
{
    wxArrayString output;
    wxArrayString errors;
    return static_cast<int>(wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
}

/// The display's keyboard layout for as long as the object lives; the one before comes back.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const wxString& layout)
    {
        wxArrayString query;
        wxArrayString errors;
        wxExecute("setxkbmap -query", query, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
        for (const wxString& line : query) {
            if (line.StartsWith("layout:")) {
                m_previous = line.AfterFirst(':').Trim(false).Trim();
            }
        }
        m_set = runLayoutCommand("setxkbmap " + layout) == 0;
        testsupport::waitForInputHandled();
    }
    ~KeyboardLayout()
    {
        runLayoutCommand("setxkbmap " + m_previous);
        testsupport::waitForInputHandled();
    }
    bool isSet() const { return m_set; }

private:
    wxString m_previous = "us";
    bool m_set = false;
};

class KeyboardLayoutsTest : public UserPathTest {
protected:
    void SetUp() override
    {
        UserPathTest::SetUp();
        ASSERT_EQ(runLayoutCommand("xdotool version"), 0) << "xdotool is one of the test tools";
        text = addText(L"Interview", LAYOUT_TEST_TEXT);
        editor = main->getTextViewArea()->getEditor();
        clickRow(texts, text->getId());
        ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
        main->Raise();
        clickWindow(editor);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
        // The click's sequence ends now rather than after the double-click time, so that the
        // next press begins a sequence of its own.
        editor->endClick();
    }
    /// Presses the keys (xdotool's names of the key symbols, "ctrl+shift+equal") on the
    /// display's keyboard and lets their events arrive.
    static void pressOnKeyboard(const char* keys)
    {
        ASSERT_EQ(runLayoutCommand(wxString("xdotool key --clearmodifiers ") + keys), 0) << keys;
        testsupport::waitForInputHandled();
    }
    static PreferenceManager* zoomPreferences()
    {
        return PreferenceEditorController::getInstance().getPreferences();
    }

    std::shared_ptr<Text> text;
    Editor* editor = nullptr;
};

enum class ZoomStep { LOCAL_IN, LOCAL_OUT, WHOLE_IN, WHOLE_OUT, NONE };

}  // namespace

TEST_F(KeyboardLayoutsTest, TheZoomKeysZoomOnUSAndGermanLayoutsAndTypeNothing)
{
    struct Case {
        const char* layout;
        const char* keys;
        ZoomStep zoom;
    };
    // Local zoom: Ctrl+Shift++ and Ctrl+Shift+-; the whole window: Ctrl++ and Ctrl+-. On a US
    // layout "+" is Shift and "=", so the key of "=" stands for "+".
    const Case cases[] = {
        {"us", "ctrl+shift+equal", ZoomStep::LOCAL_IN},
        {"us", "ctrl+equal", ZoomStep::WHOLE_IN},
        {"us", "ctrl+KP_Add", ZoomStep::WHOLE_IN},
        {"us", "ctrl+shift+KP_Add", ZoomStep::LOCAL_IN},
        {"us", "ctrl+shift+minus", ZoomStep::LOCAL_OUT},
        {"us", "ctrl+minus", ZoomStep::WHOLE_OUT},
        {"us", "ctrl+KP_Subtract", ZoomStep::WHOLE_OUT},
        {"us", "ctrl+period", ZoomStep::NONE},
        {"de", "ctrl+plus", ZoomStep::WHOLE_IN},
        {"de", "ctrl+shift+plus", ZoomStep::LOCAL_IN},
        {"de", "ctrl+KP_Add", ZoomStep::WHOLE_IN},
        {"de", "ctrl+shift+KP_Add", ZoomStep::LOCAL_IN},
        {"de", "ctrl+minus", ZoomStep::WHOLE_OUT},
        {"de", "ctrl+shift+minus", ZoomStep::LOCAL_OUT},
        {"de", "ctrl+shift+0", ZoomStep::NONE},
        {"de", "ctrl+period", ZoomStep::NONE},
    };
    PreferenceManager* prefs = zoomPreferences();
    ASSERT_NE(prefs, nullptr);
    const int caret = 8;
    std::unique_ptr<KeyboardLayout> layout;
    wxString current;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.keys);
        if (current != c.layout) {
            layout.reset();
            layout = std::make_unique<KeyboardLayout>(c.layout);
            ASSERT_TRUE(layout->isSet());
            current = c.layout;
        }
        prefs->ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 120);
        editor->setZoom(1.6);
        editor->setCaretPosition(caret, text.get(), true);
        testsupport::waitForInputHandled();
        const double zoom = editor->getZoom();

        pressOnKeyboard(c.keys);
        const int percent = prefs->GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
        const double local = editor->getZoom() - zoom;
        switch (c.zoom) {
        case ZoomStep::LOCAL_IN:
            EXPECT_NEAR(local, 0.1, 1e-9);
            EXPECT_EQ(percent, 120);
            break;
        case ZoomStep::LOCAL_OUT:
            EXPECT_NEAR(local, -0.1, 1e-9);
            EXPECT_EQ(percent, 120);
            break;
        case ZoomStep::WHOLE_IN:
            EXPECT_EQ(percent, 130);
            break;
        case ZoomStep::WHOLE_OUT:
            EXPECT_EQ(percent, 110);
            break;
        case ZoomStep::NONE:
            EXPECT_NEAR(local, 0.0, 1e-9);
            EXPECT_EQ(percent, 120);
            break;
        }
        editor->writeBuffer();
        EXPECT_EQ(text->getContent(), LAYOUT_TEST_TEXT)
            << "a key pressed with Control types nothing";
        EXPECT_EQ(editor->getCaretPosition().getPos(), caret);
    }
    layout.reset();
    prefs->ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100);

    // Without Control the same keys type their characters.
    pressOnKeyboard("equal plus KP_Add");
    editor->writeBuffer();
    std::wstring typed = LAYOUT_TEST_TEXT;
    typed.insert(caret, L"=++");
    EXPECT_EQ(text->getContent(), typed);
}

TEST_F(KeyboardLayoutsTest, AWordTypedRightAfterControlAInAnEditorOfSeveralDocumentsLandsInTheText)
{
    mainPrefs->ChangePref(PREFID_SELECT_MEMO_HINT, false);
    // A memo on "night", opened under its line: the editor shows the text and the memo.
    const int night = static_cast<int>(LAYOUT_TEST_TEXT.find(L"night"));
    dragOver(editor, text, night, night + 5);
    press('M', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor(
        [&] {
            for (Block* block = editor->getFirstBlock(); block != nullptr;
                 block = block->getNextBlock()) {
                if (block->getDocument() && block->getDocument() != text) {
                    return true;
                }
            }
            return false;
        },
        3000));
    // Were the hint to wait for an answer, its loop would hold the key press: it is ended after
    // a while, so that the test fails instead of waiting.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) { Q7DialogBase::cancelAllDialogs(); });
    guard.StartOnce(8000);
    press('A', wxMOD_CONTROL);
    guard.Stop();
    MessageDlg* hint = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<MessageDlg*>(window);
            dialog != nullptr && dialog->IsShown()) {
            hint = dialog;
        }
    }
    ASSERT_NE(hint, nullptr) << "the hint shows";
    EXPECT_FALSE(hint->isModal());
    EXPECT_EQ(wxWindow::FindFocus(), editor) << "the editor keeps the focus";

    simulator.Text("word");
    EXPECT_TRUE(waitFor(
        [&] {
            editor->writeBuffer();
            return text->getContent() == L"word";
        },
        3000))
        << "the word replaces the selected text";
    EXPECT_TRUE(hint->IsShown()) << "typing leaves the hint";

    // Its box ticked and its button pressed, the hint goes and does not come again.
    const wxWeakRef<MessageDlg> gone(hint);
    Q7CheckBox* box = nullptr;
    for (wxWindow* child : hint->getControlPanel()->GetChildren()) {
        box = box != nullptr ? box : dynamic_cast<Q7CheckBox*>(child);
    }
    ASSERT_NE(box, nullptr);
    clickWindow(box->getBox());
    clickWindow(hint->findButton(wxID_OK));
    EXPECT_TRUE(waitFor([&] { return !gone; }, 2000)) << "the closed hint is destroyed";
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_SELECT_MEMO_HINT));
    press('A', wxMOD_CONTROL);
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<MessageDlg*>(window), nullptr);
    }
}
