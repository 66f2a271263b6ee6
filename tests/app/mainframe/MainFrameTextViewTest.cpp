// The text view inside the main window: texts chosen in the text list with the mouse, their
// places kept, a deleted text leaving, the recording loaded paused, a media file chosen without
// a text, the correction-mode switch following the shown text, and the start card standing only
// while no text is shown, through an import, its undo and its redo.
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocumentRegistry.h"
#include "data/Media.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/player/MediaBar.h"
#include "gui/player/MediaPlayer.h"
#include "gui/player/MediaSettingsDlg.h"
#include "gui/prefctrls/SwitchPrefCtrl.h"
#include "gui/styles/Colours.h"
#include "gui/textview/TextViewArea.h"
#include "gui/textview/TextViewInfoPanel.h"
#include "gui/views/SearchBar.h"
#include "gui/views/ViewPanelArea.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <fstream>

namespace {

using controlstest::waitFor;
using testsupport::waitForInputHandled;

// Writes the low byte first whatever the byte order of the machine, as the RIFF format requires:
// 8000 (0x1F40) goes out as 40 1F.
void put16(std::ofstream& out, std::uint16_t v)
{
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}
// The low half goes first and put16 orders the bytes within each half, so 8000 becomes 40 1F 00
// 00.
void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// A mono 16-bit WAV of a swelling tone, `seconds` long.
void writeWav(const std::string& path, int seconds)
{
    // The sample count drives both length fields and the loop below, so they must stay in step: 6
    // seconds give 48000 samples and 96000 bytes of sound data.
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF length counts what follows this field: 36 bytes of headers and two bytes per
    // sample, 96036 for 6 seconds.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk has a fixed order: its length of 16 bytes, PCM, one channel, sample rate,
    // bytes per second, bytes per frame, bits per sample. The last three depend on each other, so
    // another sample width or channel count changes all of them.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The peak of 20000 stays below the 16-bit limit of 32767, so the cast below cannot
        // overflow. The second sine makes the tone swell and fade, starting from silence at t = 0.
        const double v = std::sin(2 * M_PI * 220.0 * t) * 20000.0 * std::fabs(std::sin(t * 1.7));
        // The value goes through the signed type first, because converting a negative double
        // straight to an unsigned type is undefined.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

/// Whether the process has loaded the media library.
bool mediaLibraryLoaded()
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking does
    // not load it and cannot falsify the answer. A handle obtained this way still counts as a
    // reference, which dlclose gives back.
    void* library = dlopen("libmpv.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);
    }
    return library != nullptr;
}

// Sets analysis mode before the window is shown and takes the two pointers after it. Tests about
// transcribing switch the mode themselves.
class MainFrameTextViewTest : public mainframetest::MainFrameTest {
protected:
    MainFrameTextViewTest()
    {
        mainframetest::useMode(GlobalMode::ANALYSIS);
        showAt(1400, 900);
        texts = MainFrame::getTextManager();
        view = main->getTextViewArea();
    }
    std::shared_ptr<Text> addText(const std::wstring& name, int paragraphs)
    {
        std::vector<std::wstring> lines;
        for (int n = 1; n <= paragraphs; ++n) {
            // Every paragraph has the same wording apart from its number and the name, so
            // positions can be worked out: the first one of "First" has 67 characters.
            lines.push_back(L"Paragraph " + std::to_wstring(n) + L" of " + name +
                            L", spoken slowly and written down word for word.");
        }
        auto made = DocumentRegistry::createText(name, lines, Project::getActiveProject());
        DocumentRegistry::insert(made, -1, Project::getActiveProject(), false);
        // The list is filled again after the insert, because clickRow looks the row up by the
        // text's id. Tests that insert a text on their own and then click it make the same call.
        texts->initManager();
        waitForInputHandled();
        return made;
    }
    /// Clicks the text's row in the text list.
    void clickRow(const std::shared_ptr<Text>& text)
    {
        // The ASSERT macros leave a function with a plain return, so this helper has to be void.
        Painted* row = managertest::rowOf(texts, text->getId());
        ASSERT_NE(row, nullptr);
        const wxRect rect = managertest::rowRect(texts, row);
        // The row's rectangle is in the canvas's virtual coordinates, while the simulator moves
        // the real pointer. The point lies a third across and half way down: in a row of 300 by 24
        // it is 100 to the right and 12 down.
        const wxPoint at = texts->getCanvas()->virtualToScreenPos(
            rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2));
        wxUIActionSimulator mouse;
        ASSERT_TRUE(scrolltest::movePointer(mouse, at));
        mouse.MouseClick();
        waitForInputHandled();
    }

