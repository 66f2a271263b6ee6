/*
 * Checks that the list of recent files stays the same in the history object, in the four
 * preference slots and in the system's list of recent documents. The fixture points the global
 * preferences at a temporary folder and installs a recording system list before a test creates its
 * history. Tests then fill the slots or call add and clear, and compare the slots, the log and the
 * number of CHANGED notifications. The last test does without the fixture and works on a real
 * desktop list kept in a file of its own.
 */
#include "gui/filedialogs/FileHistory.h"

#include "files/FileHistorySlots.h"
#include "gui/filedialogs/RecentDocuments.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <vector>

namespace {

// Logs calls in order as "add <path>" or "clear". The log belongs to the fixture, so it stays
// readable after this object has been handed over.
class RecordingRecentDocuments : public RecentDocuments {
public:
    explicit RecordingRecentDocuments(std::vector<wxString>* log) : m_log(log) {}
    void add(const wxString& path) override { m_log->push_back("add " + path); }
    void clear() override { m_log->push_back("clear"); }

private:
    std::vector<wxString>* m_log;
};

class TestHistory : public FileHistory {
public:
    TestHistory()
    {
        // Connected on construction, so the notification from a later syncFromPreferences is
        // counted too.
        connectFileHistoryAction(FileHistoryAction::CHANGED, &TestHistory::onChanged, this);
    }
    SlotResult onChanged(FileHistoryActionSlotData data)
    {
        EXPECT_EQ(data.source, this);
        ++notifications;
        return SlotResult::NEXT_SLOT;
    }
    int notifications = 0;
};

class FileHistoryTest : public ::testing::Test {
protected:
    FileHistoryTest()
    {
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        setSystemRecentDocuments(std::make_unique<RecordingRecentDocuments>(&m_system));
    }
    // Takes the recorder out while m_system, which it writes to, still exists; members are
    // destroyed only after this body.
    ~FileHistoryTest() override { setSystemRecentDocuments(nullptr); }

    void setSlots(std::vector<wxString> values)
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Slot keys count from 1 and the vector from 0, so values[0] goes to slot 1. Slots
            // beyond the given values keep their content.
            mainPrefs->ChangePref(FileHistorySlots::slotKey(static_cast<int>(i) + 1), values[i]);
        }
    }
    std::vector<wxString> slots() const { return FileHistorySlots::readSlots(*mainPrefs); }

    TempDir m_settings;
    std::vector<wxString> m_system;
};

}  // namespace

