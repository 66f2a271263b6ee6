// The global mode: enabling, switching, toggling, start-up phase and the attached mode switch.
#include "gui/frame/GlobalSwitch.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Switch.h"
#include "gui/painted/PaintedSwitch.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

/// Records every notification with the mode and start-up flag seen at that moment.
struct Listener {
    // The defaulted comparison lets a test check a whole sequence of notifications, order
    // included, with one vector comparison.
    struct Seen {
        GlobalSwitchAction action;
        GlobalMode mode;
        bool duringStartup;
        bool operator==(const Seen&) const = default;
    };

    explicit Listener(GlobalSwitch& globalSwitch) : subject(globalSwitch)
    {
        subject.connectGlobalSwitchAction(GlobalSwitchAction::MODE_DISABLED, &Listener::onDisabled,
                                          this);
        subject.connectGlobalSwitchAction(GlobalSwitchAction::MODE_ENABLED, &Listener::onEnabled,
                                          this);
        subject.connectGlobalSwitchAction(GlobalSwitchAction::MODE_SWITCHED, &Listener::onSwitched,
                                          this);
    }
    SlotResult record(GlobalSwitchAction action)
    {
        // The mode and the flag are read while the notification is running. That shows what a
        // listener can rely on at that moment, which a check after the call could not tell.
        seen.push_back({action, subject.getMode(), subject.isDuringStartup()});
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onDisabled(GlobalSwitchActionSlotData)
    {
        return record(GlobalSwitchAction::MODE_DISABLED);
    }
    SlotResult onEnabled(GlobalSwitchActionSlotData)
    {
        return record(GlobalSwitchAction::MODE_ENABLED);
    }
    SlotResult onSwitched(GlobalSwitchActionSlotData)
    {
        return record(GlobalSwitchAction::MODE_SWITCHED);
    }

    GlobalSwitch& subject;
    std::vector<Seen> seen;
};

constexpr GlobalMode NONE = GlobalSwitch::NO_MODE;
constexpr GlobalMode ANALYSIS = GlobalMode::ANALYSIS;
constexpr GlobalMode TRANSCRIPTION = GlobalMode::TRANSCRIPTION;
constexpr GlobalSwitchAction ENABLED = GlobalSwitchAction::MODE_ENABLED;
constexpr GlobalSwitchAction DISABLED = GlobalSwitchAction::MODE_DISABLED;
constexpr GlobalSwitchAction SWITCHED = GlobalSwitchAction::MODE_SWITCHED;

class GlobalSwitchTest : public ::testing::Test {
protected:
    // setMode also writes the process-wide holder, which outlives the fixture, so analysis is put
    // back for the tests that follow.
    ~GlobalSwitchTest() override { GlobalModeHolder::set(GlobalMode::ANALYSIS); }