    // Both pointers are borrowed; the fixture never deletes them.
    TextManager* texts = nullptr;
    TextViewArea* view = nullptr;
};

TEST_F(MainFrameTextViewTest, AClickedTextShowsWholeAndKeepsItsPlaceUntilItIsDeleted)
{
    // 200 paragraphs of at least 67 characters make more than 13000, so the caret position 3000
    // and the scrolling below lie well inside the text.
    auto first = addText(L"First", 200);
    auto second = addText(L"Second", 5);
    clickRow(first);
    ASSERT_EQ(view->getShownText(), first);
    Editor* editor = view->getEditor();
    ASSERT_NE(editor->getFirstBlock(), nullptr);
    // Follows the chain of blocks to its end. With the first block starting at 0 and the last one
    // ending at the content length, the editor holds the text from its beginning to its end.
    Block* last = editor->getFirstBlock();
    while (last->getNextBlock() != nullptr) {
        last = last->getNextBlock();
    }
    EXPECT_EQ(editor->getFirstBlock()->getStart(), 0);
    EXPECT_EQ(last->getStart() + last->getLength(), first->getContentLength()) << "whole";
    EXPECT_EQ(wxWindow::FindFocus(), editor);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 0);
    EXPECT_EQ(editor->getScrollPosition(), 0);

    editor->scrollTo(1500, 1);
    editor->setCaretPosition(3000, first.get(), false);
    // Read back after both calls, so the later comparison holds for whatever position the editor
    // settled on.
    const int top = editor->getScrollPosition();
    // The same editor shows both texts. The second has only five short paragraphs, so position
    // 3000 does not exist in it, and the first text's place has to be remembered apart from the
    // editor's current caret.
    clickRow(second);
    EXPECT_EQ(view->getShownText(), second);
    clickRow(first);
    EXPECT_EQ(editor->getCaretPosition().getPos(), 3000);
    EXPECT_EQ(editor->getScrollPosition(), top);

    // The test still holds a pointer to the text, so the object lives on; the view has to let go
    // of it because of the removal, not because it expired.
    DocumentRegistry::remove(first);
    waitForInputHandled();
    EXPECT_EQ(view->getShownText(), nullptr);
    EXPECT_EQ(editor->getFirstBlock(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), TextViewAreaPages::ANALYSIS_INFO);
}

TEST_F(MainFrameTextViewTest, AMediaFileChosenWithoutATextBecomesANewText)
{
    // The chooser answers with a fixed path instead of asking the user. setFileChooser returns the
    // chooser it replaces, which is put back before the first ASSERT could leave the test.
    const MediaBar::FileChooser previous = MediaBar::setFileChooser(
        [](wxWindow*, const wxString&) { return "/media/Street talk.mp3"; });
    wxCommandEvent choose(wxEVT_BUTTON, MediaBar::CHOOSE_ID);
    view->getMediaBar()->GetEventHandler()->ProcessEvent(choose);
    waitForInputHandled();
    MediaBar::setFileChooser(previous);
    ASSERT_EQ(texts->getData().texts.size(), 1u);
    const std::shared_ptr<Text> made = texts->getData().texts.front();
    // The name is the file's name without its folder and extension.
    EXPECT_EQ(made->getName(), L"Street talk");
    EXPECT_EQ(made->getMediaFile(), L"/media/Street talk.mp3");
    // Cancels dialogs the choice may have left open, so that none outlives the test.
    Q7DialogBase::cancelAllDialogs();
    waitForInputHandled();
}

