// The Edit menu of the main window chosen with the pointer: its entries act on the active editor
// (a coded passage copied from one text and pasted into another, everything selected), on a
// focused text field, and are disabled where nothing can be done.
#include "MenuOnScreen.h"
#include "UserPathsTestSupport.h"

#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainMenu.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/StylingCommand.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/managers/EntityEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/pinboard/Pin.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchViewArea.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/CommentArea.h"
#include "gui/views/ViewPanelArea.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>

using namespace userpaths;

namespace {

const std::wstring ANNA = L"I moved to the city for my studies and stayed because of the work. "
                          L"My family still lives in the village.";
const std::wstring BEN = L"Ben grew up by the sea.";

/// The editor entries of the Edit menu, in menu order.
constexpr int EDITOR_ENTRIES[] = {MainCommandId::CUT,
                                  MainCommandId::COPY,
                                  MainCommandId::COPY_WITH_REFERENCE,
                                  MainCommandId::COPY_REFERENCE,
                                  MainCommandId::PASTE,
                                  MainCommandId::SELECT_ALL};

class EditMenuTest : public UserPathTest {
protected:
    void SetUp() override
    {
        UserPathTest::SetUp();
        anna = addText(L"Interview Anna", ANNA);
        ben = addText(L"Interview Ben", BEN);
        motives = addCode(L"Motives");
        PassageCommand::executeNewCoding(anna, Range(0, 66), motives);
        // "the city" in bold.
        StylingCommand::createAddCommand(anna, Range(11, 8), Style::BOLD)->execute();
        editor = main->getTextViewArea()->getEditor();
    }
    void TearDown() override
    {
        if (PinBoard* board = PinBoard::findInstance()) {
            board->clear();
            board->close(5101);
        }
    }

    /// A pin of Anna's comment with its memo shown; its editor.
    Editor* pinAnnasComment()
    {
        DocumentCommand::createNewMemoCommand(anna, L"Ask again about the work.", {0})->execute();
        clickRowButton(texts, anna->getId(), PIN_SCOPE_ID);
        PinBoard* board = PinBoard::findInstance();
        EXPECT_NE(board, nullptr);
        if (board == nullptr || !waitFor([&] { return !board->getPins().empty(); })) {
            return nullptr;
        }
        Editor* pinEditor = board->getPins().front()->getEditor();
        const auto memo = anna->getMemos().front();
        EXPECT_TRUE(waitFor([&] { return blockOf(pinEditor, memo, 0) != nullptr; }));
        return pinEditor;
    }

    /// Anna's edit dialog, opened from her row's menu, with her memo; its memo editor.
    Editor* editAnnasMemo()
    {
        DocumentCommand::createNewMemoCommand(anna, L"Ask again about the work.", {0})->execute();
        clickRowButton(texts, anna->getId(), MORE_SCOPE_ID);
        EXPECT_TRUE(managertest::chooseMenuEntry(simulator, texts->getTextMenuPopup(),
                                                 TextManager::MENU_EDIT));
        Editor* memoEditor = nullptr;
        EXPECT_TRUE(waitFor([&] {
            auto* shown = dynamic_cast<Editor*>(wxWindow::FindWindowById(166));
            memoEditor = shown != nullptr && shown->IsShownOnScreen() ? shown : nullptr;
            return memoEditor != nullptr;
        }));
        // The dialog gives its name field the focus once it is shown and active: a press before
        // that would lose the focus to it.
        auto* dialog = dynamic_cast<EntityEditDlg*>(wxGetTopLevelParent(memoEditor));
        EXPECT_TRUE(waitFor([&] {
            return dialog != nullptr &&
                   wxWindow::FindFocus() == dialog->getNameCtrl()->getTextCtrl() &&
                   dialog->IsActive();
        }));
        // A press in the memo editor of the dialog just opened, at once, sometimes starts no
        // selection; no state of the dialog or the editor was found that marks when it does.
        settle(100);
        return memoEditor;
    }

