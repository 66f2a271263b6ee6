/*
 * Checks the recent-files menu against a private history: which rows and lines it has, how it
 * follows the history, and which button event each kind of row sends to the frame. `build()` makes
 * the menu, `describe()` turns its elements into one comparable string, and `choose()` walks to a
 * row by keyboard. The frame's handler writes each event to `log`, which the tests compare as a
 * whole, so an extra event fails them too. Settings live in a temporary directory and the
 * desktop's list is replaced by a stub, which keeps the user's own data out of the tests.
 */
#include "gui/popups/Q7LastFilesMenuPopup.h"

#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/RecentDocuments.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/MenuItems.h"
#include "settings/Inits.h"
#include "support/TempDir.h"

#include "gui/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;

namespace {

// Posted by every file row; the path in the event's string tells the files apart.
constexpr int MENU_ID = 4711;

/// A desktop list that takes nothing.
class NoRecentDocuments : public RecentDocuments {
public:
    void add(const wxString& /*path*/) override {}
    void clear() override {}
};

/// A recent-files list apart from the program's.
class TestHistory : public FileHistory {};

/// The menu's elements as text: "-<id>" for a line, the title of a row otherwise, with "@" for
/// a file row.
std::string describe(const Q7MenuPopup& menu)
{
    // Each element ends with a space, so the expected strings do too. One file, the clear row and
    // "Open" read "@/p/a -255 Clear list -256 Open ".
    std::string text;
    for (LayoutSupport* element : menu.getMenuItems().elements()) {
        if (dynamic_cast<MenuSeparator*>(element) != nullptr) {
            text += "-" + std::to_string(element->getBusinessId());
        } else if (auto* row = dynamic_cast<PaintedOption*>(element)) {
            text += (row->getBusinessId() == Q7LastFilesMenuPopup::FILE_ROW_ID ? "@" : "") +
                    row->getOption()->getTitle().utf8_string();
        }
        text += ' ';
    }
    return text;
}

/// A frame that logs every `wxEVT_BUTTON` as "<id>" or "<id>:<string>".
class LastFilesMenuTest : public controlstest::ShownFrameTest {
protected:
    LastFilesMenuTest()
    {
        // Has to come first: the settings must point to the temporary directory before the
        // language and the frame are set up.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        setSystemRecentDocuments(std::make_unique<NoRecentDocuments>());
        show();
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            std::string entry = std::to_string(event.GetId());
            if (!event.GetString().empty()) {
                entry += ":" + event.GetString().utf8_string();
            }
            log.push_back(entry);
        });
    }
    ~LastFilesMenuTest() override
    {
        // Input still on its way may refer to the menu, so it is dealt with before the menu is
        // destroyed.
        testsupport::waitForInputHandled();
        if (menu != nullptr) {
            menu->Destroy();
        }
        // wxWidgets may put off deleting a window. The menu was given the address of `history`,
        // which goes right after this body, so the deletion has to run now.
        testsupport::waitForInputHandled();
        setSystemRecentDocuments(nullptr);
    }

    /// A menu with the given owner rows ("Open" 1, "Save" 2 when `ownerRows`).
    void build(bool filesAtFirst, bool withClear, bool ownerRows)
    {
        menu = Q7LastFilesMenuPopup::create(frame, frame, MENU_ID, "LAST_PROJECT_", withClear,
                                            &history);
        menu->setFilesAtFirst(filesAtFirst);
        if (ownerRows) {
            menu->addMenuItem("Open", 1);
            menu->addMenuItem("Save", 2);
        }
        // Reads the history into the file block. It comes last, when the position and the owner
        // rows that decide about the lines are already set.
        menu->updatePaths();
    }

    /// Opens the menu, moves the focus down `steps` rows and chooses the row with Return.
    void choose(int steps)
    {
        menu->open(frame->ClientToScreen(wxPoint(20, 20)));
        // Keys are sent only once the menu is active. On a timeout the assertion leaves this
        // helper, and the caller then fails on its log.
        ASSERT_TRUE(waitFor([this] { return menu->IsActive(); }));
        // No row has the focus at first, so one step reaches the first row. Lines are passed over:
        // with one file, three steps go to the file, "Clear list" and "Open".
        for (int i = 0; i < steps; ++i) {
            sendKey(WXK_DOWN);
        }
        sendKey(WXK_RETURN);
        testsupport::waitForInputHandled();
    }

    // Hands the key straight to the menu's event handlers instead of going through the system's
    // input, so it is processed before the call returns.
    void sendKey(int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(menu);
        menu->ProcessWindowEvent(event);
    }

    TempDir m_settings;
    TestHistory history;
    // Null while there is no menu. The destructor destroys whatever is set here, so a test that
    // destroys the menu itself must reset it.
    Q7LastFilesMenuPopup* menu = nullptr;
    std::vector<std::string> log;
};

