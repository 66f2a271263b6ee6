/*
 * Drives a FootSwitch by hand over a scripted HID backend and checks how it finds a pedal, turns
 * reports into button changes and recovers from a lost device. The fixture gives the fake to the
 * foot switch, keeps a raw pointer for scripting it, and connects a Counter to the connect,
 * disconnect and button actions. A tick calls the timer handler directly, so searching and polling
 * advance step by step without an event loop. The tests plug devices and queue reports before the
 * tick that should see them.
 */
#include "media/FootSwitch.h"
#include "media/FakeHid.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace {

using footswitchtest::FakeHid;

// Receives the three foot switch actions. Its slots return NEXT_SLOT and leave their argument
// unread.
struct Counter {
    int connects = 0;
    int disconnects = 0;
    std::vector<std::pair<int, int>> buttons;  // current, previous
    FootSwitch* footSwitch = nullptr;
    SlotResult onConnect(FootSwitchActionSlotData)
    {
        ++connects;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onDisconnect(FootSwitchActionSlotData)
    {
        ++disconnects;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onButton(FootSwitchActionSlotData)
    {
        // The buttons are read back from the foot switch while the action runs, so each pair holds
        // its state at that moment; footSwitch must be set before the first button event.
        buttons.emplace_back(footSwitch->getCurrentButton(), footSwitch->getPreviousButton());
        return SlotResult::NEXT_SLOT;
    }
};

class FootSwitchTest : public ::testing::Test {
protected:
    FootSwitchTest()
    {
        auto fake = std::make_unique<FakeHid>();
        // The raw pointer is taken before the move, since the unique_ptr is null afterwards. It
        // stays usable as long as the foot switch keeps the fake.
        hid = fake.get();
        footSwitch = std::make_unique<FootSwitch>(std::move(fake));
        counter.footSwitch = footSwitch.get();
        footSwitch->connectFootSwitchAction(FootSwitchAction::FS_CONNECT, &Counter::onConnect,
                                            &counter);
        footSwitch->connectFootSwitchAction(FootSwitchAction::FS_DISCONNECT, &Counter::onDisconnect,
                                            &counter);
        footSwitch->connectFootSwitchAction(FootSwitchAction::FS_BUTTON, &Counter::onButton,
                                            &counter);
    }
    // One timer expiry. The local timer is there because wxTimerEvent is constructed from one; it
    // is never started.
    void tick()
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        footSwitch->onFootSwitchTest(event);
    }
    FakeHid* hid = nullptr;
    std::unique_ptr<FootSwitch> footSwitch;
    Counter counter;
};

TEST_F(FootSwitchTest, TheTableHasSixteenRowsAndButtonsTheirKeys)
{
    EXPECT_EQ(FootSwitch::deviceTable().size(), 16u);
    EXPECT_EQ(FootSwitch::FSButtonToKey(FootSwitch::LEFT), PREFID_FS_LEFT_BUTTON);
    EXPECT_EQ(FootSwitch::FSButtonToKey(FootSwitch::RIGHT), PREFID_FS_RIGHT_BUTTON);
    EXPECT_EQ(FootSwitch::FSButtonToKey(FootSwitch::MIDDLE), PREFID_FS_MID_BUTTON);
    EXPECT_EQ(FootSwitch::FSButtonToKey(FootSwitch::FOURTH), PREFID_FS_FOURTH_BUTTON);
    // 3 is the value of none of the four buttons, so the lookup yields an empty key.
    EXPECT_EQ(FootSwitch::FSButtonToKey(FootSwitch::FSButton(3)), wxString());
}

TEST_F(FootSwitchTest, EnablingAndDisablingTwiceChangeOnce)
{
    tick();  // off: nothing happens
    EXPECT_EQ(hid->inits, 0);
    footSwitch->setEnabled(true);
    footSwitch->setEnabled(true);
    EXPECT_TRUE(footSwitch->isEnabled());
    EXPECT_EQ(footSwitch->getTimerInterval(), FootSwitch::SEARCH_MILLIS);
    tick();  // no device: one enumeration for the whole table, no handle
    EXPECT_EQ(hid->enumerations, 1);
    EXPECT_EQ(footSwitch->getHandle(), nullptr);
    EXPECT_EQ(footSwitch->getCurrentButton(), 0);
    EXPECT_EQ(footSwitch->getPreviousButton(), 0);

    // This device connects under the name UNKNOWN, and the empty read queue causes neither a
    // button event nor a disconnect.
    hid->plug(0x0C45, 0x7403, "unread");
    tick();
    ASSERT_NE(footSwitch->getHandle(), nullptr);
    EXPECT_EQ(footSwitch->getHandle()->name, "UNKNOWN");
    EXPECT_EQ(counter.connects, 1);
    tick();
    tick();  // never read, never disconnected
    EXPECT_EQ(counter.disconnects, 0);
    EXPECT_TRUE(counter.buttons.empty());

    footSwitch->setEnabled(false);
    // The repeated call must leave the counts below at one disconnect, one close and one exit.
    footSwitch->setEnabled(false);
    EXPECT_EQ(counter.disconnects, 1);
    EXPECT_EQ(hid->closes, 1);
    EXPECT_EQ(hid->exits, 1);
    EXPECT_EQ(footSwitch->getTimerInterval(), 0);
    EXPECT_EQ(footSwitch->getHandle(), nullptr);
}

TEST_F(FootSwitchTest, TheReleaseNumberChoosesThePhilipsRow)
{
    // Both rows share vendor 0x0911 and product 0x1844, so the release number alone tells them
    // apart.
    struct Case {
        unsigned short release;
        const char* name;
        int rightValue;
    };
    const Case cases[] = {{0x0302, "PHILIPS - LFH2310", 4}, {0x0303, "PHILIPS - ACC2310", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        footSwitch->setEnabled(true);
        // Without this, the device of the previous round would still be listed under the same ids.
        hid->unplugAll();
        hid->plug(0x0911, 0x1844, "philips", c.release);
        // The same button has a different report value in each row: 4 means right for release
        // 0x0302, 2 means right for 0x0303.
        hid->reads = {{c.rightValue}};
        tick();
        ASSERT_NE(footSwitch->getHandle(), nullptr);
        EXPECT_EQ(footSwitch->getHandle()->name, c.name);
        EXPECT_EQ(footSwitch->getHandle()->slots[1].value, c.rightValue);
        EXPECT_EQ(footSwitch->getCurrentButton(), FootSwitch::RIGHT);  // polled in the same tick
        // Drops the handle, so the next round has to search again and choose its row anew.
        footSwitch->setEnabled(false);
    }
}

TEST_F(FootSwitchTest, ReportsBecomeButtonChanges)
{
    hid->plug(0x05F3, 0x00FF, "vec");
    footSwitch->setEnabled(true);
    // One report is consumed per tick. 1 gives the pair (1, 0), the second 1 gives nothing, 0
    // gives (0, 1), 3 gives nothing because the state is already none, and 2 gives (4, 0).
    hid->reads = {{1}, {1}, {0}, {3}, {2}};
    tick();  // connects and reads the left press
    EXPECT_EQ(hid->nonblocking, 1);
    EXPECT_EQ(footSwitch->getTimerInterval(), FootSwitch::POLL_MILLIS);
    tick();  // unchanged
    tick();  // released
    tick();  // 3 matches no slot: still none
    tick();  // middle
    // Report values and button values differ: the raw 2 of this pedal is button 4.
    EXPECT_EQ(counter.buttons, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {4, 0}}));

