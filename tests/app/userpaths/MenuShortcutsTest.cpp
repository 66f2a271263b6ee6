// Every shortcut the main window's menus show, pressed on the real keyboard with the focus in the
// text view's editor, in a side panel and in a view's text field: each does what its entry does.
#include "UserPathsTestSupport.h"

#include "gui/controls/Q7TextCtrl.h"
#include "gui/filedialogs/Files.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchViewArea.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <functional>

using namespace userpaths;

namespace {

const std::wstring CONTENT = L"I moved to the city for my studies.";
const std::wstring SELECTED = L"the city";

/// A shortcut of the menus: the key with its modifiers and what its entry does; `before` and
/// `after` prepare and clean up around the press.
struct Shortcut {
    const char* entry;
    int key;
    int modifiers;
    std::function<bool()> done;
    std::function<void()> before = [] {};
    std::function<void()> after = [] {};
};

class MenuShortcutsTest : public UserPathTest {
protected:
    void SetUp() override
    {
        UserPathTest::SetUp();
        text = addText(L"Interview", CONTENT);
        editor = main->getTextViewArea()->getEditor();
        m_runner = Files::setDialogRunner([this](wxFileDialog&) {
            ++fileDialogs;
            Files::DialogOutcome outcome;
            outcome.endCode = wxID_CANCEL;
            return outcome;
        });
        main->Bind(wxEVT_CLOSE_WINDOW, &MenuShortcutsTest::onClose, this);
        // The hints that the editor's copy and select-all keys show once were seen already.
        mainPrefs->ChangePref(PREFID_COPY_HINT, true);
        mainPrefs->ChangePref(PREFID_SELECT_MEMO_HINT, true);
    }
    void TearDown() override
    {
        main->Unbind(wxEVT_CLOSE_WINDOW, &MenuShortcutsTest::onClose, this);
        Files::setDialogRunner(m_runner);
    }
    /// Counts the close requests and refuses them, so that the window stays for the next test.
    void onClose(wxCloseEvent& event)
    {
        ++closeRequests;
        event.Veto();
    }

    /// The text shown in the text view with "the city" selected by a drag.
    void selectInText()
    {
        clickRow(texts, text->getId());
        ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
        const int from = static_cast<int>(CONTENT.find(SELECTED));
        dragOver(editor, text, from, from + static_cast<int>(SELECTED.size()));
        ASSERT_TRUE(editor->hasSelections());
    }
    std::size_t textCount() const { return DocumentRegistry::getAllTexts(project).size(); }
    /// The shortcuts of the File menu, the same wherever the focus is; `refocus` puts the focus
    /// back after the new text's dialog took it.
    std::vector<Shortcut> fileShortcuts(const std::function<void()>& refocus)
    {
        const int dialogs = fileDialogs;
        const std::size_t count = textCount();
        return {
            {"open", 'O', wxMOD_CONTROL, [=, this] { return fileDialogs == dialogs + 1; }},
            {"save", 'S', wxMOD_CONTROL, [=, this] { return fileDialogs == dialogs + 2; }},
            {"save as", 'S', wxMOD_CONTROL | wxMOD_SHIFT,
             [=, this] { return fileDialogs == dialogs + 3; }},
            {"new text", 'T', wxMOD_CONTROL, [=, this] { return textCount() == count + 1; }, [] {},
             [=, this] {
                 // Its edit dialog took the focus. A click right after Escape closed it
                 // sometimes focuses nothing; no state was found that marks when it does.
                 press(WXK_ESCAPE);
                 settle(150);
                 refocus();
             }},
            {"exit", 'Q', wxMOD_CONTROL, [this] { return closeRequests == 1; }},
        };
    }
    /// Presses each shortcut in turn and waits for what its entry does.
    void pressEach(const std::vector<Shortcut>& shortcuts)
    {
        for (const Shortcut& shortcut : shortcuts) {
            SCOPED_TRACE(shortcut.entry);
            shortcut.before();
            press(shortcut.key, shortcut.modifiers);
            EXPECT_TRUE(waitFor(shortcut.done, 2000));
            shortcut.after();
        }
    }
    /// The Edit menu's shortcuts on the active editor with "the city" selected.
    std::vector<Shortcut> editorShortcuts()
    {
        const int from = static_cast<int>(CONTENT.find(SELECTED));
        std::wstring cut = CONTENT;
        cut.erase(static_cast<std::size_t>(from), SELECTED.size());
        const auto clipboardHolds = [](bool selected) {
            return [selected] {
                const wxString value = clipboardText();
                return !value.empty() && value != "marker" &&
                       value.Contains(wxString(SELECTED)) == selected;
            };
        };
        const auto markClipboard = [] { setClipboardText("marker"); };
        return {
            {"copy with reference", 'C', wxMOD_CONTROL, clipboardHolds(true), markClipboard},
            {"copy", 'C', wxMOD_CONTROL | wxMOD_SHIFT, clipboardHolds(true), markClipboard},
            {"copy reference only", 'C', wxMOD_ALT, clipboardHolds(false), markClipboard},
            {"cut", 'X', wxMOD_CONTROL,
             [=, this] {
                 return text->getContent() == cut && clipboardText() == wxString(SELECTED);
             }},
            {"paste", 'V', wxMOD_CONTROL, [this] { return text->getContent() == CONTENT; }},
            {"undo", 'Z', wxMOD_CONTROL, [=, this] { return text->getContent() == cut; }},
            {"redo", 'Y', wxMOD_CONTROL, [this] { return text->getContent() == CONTENT; }},
            {"select all", 'A', wxMOD_CONTROL,
             [this] {
                 return selectedRanges(editor) ==
                        std::vector<Range>{Range(0, static_cast<int>(CONTENT.size()))};
             }},
        };
    }