TEST_F(MainFrameTextViewTest, TheCardsReachTheMainWindowsTextCommandsAndTheModeSwitch)
{
    // The count picks the runner's answer and is captured by reference, so the runner must be put
    // back while this variable still exists. Only EXPECTs stand in between, so a failed check does
    // not skip that.
    int asked = 0;
    const Files::DialogRunner previous = Files::setDialogRunner([&](wxFileDialog&) {
        ++asked;
        // The import is cancelled; the media dialog answers a recording.
        return asked == 1 ? Files::DialogOutcome{wxID_CANCEL, {}, {}, 0}
                          : Files::DialogOutcome{wxID_OK, wxArrayString(1, "/media/Walk.mp3"),
                                                 "/media", 0};
    });
    const auto& analysis = view->getInfoCards(TextViewAreaPages::ANALYSIS_INFO);
    dialogtest::click(analysis[0]->getTitleLabel());
    EXPECT_EQ(asked, 1) << "the import dialog";
    // The second analysis card switches the whole application to transcription; the view follows
    // with that mode's cards, which are therefore fetched anew below.
    dialogtest::click(analysis[1]);
    EXPECT_EQ(GlobalSwitch::getInstance()->getMode(), GlobalMode::TRANSCRIPTION);
    EXPECT_EQ(view->getCurrentPage(), TextViewAreaPages::TRANSCRIPTION_INFO);
    waitForInputHandled();
    dialogtest::click(view->getInfoCards(TextViewAreaPages::TRANSCRIPTION_INFO)[1]);
    EXPECT_EQ(asked, 2) << "the media dialog";
    Files::setDialogRunner(previous);
    // One text in all: the recording made it, and the cancelled import left nothing behind.
    ASSERT_EQ(texts->getData().texts.size(), 1u);
    EXPECT_EQ(texts->getData().texts.front()->getName(), L"Walk");
    Q7DialogBase::cancelAllDialogs();
    waitForInputHandled();
}

TEST_F(MainFrameTextViewTest, TheCorrectionModeSwitchFollowsTheShownText)
{
    auto typed = addText(L"Typed", 3);
    std::wstring content;
    for (int i = 0; i < 10; ++i) {
        // A marker after every three words gives this text ten timestamps, while the typed one has
        // none. That is the difference the switch is tested on.
        content += L"one two three " + TS_STRING + L" ";
    }
    auto automatic =
        DocumentRegistry::createText(L"Automatic", content, {}, Project::getActiveProject());
    for (int i = 0; i < static_cast<int>(content.size()); ++i) {
        if (content[static_cast<std::size_t>(i)] == TS_CHAR) {
            // The time is derived from the marker's position, so times rise in text order: a
            // marker at position 14 gets 15000.
            automatic->insertTimestamp(i, 1000 * (i + 1));
        }
    }
    DocumentRegistry::insert(automatic, -1, Project::getActiveProject(), false);
    texts->initManager();
    waitForInputHandled();
    PaintedSwitch* correction = MainFrame::getAutomaticManager()->getSwitch(2);
    clickRow(automatic);
    EXPECT_TRUE(correction->isEnabled());
    // The typed text comes second, so the switch has to go off again; a switch that was merely
    // disabled from the start would not pass both checks.
    clickRow(typed);
    EXPECT_FALSE(correction->isEnabled());
}

// Without a sound device the recording plays on silently: the status line of the main window
// says so once, not at every report of the engine.
TEST_F(MainFrameTextViewTest, AMissingSoundDeviceIsToldOnceInTheStatusLine)
{
    MediaPlayer* player = main->getTextViewArea()->getPlayer();
    ASSERT_NE(player, nullptr);
    // The cast makes sure that the fake engine stands behind the player, since only it can be told
    // to report an error.
    auto* engine = dynamic_cast<playertest::FakePlayer*>(player->getPlayer());
    ASSERT_NE(engine, nullptr);
    StatusCtrl* status = main->getStatusCtrl();
    const wxString told = languagePrefs->GetPref("MEDIA_NO_SOUND_DEVICE_STATUS");
    // An empty text would equal an empty status line, and the check below would prove nothing.
    ASSERT_FALSE(told.empty());
    bool messageShown = false;
    // Closes a message should one appear, so that a modal dialog fails the test instead of
    // blocking it.
    dialogtest::WhenShown<MessageDlg> message([&messageShown](MessageDlg* dialog) {
        messageShown = true;
        dialog->close(wxID_OK);
    });
    engine->report(PLAYBACK_ERROR, PlaybackError::NO_SOUND);
    EXPECT_EQ(status->getText(), told);
    EXPECT_FALSE(messageShown) << "no message to close";
    // Cleared between the reports, because a repeated message would look just like the first one
    // still standing there.
    status->setStatusText(wxString(), 0, -1, wxNullColour);
    engine->report(PLAYBACK_ERROR, PlaybackError::NO_SOUND);
    EXPECT_TRUE(status->getText().empty()) << "said once";
}