    // Declared before the listener, because the listener connects to it during construction and
    // keeps a reference to it.
    GlobalSwitch modes;
    Listener listener{modes};
};

TEST_F(GlobalSwitchTest, FirstSwitchEndsTheStartUpAfterItsNotification)
{
    EXPECT_EQ(modes.getMode(), NONE);
    modes.enabledMode(TRANSCRIPTION);
    // Enabling a mode twice is harmless and announces nothing new: the expected list below has a
    // single ENABLED entry.
    modes.enabledMode(TRANSCRIPTION);
    // A mode that is not enabled is refused without a notification, and the refused attempt does
    // not end the start-up.
    modes.setMode(ANALYSIS);
    EXPECT_EQ(modes.getMode(), NONE) << "analysis is not enabled";
    EXPECT_TRUE(modes.isDuringStartup());
    modes.setMode(TRANSCRIPTION);
    EXPECT_FALSE(modes.isDuringStartup());
    EXPECT_EQ(GlobalModeHolder::get(), TRANSCRIPTION) << "readers below the windows see it too";
    // Setting the current mode again is silent, so the list below ends with the one switch.
    modes.setMode(TRANSCRIPTION);
    // In the second entry the new mode is already in place while the start-up flag is still true.
    // A listener can therefore recognise the first switch; the flag drops once the notification is
    // over.
    const std::vector<Listener::Seen> expected = {
        {ENABLED, NONE, true},
        {SWITCHED, TRANSCRIPTION, true},
    };
    EXPECT_EQ(listener.seen, expected);
}

TEST_F(GlobalSwitchTest, ToggleAndDisableMoveOnlyIntoEnabledModes)
{
    modes.enabledMode(TRANSCRIPTION);
    modes.toggleMode();
    EXPECT_EQ(modes.getMode(), TRANSCRIPTION) << "from no mode the toggle goes to transcription";
    EXPECT_TRUE(modes.isDuringStartup()) << "only setMode ends the start-up";
    // From transcription the toggle aims at analysis, which is refused until it is enabled two
    // lines further down.
    modes.toggleMode();
    EXPECT_EQ(modes.getMode(), TRANSCRIPTION) << "analysis is not enabled";
    modes.enabledMode(ANALYSIS);
    modes.toggleMode();
    EXPECT_EQ(modes.getMode(), ANALYSIS);

    // Drops the records of the enabling and toggling above, so the list at the end covers the
    // disabling alone.
    listener.seen.clear();
    // Disabling the current mode first switches to the other enabled one and then announces the
    // disabling. The flag is still true in the SWITCHED record and false in the DISABLED record
    // after it.
    modes.disabledMode(ANALYSIS);
    EXPECT_EQ(modes.getMode(), TRANSCRIPTION);
    EXPECT_FALSE(modes.isDuringStartup()) << "a switch through setMode ends the start-up";
    modes.disabledMode(ANALYSIS);
    modes.disabledMode(TRANSCRIPTION);
    EXPECT_EQ(modes.getMode(), TRANSCRIPTION) << "no mode left to switch to";
    // The current mode and the enabled modes are separate: transcription stays current although it
    // is now disabled, so getMode alone does not tell whether a mode may be used.
    EXPECT_FALSE(modes.isModeEnabled(TRANSCRIPTION));
    // Three disabling calls leave two DISABLED records, since disabling analysis a second time
    // changes nothing.
    const std::vector<Listener::Seen> expected = {
        {SWITCHED, TRANSCRIPTION, true},
        {DISABLED, TRANSCRIPTION, false},
        {DISABLED, TRANSCRIPTION, false},
    };
    EXPECT_EQ(listener.seen, expected);
}

TEST_F(GlobalSwitchTest, TheAttachedSwitchShowsAndTogglesTheMode)
{
    controlstest::logToStderr();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "modes", wxPoint(40, 40), wxSize(300, 80));
    auto* modeSwitch = new Switch(frame, wxID_ANY);
    modes.enabledMode(TRANSCRIPTION);
    modes.enabledMode(ANALYSIS);
    modes.setGlobalSwitch(modeSwitch);
    EXPECT_EQ(modeSwitch->getPaintedSwitch()->getSelection(), PaintedSwitch::RIGHT)
        << "no mode yet: the switch keeps its side";
    modes.setMode(TRANSCRIPTION);
    // Transcription belongs to the left side and analysis to the right.
    EXPECT_EQ(modeSwitch->getPaintedSwitch()->getSelection(), PaintedSwitch::LEFT);

    // Every action of the switch toggles, also a click on the side already selected.
    modeSwitch->notifySwitchAction(SwitchAction::LEFT);
    // The switch stood on the left and the left was clicked, yet the mode moved on. The side named
    // by the action does not choose the mode.
    EXPECT_EQ(modes.getMode(), ANALYSIS);
    EXPECT_EQ(modeSwitch->getPaintedSwitch()->getSelection(), PaintedSwitch::RIGHT);
    modeSwitch->notifySwitchAction(SwitchAction::MIDDLE);
    EXPECT_EQ(modes.getMode(), TRANSCRIPTION);

    // A destroyed switch is forgotten; mode changes go on without it.
    frame->Destroy();
    // A frame's Destroy is deferred until the event loop runs, so the switch is gone only after
    // this wait.
    testsupport::waitForInputHandled();
    EXPECT_EQ(modes.getGlobalSwitch(), nullptr);
    modes.toggleMode();
    EXPECT_EQ(modes.getMode(), ANALYSIS);
}

}  // namespace
