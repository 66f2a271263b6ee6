/*
 * Checks the media bar and its settings popup with real controls in a frame. Data goes in through
 * setData(), and what the user does comes back out as MediaBarAction signals, which BarActions
 * records. In the state numbers used here, 1 means playing and 2 means ready or paused.
 * Preferences link the bar, the popup and the player: changing one must show at once in the
 * controls, and moving a control must store it. Near the end, the bar is joined to a FakePlayer,
 * and a generated recording is run through the waveform display.
 */
#include "PlayerTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Slider.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/player/MediaBar.h"
#include "gui/player/MediaSettingsDlg.h"
#include "gui/player/WaveformSlider.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "media/GeneratedMedia.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

#include <wx/uiaction.h>

#include <cmath>
#include <fstream>

namespace {

using namespace playertest;

TEST(MediaBarTimeTest, HoursAreNotWrappedAndPartsAreTruncated)
{
    struct Case {
        long ms;
        const char* text;
    };
    // Whole seconds are cut off, not rounded: 59999 ms stays at 59 s. 3723000 ms is 3723 s, which
    // is 1 h, 2 min and 3 s. 360000000 ms is 100 h, so the hours may take three digits.
    const Case cases[] = {{3723000, "01:02:03"},
                          {360000000, "100:00:00"},
                          {999, "00:00:00"},
                          {59999, "00:00:59"},
                          {0, "00:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(MediaBar::timeToString(c.ms), c.text);
    }
}

/// Records the actions of a bar.
struct BarActions {
    // The slots capture this, so the object has to stay where it was created. The connections are
    // declared after the list they write to and are therefore destroyed first, which leaves no
    // slot writing to a dead vector.
    explicit BarActions(MediaBar* bar)
    {
        // Covers the action values 0 to 6. An action with a higher value goes unrecorded until
        // this bound is raised.
        for (int i = 0; i < 7; ++i) {
            const auto action = static_cast<MediaBarAction>(i);
            connections.emplace_back(
                bar->signal(action).connect([this, action](MediaBarActionSlotData) {
                    actions.push_back(action);
                    return SlotResult::NEXT_SLOT;
                }));
        }
    }
    std::vector<MediaBarAction> actions;
    std::vector<boost::signals2::scoped_connection> connections;
};

// Puts a bar into the frame of PlayerFixture and replaces the file dialog by a function that
// returns chosen and notes the path it was offered.
class MediaBarTest : public PlayerFixture {
protected:
    MediaBarTest()
    {
        bar = MediaBar::create(frame);
        frame->GetSizer()->Add(bar, 0, wxEXPAND);
        frame->SetClientSize(900, 200);
        frame->Layout();
        // Layout and pending events are dealt with here, so that the controls have their sizes
        // before a test clicks on them.
        testsupport::waitForInputHandled();
        m_previousChooser = MediaBar::setFileChooser([this](wxWindow*, const wxString& current) {
            proposed = current;
            return chosen;
        });
    }
    // The chooser is set for the class, not for one bar, and the lambda captures this fixture.
    // Without putting the former one back, a later bar would call into a destroyed object.
    ~MediaBarTest() override { MediaBar::setFileChooser(m_previousChooser); }

    MediaBarData dataFor(const std::shared_ptr<Text>& text, long time, int state)
    {
        MediaBarData data;
        data.mediaProvider = text;
        data.timeMillis = time;
        data.state = state;
        data.mediaLoaded = true;
        return data;
    }

    MediaBar* bar = nullptr;
    // An empty string stands for a cancelled dialog.
    wxString chosen;
    wxString proposed;

private:
    MediaBar::FileChooser m_previousChooser;
};

TEST_F(MediaBarTest, TheSliderWorksInMediaTimeTheLabelsInDisplayTime)
{
    auto recording = text(L"Offset", dir.writeFile("offset.wav", "x").wstring());
    Media media = recording->getMedia();
    media.setMediaLengthMillis(60000);
    recording->setMedia(media);
    recording->setTimeOffset(5000);
    // The labels add the offset and the slider does not: 1000 + 5000 ms reads 00:00:06 and 60000 +
    // 5000 ms reads 00:01:05, while the slider stays at 1000 of 60000.
    bar->setData(dataFor(recording, 1000, 2));
    EXPECT_EQ(bar->getCurrentTimeLabel()->getLabelText(), "00:00:06");
    EXPECT_EQ(bar->getTotalTimeLabel()->getLabelText(), " / 00:01:05");
    EXPECT_EQ(bar->getPositionSlider()->getValue(), 1000);
    EXPECT_EQ(bar->getPositionSlider()->getMaxValue(), 60000);
    EXPECT_TRUE(bar->getPlayButton()->IsEnabled());
    EXPECT_FALSE(bar->getChooseButton()->IsShown());
    EXPECT_TRUE(bar->getMediaFileButton()->IsShown());

    struct Case {
        int state;
        bool enabled;
        const char* current;
    };
    // The time is 1000 ms in all three cases. State 0 shows it without the offset, state 6 shows
    // zero, and state 1 shows it with the offset and enables the controls.
    const Case cases[] = {{0, false, "00:00:01"}, {6, false, "00:00:00"}, {1, true, "00:00:06"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bar->setData(dataFor(recording, 1000, c.state));
        EXPECT_EQ(bar->getPlayButton()->IsEnabled(), c.enabled);
        EXPECT_EQ(bar->getPositionSlider()->IsEnabled(), c.enabled);
        EXPECT_EQ(bar->getCurrentTimeLabel()->getLabelText(), c.current);
        EXPECT_EQ(bar->getPlayButton()->isSelected(), c.state == 1);
    }
}

TEST_F(MediaBarTest, ThePlayButtonAndTheSliderReportOnlyChanges)
{
    auto recording = text(L"Press", dir.writeFile("press.wav", "x").wstring());
    Media media = recording->getMedia();
    media.setMediaLengthMillis(60000);
    recording->setMedia(media);
    bar->setData(dataFor(recording, 0, 2));
    BarActions recorded(bar);
    // The click turns state 2 into 1 in the bar's own data, so whoever receives the signal can
    // read the new state from getData().
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(recorded.actions, std::vector<MediaBarAction>{MediaBarAction::CHANGE_PLAY_STATE});
    EXPECT_EQ(bar->getData().state, 1);

    recorded.actions.clear();
    // The slider is placed first and the event sent by hand afterwards. The data already holds
    // time 0, so the first event must stay silent; 30000 differs and is reported once.
    bar->getPositionSlider()->setValue(0);
    wxCommandEvent same(wxEVT_SLIDER, MediaBar::SLIDER_ID);
    bar->GetEventHandler()->ProcessEvent(same);
    EXPECT_TRUE(recorded.actions.empty()) << "the value it already has";
    bar->getPositionSlider()->setValue(30000);
    wxCommandEvent moved(wxEVT_SLIDER, MediaBar::SLIDER_ID);
    bar->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(recorded.actions, std::vector<MediaBarAction>{MediaBarAction::SET_NEW_TIME});
    EXPECT_EQ(bar->getData().timeMillis, 30000);
}

TEST_F(MediaBarTest, ChoosingAFilePausesAndAssignsOrReportsWithoutAText)
{
    auto recording = text(L"Choose", dir.writeFile("choose.wav", "x").wstring());
    const wxString former(recording->getMedia().getMediaPath());
    // The bar starts out playing, so choosing a file has to pause first: one CHANGE_PLAY_STATE,
    // with state 2 left behind. The dialog is offered the former path, and the chosen one ends up
    // in the text.
    bar->setData(dataFor(recording, 0, 1));
    BarActions recorded(bar);
    chosen = wxString(dir.writeFile("new.wav", "x").wstring());
    wxCommandEvent press(wxEVT_BUTTON, MediaBar::CHOOSE_ID);
    bar->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(recorded.actions, std::vector<MediaBarAction>{MediaBarAction::CHANGE_PLAY_STATE});
    EXPECT_EQ(bar->getData().state, 2);
    EXPECT_EQ(proposed, former);
    EXPECT_EQ(wxString(recording->getMedia().getMediaPath()), chosen);

    recorded.actions.clear();
    // After clear() there is no text to take the file. The bar then only reports the choice, and
    // the receiver gets the path from getLastChosenFile().
    bar->clear();
    bar->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(recorded.actions,
              std::vector<MediaBarAction>{MediaBarAction::MEDIA_SELECTED_WITHOUT_PROVIDER});
    EXPECT_EQ(bar->getLastChosenFile(), chosen);

    // Cancelled: nothing.
    recorded.actions.clear();
    chosen.clear();
    bar->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(recorded.actions.empty());
}

TEST_F(MediaBarTest, SwitchingTheWaveformOffHidesTheRowAndClosesThePopup)
{
    auto recording = text(L"Wave", dir.writeFile("wave.wav", "x").wstring());
    bar->setData(dataFor(recording, 0, 2));
    EXPECT_TRUE(bar->getWaveformPanel()->IsShown());
    EXPECT_EQ(bar->getWaveformSlider()->getMediaPath(), recording->getMedia().getMediaPath());
    bar->getSettingsDlg()->open();
    // The popup may take a moment to appear, so the test waits for it. Otherwise the later check
    // that it is hidden could pass without it ever having been open.
    ASSERT_TRUE(waitFor([&] { return bar->getSettingsDlg()->IsShownOnScreen(); }));
    mainPrefs->ChangePref(PREFID_WAVEFORM, false);
    EXPECT_FALSE(bar->getWaveformPanel()->IsShown());
    EXPECT_FALSE(bar->getSettingsDlg()->IsShown());
    // Hiding the row also empties the slider's path, so a hidden waveform holds on to no
    // recording.
    EXPECT_TRUE(bar->getWaveformSlider()->getMediaPath().empty());
    mainPrefs->ChangePref(PREFID_WAVEFORM, true);
    EXPECT_TRUE(bar->getWaveformPanel()->IsShown());
}

TEST_F(MediaBarTest, TheSettingsPopupStoresWholeTenthsAndSnapsToOneHundredPercent)
{
    MediaSettingsDlg* dlg = bar->getSettingsDlg();
    dlg->open();
    ASSERT_TRUE(waitFor([dlg] { return dlg->IsShownOnScreen(); }));
    EXPECT_EQ(dlg->getSeekCtrl()->getValueLabel()->getLabelText(), "2.0s");
    struct Case {
        const char* name;
        SliderPrefCtrl* ctrl;
        long set;
        const wxString& key;
        long stored;
    };
    // Values at the ends are moved inward: 0 is stored as 100, 10000 as 9900, and a pause of 500
    // as 600. In between, 2449 loses its last 49 ms and is stored as 2400, shown as 2.4s.
    const Case cases[] = {
        {"rewind at the far left", dlg->getSeekCtrl(), 0, PREFID_PLAYER_SEEK, 100},
        {"rewind at the far right", dlg->getSeekCtrl(), 10000, PREFID_PLAYER_SEEK, 9900},
        {"pause at the far left", dlg->getStopTimeCtrl(), 500, PREFID_AUTO_PLAYPAUSE_STOPTIME, 600},
        {"rewind in tenths", dlg->getSeekCtrl(), 2449, PREFID_PLAYER_SEEK, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.ctrl->setValue(c.set);
        EXPECT_EQ(mainPrefs->GetPrefLong(c.key), c.stored);
    }
    EXPECT_EQ(dlg->getSeekCtrl()->getValueLabel()->getLabelText(), "2.4s");

    // A speed within four pixels of 100 % snaps to exactly 100.
    Q7Slider* rate = dlg->getRateCtrl()->getSlider();
    // Starting at 150 makes sure that a stored 100 can only come from the new position. The scale
    // begins at 50 and spans 150, so 101 % lies at 51/150 of the track. On a track 300 pixels wide
    // that is x = 102, two pixels from the 100 % mark at x = 100.
    rate->setValue(150, false);
    EXPECT_TRUE(rate->setValueToPosition(
        wxPoint(static_cast<int>((101 - 50) * rate->getTrackRect().width / 150.0), 0)));
    wxCommandEvent slid(wxEVT_SLIDER, MediaSettingsDlg::RATE_ID);
    slid.SetEventObject(rate);
    rate->GetParent()->GetEventHandler()->ProcessEvent(slid);
    EXPECT_EQ(mainPrefs->GetPrefLong(PREFID_PLAYER_RATE), 100);

    // A change made elsewhere moves the slider and its label.
    mainPrefs->ChangePref(PREFID_PLAYER_SEEK, 3000L);
    EXPECT_EQ(dlg->getSeekCtrl()->getSlider()->getValue(), 3000);
    EXPECT_EQ(dlg->getSeekCtrl()->getValueLabel()->getLabelText(), "3.0s");
    dlg->close();
}

/// A 16-bit mono WAV whose loudness swells and fades, so that the waveform shows a shape.
void writeSwellingWav(const boost::filesystem::path& path, double seconds)
{
    constexpr int rate = 16000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path.string(), std::ios::binary);
    out.write("RIFF", 4);
    // This size counts what follows it: 36 more header bytes plus two bytes per sample. For 40 s
    // at 16000 Hz that is 640000 samples, 1280000 data bytes and 1280036 here.
    generated::put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    generated::put32(out, 16);
    // The fields must come in this order: PCM format, one channel, sample rate, bytes per second,
    // bytes per sample frame and bits per sample. With one 16-bit channel, a frame takes 2 bytes
    // and a second 32000.
    generated::put16(out, 1);
    generated::put16(out, 1);
    generated::put32(out, rate);
    generated::put32(out, rate * 2);
    generated::put16(out, 2);
    generated::put16(out, 16);
    out.write("data", 4);
    generated::put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The product of the two slow sines stays between 0 and 1, so a sample never exceeds 30000
        // and fits into 16 signed bits.
        const double envelope = std::fabs(std::sin(t * 1.3)) * std::fabs(std::sin(t * 0.31));
        const double v = std::sin(2 * M_PI * 220.0 * t) * 30000.0 * envelope;
        // Goes through the signed type first, because converting a negative double straight to an
        // unsigned integer is undefined.
        generated::put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

TEST_F(MediaBarTest, ThePlayButtonPlaysPausesAndResumesAPlayerSeekEarlier)
{
    auto recording = text(L"Resume", dir.writeFile("resume.wav", "x").wstring());
    FakePlayer* fake = nullptr;
    MediaPlayer* player = fakeMediaPlayer(fake);
    player->setData(Q7MediaPlayerData(recording, 0, false, PlaybackRange()));
    // The length is set before LOADED is reported, so it is there for any handler that asks for
    // it.
    fake->length = 60000;
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    player->setActive(true);
    bar->setData(dataFor(recording, 0, 2));
    // The view's wiring as it joins bar and player: the play state turns into player calls,
    // the player's state comes back into the bar.
    boost::signals2::scoped_connection toPlayer =
        bar->signal(MediaBarAction::CHANGE_PLAY_STATE).connect([&](MediaBarActionSlotData) {
            if (bar->getData().state == 1) {
                // The rewind comes before play(), so playback starts at the earlier position
                // instead of jumping after it has begun.
                player->rewindPrefInterval();
                player->play();
            } else {
                player->pause();
            }
            return SlotResult::NEXT_SLOT;
        });
    // Passes a state change to both sides: first to the player through its event, then to the bar,
    // together with the fake's current position.
    auto report = [&](MediaState shown) {
        fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(shown));
        bar->setData(dataFor(recording, fake->position, static_cast<int>(shown)));
    };

    fake->calls.clear();
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("play"), 1);
    report(MediaState::PLAYING);
    fake->position = 10000;
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("pause"), 1);
    report(MediaState::PAUSED);
    // Clears any seek made by the first start, so that the list holds only what resuming does.
    fake->positions.clear();
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("play"), 2);
    // Paused at 10000 ms with a rewind of 2000 ms, playback resumes at 8000. Comparing the whole
    // list also rules out a second seek.
    EXPECT_EQ(fake->positions, std::vector<long>{8000}) << "resumes PLAYER_SEEK earlier";
    player->Destroy();
}

