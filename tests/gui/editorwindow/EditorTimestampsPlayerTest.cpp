// Timestamps from the player at the caret and on Enter, the play button and the playing marks.
#include "AIReadyTestSupport.h"
#include "TypingTestSupport.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/PersonRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/PersonsDropDownCtrl.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

namespace editorwintest {
namespace {

// Expands a shorthand so that documents read as short literals: '#' becomes the timestamp mark,
// '|' the paragraph break and '@' the speaker mark. Each replacement is one character for one, so
// positions counted in the shorthand hold in the result: in "a # b" the mark is at 2 and the b at
// 4. None of the three signs can stand for itself in a text that goes through here.
std::wstring stamps(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'#') {
            c = TS_CHAR;
        } else if (c == L'|') {
            c = PAR_CHAR;
        } else if (c == L'@') {
            c = PERSON_CHAR;
        }
    }
    return text;
}

/// Stands for the player's controller: answers INSERT_TIMESTAMP with its time.
class PlayerDriver {
public:
    // The handler is bound to this object, so the driver has to be in scope while the editor is
    // asked for a timestamp.
    PlayerDriver(Editor* editor, long time) : m_editor(editor), m_time(time)
    {
        editor->connectEditorAction(EditorAction::INSERT_TIMESTAMP, &PlayerDriver::onInsert, this);
    }
    // Writes within the request itself, so a test can compare the content as soon as
    // insertCurrentTimestamp() returns.
    SlotResult onInsert(EditorActionSlotData /*data*/)
    {
        // Counted before the insertion, so a request counts even if the editor then refuses to
        // write.
        ++requests;
        m_editor->insertTimestamp(m_time);
        return SlotResult::NEXT_SLOT;
    }
    int requests = 0;

private:
    Editor* m_editor;
    long m_time;
};

class EditorTimestampsTest : public TypingTest {};

TEST_F(EditorTimestampsTest, SpacesAroundTheTimestampAndTheCaretBehindIt)
{
    // Contents are in the shorthand of stamps(). Blanks are added only where a neighbour needs
    // one: between a and b both sides get one, between two blanks none is added. At the mark that
    // opens "@cd" (caret 3) the timestamp goes to the end of the paragraph above; with no
    // paragraph above, as in "@ab", it gets a new one of its own before the mark.
    const struct {
        const wchar_t* name;
        std::wstring content;
        int caret;
        std::wstring expected;
        int caretAfter;  // -1: not checked
    } cases[] = {
        {L"between letters", L"ab", 1, L"a # b", 4},
        {L"between spaces", L"a  b", 2, L"a # b", 4},
        {L"block end", L"ab", 2, L"ab #", -1},
        {L"before a timestamp", L"x#", 1, L"x # #", -1},
        {L"after a timestamp", L"x#", 2, L"x# #", -1},
        {L"speaker mark opening a paragraph", L"ab|@cd", 3, L"ab #|@cd", -1},
        {L"before the first speaker mark", L"@ab", 0, L"#|@ab", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.name));
        // Each case has its own document and editor, so no caret or content carries over from the
        // case before.
        auto text = textOf(stamps(c.content));
        Editor* editor = open(text, c.caret);
        ASSERT_TRUE(editor->insertTimestamp(3000));
        EXPECT_EQ(text->getContent(), stamps(c.expected));
        if (c.caretAfter >= 0) {
            // In "a # b" position 4 is the b: the caret stands behind the blank that follows the
            // mark, ready for typing.
            EXPECT_EQ(caretOf(editor), c.caretAfter);
        }
        // Two cases start with a mark of their own, so the new time is searched for among all
        // timestamps and not expected at a certain entry.
        bool found = false;
        for (const auto& [position, stamp] : text->getTimestamps()) {
            found = found || stamp.getMillis() == 3000;
        }
        EXPECT_TRUE(found);
        // A single undo has to take back the mark together with the blanks or the paragraph break
        // added around it.
        CommandRegistry::undo(project);
        EXPECT_EQ(text->getContent(), stamps(c.content));
        editor->Destroy();
    }
}

