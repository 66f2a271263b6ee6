// The transcription aids of the text view: automatic pause while typing and correction mode.
#include "PlayerWiringTestSupport.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filters/SingleFilter.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/wiring/AutoPlayPauseController.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

#include <wx/button.h>
#include <wx/uiaction.h>

namespace {

using namespace wiringtest;
using Controller = AutoPlayPauseController;

// Puts the global switch into a mode by way of a real change. Both modes are enabled first so that
// the switch can move between them; if the wanted mode is already in force, the toggle leaves it,
// and setMode then has something to change.
void useMode(GlobalMode mode)
{
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    globalSwitch->enabledMode(GlobalMode::TRANSCRIPTION);
    globalSwitch->enabledMode(GlobalMode::ANALYSIS);
    if (globalSwitch->getMode() == mode) {
        globalSwitch->toggleMode();
    }
    globalSwitch->setMode(mode);
}

/// The pattern with `|` turned into timestamp marks.
std::wstring transcript(const std::wstring& pattern)
{
    std::wstring content;
    for (const wchar_t c : pattern) {
        // One character replaces one character, so positions in the pattern hold in the result: in
        // "x | y" the mark stands at index 2.
        content += c == L'|' ? TS_CHAR : c;
    }
    return content;
}

// Joins a controller to a real editor, a media player over a fake back end and a filter. The fake
// records calls and seek positions, and tests report playback events through it, so no media is
// played.
class AutoPlayPauseTest : public PlayerWiringTest {
protected:
    AutoPlayPauseTest()
    {
        mediaPlayer = player(fake);
        // A second window that can take the focus, needed to make the editor lose it.
        other = new wxButton(frame, wxID_ANY, "other");
        frame->GetSizer()->Add(other, 0);
        // Answered once for the whole test: no question pops up.
        mainPrefs->ChangePref(PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION, true);
    }
    ~AutoPlayPauseTest() override
    {
        // The controller goes first, so it no longer sees the mode change below and is gone before
        // the base fixture is torn down. The mode itself is global and has to be put back for
        // later tests.
        controller.reset();
        useMode(GlobalMode::ANALYSIS);
    }

    /// The view's wiring over an editor showing `shown`, its media loaded and 60 s long.
    void join(const std::shared_ptr<Text>& shown)
    {
        editor = editorOn(shown);
        controller = std::make_unique<Controller>();
        controller->setEditor(editor);
        controller->setMediaPlayer(mediaPlayer);
        controller->setFilter(&filter);
        // The length is put into the fake before the reports, because the length report carries 0
        // and not the length itself.
        fake->length = 600000;
        mediaPlayer->setData(Q7MediaPlayerData(shown, 0, false, PlaybackRange()));
        fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
        fake->report(PLAYBACK_LENGTH_CHANGED, 0);
        mediaPlayer->setActive(true);
        // The filter is filled last, when the editor, the player and the filter are all joined to
        // the controller.
        filter.setTextFilterData({{shown}});
    }
    /// Fires the recalculation timer and waits for the worker's word times.
    void recalculate()
    {
        // Firing the timer by hand spares the test its interval. The word times come from a
        // worker, so the wait ends only when that has finished. A failed assertion leaves just
        // this helper, not the calling test.
        controller->fireTimer(Controller::RECALC_TIMER_ID);
        ASSERT_TRUE(waitFor([&] { return !controller->isRecalcRunning(); }, 5000));
        ASSERT_FALSE(controller->getWordTimes().empty());
    }
    void typeKey()
    {
        wxUIActionSimulator keys;
        // The key goes to the window that has the focus, so a test has to click into the editor
        // first.
        keys.Char('x');
        testsupport::waitForInputHandled();
    }