TEST_F(LastFilesMenuTest, FileBlockPlacement)
{
    struct Case {
        const char* name;
        bool withHistory;
        bool filesAtFirst;
        bool withClear;
        bool ownerRows;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty history adds nothing", false, true, true, true, "Open Save "},
        {"files first with the clear row", true, true, true, true,
         "@/p/b @/p/a -255 Clear list -256 Open Save "},
        {"files first without the clear row", true, true, false, true,
         "@/p/b @/p/a -256 Open Save "},
        {"files first in a menu without own rows", true, true, true, false,
         "@/p/b @/p/a -255 Clear list "},
        {"files last with the clear row", true, false, true, true,
         "Open Save -255 Clear list -256 @/p/b @/p/a "},
        {"files last in a menu without own rows: no line before the clear row", true, false, true,
         false, "Clear list -256 @/p/b @/p/a "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's one history, so files of the previous case must go first.
        history.clear();
        if (c.withHistory) {
            history.add("/p/a");
            history.add("/p/b");
        }
        build(c.filesAtFirst, c.withClear, c.ownerRows);
        EXPECT_EQ(describe(*menu), c.expected);
        menu->updatePaths();
        EXPECT_EQ(describe(*menu), c.expected) << "a second reading replaces the block";
        menu->Destroy();
        menu = nullptr;
        // Lets the old menu really disappear before the next case builds another on the same
        // history.
        testsupport::waitForInputHandled();
    }
}

// `updatePaths()` is not called again after `build()`: the menu has to pick up both the added file
// and the clearing by itself.
TEST_F(LastFilesMenuTest, FollowsTheHistoryWhileClosed)
{
    history.add("/p/a");
    build(true, true, true);
    history.add("/p/new");
    EXPECT_EQ(describe(*menu), "@/p/new @/p/a -255 Clear list -256 Open Save ");
    history.clear();
    EXPECT_EQ(describe(*menu), "Open Save ");
}

TEST_F(LastFilesMenuTest, FileRowPostsTheMenuIdWithTheWholePath)
{
    // The path has 1 + 70 + 1 + 40 + 4 = 116 characters. The event must carry it uncut, whatever
    // the row's title shows.
    const std::string path = "/" + std::string(70, 'd') + "/" + std::string(40, 'n') + ".q7p";
    history.add(wxString::FromUTF8(path));
    build(true, true, true);
    choose(1);
    EXPECT_EQ(log, std::vector<std::string>{std::to_string(MENU_ID) + ":" + path});
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(LastFilesMenuTest, OwnRowsPostTheirIds)
{
    history.add("/p/a");
    build(true, true, true);
    choose(3);  // the file, "Clear list", "Open"
    // Owner rows send their id without a string, so the entry has no colon. The history keeps its
    // file.
    EXPECT_EQ(log, std::vector<std::string>{"1"});
    EXPECT_EQ(history.getFiles().size(), 1U);
}

TEST_F(LastFilesMenuTest, ClearRowPostsItsIdAndEmptiesTheHistory)
{
    history.add("/p/a");
    history.add("/p/b");
    build(true, true, true);
    choose(3);  // two files, then "Clear list"
    // The clear row posts 254, next to but distinct from the ids 255 and 256 of the lines.
    EXPECT_EQ(log, std::vector<std::string>{"254"});
    EXPECT_TRUE(history.getFiles().empty());
    EXPECT_EQ(describe(*menu), "Open Save ");
}

}  // namespace