TEST_F(EditorTimestampsTest, ATimestampOverASelectionReplacesItInOneUndoStep)
{
    auto text = textOf(L"hello world");
    Editor* editor = open(text, 0);
    // Range takes a start and a length, so this covers "hello", positions 0 to 5.
    editor->addSelection(text, Range(0, 5));
    ASSERT_TRUE(editor->insertTimestamp(1000));
    // The mark opens the paragraph and the blank before "world" is still there, so no blank is
    // added on either side.
    EXPECT_EQ(text->getContent(), stamps(L"# world"));
    CommandRegistry::undo(project);
    EXPECT_EQ(text->getContent(), L"hello world");
}

TEST_F(EditorTimestampsTest, TheHotkeyAsksThePlayerAndItsAnswerIsWritten)
{
    auto text = textOf(L"ab");
    Editor* editor = open(text, 1);
    // Connected before the hotkey's method runs; without a listener nobody would answer the
    // request and the text would stay "ab".
    PlayerDriver player(editor, 7000);
    ASSERT_TRUE(editor->insertCurrentTimestamp());
    EXPECT_EQ(player.requests, 1);
    EXPECT_EQ(text->getContent(), stamps(L"a # b"));
    // After the answer the editor holds the text itself as its last media provider. The provider
    // is held weakly, hence the lock().
    EXPECT_EQ(editor->getLastEditorMediaProvider().lock().get(),
              static_cast<MediaProvider*>(text.get()));

    // Nothing in a memo or in a text that refuses editing: not even the request.
    auto memo = DocumentRegistry::createMemo(text, L"memo", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    auto locked = textOf(L"cd");
    locked->setUserTextEditingEnabled(false);
    // Both are cast to the base type so that one loop can put the memo and the locked text through
    // the same checks.
    for (const std::shared_ptr<Document>& refusing :
         {std::shared_ptr<Document>(memo), std::shared_ptr<Document>(locked)}) {
        const std::wstring before = refusing->getContent();
        Editor* refusingEditor = open(refusing, 1);
        PlayerDriver refusingPlayer(refusingEditor, 7000);
        EXPECT_FALSE(refusingEditor->insertCurrentTimestamp());
        // Zero requests shows that the refusal comes before the action is raised, not when the
        // answer arrives.
        EXPECT_EQ(refusingPlayer.requests, 0);
        // The direct call is refused as well, so a time that comes without a request cannot get
        // into the text either.
        EXPECT_FALSE(refusingEditor->insertTimestamp(5));
        EXPECT_EQ(refusing->getContent(), before);
    }
}

TEST_F(EditorTimestampsTest, EnterWritesBothTimestampsOnlyIntoTheTextWhoseMediaIsLoaded)
{
    // Enter writes its timestamps while transcribing.
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    prefs().ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    prefs().ChangePref(PREFID_TIMESTAMP_ON_ENTER_TYPE, PREFOPT_TIMESTAMP_ON_PARA_START_AND_END);
    auto loaded = textOf(L"one two");
    auto other = textOf(L"three four");
    Editor* editor = open(loaded, 3);
    // The editor's document and the media's provider are the same text here, which is the case in
    // which Enter writes timestamps.
    editor->setLastPlayerMediaProvider(loaded);
    editor->setMediaTime(65000);
    press(editor, WXK_RETURN);
    const std::wstring content = loaded->getContent();
    // One mark closes the paragraph "one" and one opens the paragraph that follows; the option for
    // start and end asks for both.
    EXPECT_EQ(std::count(content.begin(), content.end(), TS_CHAR), 2) << wxString(content);
    for (const auto& [position, stamp] : loaded->getTimestamps()) {
        // Both marks carry the media time set before the key, so the two sides of the break agree.
        EXPECT_EQ(stamp.getMillis(), 65000);
    }

    Editor* otherEditor = open(other, 5);
    // The loaded media belongs to the first text, so Enter in this one breaks the paragraph and
    // leaves no mark.
    otherEditor->setLastPlayerMediaProvider(loaded);
    press(otherEditor, WXK_RETURN);
    EXPECT_EQ(other->getContent().find(TS_CHAR), std::wstring::npos);

    // The player cleared its media: the time is 0 and Enter writes no timestamps any more.
    editor->setLastPlayerMediaProvider(nullptr);
    editor->setMediaTime(0);
    editor->setCaretPosition(0, loaded.get(), true);
    press(editor, WXK_RETURN);
    const std::wstring after = loaded->getContent();
    // The two marks are those of the first Enter; this one has added none.
    EXPECT_EQ(std::count(after.begin(), after.end(), TS_CHAR), 2);
}

TEST_F(EditorTimestampsTest, ChoosingTheSpeakerAboveForANewTurnKeepsTheTimestampOfTheEnter)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    prefs().ChangePref(PREFID_PERSON_ON_ENTER, true);
    prefs().ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    prefs().ChangePref(PREFID_TIMESTAMP_ON_ENTER_TYPE, PREFOPT_TIMESTAMP_ON_PARA_END);
    auto text = textOf(stamps(L"@Hello there"));
    PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
    // Read before Ben is created: getRecent() has to return Anna here, and a later person would
    // take her place.
    const auto anna = PersonRegistry::getRecent(project);
    PersonCommand::createNewPersonCommand(L"Ben", text)->execute();
    // Anna gets the whole text, so the opening mark is hers and Enter has another speaker, Ben, to
    // offer for the next turn.
    PersonRangeSteps::executeInsertPersonRange(anna, text, Range(0, text->getContentLength()),
                                               MergeIntent{0, 0});
    Editor* editor = open(text, text->getContentLength());
    editor->setLastPlayerMediaProvider(text);
    editor->setMediaTime(65000);
    // Enter: the end timestamp, a paragraph break and Ben's turn.
    press(editor, WXK_RETURN);
    // Checked before the speaker is changed: the timestamp ends Anna's paragraph and the last
    // character is the mark of the new, still empty turn.
    ASSERT_EQ(text->getContent(), stamps(L"@Hello there #|@"));
    ASSERT_EQ(text->getTimestamps().size(), 1u);

    // But Anna goes on talking: the user puts the caret on the new mark and picks her.
    press(editor, WXK_LEFT);
    editor->Refresh();
    PersonsDropDownCtrl* speakers = editor->getPersonsDropDown();
    // The list of speakers does not have to be up at once after the key, so the test waits for it
    // before it reads the options.
    ASSERT_TRUE(settleUntil([&] { return speakers->IsShown(); }));
    DropDownOption* annaOption = nullptr;
    for (DropDownOption* option : speakers->getOptions()) {
        // The option is found by its title, so the test does not depend on the order in which the
        // speakers are listed.
        annaOption = option->getTitle() == "Anna" ? option : annaOption;
    }
    // Stops here if Anna is not offered, so that no null option is passed on to commitSelection().
    ASSERT_NE(annaOption, nullptr);
    speakers->commitSelection(annaOption);
    // One blank apart from what Anna says next.
    EXPECT_EQ(text->getContent(), stamps(L"@Hello there # "))
        << "the turn joins the one above; the Enter's timestamp stays";
    // Joining the turns removes the paragraph break and the second speaker mark, but the mark
    // between them and the blank must keep its entry and its time.
    ASSERT_EQ(text->getTimestamps().size(), 1u);
    EXPECT_EQ(text->getTimestamps().begin()->second.getMillis(), 65000);
}

