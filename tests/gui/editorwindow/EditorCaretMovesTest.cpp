// The keyboard's caret moves and Shift selections, and Enter with the speakers of a transcript.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"
#include "utils/Definitions.h"

#include <string>
#include <vector>

using editorwintest::TypingTest;

namespace {

// Sends key presses to an editor opened on a small document and checks the caret offset, the
// selected ranges and the document's text afterwards. Both fixtures build their text with textOf,
// open it at a caret offset and read the results back from the same editor and document. Expected
// numbers are offsets into the whole text, where a paragraph sign counts as one character, so
// changing a sample text shifts them. The Enter tests also depend on preferences and the global
// mode, which must be set before the key is pressed, and they undo through the shared project.
class EditorCaretMovesTest : public TypingTest {
protected:
    /// "alpha beta", "gamma delta", "epsilon": three paragraphs, three blocks.
    std::shared_ptr<Text> threeParagraphs()
    {
        // The paragraphs start at offsets 0, 11 and 23, with paragraph signs at 10 and 22, and the
        // text is 30 long. The caret tests rely on these numbers.
        return textOf(std::wstring(L"alpha beta") + PAR_CHAR + L"gamma delta" + PAR_CHAR +
                      L"epsilon");
    }

    // Copies the ranges out of the selections so that a test can compare them by value with an
    // expected list, which checks their number and order too.
    static std::vector<Range> ranges(const Editor* editor)
    {
        std::vector<Range> result;
        for (const auto& selection : editor->getSelections()) {
            result.push_back(selection->getRange());
        }
        return result;
    }
};

TEST_F(EditorCaretMovesTest, ArrowsHomeEndAndTheirControlFormsFollowGtk)
{
    auto doc = threeParagraphs();
    struct Case {
        const char* name;
        int start;
        int code;
        int modifiers;
        int caret;
    };
    // Down from 2 expects 13 because the column is kept: 2 characters into the paragraph that
    // starts at 11. End expects 22, before the paragraph sign, while Ctrl+Down expects the next
    // paragraph's start.
    const Case cases[] = {
        {"Left", 3, WXK_LEFT, wxMOD_NONE, 2},
        {"Right", 3, WXK_RIGHT, wxMOD_NONE, 4},
        {"CtrlRightWord", 1, WXK_RIGHT, wxMOD_CONTROL, 6},
        {"CtrlLeftWord", 8, WXK_LEFT, wxMOD_CONTROL, 6},
        {"AltLeftWord", 8, WXK_LEFT, wxMOD_ALT, 6},
        {"Down", 2, WXK_DOWN, wxMOD_NONE, 13},
        {"Up", 13, WXK_UP, wxMOD_NONE, 2},
        {"CtrlDownParagraph", 3, WXK_DOWN, wxMOD_CONTROL, 11},
        {"CtrlUpParagraph", 15, WXK_UP, wxMOD_CONTROL, 11},
        {"Home", 15, WXK_HOME, wxMOD_NONE, 11},
        {"End", 12, WXK_END, wxMOD_NONE, 22},
        {"KeypadEnd", 12, WXK_NUMPAD_END, wxMOD_NONE, 22},
        {"CtrlHome", 15, WXK_HOME, wxMOD_CONTROL, 0},
        {"CtrlEnd", 3, WXK_END, wxMOD_CONTROL, 30},
    };
    Editor* editor = open(doc, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One editor serves all cases, so the caret is placed anew and no case depends on where
        // the last one ended.
        editor->setCaretPosition(c.start, doc.get(), true);
        press(editor, c.code, c.modifiers);
        EXPECT_EQ(caretOf(editor), c.caret);
        EXPECT_FALSE(editor->hasSelections());
    }
}

TEST_F(EditorCaretMovesTest, ShiftArrowsAcrossNeighbouringBlocksMakeOneSelection)
{
    auto doc = threeParagraphs();
    Editor* editor = open(doc, 2);
    // With a single block the test would pass without ever crossing from one block to another.
    ASSERT_NE(editor->getFirstBlock()->getNextBlock(), nullptr) << "one block per paragraph";
    press(editor, WXK_DOWN, wxMOD_SHIFT);
    press(editor, WXK_DOWN, wxMOD_SHIFT);
    ASSERT_GE(caretOf(editor), 23) << "in the third paragraph";
    // Range takes a start and a length, so a length of caret minus 2 ends the range at the caret,
    // with the anchor still at 2.
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(2, caretOf(editor) - 2)});
    press(editor, WXK_UP, wxMOD_SHIFT);
    ASSERT_GE(caretOf(editor), 11);
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(2, caretOf(editor) - 2)})
        << "the range shrinks back";
    press(editor, WXK_HOME, wxMOD_SHIFT);
    // The caret is now at 11, and 11 - 2 gives the length 9, which includes the sign at offset 10.
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(2, 9)})
        << "to the start of a block: over the paragraph sign";
    // Releasing Shift ends the run of extending moves; the selection made by it must then be the
    // active one.
    send(editor, wxEVT_KEY_UP, WXK_SHIFT, wxMOD_NONE, WXK_NONE);
    EXPECT_EQ(editor->getActiveSelection(), editor->getSelections().back());

    press(editor, WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(2, 28)}) << "Shift+Ctrl+End to the end";
    press(editor, WXK_RIGHT);
    EXPECT_FALSE(editor->hasSelections()) << "a move without Shift clears";
}