    FakePlayer* fake = nullptr;
    MediaPlayer* mediaPlayer = nullptr;
    wxButton* other = nullptr;
    Editor* editor = nullptr;
    // Declared before the controller that keeps a pointer to it, so it is destroyed after the
    // controller.
    SingleFilter filter;
    std::unique_ptr<Controller> controller;
};

TEST_F(AutoPlayPauseTest, TypingPausesAndPlaybackResumesEarlierOnlyWhileTheEditorHasTheFocus)
{
    // The preference is on in both cases, so only the global mode decides whether the controller
    // acts.
    mainPrefs->ChangePref(PREFID_PLAYPAUSE_MODE, true);
    struct Case {
        const char* name;
        GlobalMode mode;
        bool acts;
    };
    for (const Case& c : {Case{"analysis", GlobalMode::ANALYSIS, false},
                          Case{"transcription", GlobalMode::TRANSCRIPTION, true}}) {
        SCOPED_TRACE(c.name);
        useMode(c.mode);
        join(recordedText(L"Typed", L"Some words to type into."));
        EXPECT_EQ(controller->isPlayPauseMode(), c.acts);
        dialogtest::click(editor);
        ASSERT_TRUE(editor->isFocused());
        fake->calls.clear();
        // The timer is stopped before the key, so that finding it running afterwards proves the
        // key started it.
        controller->getResumeTimer().Stop();
        typeKey();
        EXPECT_EQ(fake->count("pause") > 0, c.acts);
        EXPECT_EQ(controller->getResumeTimer().IsRunning(), c.acts);
        if (c.acts) {
            EXPECT_EQ(controller->getResumeTimer().GetInterval(), 2000);
        }

        // The stop time passed without input: back by "PLAYER_SEEK", then play.
        fake->position = 10000;
        // The resume seeks back 2000 before it plays: from 10000 to 8000. In analysis mode the
        // same timer event neither seeks nor plays.
        fake->positions.clear();
        fake->calls.clear();
        controller->fireTimer(Controller::RESUME_TIMER_ID);
        EXPECT_EQ(fake->count("play"), c.acts ? 1 : 0);
        EXPECT_EQ(fake->positions, c.acts ? std::vector<long>{8000} : std::vector<long>{});

        // Leaving the editor pauses at once; the timer then plays nothing.
        fake->calls.clear();
        ASSERT_TRUE(controlstest::focusAndWait(other));
        testsupport::waitForInputHandled();
        EXPECT_EQ(fake->count("pause") > 0, c.acts);
        fake->calls.clear();
        // The timer event is the same as before, but now the focus is on the button, so there must
        // be no play call even in transcription mode.
        controller->fireTimer(Controller::RESUME_TIMER_ID);
        EXPECT_EQ(fake->count("play"), 0);
        // join makes a new editor and controller for each case, so this pair is taken down before
        // the next one takes the focus.
        editor->Destroy();
        controller.reset();
        testsupport::waitForInputHandled();
    }
}

TEST_F(AutoPlayPauseTest, SwitchingAutomaticPauseOffPausesThePlayer)
{
    useMode(GlobalMode::TRANSCRIPTION);
    mainPrefs->ChangePref(PREFID_PLAYPAUSE_MODE, true);
    join(recordedText(L"Typed", L"Words."));
    // Calls made while joining are dropped, so the single pause counted below comes from switching
    // the preference off.
    fake->calls.clear();
    mainPrefs->ChangePref(PREFID_PLAYPAUSE_MODE, false);
    EXPECT_FALSE(controller->isPlayPauseMode());
    EXPECT_EQ(fake->count("pause"), 1);
}

// Adds automatic transcripts to the fixture and turns the correction mode on before a test joins
// its text, so the text is shown with the mode already active.
class CorrectionModeTest : public AutoPlayPauseTest {
protected:
    CorrectionModeTest()
    {
        useMode(GlobalMode::TRANSCRIPTION);
        mainPrefs->ChangePref(PREFID_CORRECTION_MODE, true);
    }
    /// An automatic transcript: fewer than five words per timestamp.
    std::shared_ptr<Text> automaticTranscript()
    {
        // The pattern has 23 words and 9 marks, about 2.6 words per timestamp and so below the
        // limit of five. Its segments of 2, 3 and 11 words followed by single ones give the
        // highlight both short and long stretches to work on.
        return stamped(L"Automatic",
                       L"a z | b c d | e f g h i j k l m n o | p | q | r | s | t | u | v");
    }
    /// A recorded text of the pattern whose n-th timestamp stands at n * 10 s.
    std::shared_ptr<Text> stamped(const std::wstring& name, const std::wstring& pattern)
    {
        const std::wstring content = transcript(pattern);
        auto made = recordedText(name, content);
        long stamp = 0;
        // The index in the content is also the position of the mark in the text. The time grows
        // before it is used, so the first mark gets 10000 and the second 20000.
        for (int i = 0; i < static_cast<int>(content.size()); ++i) {
            if (content[static_cast<std::size_t>(i)] == TS_CHAR) {
                made->insertTimestamp(i, stamp += 10000);
            }
        }
        return made;
    }
    /// The highlight at the time just after the word's.
    void playAt(std::size_t word)
    {
        // One millisecond past the start of the word makes it the current one beyond doubt. The
        // fake's position and the report carry the same time, so it does not matter which of them
        // is read.
        fake->position = static_cast<long>(controller->getWordTimes()[word].millis + 1);
        fake->report(PLAYBACK_POSITION_CHANGED, static_cast<int>(fake->position));
    }
    Range span(std::size_t first, std::size_t last) const
    {
        const auto words = controller->getWordTimes();
        // A range is a start and a length, so the length is the end of the last word minus the
        // start of the first and covers the gaps between them.
        return Range(words[first].range.getStart(),
                     words[last].range.getEnd() - words[first].range.getStart());
    }
};

TEST_F(CorrectionModeTest, TheWordsAroundThePlaybackPositionAreHighlighted)
{
    auto shown = automaticTranscript();
    ASSERT_TRUE(shown->isAutomaticTranscript());
    join(shown);
    ASSERT_TRUE(controller->isAutomaticTranscript());
    EXPECT_TRUE(controller->getRecalcTimer().IsRunning());
    recalculate();
    // Words: a0 z1 | b2 c3 d4 | e5 f6 g7 h8 i9 j10 k11 l12 m13 n14 o15 | p16 …
    struct Case {
        const char* name;
        std::size_t current, wideFirst, wideLast, coreFirst, coreLast;
    };
    // The core is the wide range less one word at each end. For word 3 the wide range is its
    // segment, 2 to 4, and the core is word 3 alone. For word 8 it reaches four words to each
    // side, 4 to 12, across the mark before word 5, and the core is 5 to 11.
    const Case cases[] = {
        {"three words between timestamps", 3, 2, 4, 3, 3},
        {"back 4 and forward 8", 8, 4, 12, 5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playAt(c.current);
        EXPECT_EQ(editor->getHighlightRange(), DocRange(shown, span(c.wideFirst, c.wideLast)));
        EXPECT_EQ(editor->getCoreHighlightRange(), DocRange(shown, span(c.coreFirst, c.coreLast)));
        // The caret stands at the end of the current word, not at its start or at the end of the
        // highlight.
        EXPECT_EQ(editor->getCaretPosition().getPos(),
                  controller->getWordTimes()[c.current].range.getEnd())
            << "the caret follows";
    }
    // At the very beginning both ranges shrink to word 0; the core is not reduced to nothing.
    fake->position = 0;
    fake->report(PLAYBACK_POSITION_CHANGED, 0);
    EXPECT_EQ(editor->getHighlightRange(), DocRange(shown, span(0, 0))) << "the first word alone";
    EXPECT_EQ(editor->getCoreHighlightRange(), DocRange(shown, span(0, 0)));
}

TEST_F(CorrectionModeTest, ACaretMovePausesAndStopsFollowingUntilPlaybackStartsAtTheCaret)
{
    auto shown = automaticTranscript();
    join(shown);
    recalculate();
    dialogtest::click(editor);
    // The click moves the caret too and may cause calls of its own, so they are dropped before the
    // key.
    fake->calls.clear();
    wxUIActionSimulator keys;
    keys.Char(WXK_RIGHT);
    testsupport::waitForInputHandled();
    EXPECT_GT(fake->count("pause"), 0);
    EXPECT_FALSE(controller->isFollowingPlayback());

    // Once the user has moved the caret, a position report for word 8 must leave it alone.
    const int caret = editor->getCaretPosition().getPos();
    playAt(8);
    EXPECT_EQ(editor->getCaretPosition().getPos(), caret) << "not following";

    fake->positions.clear();
    fake->calls.clear();
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    EXPECT_TRUE(controller->isFollowingPlayback());
    ASSERT_FALSE(fake->positions.empty());
    // Starting playback seeks to the time that the text has for the caret position, and following
    // resumes. Only the last seek counts here, and there must be just one play call.
    EXPECT_EQ(fake->positions.back(), *Text::getTimeInMillis(caret, shown));
    EXPECT_EQ(fake->count("play"), 1);
}

TEST_F(CorrectionModeTest, ATextThatIsNoAutomaticTranscriptDisablesTheSwitchAndSaysSoOnce)
{
    int shown = 0;
    wxString said;
    // The answer is set up before join, because showing the text is what brings up the message.
    // The counter would reveal a second message.
    dialogtest::WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
        ++shown;
        said =
            dialog->getLabels().empty() ? wxString() : dialog->getLabels().front()->getLabelText();
        dialog->close(wxID_OK);
    });
    join(recordedText(L"Typed", L"A text typed by hand without any timestamp in it."));
    testsupport::waitForInputHandled();
    EXPECT_FALSE(controller->isAutomaticTranscript());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(languagePrefs->GetPref("CORRECTION_MODE_DISABLED_MSG").StartsWith(said.Left(20)));
    // An empty range stands for no highlight at all.
    EXPECT_EQ(editor->getHighlightRange(), DocRange());
}