TEST_F(MediaBarTest, AGeneratedRecordingShowsItsWaveform)
{
    const auto wav = dir / "Swell.wav";
    writeSwellingWav(wav, 40.0);
    auto recording = text(L"Swell", wav.wstring());
    Media media = recording->getMedia();
    // Matches the 40 s written to the file, so that slider and waveform cover the same span.
    media.setMediaLengthMillis(40000);
    recording->setMedia(media);
    frame->SetClientSize(960, 120);
    frame->Layout();
    bar->setData(dataFor(recording, 12000, 2));
    // The waveform is not there right after setData(), so the test waits up to 30000 ms and stops
    // if it stays empty.
    ASSERT_TRUE(waitFor([&] { return !bar->getWaveformSlider()->getWaveform().empty(); }, 30000));
    bar->getWaveformSlider()->Refresh();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(bar->getZoomInButton()->IsEnabled());
    EXPECT_TRUE(bar->getZoomOutButton()->IsEnabled());
    saveScreenshot(bar, "mediabar-waveform");
    wxCommandEvent zoomOut(wxEVT_BUTTON, MediaBar::ZOOM_OUT_ID);
    bar->getZoomOutButton()->GetEventHandler()->ProcessEvent(zoomOut);
    testsupport::waitForInputHandled();
    EXPECT_EQ(bar->getWaveformSlider()->getZoomIndex(), 3);
    bar->clear();
    testsupport::waitForInputHandled();
    saveScreenshot(bar, "mediabar-empty");
}

}  // namespace