    wxMenu* editMenu() const { return main->getMainMenu()->getEditMenu(); }
    void showText(const std::shared_ptr<Text>& text)
    {
        clickRow(texts, text->getId());
        ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
    }
    /// A click that puts the caret before `position`.
    void clickAt(Editor* target, const std::shared_ptr<Document>& document, int position)
    {
        moveTo(screenPointAt(target, document, position));
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    /// Opens the Edit menu with a click on its title and waits until its entries are shown.
    void openEditMenu()
    {
        const wxRect title = menuTitleOnScreen(editMenu());
        ASSERT_FALSE(title.IsEmpty()) << "the Edit menu's title is shown in the menu bar";
        moveTo(wxPoint(title.x + title.width / 2, title.y + title.height / 2));
        simulator.MouseClick();
        ASSERT_TRUE(waitFor([&] {
            return !menuEntryOnScreen(editMenu()->FindItem(MainCommandId::SELECT_ALL)).IsEmpty();
        }));
        testsupport::waitForInputHandled();
    }
    void closeMenu()
    {
        press(WXK_ESCAPE);
        ASSERT_TRUE(waitFor([&] {
            return menuEntryOnScreen(editMenu()->FindItem(MainCommandId::SELECT_ALL)).IsEmpty();
        }));
    }
    /// Which of the editor entries the opened menu lets the user choose.
    std::vector<bool> choosable() const
    {
        std::vector<bool> states;
        for (int id : EDITOR_ENTRIES) {
            states.push_back(isEntryChoosable(editMenu()->FindItem(id)));
        }
        return states;
    }
    /// Opens the Edit menu and clicks the entry.
    void choose(int id)
    {
        openEditMenu();
        wxMenuItem* entry = editMenu()->FindItem(id);
        ASSERT_TRUE(isEntryChoosable(entry)) << id;
        const wxRect rect = menuEntryOnScreen(entry);
        moveTo(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        simulator.MouseClick();
        ASSERT_TRUE(waitFor([&] { return menuEntryOnScreen(entry).IsEmpty(); }));
        testsupport::waitForInputHandled();
    }
    std::shared_ptr<Text> anna;
    std::shared_ptr<Text> ben;
    std::shared_ptr<Code> motives;
    Editor* editor = nullptr;
};

}  // namespace

TEST_F(EditMenuTest, ACodedPassageIsCopiedIntoAnotherTextWithItsStylesAndEverythingSelected)
{
    showText(anna);
    dragOver(editor, anna, 0, 66);
    ASSERT_EQ(selectedRanges(editor), std::vector<Range>{Range(0, 66)});
    openEditMenu();
    EXPECT_EQ(choosable(), (std::vector<bool>{true, true, true, true, false, true}))
        << "a selection can be cut and copied; the clipboard holds no text yet";
    closeMenu();
    choose(MainCommandId::COPY);
    EXPECT_EQ(clipboardText(), wxString(ANNA.substr(0, 66)));

    showText(ben);
    clickAt(editor, ben, static_cast<int>(BEN.size()));
    openEditMenu();
    EXPECT_EQ(choosable(), (std::vector<bool>{false, false, false, false, true, true}))
        << "without a selection only pasting and selecting everything can be done";
    closeMenu();
    choose(MainCommandId::PASTE);
    const std::wstring pasted = BEN + ANNA.substr(0, 66);
    ASSERT_TRUE(waitFor([&] { return ben->getContent() == pasted; }));
    const int at = static_cast<int>(BEN.size());
    EXPECT_EQ(ben->getStyles().getStyle(at + 11), Style::BOLD)
        << "the program's own content brings its styles along";
    EXPECT_EQ(ben->getStyles().getStyle(at + 20), Style::NONE);
    EXPECT_EQ(codedRanges(motives, anna), std::vector<Range>{Range(0, 66)});
    EXPECT_TRUE(codedRanges(motives, ben).empty()) << "codings stay with their text";

    choose(MainCommandId::SELECT_ALL);
    EXPECT_EQ(selectedRanges(editor),
              std::vector<Range>{Range(0, static_cast<int>(pasted.size()))});
}

TEST_F(EditMenuTest, WithoutAnActiveEditorTheEditorEntriesAreDisabled)
{
    // A pin's editor becomes the active editor with a click; closing the pin destroys it.
    Editor* pinEditor = pinAnnasComment();
    ASSERT_NE(pinEditor, nullptr);
    PinBoard* board = PinBoard::findInstance();
    const auto memo = anna->getMemos().front();
    clickAt(pinEditor, memo, 3);
    ASSERT_TRUE(pinEditor->isActive());
    main->Raise();
    openEditMenu();
    EXPECT_EQ(choosable().back(), true) << "the pin's editor can select everything";
    closeMenu();
    board->clear();
    ASSERT_TRUE(waitFor([&] { return board->getPins().empty(); }));
    testsupport::waitForInputHandled();
    main->Raise();
    testsupport::waitForInputHandled();

    openEditMenu();
    EXPECT_EQ(choosable(), std::vector<bool>(6, false));
    closeMenu();
}

TEST_F(EditMenuTest, AFocusedTextFieldTakesSelectAllInsteadOfTheEditor)
{
    showText(anna);
    clickAt(editor, anna, 3);
    clickView(SearchViewArea::VIEW_ID);
    auto* view =
        dynamic_cast<SearchViewArea*>(main->getViewPanelArea()->getView(SearchViewArea::VIEW_ID));
    auto* field = dynamic_cast<wxTextCtrl*>(view->getFilter()->getInputCtrl());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; }));
    simulator.Text("village");
    ASSERT_TRUE(waitFor([&] { return field->GetValue() == "village"; }));
    field->SetInsertionPointEnd();

    choose(MainCommandId::SELECT_ALL);
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    EXPECT_FALSE(editor->hasSelections()) << "the text view's editor selected nothing";
}