TEST_F(CorrectionModeTest, OnlyATextTheCorrectionModeReadsHasItsWordTimesRecalculated)
{
    // The recalculation copies the whole text on the main thread: a long text that is shown
    // without the correction mode reading its word times never waits for it.
    struct Case {
        const char* name;
        bool automatic;
        /// Whether the correction mode is on as the text is shown.
        bool correctionOn;
        /// Whether the correction mode is switched on after the text is shown (off first).
        bool switchedOn;
    };
    const Case cases[] = {
        {"an automatic transcript", true, true, false},
        {"a text typed by hand", false, false, false},
        {"an automatic transcript, the correction mode switched off and on", true, true, true},
        {"a text typed by hand, the correction mode switched on", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preference is set before join, so it is the state in which the text gets shown.
        mainPrefs->ChangePref(PREFID_CORRECTION_MODE, c.correctionOn);
        join(c.automatic ? automaticTranscript()
                         : recordedText(L"Typed", L"A text typed by hand, no timestamp."));
        EXPECT_EQ(controller->getRecalcTimer().IsRunning(), c.automatic && c.correctionOn);
        // The timer is stopped after the check, so a running timer further down can only come from
        // switching the mode on.
        controller->getRecalcTimer().Stop();
        if (c.switchedOn) {
            // Switching off must not start the timer. Switching on starts it only for an automatic
            // transcript, even if the text was shown with the mode off.
            mainPrefs->ChangePref(PREFID_CORRECTION_MODE, false);
            EXPECT_FALSE(controller->getRecalcTimer().IsRunning());
            mainPrefs->ChangePref(PREFID_CORRECTION_MODE, true);
            EXPECT_EQ(controller->getRecalcTimer().IsRunning(), c.automatic);
            controller->getRecalcTimer().Stop();
        }
    }
}

TEST_F(CorrectionModeTest, AnEditInsideAnUndoStepRecalculatesOnceAtItsEnd)
{
    auto shown = automaticTranscript();
    join(shown);
    recalculate();
    // The count is compared as a difference, since joining and the first recalculation have
    // already raised it.
    const int before = controller->getRecalcCount();
    controller->getRecalcTimer().Stop();
    CommandChain chain(project, 7);
    chain.add([&] { return DocumentCommand::createInsertPlainTextCommand(shown, 0, L"w ", {}); });
    // This step is built after the first insertion has run, which makes it a place to look at the
    // controller in the middle of the chain: the edit is noted as pending, but the timer is still
    // idle.
    chain.add([&] {
        EXPECT_NE(controller->getPendingContext(), -1) << "waits for the context's end";
        EXPECT_FALSE(controller->getRecalcTimer().IsRunning());
        return DocumentCommand::createInsertPlainTextCommand(shown, 0, L"y ", {});
    });
    chain.execute();
    EXPECT_EQ(controller->getPendingContext(), -1);
    // The end of the chain clears the pending context and starts the timer. Two insertions thus
    // lead to one recalculation.
    EXPECT_TRUE(controller->getRecalcTimer().IsRunning());
    recalculate();
    EXPECT_EQ(controller->getRecalcCount(), before + 1);
}

TEST_F(CorrectionModeTest, AResultForATextNoLongerShownIsDropped)
{
    auto first = automaticTranscript();
    join(first);
    // Started directly and without waiting, so that the text can change while the worker is busy.
    controller->recalcWordTimes();
    // Another text while the worker may still run: the first text's times never show.
    auto second = recordedText(L"Second", transcript(L"x | y"));
    second->insertTimestamp(2, 5000);
    filter.setTextFilterData({{second}});
    ASSERT_TRUE(waitFor([&] { return !controller->isRecalcRunning(); }, 5000));
    for (const WordTime& word : controller->getWordTimes()) {
        // No word may end beyond the second text. The first one is much longer, so its later words
        // would break this limit.
        EXPECT_LT(word.range.getEnd(), static_cast<int>(second->getContent().size()) + 1);
    }
    // The second text has two words, x and y, against 23 in the first. An empty list is fine as
    // well, since its own times need not have been computed yet.
    EXPECT_LE(controller->getWordTimes().size(), 2u);
}

TEST_F(CorrectionModeTest, DestroyingTheControllerWaitsForItsWorker)
{
    std::wstring pattern;
    // Gives 12000 words and 4000 marks, enough work for the worker to be still running at the
    // check after its start. Three words per mark keep the text below the limit of five for an
    // automatic transcript.
    for (int i = 0; i < 4000; ++i) {
        pattern += L"w w w | ";
    }
    auto longText = stamped(L"Long", pattern);
    join(longText);
    controller->recalcWordTimes();
    EXPECT_TRUE(controller->isRecalcRunning());
    controller.reset();  // returns only after the worker ended; it would write into freed memory
    SUCCEED();
}

}  // namespace