TEST_F(EditorCaretMovesTest, TypedTextGoesInBeforeAMoveStarts)
{
    auto doc = threeParagraphs();
    Editor* editor = open(doc, 5);
    type(editor, L"xy");
    press(editor, WXK_LEFT);
    EXPECT_EQ(doc->getContent().substr(0, 8), L"alphaxy ");
    // The two letters move the caret from 5 to 7, and Left takes it to 6. Had the move come first,
    // the letters would stand inside "alpha".
    EXPECT_EQ(caretOf(editor), 6) << "one step left of the typed text's end";
}

TEST_F(EditorCaretMovesTest, PageDownAndUpMoveByAViewHeight)
{
    std::wstring content;
    for (int i = 0; i < 200; ++i) {
        content += L"line number " + std::to_wstring(i);
        // No sign follows the last line, so the document ends in text and not in an empty
        // paragraph.
        if (i < 199) {
            content += PAR_CHAR;
        }
    }
    auto doc = textOf(content);
    Editor* editor = open(doc, 0);
    press(editor, WXK_PAGEDOWN);
    const int down = caretOf(editor);
    // The first ten lines take 14 characters each with their signs, so an offset above 100 is at
    // least on the eighth line.
    EXPECT_GT(down, 100);
    EXPECT_GT(editor->getScrollPosition(), 0);
    press(editor, WXK_PAGEUP);
    EXPECT_LT(caretOf(editor), down);
    EXPECT_LE(caretOf(editor), 14) << "back on the first line";

    press(editor, WXK_PAGEDOWN, wxMOD_SHIFT);
    const int from = 14;  // the caret after Page Up, on the first line
    ASSERT_EQ(ranges(editor).size(), 1U);
    EXPECT_EQ(ranges(editor)[0].getEnd(), caretOf(editor));
    // The view's height decides the exact caret offsets, so the start is checked against a bound
    // and the end against the caret itself.
    EXPECT_LE(ranges(editor)[0].getStart(), from);

    // Far more presses than the text should need: the surplus ones must leave the caret at the
    // end.
    for (int i = 0; i < 40; ++i) {
        press(editor, WXK_PAGEDOWN);
    }
    EXPECT_EQ(caretOf(editor), doc->getContentLength()) << "at the end: the document's end";
}

// ---- Enter ----

class EditorLineBreakTest : public TypingTest {
protected:
    /// A paragraph without speaker, then paragraphs spoken by A, B, C (the persons' order).
    std::shared_ptr<Text> interview()
    {
        auto doc = textOf(std::wstring(L"zero") + PAR_CHAR + L"A: one" + PAR_CHAR + L"B: two" +
                          PAR_CHAR + L"C: three");
        SpeakerDetection::detectAndInsertPersons(doc, 3, nullptr);
        return doc;
    }
};

TEST_F(EditorLineBreakTest, AnalysisModeInsertsOnlyAParagraphSign)
{
    // Both preferences are on, so the test shows that they add neither a speaker nor a timestamp
    // in this mode.
    prefs().ChangePref(PREFID_PERSON_ON_ENTER, true);
    prefs().ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    auto doc = textOf(L"abcdef");
    Editor* editor = open(doc, 3);
    press(editor, WXK_RETURN);
    EXPECT_EQ(doc->getContent(), std::wstring(L"abc") + PAR_CHAR + L"def");
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), L"abcdef");
    EXPECT_EQ(caretOf(editor), 3);
}

TEST_F(EditorLineBreakTest, SpeakersAlternateOnEnterInTranscription)
{
    prefs().ChangePref(PREFID_PERSON_ON_ENTER, true);
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    struct Case {
        std::wstring paragraphEnd;  // the text the caret follows
        std::wstring next;          // the speaker of the new paragraph
    };
    // After "zero", which has no speaker, the first person A is expected. After A comes B, and
    // after B comes A again. After C it is B, the speaker before C, and not A, so the order of
    // persons alone does not decide.
    const Case cases[] = {{L"zero", L"A"}, {L"one", L"B"}, {L"two", L"A"}, {L"three", L"B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraphEnd);
        auto doc = interview();
        // The expected names only make sense if detection found A, B and C.
        ASSERT_EQ(PersonRegistry::getPersons(doc).size(), 3U);
        // Taken after the detection, so that the undo check compares with the text as it stood
        // just before Enter.
        const std::wstring before = doc->getContent();
        // The offset is searched for, not fixed, and lies just behind the word: a four-letter word
        // found at 0 gives 4.
        const int caret =
            static_cast<int>(before.find(c.paragraphEnd)) + static_cast<int>(c.paragraphEnd.size());
        Editor* editor = open(doc, caret);
        press(editor, WXK_RETURN);
        const int now = caretOf(editor);
        const auto speaker = PersonRegistry::getActivePersonAtCaret(doc, now);
        // The next line dereferences the optional, so the test has to stop here when no speaker is
        // found.
        ASSERT_TRUE(speaker.has_value());
        EXPECT_EQ((*speaker)->getName(), c.next);

        CommandRegistry::undo(project);
        EXPECT_EQ(doc->getContent(), before) << "one undo takes the whole break back";
        EXPECT_EQ(caretOf(editor), caret);
        // Each case builds its own document and editor, so this one is removed before the next
        // opens.
        editor->Destroy();
    }
}

}  // namespace
