// The main window's menu bar: entries, enabled states when the Edit menu opens, accelerators
// that follow the hotkeys and the copy type, and the recent-projects entry.
#include "app/mainframe/OpeningTestSupport.h"

#include "app/mainframe/EditTarget.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainMenu.h"
#include "commands/EmptyCommand.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

using namespace openingtest;

namespace {

/// An active editor whose answers the test sets.
class FakeEditor : public EditTarget {
public:
    // Both answers come from public fields, so a test can change them between two openings of the
    // menu after the window has taken ownership of the object.
    bool hasActiveEditor() const override { return editor; }
    bool hasSelections() const override { return selections; }
    bool editor = true;
    bool selections = false;
};

// The helpers query the window's live menu at each call and keep no copies, so a label or state
// changed by a hotkey, preference or event is seen at the next check.
class MainMenuTest : public OpeningTest {
protected:
    MainMenu& menu() { return *main->getMainMenu(); }

    /// The ids of a menu's entries, 0 for a separator, -1 for the submenu.
    static std::vector<int> ids(wxMenu* menu)
    {
        std::vector<int> result;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            // Separators and submenus are reduced to fixed markers, so only ordinary entries are
            // compared by id. The sixth File entry, for example, shows up as -1.
            result.push_back(item->IsSeparator() ? 0 : item->IsSubMenu() ? -1 : item->GetId());
        }
        return result;
    }

    // Results follow the order of EDIT_IDS: index 0 is undo and index 7 is select all.
    std::vector<bool> editStates()
    {
        std::vector<bool> result;
        for (int id : EDIT_IDS) {
            result.push_back(menu().getEditMenu()->IsEnabled(id));
        }
        return result;
    }

    // The returned text includes the accelerator after a tab, as in "\tCtrl+Q". Use
    // GetItemLabelText where only the visible words matter.
    wxString label(int id) { return menu().FindItem(id)->GetItemLabel(); }

    static void setClipboardText(const wxString& text)
    {
        if (wxTheClipboard->Open()) {
            // The clipboard takes ownership of the data object, so it must not be deleted here.
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
    }

    // The expected lists in the tests are matched by position, so a new or moved id means changing
    // each of them.
    static constexpr int EDIT_IDS[] = {MainCommandId::UNDO,
                                       MainCommandId::REDO,
                                       MainCommandId::CUT,
                                       MainCommandId::COPY,
                                       MainCommandId::COPY_WITH_REFERENCE,
                                       MainCommandId::COPY_REFERENCE,
                                       MainCommandId::PASTE,
                                       MainCommandId::SELECT_ALL};
};

}  // namespace

TEST_F(MainMenuTest, FileAndEditMenusHoldTheirEntriesInOrder)
{
    using namespace MainCommandId;
    EXPECT_EQ(
        ids(menu().getFileMenu()),
        (std::vector<int>{ABOUT, PREFERENCES, NEW_PROJECT, 0, OPEN_PROJECT, -1, MERGE_PROJECT, 0,
                          SAVE, SAVE_AS, 0, IMPORT_TEXTS, NEW_TEXT, LOAD_MEDIA_FILE, 0, EXIT}));
    EXPECT_EQ(ids(menu().getEditMenu()),
              (std::vector<int>{UNDO, REDO, 0, CUT, COPY, COPY_WITH_REFERENCE, COPY_REFERENCE,
                                PASTE, 0, SELECT_ALL}));
    // The fixture clears the file history, which leaves just the separator and the clear entry.
    EXPECT_EQ(ids(menu().getRecentProjectsMenu()), (std::vector<int>{0, CLEAR_RECENT}));
    EXPECT_EQ(menu().GetMenuLabelText(0), text("MENU_FILE"));
    EXPECT_EQ(menu().GetMenuLabelText(1), text("EDIT"));
    EXPECT_EQ(label(EXIT), text("EXIT") + "\tCtrl+Q");
    // No menu has been opened yet, and all eight entries start disabled.
    EXPECT_EQ(editStates(), std::vector<bool>(8, false));
}

TEST_F(MainMenuTest, FileEntriesThatOpenADialogEndInAnEllipsis)
{
    using namespace MainCommandId;
    // This is the single ellipsis character; a label ending in three separate dots would not
    // match.
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    for (int id :
         {PREFERENCES, OPEN_PROJECT, MERGE_PROJECT, SAVE_AS, IMPORT_TEXTS, LOAD_MEDIA_FILE}) {
        EXPECT_TRUE(menu().FindItem(id)->GetItemLabelText().EndsWith(ellipsis)) << label(id);
    }
    for (int id : {NEW_PROJECT, SAVE, NEW_TEXT, EXIT}) {
        EXPECT_FALSE(menu().FindItem(id)->GetItemLabelText().EndsWith(ellipsis)) << label(id);
    }
    // A hotkey change rebuilds the label without losing the ellipsis or doubling it.
    EXPECT_EQ(menu().FindItem(SAVE_AS)->GetItemLabelText(), text("HOTKEYLABEL_SAVEAS") + ellipsis);
}