    /// The Edit menu's shortcuts in a focused text field while the active editor has a
    /// selection: they work on the field's text and its own history.
    std::vector<Shortcut> fieldShortcuts(wxTextCtrl* field)
    {
        const auto selection = [field] {
            long from = 0;
            long to = 0;
            field->GetSelection(&from, &to);
            return std::make_pair(from, to);
        };
        const wxString typed = field->GetValue();
        const long length = static_cast<long>(typed.length());
        const auto clipboardHoldsTyped = [typed] { return clipboardText() == typed; };
        const auto markClipboard = [] { setClipboardText("marker"); };
        return {
            {"select all", 'A', wxMOD_CONTROL,
             [=] { return selection() == std::make_pair(0L, length); }},
            {"copy with reference", 'C', wxMOD_CONTROL, clipboardHoldsTyped, markClipboard},
            {"copy", 'C', wxMOD_CONTROL | wxMOD_SHIFT, clipboardHoldsTyped, markClipboard},
            {"copy reference only", 'C', wxMOD_ALT, clipboardHoldsTyped, markClipboard},
            {"cut", 'X', wxMOD_CONTROL, [=] { return field->GetValue().empty(); }},
            {"paste", 'V', wxMOD_CONTROL, [=] { return field->GetValue() == typed; }},
            {"undo", 'Z', wxMOD_CONTROL, [=] { return field->GetValue().empty(); }},
            {"redo", 'Y', wxMOD_CONTROL, [=] { return field->GetValue() == typed; }},
        };
    }

    std::shared_ptr<Text> text;
    Editor* editor = nullptr;
    int fileDialogs = 0;
    int closeRequests = 0;

private:
    Files::DialogRunner m_runner;
};

}  // namespace

TEST_F(MenuShortcutsTest, WithTheFocusInTheEditor)
{
    selectInText();
    ASSERT_EQ(wxWindow::FindFocus(), editor);
    pressEach(editorShortcuts());
    pressEach(fileShortcuts([this] {
        // The new text is shown; a click into the editor.
        main->Raise();
        clickWindow(editor);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
    }));
}

TEST_F(MenuShortcutsTest, WithTheFocusInASidePanelsTextField)
{
    // The active editor keeps its selection while the user types in the code system's search.
    selectInText();
    const auto focusSearch = [this] {
        main->Raise();
        if (codes->isCodeSearchShown()) {
            clickWindow(codes->getSearchCtrl()->getTextCtrl());
        } else {
            clickWindow(codes->getSearchToggle());
        }
        ASSERT_TRUE(waitFor(
            [&] { return wxWindow::FindFocus() == codes->getSearchCtrl()->getTextCtrl(); }));
    };
    focusSearch();
    auto* field = dynamic_cast<wxTextCtrl*>(codes->getSearchCtrl()->getTextCtrl());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(editor->hasSelections());
    simulator.Text("city");
    ASSERT_TRUE(waitFor([&] { return field->GetValue() == "city"; }));
    pressEach(fieldShortcuts(field));
    EXPECT_EQ(text->getContent(), CONTENT) << "the editor's text was not touched";
    pressEach(fileShortcuts(focusSearch));
}

TEST_F(MenuShortcutsTest, WithTheFocusInAViewsTextField)
{
    clickView(SearchViewArea::VIEW_ID);
    auto* view =
        dynamic_cast<SearchViewArea*>(main->getViewPanelArea()->getView(SearchViewArea::VIEW_ID));
    auto* field = dynamic_cast<wxTextCtrl*>(view->getFilter()->getInputCtrl());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; }));
    // A search, a selection in its results, and back into the term field.
    simulator.Text("city");
    ASSERT_TRUE(waitFor([&] { return field->GetValue() == "city"; }));
    press(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return view->getFilter()->getResultCount() > 0; }));
    const int from = static_cast<int>(CONTENT.find(SELECTED));
    ASSERT_TRUE(waitFor([&] { return blockOf(view->getEditor(), text, from) != nullptr; }));
    dragOver(view->getEditor(), text, from, from + static_cast<int>(SELECTED.size()));
    ASSERT_TRUE(view->getEditor()->hasSelections());
    clickWindow(field);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; }));
    pressEach(fieldShortcuts(field));
    EXPECT_EQ(text->getContent(), CONTENT) << "the editor's text was not touched";
    pressEach(fileShortcuts([&] {
        // The new text is shown in the text view; the search view's tab focuses the field.
        main->Raise();
        clickView(SearchViewArea::VIEW_ID);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; }));
    }));
}