/// A text view's editor with the play button of the selection panel.
class EditorPlayButtonTest : public TypingTest {
protected:
    // Opens the text with the style bit that brings the play button, selects the range and waits
    // for the repaint. The wait comes last because clickPlay() needs a button that is already on
    // screen.
    Editor* openWithSelection(const std::shared_ptr<Text>& text, const Range& range)
    {
        Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY);
        editor->addSelection(text, range);
        editor->selectCurrentSelection();
        editorwintest::repaintAndWait(editor);
        return editor;
    }

    void clickPlay(Editor* editor)
    {
        Q7Button* play = editor->getSelectionOptionPanel()->getPlayButton();
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the simulator
        // from clicking at a place where no button is shown.
        ASSERT_TRUE(play->IsShownOnScreen());
        clickInMiddleOf(m_sim, play);
    }

    GlobalCatcherEventFilter m_filter;
    wxUIActionSimulator m_sim;
};

TEST_F(EditorPlayButtonTest, TheSecondPressStopsThePassageThatPlays)
{
    auto text = textOf(L"first passage|second passage");
    Editor* editor = openWithSelection(text, Range(0, 5));
    // Set up before the first click, so that the counts cover both presses.
    ActionSpy spy(editor, {EditorAction::PLAY_RANGE, EditorAction::STOP_PLAYBACK});
    ASSERT_TRUE(editor->getSelectionOptionPanel()->IsShown());

    clickPlay(editor);
    EXPECT_EQ(spy[EditorAction::PLAY_RANGE], 1);
    EXPECT_EQ(editor->getPlayRange().getRange(), Range(0, 5));
    // The click alone does not press the button down; that waits for the player's report below.
    EXPECT_FALSE(editor->getSelectionOptionPanel()->isPlaySelected());

    // The player reports that it plays the passage: the button shows pressed, no block is
    // marked.
    editor->setMediaState(1);
    EXPECT_TRUE(editor->getSelectionOptionPanel()->isPlaySelected());
    // The selection lies in the first block, yet that block is not marked, because the pressed
    // button already shows what plays.
    EXPECT_FALSE(editor->getFirstBlock()->isPlaying());

    // The same button now sends the stop, because it shows pressed.
    clickPlay(editor);
    EXPECT_EQ(spy[EditorAction::STOP_PLAYBACK], 1);
    // No media state is set between this click and the check, so the button comes up through the
    // click itself.
    EXPECT_FALSE(editor->getSelectionOptionPanel()->isPlaySelected());
}