TEST_F(EditMenuTest, TheCopyHintOfAPinsEditorKeepsThePinBoardInFront)
{
    mainPrefs->ChangePref(PREFID_COPY_TYPE, true);
    mainPrefs->ChangePref(PREFID_COPY_HINT, false);
    Editor* pinEditor = pinAnnasComment();
    ASSERT_NE(pinEditor, nullptr);
    const auto memo = anna->getMemos().front();
    dragOver(pinEditor, memo, 0, 9);
    ASSERT_TRUE(pinEditor->hasSelections());
    main->Raise();
    bool mainDisabledMeanwhile = false;
    dialogtest::WhenShown<MessageDlg> hint([&](MessageDlg* dialog) {
        mainDisabledMeanwhile = !main->IsEnabled();
        dialog->close(wxID_OK);
    });

    choose(MainCommandId::COPY_WITH_REFERENCE);
    ASSERT_TRUE(waitFor([&] { return hint.sawDialog(); }));
    EXPECT_TRUE(mainDisabledMeanwhile) << "the main window waits while the hint is shown";
    EXPECT_TRUE(waitFor([&] { return main->IsEnabled(); }));
    EXPECT_TRUE(clipboardText().Contains("Ask again"));
    mainPrefs->ChangePref(PREFID_COPY_HINT, true);
}

TEST_F(EditMenuTest, CopyAndCutTakeTheSelectionOfAPinOrOfAnEditDialogsMemo)
{
    struct Case {
        const char* name;
        std::function<Editor*()> open;
        int entry;
        /// What stays of the memo "Ask again about the work." after the entry.
        std::wstring memoAfter;
    };
    const std::wstring memoText = L"Ask again about the work.";
    const Case cases[] = {
        {"copy in a pin", [&] { return pinAnnasComment(); }, MainCommandId::COPY, memoText},
        {"copy in the edit dialog's memo", [&] { return editAnnasMemo(); }, MainCommandId::COPY,
         memoText},
        {"cut in the edit dialog's memo", [&] { return editAnnasMemo(); }, MainCommandId::CUT,
         L" about the work."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setClipboardText("what was there before");
        // The user searched before: the search field is the main window's focused field.
        clickView(SearchViewArea::VIEW_ID);
        auto* view = dynamic_cast<SearchViewArea*>(
            main->getViewPanelArea()->getView(SearchViewArea::VIEW_ID));
        auto* field = dynamic_cast<wxTextCtrl*>(view->getFilter()->getInputCtrl());
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; }));
        simulator.Text("work");
        ASSERT_TRUE(waitFor([&] { return field->GetValue() == "work"; }));

        Editor* target = c.open();
        ASSERT_NE(target, nullptr);
        const auto memo = anna->getMemos().front();
        dragOver(target, memo, 0, 9);
        ASSERT_EQ(selectedRanges(target), std::vector<Range>{Range(0, 9)});
        // The desktop hands the focus back to that field when the main window becomes active
        // again for the click on its menu bar, its caret after the word as the user left it.
        main->Raise();
        ASSERT_TRUE(controlstest::focusAndWait(field));
        field->SetInsertionPointEnd();
        testsupport::waitForInputHandled();

        choose(c.entry);
        EXPECT_TRUE(waitFor([] { return clipboardText() == "Ask again"; }))
            << "the clipboard holds " << clipboardText();
        EXPECT_TRUE(waitFor([&] { return memo->getContent() == c.memoAfter; }));

        if (wxWindow* dialog = wxGetTopLevelParent(target); dialog != main) {
            if (PinBoard* board = PinBoard::findInstance(); board == nullptr || dialog != board) {
                dialog->Hide();
            }
        }
        TearDown();
    }
}

