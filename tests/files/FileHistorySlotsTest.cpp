/*
 * Checks that recent project paths fill four numbered preferences in order, that unused slots are
 * emptied and unchanged ones cause no notice, and that a history change reaches both connected
 * receivers.
 */
#include "files/FileHistorySlots.h"

#include "files/FileHistoryActionObserveable.h"
#include "settings/PreferenceManager.h"
#include "settings/PreferenceObserver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CountingObserver : public PreferenceObserver {
public:
    void onPreferenceEvent(wxString, PreferenceEventType) override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(FileHistorySlotsTest, KeysAreTheLastProjectPreferences)
{
    EXPECT_EQ(FileHistorySlots::slotKey(1), "LAST_PROJECT_01");
    EXPECT_EQ(FileHistorySlots::slotKey(4), "LAST_PROJECT_04");
}

TEST(FileHistorySlotsTest, WriteFillsSlotsInOrderAndEmptiesTheRestOnlyWhenChanged)
{
    TempDir dir;
    PreferenceManager prefs(wxString((dir / "prefs.pref").string()));
    FileHistorySlots::writeSlots(prefs, {"/a", "/b", "/c", "/d"});
    EXPECT_EQ(FileHistorySlots::readSlots(prefs), (std::vector<wxString>{"/a", "/b", "/c", "/d"}));

    CountingObserver observer;
    for (int n = 1; n <= 4; ++n) {
        // Registered after the first write, so the counter sees just the changes made by the
        // second.
        prefs.registerObserver(&observer, FileHistorySlots::slotKey(n));
    }
    FileHistorySlots::writeSlots(prefs, {"/a", "/c"});
    EXPECT_EQ(FileHistorySlots::readSlots(prefs), (std::vector<wxString>{"/a", "/c", "", ""}));
    // Slot 2 goes from /b to /c, and slots 3 and 4 go from /c and /d to empty.
    EXPECT_EQ(observer.calls, 3);  // slot 1 kept its value

    // A second manager loads the file, which shows that writeSlots saved the values and did not
    // leave them in memory alone.
    PreferenceManager reread(wxString((dir / "prefs.pref").string()));
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(FileHistorySlots::readSlots(reread), (std::vector<wxString>{"/a", "/c", "", ""}));
    prefs.deregisterObserver(&observer);
}

namespace {

class Listener {
public:
    SlotResult onChanged(FileHistoryActionSlotData data)
    {
        sources.push_back(data.source);
        return SlotResult::NEXT_SLOT;
    }
    // Keeps the sender from each call, so the test can check both the number of calls and that the
    // observeable passes itself.
    std::vector<FileHistoryActionObserveable*> sources;
};

}  // namespace

TEST(FileHistoryActionObserveableTest, NotifiesConnectedSlotsWithItself)
{
    FileHistoryActionObserveable observeable;
    Listener first;
    Listener second;
    observeable.connectFileHistoryAction(FileHistoryAction::CHANGED, &Listener::onChanged, &first);
    observeable.connectFileHistoryAction(FileHistoryAction::CHANGED, &Listener::onChanged, &second);
    observeable.notifyFileHistoryAction(FileHistoryAction::CHANGED);
    ASSERT_EQ(first.sources.size(), 1u);
    EXPECT_EQ(first.sources[0], &observeable);
    EXPECT_EQ(second.sources.size(), 1u);
}