    counter.buttons.clear();
    tick();  // no report, no continuous events
    EXPECT_TRUE(counter.buttons.empty());
    // With continuous events on, a tick without a report repeats the held button. The previous
    // button stays 0, so both ticks give (4, 0).
    footSwitch->enableContinuousEvents(true);
    tick();
    tick();
    EXPECT_EQ(counter.buttons, (std::vector<std::pair<int, int>>{{4, 0}, {4, 0}}));
}

TEST_F(FootSwitchTest, AFailedReadDisconnectsAndSearchingResumes)
{
    hid->plug(0x15D8, 0x0024, "grundig");
    footSwitch->setEnabled(true);
    tick();
    EXPECT_EQ(counter.connects, 1);
    // Unplugging comes before the failing read, so that the search that follows finds nothing to
    // reconnect to.
    hid->unplugAll();
    hid->reads = {{-1}};
    tick();
    EXPECT_EQ(counter.disconnects, 1);
    EXPECT_EQ(footSwitch->getHandle(), nullptr);
    // After a loss the timer runs at RESEARCH_MILLIS, whereas a fresh enabling starts with
    // SEARCH_MILLIS.
    EXPECT_EQ(footSwitch->getTimerInterval(), FootSwitch::RESEARCH_MILLIS);
    tick();  // still unplugged
    EXPECT_EQ(counter.connects, 1);
    hid->plug(0x15D8, 0x0024, "grundig");
    // For this pedal the raw value 4 is the middle button.
    hid->reads = {{4}};
    tick();  // reconnects and polls at once
    EXPECT_EQ(counter.connects, 2);
    EXPECT_EQ(footSwitch->getCurrentButton(), FootSwitch::MIDDLE);
    EXPECT_EQ(footSwitch->getTimerInterval(), FootSwitch::POLL_MILLIS);
}

TEST_F(FootSwitchTest, OneEnumerationFindsTheFirstRowOfTheTableAmongOtherDevices)
{
    hid->plug(0x046D, 0xC31C, "keyboard");  // no pedal
    hid->plug(0x0426, 0x3011, "unknown");   // listed first, a later row of the table
    hid->plug(0x0911, 0x184C, "philips");
    // The fake lists 0x0426 before 0x0911, so picking the Philips pedal shows that the order of
    // the table decides, not that of the enumeration.
    footSwitch->setEnabled(true);
    tick();
    EXPECT_EQ(hid->enumerations, 1);
    ASSERT_NE(footSwitch->getHandle(), nullptr);
    EXPECT_EQ(footSwitch->getHandle()->name, "PHILIPS - LFH5220");
    // The fake notes the path of the last successful open here.
    EXPECT_EQ(hid->opened, "philips");
}

TEST_F(FootSwitchTest, TheClewarePedalIsResetBeforeEveryPoll)
{
    hid->plug(0x0D50, 0x0040, "cleware");
    // Refusing this path makes the search go on to the Cleware pedal, which is the one found
    // below.
    hid->unopenable.insert("broken");
    hid->plug(0x05F3, 0x00FF, "broken");  // tried first, cannot be opened
    footSwitch->setEnabled(true);
    hid->failWrites = true;  // a failed reset does not stop the poll
    // For this pedal 129 is button 4 and 0 is the release, which gives the pairs (4, 0) and (0,
    // 4).
    hid->reads = {{129}, {0}};
    tick();
    tick();
    ASSERT_NE(footSwitch->getHandle(), nullptr);
    EXPECT_EQ(footSwitch->getHandle()->name, "CLEWARE - Q7-Footswitch");
    // One single-byte write per tick. The fake records it before it reports the failure, so both
    // attempts are visible.
    EXPECT_EQ(hid->writes, (std::vector<std::vector<unsigned char>>{{3}, {3}}));
    EXPECT_EQ(counter.buttons, (std::vector<std::pair<int, int>>{{4, 0}, {0, 4}}));
}

}  // namespace