TEST(MainFrameRecording, ATextWithARecordingLoadsItPausedAndTheBarShowsItsLength)
{
    mainframetest::usePreferencesAndTexts();
    // The empty factory is set before the window is built. This test needs the real player, as its
    // checks on the loaded media library show.
    TextViewArea::setPlayerFactory({});
    controlstest::logToStderr();
    controlstest::useDefaultHotkeys();
    auto* main = new MainFrame(wxPoint(0, 0), wxSize(1400, 900));
    mainframetest::useQuietTextViewPlayer();
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    controlstest::showAndActivate(main);
    main->finishStartup();
    waitForInputHandled();
    // The media library is loaded by the first player that opens a recording, not by the
    // window's start, whose first frame would wait for it.
    EXPECT_FALSE(mediaLibraryLoaded());
    // Stays in scope until the end of the test, past the window's Destroy, so the recording's
    // folder is there as long as the player may read it.
    TempDir dir;
    const std::string wav = (dir.path() / "Interview.wav").string();
    writeWav(wav, 6);
    std::wstring content;
    for (int i = 1; i <= 12; ++i) {
        // The separator goes before every paragraph but the first, so the content neither begins
        // nor ends with one.
        content += (i > 1 ? PAR_SIGN : L"") + TS_STRING + L" Well, we started the interview at " +
                   std::to_wstring(i) + L" and talked about the street and the market.";
    }
    auto recorded =
        DocumentRegistry::createText(L"Interview", content, {}, Project::getActiveProject());
    for (int i = 0; i < static_cast<int>(content.size()); ++i) {
        if (content[static_cast<std::size_t>(i)] == TS_CHAR) {
            recorded->insertTimestamp(i, 400 * i);
        }
    }
    // The recording is attached before the text is shown, since showing the text is what makes the
    // player load it.
    recorded->setMedia(Media(boost::filesystem::path(wav).wstring()));
    DocumentRegistry::insert(recorded, -1, Project::getActiveProject(), false);
    MainFrame::getTextManager()->initManager();
    TextViewArea* view = main->getTextViewArea();
    view->showText(recorded);
    MediaPlayer* player = view->getPlayer();
    // Loading runs alongside the event loop, and the length may be known later than the loaded
    // state, so each is waited for. The 5000 only tells a real length from an early one; the exact
    // check against 6000 follows.
    ASSERT_TRUE(waitFor([&] { return player->isMediaLoaded(); }, 8000));
    ASSERT_TRUE(waitFor([&] { return player->getMediaLengthMillis() > 5000; }, 8000));
    EXPECT_FALSE(player->isPlaying()) << "loaded paused";
    EXPECT_TRUE(view->getMediaBar()->isActive());
    EXPECT_TRUE(view->getMediaBar()->getData().mediaLoaded);
    EXPECT_NEAR(player->getMediaLengthMillis(), 6000, 100);
    EXPECT_TRUE(mediaLibraryLoaded());
    EXPECT_EQ(view->getCurrentPage(), TextViewAreaPages::TRANSCRIPTION_TEXT);
    waitForInputHandled();
    mainframetest::saveScreenshot(main, "main-text-view-transcription");
    // A top-level window is deleted only once the event loop gets to it, so events are handled
    // once more before the test ends.
    main->Destroy();
    waitForInputHandled();
}

}  // namespace

