/*
 * Joins an editor to a player over a fake engine and checks what the editor's requests to play or
 * to insert a timestamp do to the player and the text. Work asked for before the media is loaded
 * waits until the engine reports it, so tests call engineLoads() between such a request and the
 * check. Expected times follow from the two timestamps of the text, with the words between them
 * spread evenly.
 */
#include "PlayerWiringTestSupport.h"

#include "data/DocRange.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "utils/Definitions.h"

namespace {

using namespace wiringtest;

/// An editor on a text with timestamps after "c" (position 5, 10 s) and after "g" (position 13,
/// 20 s), joined to a player over a fake engine.
class PlaybackEditorControllerTest : public PlayerWiringTest {
protected:
    // Spaces count as positions: "c" is at 4, so 5 lies behind it. The controller is the last
    // member and so is destroyed first, before the base class destroys the player it was given.
    PlaybackEditorControllerTest()
    {
        text = recordedText(L"Talk", L"a b c d e f g h i");
        text->insertTimestamp(5, 10000);
        text->insertTimestamp(13, 20000);
        mediaPlayer = player(fake);
        editor = editorOn(text);
        controller.setMediaPlayer(mediaPlayer);
        controller.setEditor(editor);
    }
    /// The fake reports the media loaded, as the engine would after `open`.
    void engineLoads()
    {
        fake->length = 60000;
        fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    }

    std::shared_ptr<Text> text;
    FakePlayer* fake = nullptr;
    MediaPlayer* mediaPlayer = nullptr;
    Editor* editor = nullptr;
    PlaybackEditorController controller;
};

TEST_F(PlaybackEditorControllerTest, PlayingAMarkedRangeStartsAndEndsTwoSecondsAround)
{
    // Position 6, length 7: from "d" up to 13, behind "g". The timestamps at its ends give 10 s
    // and 20 s, widened by 2 s each to 8000 and 22000.
    editor->requestPlayRange(DocRange(text, Range(6, 7)));  // "d e f g"
    EXPECT_TRUE(mediaPlayer->isActive());
    const Q7MediaPlayerData data = mediaPlayer->getData();
    EXPECT_EQ(data.startMillis, 8000);
    EXPECT_TRUE(data.autoPlay);
    EXPECT_EQ(data.range, PlaybackRange(8000, 22000));
    engineLoads();
    EXPECT_EQ(fake->positions.back(), 8000);
    EXPECT_EQ(fake->count("play"), 1);

    // The first word lies at 0 s: the start never goes below 0.
    editor->requestPlayRange(DocRange(text, Range(0, 3)));
    EXPECT_EQ(mediaPlayer->getData().range.getAbsoluteStartMillis(), 0);

    // The null range only activates and pauses.
    fake->calls.clear();
    editor->requestPlayRange(DocRange());
    EXPECT_EQ(fake->count("pause"), 1);
    EXPECT_EQ(
        fake->count("open " + boost::filesystem::path(text->getMedia().getMediaPath()).string()),
        0);
}

TEST_F(PlaybackEditorControllerTest, AClickedTimestampPlaysFromItAndIsNotPausedByTheClick)
{
    mainPrefs->ChangePref(PREFID_GLOBAL_MODE, 1);
    EditorActionPauseController pause;
    pause.addEditor(editor);
    pause.setMediaPlayer(mediaPlayer);
    ASSERT_TRUE(pause.isEnabled());
    // The order matters: the timestamp click falls between the start and the end of the mouse
    // click, and the closing EDITOR_CLICKED must not stop the playback it has just begun.
    editor->notifyEditorActionPlain(EditorAction::EDITOR_CLICK_STARTED);
    editor->clickTimestamp(text, Timestamp(20000));
    engineLoads();
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    EXPECT_EQ(mediaPlayer->getData().startMillis, 20000);
    EXPECT_EQ(fake->positions.back(), 20000);
    fake->calls.clear();
    editor->notifyEditorActionPlain(EditorAction::EDITOR_CLICKED);
    EXPECT_EQ(fake->count("pause"), 0) << "the timestamp click ends the click";
    // Shows that the pause controller is at work, so the count of 0 above is not owed to an idle
    // one.
    editor->notifyEditorActionPlain(EditorAction::EDITOR_TYPING);
    EXPECT_EQ(fake->count("pause"), 1) << "typing pauses in the analysis mode";

    mainPrefs->ChangePref(PREFID_GLOBAL_MODE, 0);
    fake->calls.clear();
    editor->notifyEditorActionPlain(EditorAction::EDITOR_TYPING);
    EXPECT_EQ(fake->count("pause"), 0) << "nothing in the transcription mode";
}

TEST_F(PlaybackEditorControllerTest, ATimestampGoesInAtTheMediaTimeAfterLoading)
{
    editor->setCaretPosition(3, text.get(), false);
    const std::size_t before = text->getTimestampsRef().size();
    editor->requestInsertTimestamp();
    EXPECT_TRUE(controller.isTimestampPending()) << "the media is loaded first";
    EXPECT_EQ(text->getTimestampsRef().size(), before);
    fake->position = 4321;
    engineLoads();
    fake->report(PLAYBACK_POSITION_CHANGED, 0);
    // The pending timestamp went in when the media was loaded.
    EXPECT_FALSE(controller.isTimestampPending());
    ASSERT_EQ(text->getTimestampsRef().size(), before + 1);

    // With the media loaded, the next one goes in at once at the player's position.
    fake->position = 7000;
    // The editor learns the position from this report, so it must come before the request.
    fake->report(PLAYBACK_POSITION_CHANGED, 0);
    EXPECT_EQ(editor->getMediaTime(), 7000);
    editor->requestInsertTimestamp();
    ASSERT_EQ(text->getTimestampsRef().size(), before + 2);
    bool found = false;
    for (const TimestampEntry& entry : text->getTimestampsRef()) {
        found = found || entry.second.getMillis() == 7000;
    }
    EXPECT_TRUE(found);
}

TEST_F(PlaybackEditorControllerTest, PlayFromTheCaretOnlyPositions)
{
    editor->setCaretPosition(10, text.get(), false);  // before "f"
    mediaPlayer->setData(Q7MediaPlayerData(text, 0, false, PlaybackRange()));
    engineLoads();
    fake->calls.clear();
    // The caret at 10 has two of the four words d, e, f, g before it, so the start is 10000 +
    // 10000 * 2 / 4 = 15000 ms.
    editor->requestPlayOnPosition();
    EXPECT_TRUE(mediaPlayer->isActive());
    EXPECT_EQ(fake->positions.back(), 15000);
    EXPECT_EQ(editor->getMediaTime(), 15000);
    EXPECT_EQ(fake->count("play"), 0);
}

}  // namespace