TEST_F(FileHistoryTest, StartFillsListFromSlotsClosingGaps)
{
    // An empty slot is skipped, so A, empty, C gives the list A, C. With no entries at all there
    // is no notification.
    struct Case {
        std::vector<wxString> slots;
        std::list<wxString> list;
        int notifications;
    };
    const Case cases[] = {
        {{"/p/A.q7project", "", "/p/C.q7project", ""}, {"/p/A.q7project", "/p/C.q7project"}, 1},
        {{"", "", "", ""}, {}, 0},
        {{"/p/A", "/p/B", "/p/A", ""}, {"/p/A", "/p/B"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots[0].utf8_string());
        setSlots(c.slots);
        m_system.clear();
        TestHistory history;
        history.syncFromPreferences();
        EXPECT_EQ(history.getFiles(), c.list);
        EXPECT_EQ(history.notifications, c.notifications);
        // The system list is cleared first, even when all slots are empty; front() relies on that
        // entry being there.
        EXPECT_EQ(m_system.front(), "clear");
        EXPECT_EQ(slots(), c.slots);  // a repeated path stays until the next rewrite
    }
}

TEST_F(FileHistoryTest, AddMovesToFrontDropsOldestAndFollowsInPreferences)
{
    TestHistory history;
    for (const char* path : {"/p/1", "/p/2", "/p/3", "/p/4"}) {
        history.add(path);
    }
    EXPECT_EQ(history.notifications, 4);
    EXPECT_EQ(slots(), (std::vector<wxString>{"/p/4", "/p/3", "/p/2", "/p/1"}));

    // A fifth path pushes out the oldest, /p/1. Adding /p/3 again only moves it to the front, so
    // the count stays 4 and nothing is dropped. Both calls notify: 4 + 1 + 1 = 6.
    history.add("/p/5");
    EXPECT_EQ(slots(), (std::vector<wxString>{"/p/5", "/p/4", "/p/3", "/p/2"}));
    history.add("/p/3");
    EXPECT_EQ(history.GetCount(), 4u);
    EXPECT_EQ(slots(), (std::vector<wxString>{"/p/3", "/p/5", "/p/4", "/p/2"}));
    EXPECT_EQ(history.notifications, 6);
    EXPECT_EQ(m_system.back(), "add /p/3");
}

TEST_F(FileHistoryTest, ClearEmptiesSlotsOnlyWhenThereWereEntries)
{
    TestHistory history;
    history.add("/p/1");
    history.add("/p/2");
    m_system.clear();
    history.clear();
    EXPECT_EQ(history.GetCount(), 0u);
    EXPECT_EQ(slots(), (std::vector<wxString>{"", "", "", ""}));
    // Two adds and one clear.
    EXPECT_EQ(history.notifications, 3);
    EXPECT_EQ(m_system, std::vector<wxString>{"clear"});

    // Written past the history, whose own list is empty by now. The second clear therefore neither
    // notifies nor rewrites the slots, but it still clears the system list.
    mainPrefs->ChangePref(FileHistorySlots::slotKey(1), wxString("/p/kept"));
    history.clear();
    EXPECT_EQ(history.notifications, 3);
    EXPECT_EQ(slots()[0], "/p/kept");
    EXPECT_EQ(m_system, (std::vector<wxString>{"clear", "clear"}));
}

TEST_F(FileHistoryTest, RecentFilesSurviveARestartThroughThePreferences)
{
    {
        TestHistory history;
        history.add("/p/old.q7project");
        history.add("/p/new.q7project");
    }
    Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));  // the next run
    TestHistory next;
    next.syncFromPreferences();
    EXPECT_EQ(next.getFiles(), (std::list<wxString>{"/p/new.q7project", "/p/old.q7project"}));
}

TEST_F(FileHistoryTest, MenuIdsStartAtFileOne)
{
    TestHistory history;
    wxMenu menu;
    // Attached before the files are added, so each add has to update the menu.
    history.UseMenu(&menu);
    for (const char* path : {"/p/1", "/p/2", "/p/3", "/p/4"}) {
        history.add(path);
    }
    EXPECT_EQ(wxID_FILE1, 5051);
    // The newest file gets the first id: /p/4 is at 5051 and /p/1, the oldest of four, at 5051 + 3
    // = 5054.
    ASSERT_NE(menu.FindItem(5051), nullptr);
    EXPECT_TRUE(menu.FindItem(5051)->GetItemLabelText().Contains("4"));
    ASSERT_NE(menu.FindItem(5054), nullptr);
    EXPECT_TRUE(menu.FindItem(5054)->GetItemLabelText().Contains("1"));
    // The menu is declared after the history and is destroyed before it, so it is detached while
    // both exist.
    history.RemoveMenu(&menu);
}

TEST(RecentDocumentsTest, DesktopListTakesExistingFilesAndClearsOnlyOwnEntries)
{
    TempDir dir;
    auto list = RecentDocuments::createListInFile(wxString((dir / "recently-used.xbel").string()));
    if (!list) {
        GTEST_SKIP() << "the toolkit has no recently-used list";
    }
    const wxString existing((dir.writeFile("study.q7project", "x")).string());
    // Only a path; no file is written there, and add is expected to leave it out.
    const wxString missing((dir / "gone.q7project").string());
    list->add(existing);
    list->add(missing);
    EXPECT_TRUE(list->contains(existing));
    EXPECT_FALSE(list->contains(missing));
    list->clear();
    EXPECT_FALSE(list->contains(existing));
}