TEST_F(MainFrameTextViewTest, ClosingTheSearchBarLeavesTheCaretAtTheLastHit)
{
    controlstest::CatcherFilter catcher;
    auto text = addText(L"Search", 3);
    clickRow(text);
    Editor* editor = view->getEditor();
    SearchBar* bar = view->getSearchBar();
    ASSERT_EQ(wxWindow::FindFocus(), editor);
    wxUIActionSimulator keys;
    keys.Char('F', wxMOD_CONTROL);
    // Typing has to wait for the bar and then for the focus in its field; letters sent earlier
    // would go into the text.
    ASSERT_TRUE(waitFor([&] { return bar->IsShown(); }, 2000));
    ASSERT_TRUE(
        waitFor([&] { return wxWindow::FindFocus() == bar->getTermField()->getTextCtrl(); }, 2000));
    keys.Text("spoken");
    // The first "spoken" begins at position 23, after "Paragraph 1 of Search, ", so the search
    // from 30 below finds the one in the second paragraph.
    keys.Char(WXK_RETURN);
    // "spoken" stands once in each of the three paragraphs; the second hit is selected.
    const int second = static_cast<int>(text->getContent().find(L"spoken", 30));
    ASSERT_TRUE(waitFor([&] { return editor->getCaretPosition().getPos() == second; }, 2000))
        << editor->getCaretPosition().getPos();
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return !bar->IsShown(); }, 2000));
    // The bar disappearing and the focus returning are waited for separately, as the X below must
    // reach the editor.
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }, 2000));
    EXPECT_EQ(editor->getCaretPosition().getPos(), second);
    ASSERT_EQ(editor->getSelections().size(), 1u) << "the hit stays selected";
    EXPECT_EQ(editor->getSelections().front()->getRange(), Range(second, 6));
    // The hit is still selected, so the key replaces the word: "spoken slowly" becomes "X slowly",
    // which is why "X " is expected at the hit.
    keys.Text("X");
    // The typing buffer writes itself into the text a moment after the key: on a busy machine
    // before this test looks at it again.
    ASSERT_TRUE(waitFor(
        [&] {
            return !editor->getTypingBuffer().empty() ||
                   text->getContent().substr(static_cast<std::size_t>(second), 1) == L"X";
        },
        2000));
    // Writes out an X that is still pending, so the content holds it in either of the two cases
    // accepted above.
    editor->writeBuffer();
    EXPECT_EQ(text->getContent().substr(static_cast<std::size_t>(second), 2), L"X ")
        << "what is typed next lands at the hit, not at the top";
}