TEST_F(EditorPlayButtonTest, PlayingMarksFollowTheRangeReachedAnotherWay)
{
    auto text = textOf(stamps(L"aaaa|bbbb|cccc"));
    Editor* editor = open(text, 0, Editor::STYLE_PANEL_PLAY);
    // The paragraph breaks are at 4 and 9, so the three blocks start at 0, 5 and 10.
    Block* first = editor->getFirstBlock();
    Block* second = first->getNextBlock();
    Block* third = second->getNextBlock();
    ASSERT_NE(third, nullptr);

    // A range over the second block that ends where the third starts only touches the third.
    editor->requestPlayRange(DocRange(text, Range(5, 5)));
    editor->setMediaState(1);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(third->isPlaying());
    editor->requestPlayRange(DocRange(text, Range(0, 4)));
    // The state was 1 already. Reporting it again has to move the marks to the new range, so an
    // unchanged state must not be skipped as old news.
    editor->setMediaState(1);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());

    // Leaving the playing state clears the marks and the button, although the requested range is
    // still the same.
    editor->setMediaState(2);  // paused
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(editor->getSelectionOptionPanel()->isPlaySelected());
}

TEST_F(EditorPlayButtonTest, NoPlayButtonInAMemoOrWithoutTheStyleBit)
{
    auto text = textOf(L"some text here");
    Editor* plain = open(text, 0);
    plain->addSelection(text, Range(0, 4));
    plain->selectCurrentSelection();
    editorwintest::repaintAndWait(plain);
    // The editor was opened without the style bit, so its panel keeps the button hidden even with
    // a selection.
    EXPECT_FALSE(plain->getSelectionOptionPanel()->getPlayButton()->IsShown());

    auto memo = DocumentRegistry::createMemo(text, L"memo text", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    Editor* memoEditor = open(memo, 0, Editor::STYLE_PANEL_PLAY);
    ActionSpy spy(memoEditor, {EditorAction::PLAY_RANGE});
    memoEditor->addSelection(memo, Range(0, 4));
    memoEditor->selectCurrentSelection();
    wxCommandEvent press(wxEVT_BUTTON, SelectionOptionPanel::PLAY_BUTTON_ID);
    // The handler is called directly, so the check covers the handler's own refusal in a memo,
    // whether or not a button could be clicked there.
    memoEditor->onPlayButton(press);
    EXPECT_EQ(spy[EditorAction::PLAY_RANGE], 0);
}

}  // namespace
}  // namespace editorwintest