TEST_F(MainMenuTest, EditEntriesFollowStackEditorSelectionsAndClipboardWhenTheMenuOpens)
{
    // The raw pointer stays usable after the window takes ownership, as long as no other edit
    // target is set.
    auto* editor = new FakeEditor();
    main->setEditTarget(std::unique_ptr<EditTarget>(editor));
    // One executed command gives the stack something to undo and nothing to redo, hence true and
    // false at the front of each expected list.
    std::make_shared<EmptyCommand>(project)->execute();
    struct Case {
        const char* name;
        bool editor;
        bool selections;
        bool clipboardText;
        std::vector<bool> expected;  // undo, redo, cut, copy, copy type, copy ref, paste, all
    };
    // Paste needs both an editor and clipboard text: the first case has only the text and the
    // third only the editor, so it is off in both. Cut and the three copy entries need selections,
    // while select all needs just the editor.
    const Case cases[] = {
        {"no editor", false, false, true, {true, false, false, false, false, false, false, false}},
        {"editor without selections, text on the clipboard",
         true,
         false,
         true,
         {true, false, false, false, false, false, true, true}},
        {"editor with selections, clipboard empty",
         true,
         true,
         false,
         {true, false, true, true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->editor = c.editor;
        editor->selections = c.selections;
        if (c.clipboardText) {
            setClipboardText("words");
        } else if (wxTheClipboard->Open()) {
            // The clipboard still holds the words of the case before, so it has to be emptied
            // explicitly.
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        // Sends the opening event without popping up a menu; the states are refreshed while it is
        // processed.
        wxMenuEvent opened(wxEVT_MENU_OPEN, 0, menu().getEditMenu());
        menu().ProcessWindowEvent(opened);
        EXPECT_EQ(editStates(), c.expected);
    }
}

TEST_F(MainMenuTest, AcceleratorsFollowHotkeyAndCopyTypeChangesAtOnce)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    // The hotkey manager is shared, so the old key is kept and put back before the copy checks.
    const wxString savedSave = hotkeys->getHotkey(KEYID_SAVE);
    EXPECT_EQ(label(MainCommandId::SAVE), text("HOTKEYLABEL_SAVE") + "\tCtrl+S");
    // The key is stored as a numeric code: 87 is W, so the label must read Ctrl+Shift+W.
    hotkeys->setHotkey(KEYID_SAVE, "CTRL+SHIFT+87");
    EXPECT_EQ(label(MainCommandId::SAVE), text("HOTKEYLABEL_SAVE") + "\tCtrl+Shift+W");
    hotkeys->setHotkey(KEYID_SAVE, savedSave);

    const wxString copy = hotkeys->getLabel(KEYID_COPY);
    const wxString withReference = hotkeys->getLabel(KEYID_COPY_WITH_REFERENCE);
    // With equal labels the swap checked below could not be seen.
    ASSERT_NE(copy, withReference);
    // The final true checks that the labels swap back as well as over.
    for (bool copyType : {true, false, true}) {
        SCOPED_TRACE(copyType);
        mainPrefs->ChangePref(PREFID_COPY_TYPE, copyType);
        EXPECT_EQ(label(MainCommandId::COPY),
                  text("HOTKEYLABEL_COPY") + "\t" + (copyType ? copy : withReference));
        EXPECT_EQ(label(MainCommandId::COPY_WITH_REFERENCE),
                  text("PREF_COPY_TYPE") + "\t" + (copyType ? withReference : copy));
    }
}

TEST_F(MainMenuTest, KeyLabelsUseTheWordsOfTheAcceleratorParser)
{
    struct Case {
        const char* label;
        const char* expected;
    };
    // Each part is translated by itself: Strg, Umschalt and Entf become Ctrl, Shift and Del.
    // Alt+F4 already uses the parser's words and stays as it is.
    const Case cases[] = {{"Cmd+C", "Ctrl+C"},
                          {"Strg+Umschalt+Entf", "Ctrl+Shift+Del"},
                          {"Strg+Leertaste", "Ctrl+Space"},
                          {"Alt+F4", "Alt+F4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MainMenu::toAcceleratorLabel(c.label), c.expected);
    }
}

TEST_F(MainMenuTest, RecentProjectsEntryIsEnabledExactlyWhileTheListHoldsFiles)
{
    EXPECT_FALSE(menu().getRecentProjectsItem()->IsEnabled());
    // Nothing is written at this path; adding it to the history is enough, and the entry changes
    // without a menu being opened.
    FileHistory::getInstance()->add(wxString((dir / "a.q7project").wstring()));
    EXPECT_TRUE(menu().getRecentProjectsItem()->IsEnabled());
    EXPECT_NE(menu().FindItem(MainCommandId::RECENT_FIRST), nullptr);
    // Clearing goes through the window's command handling, as a chosen menu entry would.
    wxCommandEvent clear(wxEVT_MENU, MainCommandId::CLEAR_RECENT);
    main->ProcessWindowEvent(clear);
    EXPECT_FALSE(menu().getRecentProjectsItem()->IsEnabled());
}

TEST_F(MainMenuTest, OpenEditMenuForAPersonToLookAt)
{
    auto* editor = new FakeEditor();
    // Cut is enabled only with selections, and the wait below relies on it.
    editor->selections = true;
    main->setEditTarget(std::unique_ptr<EditTarget>(editor));
    std::make_shared<EmptyCommand>(project)->execute();
    setClipboardText("words");
    controlstest::showAndActivate(main);
    // The Edit title sits right of the File title on the bar above the client area.
    const wxPoint client = main->GetClientAreaOrigin() + main->GetScreenPosition();
    const wxRect frame = main->GetScreenRect();
    wxUIActionSimulator simulator;
    simulator.MouseMove(frame.x + 70, client.y - 12);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // Cut starts disabled and is switched on when the menu opens, so its state shows that the
    // click reached the Edit title.
    ASSERT_TRUE(waitFor([this] { return menu().getEditMenu()->IsEnabled(MainCommandId::CUT); }));
    testsupport::waitForInputHandled();
    mainframetest::saveScreenshot(main, "menu-edit");
    // Closes the menu again, so that it is not still open when the fixture destroys the window.
    simulator.Char(WXK_ESCAPE);
    testsupport::waitForInputHandled();
}