namespace {

/// The bounding box of the pixels of exactly `colour`; empty when there are none.
wxRect areaOf(const wxImage& picture, const wxColour& colour)
{
    // The bounds start inside out, so the first matching pixel sets all four, and a right edge
    // still at -1 means that nothing matched.
    int left = picture.GetWidth();
    int top = picture.GetHeight();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            // The match is exact, so pixels blended at the edge of a shape do not count.
            if (picture.GetRed(x, y) == colour.Red() && picture.GetGreen(x, y) == colour.Green() &&
                picture.GetBlue(x, y) == colour.Blue()) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both corners belong to the rectangle: a single pixel at (4, 7) gives one of width 1 and
    // height 1.
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

}  // namespace

TEST_F(MainFrameTextViewTest, SpeakerMarksLightUpBeforeTheCaretAndUnderTheMouseWhileTranscribing)
{
    controlstest::CatcherFilter catcher;
    const std::shared_ptr<Project> project = Project::getActiveProject();
    const std::wstring first = PERSON_STRING + L"Good morning. How was the journey to the village?";
    const std::wstring second = PERSON_STRING + L"Long, but the view was worth it.";
    // Skips the one separator character between the paragraphs, so the speaker marks begin at 0
    // and at this position.
    const int secondStart = static_cast<int>(first.size()) + 1;
    auto text = DocumentRegistry::createText(L"Interview", first + PAR_CHAR + second,
                                             {0, secondStart}, project);
    DocumentRegistry::insert(text, -1, project, false);
    for (const auto& [name, range] :
         {std::pair{L"Anna", Range(0, static_cast<int>(first.size()))},
          std::pair{L"Ben", Range(secondStart, static_cast<int>(second.size()))}}) {
        // The command has to run first, because the next call asks for the most recent person to
        // give the range to. Each range covers its paragraph without the separator.
        PersonCommand::createNewPersonCommand(name, text)->execute();
        PersonRangeSteps::executeInsertPersonRange(PersonRegistry::getRecent(project), text, range,
                                                   MergeIntent{0, 0});
    }
    texts->initManager();
    waitForInputHandled();
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    clickRow(text);
    ASSERT_EQ(view->getShownText(), text);
    Editor* editor = view->getEditor();

    wxUIActionSimulator input;
    // Below the text: the caret goes to the end of the last paragraph, far from any mark.
    const wxRect area = editor->GetScreenRect();
    // Three quarters of the way down the editor: 600 below its top when it is 800 high.
    ASSERT_TRUE(scrolltest::movePointer(
        input, wxPoint(area.x + area.width / 2, area.y + area.height - area.height / 4)));
    input.MouseClick();
    waitForInputHandled();
    // A mark also lights up under the pointer, so the pointer has to be out of the way before the
    // caret's effect can be told.
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 3000));
    // What the last input left on the screen, once its repaint is done.
    const auto lit = [&] {
        waitForInputHandled();
        return areaOf(WindowCapture::captureWhenSettled(editor, 3000), Q7_ORANGE);
    };
    // With no orange in the picture at the start, any that appears later comes from a lit mark.
    ASSERT_TRUE(lit().IsEmpty());

    // The caret moved before Anna's mark repaints it lit, and away again unlit.
    input.KeyDown(WXK_HOME, wxMOD_CONTROL);
    input.KeyUp(WXK_HOME, wxMOD_CONTROL);
    const wxRect anna = lit();
    ASSERT_FALSE(anna.IsEmpty());
    // The mark's own rectangle, without the caret's column before it.
    const auto sameMark = [](const wxRect& a, const wxRect& b) {
        // The sides may differ by one pixel, where the caret can be drawn or not; top and height
        // have to agree exactly.
        return std::abs(a.x - b.x) <= 1 && std::abs(a.GetRight() - b.GetRight()) <= 1 &&
               a.y == b.y && a.height == b.height;
    };
    EXPECT_EQ(editor->getBlockWithCaret()->getCaretPos(), 0);
    input.Char(WXK_END);
    EXPECT_TRUE(lit().IsEmpty());

    // Under the mouse it lights up too, and goes out when the mouse leaves.
    const wxPoint onMark =
        editor->ClientToScreen(anna.GetPosition() + wxPoint(anna.width / 2, anna.height / 2));
    // The caret still stands at the end of the line, so only the mouse can light the mark here.
    ASSERT_TRUE(scrolltest::movePointer(input, onMark));
    EXPECT_TRUE(sameMark(lit(), anna));
    WindowCapture::movePointerAway();
    EXPECT_TRUE(lit().IsEmpty());

    // Before Ben's mark, for the picture; analysis mode leaves every mark unlit.
    input.KeyDown(WXK_END, wxMOD_CONTROL);
    input.KeyUp(WXK_END, wxMOD_CONTROL);
    input.Char(WXK_HOME);
    waitForInputHandled();
    // Home goes before the speaker mark, not behind it to the first spoken word.
    EXPECT_EQ(editor->getBlockWithCaret()->getCaretPos(), secondStart);
    const wxRect ben = lit();
    // Lower on the screen than Anna's, so it is the other mark that is lit.
    EXPECT_GT(ben.y, anna.y);
    mainframetest::saveScreenshot(main, "transcript_caret_before_speaker");
    // Neither caret nor pointer moves while the mode changes, so the light going out and coming
    // back is due to the mode alone.
    mainframetest::useMode(GlobalMode::ANALYSIS);
    EXPECT_TRUE(lit().IsEmpty());
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    EXPECT_TRUE(sameMark(lit(), ben));
}