TEST_F(EditMenuTest, TheMenuBarActsOnTheFieldWorkedInLastEvenWhenTheFocusCameBackToTheEditor)
{
    struct Where {
        const char* name;
        /// The editor and the document the user works in; Anna's comment in all but the
        /// main editor.
        std::function<Editor*()> open;
        /// In a window of its own: the desktop hands the main window's focus back to its editor
        /// when the main window becomes active for the click on its menu bar.
        bool ownWindow;
    };
    const Where places[] = {
        {"pin", [&] { return pinAnnasComment(); }, true},
        {"edit dialog's memo", [&] { return editAnnasMemo(); }, true},
        {"comment area",
         [&]() -> Editor* {
             DocumentCommand::createNewMemoCommand(anna, L"Ask again about the work.", {0})
                 ->execute();
             // A second click of its own, not the rest of the one that showed the text.
             mainframetest::letTheDoubleClickIntervalPass();
             clickRow(texts, anna->getId());
             Editor* area = main->getTextViewArea()->getCommentArea()->getCommentEditor();
             const auto memo = anna->getMemos().front();
             EXPECT_TRUE(waitFor([&] { return blockOf(area, memo, 0) != nullptr; }, 4000));
             return area;
         },
         false},
        {"main editor", [&] { return editor; }, false},
    };
    struct Entry {
        int id;
        /// Copy and Cut take the first nine characters; Cut removes them. Paste puts the
        /// clipboard's text before the first character.
        bool cut;
        bool paste;
    };
    const Entry entries[] = {
        {MainCommandId::COPY, false, false},
        {MainCommandId::CUT, true, false},
        {MainCommandId::PASTE, false, true},
    };
    for (const Where& where : places) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(where.name) + ", entry " + std::to_string(entry.id));
            SetUp();
            showText(anna);
            if (where.ownWindow) {
                // The user read Anna's interview in the main editor before.
                clickAt(editor, anna, 3);
            }
            setClipboardText(entry.paste ? "Later: " : "what was there before");

            Editor* target = where.open();
            ASSERT_NE(target, nullptr);
            const std::shared_ptr<Document> document =
                target == editor ? std::static_pointer_cast<Document>(anna)
                                 : std::static_pointer_cast<Document>(anna->getMemos().front());
            const std::wstring before = document->getContent();
            if (entry.paste) {
                clickAt(target, document, 0);
            } else {
                dragOver(target, document, 0, 9);
                ASSERT_EQ(selectedRanges(target), std::vector<Range>{Range(0, 9)});
            }
            if (where.ownWindow) {
                main->Raise();
                ASSERT_TRUE(controlstest::focusAndWait(editor));
                testsupport::waitForInputHandled();
            }

            choose(entry.id);
            if (entry.paste) {
                EXPECT_TRUE(waitFor([&] { return document->getContent() == L"Later: " + before; }))
                    << wxString(document->getContent());
            } else {
                EXPECT_TRUE(waitFor([&] {
                    return clipboardText() == wxString(before.substr(0, 9));
                })) << "the clipboard holds "
                    << clipboardText();
                EXPECT_TRUE(waitFor([&] {
                    return document->getContent() == (entry.cut ? before.substr(9) : before);
                })) << wxString(document->getContent());
            }
            if (document != anna) {
                EXPECT_EQ(anna->getContent(), ANNA) << "the interview stays as it was";
            }

            if (wxWindow* dialog = wxGetTopLevelParent(target); dialog != main) {
                if (PinBoard* board = PinBoard::findInstance();
                    board == nullptr || dialog != board) {
                    dialog->Hide();
                }
            }
            TearDown();
        }
    }
}