TEST_F(MainFrameTextViewTest, TheMediaSettingsWaveformRowIsASwitchBoundToThePreference)
{
    controlstest::CatcherFilter catcher;
    auto text = addText(L"Recording", 2);
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    clickRow(text);
    MediaBar* bar = view->getMediaBar();
    ASSERT_TRUE(waitFor([&] { return bar->getSettingsButton()->IsShownOnScreen(); }, 2000));
    // Set before the popup is opened, so the switch starts from a known side: LEFT stands for on.
    mainPrefs->ChangePref(PREFID_WAVEFORM, true);
    wxUIActionSimulator input;
    const wxRect button = bar->getSettingsButton()->GetScreenRect();
    ASSERT_TRUE(scrolltest::movePointer(input, button.GetPosition() + button.GetSize() / 2));
    input.MouseClick();
    // Fetched only after the click, as the popup is built by the first press.
    MediaSettingsDlg* popup = bar->getSettingsDlg();
    ASSERT_TRUE(waitFor([&] { return popup->IsShownOnScreen(); }, 2000));
    SwitchPrefCtrl* waveform = popup->getWaveformCtrl();
    ASSERT_NE(waveform, nullptr);
    EXPECT_EQ(waveform->getPaintedSwitch()->getTheme(), THEME_MEDIA_SETTINGS_SWITCH);
    EXPECT_EQ(waveform->getPaintedSwitch()->getSelection(), PaintedSwitch::LEFT);
    mainframetest::saveScreenshot(popup, "media_settings_popup");

    // The switch stores the preference; the bar hides its waveform row and closes the popup.
    const wxRect knob = waveform->getSwitchComponent()->GetScreenRect();
    ASSERT_TRUE(scrolltest::movePointer(input, knob.GetPosition() + knob.GetSize() / 2));
    input.MouseClick();
    ASSERT_TRUE(waitFor([&] { return !mainPrefs->GetPrefBool(PREFID_WAVEFORM); }, 2000));
    EXPECT_TRUE(waitFor([&] { return !popup->IsShown(); }, 2000));
    EXPECT_FALSE(bar->getWaveformPanel()->IsShown());
    // Built at the first press, the popup then follows its button: a press opens it, the next
    // closes it.
    for (const bool shown : {true, false}) {
        // Read anew for each press, since the bar may have moved its button when the waveform row
        // went.
        const wxRect again = bar->getSettingsButton()->GetScreenRect();
        ASSERT_TRUE(scrolltest::movePointer(input, again.GetPosition() + again.GetSize() / 2));
        input.MouseClick();
        EXPECT_TRUE(waitFor([&] { return popup->IsShown() == shown; }, 2000)) << shown;
        // The same popup is shown again, not a new one, so the pointer taken above stays usable.
        EXPECT_EQ(bar->getSettingsDlg(), popup);
    }
    mainPrefs->ChangePref(PREFID_WAVEFORM, true);
}

// The start card stands only where the view has no text: an import through the card brings the
// text, its undo (Ctrl+Z) the card and its redo (Ctrl+Y) the text again.
TEST_F(MainFrameTextViewTest, TheStartCardGoesWheneverATextIsShown)
{
    const wxString file = mainframetest::testData("import/data/utf8-bom-crlf.txt");
    const Files::DialogRunner previous = Files::setDialogRunner([&](wxFileDialog&) {
        return Files::DialogOutcome{wxID_OK, wxArrayString(1, file), wxFileName(file).GetPath(), 0};
    });
    const auto shownPage = [&] { return view->getCurrentPage(); };
    openingtest::AppFilter filter(main);
    dialogtest::click(view->getInfoCards(TextViewAreaPages::ANALYSIS_INFO)[0]->getTitleLabel());
    // The dialog has been answered by the time the click returns, so the runner can go back before
    // the import is finished; the waits below cover the rest.
    Files::setDialogRunner(previous);
    ASSERT_TRUE(waitFor([&] { return texts->getData().texts.size() == 1; }, 5000));
    ASSERT_TRUE(waitFor([&] { return shownPage() == TextViewAreaPages::ANALYSIS_TEXT; }, 2000));
    wxUIActionSimulator keys;
    struct Step {
        const char* what;
        int keyCode;
        std::size_t texts;
        TextViewAreaPages page;
    };
    // Each step builds on the one before: the number of texts goes from 1 to 0, back to 1 and to 0
    // again.
    const Step steps[] = {
        {"undo", 'Z', 0, TextViewAreaPages::ANALYSIS_INFO},
        {"redo", 'Y', 1, TextViewAreaPages::ANALYSIS_TEXT},
        {"undo again", 'Z', 0, TextViewAreaPages::ANALYSIS_INFO},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Puts the focus in the same place before every key, whichever page the previous step
        // brought up.
        main->SetFocus();
        keys.Char(step.keyCode, wxMOD_CONTROL);
        // An ASSERT, because the next step would start from the wrong state if this one had not
        // taken effect.
        ASSERT_TRUE(waitFor([&] { return texts->getData().texts.size() == step.texts; }, 3000));
        EXPECT_TRUE(waitFor([&] { return shownPage() == step.page; }, 2000));
        EXPECT_EQ(view->getShownText() != nullptr, step.texts > 0);
    }
}
