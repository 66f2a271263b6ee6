// Typing into the editor: the typing buffer, the character handler, the hotkey and key tables,
// Backspace and Delete, word deletion, text substitutions, speaker detection, tab stops and
// the caret command.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Mnemonic.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/StyleList.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/FontName.h"
#include "utils/Definitions.h"

#include <wx/uiaction.h>

#include <string>
#include <vector>

using editorwintest::ActionSpy;
using editorwintest::TypingTest;

namespace {

class EditorTypingTest : public TypingTest {};

// ---- Typing buffer ----

TEST_F(EditorTypingTest, LettersWithinOneBufferPeriodAreOneInsertAndOneUndoStep)
{
    auto doc = textOf(L"Hello world");
    Editor* editor = open(doc, 5);
    // The letters go into the buffer; the document and its undo history are not touched yet.
    type(editor, L"abc");
    EXPECT_EQ(editor->getTypingBuffer(), "abc");
    EXPECT_EQ(doc->getContent(), L"Hello world") << "nothing is written before the tick";

    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), L"Helloabc world");
    // The caret moves by the three letters written, from 5 to 8.
    EXPECT_EQ(caretOf(editor), 8);
    EXPECT_TRUE(editor->getTypingBuffer().empty());

    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), L"Hello world") << "one undo takes back all three letters";
    CommandRegistry::redo(project);
    EXPECT_EQ(doc->getContent(), L"Helloabc world");
}

TEST_F(EditorTypingTest, AnEditBehindBlocksThatWaitForTheirLayoutShowsItsCaret)
{
    // A long text laid out lazily, the view at its top, the caret at its end: the blocks between
    // wait for their layout, so the heights the view knows of them are not yet theirs. What is
    // typed at the caret shows there, with the caret, once every block has its own height.
    auto doc =
        textOf(editorwintest::paragraphsOfTwoLengths(Editor::LAZY_LAYOUT_MIN_BLOCKS * 5, 30));
    Editor* editor = open(doc, 0);
    editor->setCaretPosition(doc->getContentLength(), doc.get(), true);
    // A condition of the test: with the layout already complete, the heights would be right and
    // the check below would show nothing.
    ASSERT_TRUE(editor->isLayoutPending());
    ASSERT_EQ(editor->getScrollPosition(), 0);
    type(editor, L"Y");
    editor->writeBuffer();
    ASSERT_EQ(doc->getContent().back(), L'Y');
    // Gives the blocks their own heights, which can move everything above the caret; the view has
    // to keep the caret inside nonetheless.
    editor->completeLayout();
    Block* block = editor->getBlockWithCaret();
    ASSERT_NE(block, nullptr);
    const wxRect caret = block->getCaretRect();
    // The caret's rectangle counts from the top of its block. Adding the block's top gives a
    // height in the whole content, which can be compared with the scroll position.
    const int top = editor->getBlockContentTop(block) + caret.y;
    const int view = editor->GetClientSize().y;
    EXPECT_GE(top, editor->getScrollPosition());
    EXPECT_LE(top + caret.height, editor->getScrollPosition() + view)
        << "the caret's line at " << top << ", the view from " << editor->getScrollPosition();
}

TEST_F(EditorTypingTest, RealKeyPressesTypeAtTheCaretAsOneUndoStep)
{
    auto doc = textOf(L"Hello world");
    Editor* editor = open(doc, 5);
    // Simulated keys go to whichever window has the focus, so the frame is raised and the focus
    // awaited before anything is typed.
    frame->Raise();
    editor->SetFocus();
    editorwintest::settleUntil([editor] { return editor->HasFocus(); });
    ASSERT_TRUE(editor->HasFocus());
    // The simulator waits for each key's processing: one buffer period covers all three.
    editor->setTypingBufferInterval(5000);
    wxUIActionSimulator simulator;
    simulator.Text("xyz");
    // The events arrive through the event loop, so the test waits for all three letters before it
    // writes the buffer.
    editorwintest::settleUntil([editor] { return editor->getTypingBuffer() == "xyz"; }, 2000);
    ASSERT_EQ(editor->getTypingBuffer(), "xyz");
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), L"Helloxyz world");
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), L"Hello world");
}

TEST_F(EditorTypingTest, TypingOverASelectionReplacesItAndOneUndoRestoresBoth)
{
    auto doc = textOf(L"Hello world");
    Editor* editor = open(doc, 11);
    // This overload takes start and end, unlike Range with its start and length: 6 to 11 is
    // "world".
    editor->addSelection(doc, 6, 11);
    type(editor, L"there");
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), L"Hello there");
    EXPECT_FALSE(editor->hasSelections());
    // One undo has to remove "there" and bring "world" back, so removal and insertion are a single
    // step.
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), L"Hello world");
}

TEST_F(EditorTypingTest, TypingBeforeASpeakerMarkInsideAParagraphBreaksThePargraphBeforeIt)
{
    auto doc = textOf(std::wstring(L"ab") + PERSON_CHAR + L"cd");
    Editor* editor = open(doc, 2);
    // The mark at 2 does not open its paragraph, so the caret in front of it does not count as
    // standing on a marker, and typing is allowed.
    EXPECT_FALSE(editor->isCaretOnPersonMarker(editor->getBlockWithCaret()));
    type(editor, L"x");
    editor->writeBuffer();
    // The x joins "ab" and a break is put before the mark, so that the speaker's turn starts a
    // paragraph: "ab@cd" becomes "abx|@cd" in the shorthand of '|' for the break and '@' for the
    // mark.
    EXPECT_EQ(doc->getContent(), std::wstring(L"abx") + PAR_CHAR + PERSON_CHAR + L"cd");
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), std::wstring(L"ab") + PERSON_CHAR + L"cd");
}

TEST_F(EditorTypingTest, AMarkThatOpensAParagraphRefusesTypedCharacters)
{
    auto doc = textOf(std::wstring(L"ab") + PAR_CHAR + PERSON_CHAR + L"cd");
    // Position 3 is the mark itself, right behind the break at 2. A character typed here would
    // come between the break and the mark, and the mark would no longer open its paragraph.
    Editor* editor = open(doc, 3);
    type(editor, L"x");
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), std::wstring(L"ab") + PAR_CHAR + PERSON_CHAR + L"cd");
}

TEST_F(EditorTypingTest, BoldSwitchedOnAtTheCaretStylesTheTypedTextThere)
{
    auto doc = textOf(L"Hello world");
    Editor* editor = open(doc, 5);
    press(editor, 'B', wxMOD_CONTROL);
    // The value is a set of bits: in these tests bold is 1, italic 2 and strikethrough 8.
    EXPECT_EQ(editor->getToggleStyle(), 1);
    type(editor, L"xy");
    editor->writeBuffer();
    EXPECT_EQ(doc->getStyles().getStyle(5), Style::BOLD);
    EXPECT_EQ(doc->getStyles().getStyle(6), Style::BOLD);
    // In "Helloxy world" the typed letters are at 5 and 6 and the old w is at 8, which must stay
    // plain.
    EXPECT_EQ(doc->getStyles().getStyle(8), Style::NONE);

    // Elsewhere the armed style does not apply; pressed twice at one place it is disarmed.
    editor->setCaretPosition(0, doc.get(), true);
    type(editor, L"z");
    editor->writeBuffer();
    EXPECT_EQ(doc->getStyles().getStyle(0), Style::NONE);
    press(editor, 'I', wxMOD_CONTROL);
    press(editor, 'I', wxMOD_CONTROL);
    EXPECT_EQ(editor->getToggleStyle(), 0);
    press(editor, 'B', wxMOD_CONTROL);
    editor->setCaretPosition(3, doc.get(), true);
    press(editor, 'I', wxMOD_CONTROL);
    // Bold was armed at another position. Had it been kept, the value would be 1 and 2 together,
    // 3.
    EXPECT_EQ(editor->getToggleStyle(), 2) << "another position arms the new style alone";
}

TEST_F(EditorTypingTest, ADocumentThatRefusesEditingKeepsItsContent)
{
    auto doc = textOf(L"Hello world");
    doc->setUserTextEditingEnabled(false);
    Editor* editor = open(doc, 5);
    // Typing, Backspace, Delete and Enter reach the text by different ways, so each is tried
    // against the lock.
    type(editor, L"abc");
    editor->writeBuffer();
    press(editor, WXK_BACK);
    press(editor, WXK_DELETE);
    press(editor, WXK_RETURN);
    EXPECT_EQ(doc->getContent(), L"Hello world");
    // The refused letters are dropped; left in the buffer, they could be written once editing is
    // allowed again.
    EXPECT_TRUE(editor->getTypingBuffer().empty());
}

TEST_F(EditorTypingTest, KeysThatTypeNoCharacterTypeNothingInTextsAndMemos)
{
    auto text = textOf(L"Hello world");
    auto memo = DocumentRegistry::createMemo(text, L"A note", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    text->addMemo(memo);
    // The keys of a keyboard that type no character (the lock keys left out: they would stay
    // switched for the other tests), alone and with Alt, as X delivers them.
    std::vector<int> keys = {WXK_INSERT,        WXK_PAUSE,        WXK_PRINT,
                             WXK_NUMPAD_INSERT, WXK_NUMPAD_BEGIN, WXK_CLEAR};
    for (int f = WXK_F1; f <= WXK_F12; ++f) {
        keys.push_back(f);
    }
    // The same keys go to the text and to a memo attached to it, since both have to ignore them.
    for (const std::shared_ptr<Document>& document :
         {std::static_pointer_cast<Document>(text), std::static_pointer_cast<Document>(memo)}) {
        SCOPED_TRACE(document == memo ? "memo" : "text");
        const std::wstring before = document->getContent();
        Editor* editor = open(document, 5);
        // Keeps the timer from emptying the buffer while the many keys are sent; the comparison
        // with "z" below needs everything typed to be there still.
        editor->setTypingBufferInterval(60000);
        frame->Raise();
        editor->SetFocus();
        ASSERT_TRUE(editorwintest::settleUntil([&] { return editor->HasFocus(); }));
        wxUIActionSimulator simulator;
        for (const int key : keys) {
            for (const int modifiers : {wxMOD_NONE, wxMOD_ALT}) {
                simulator.Char(key, modifiers);
            }
        }
        // A letter after them: once it is in, every key before it has been handled.
        simulator.Char('z');
        // Losing the focus ends the wait as well, because the z could then no longer arrive; the
        // next check reports the failure.
        ASSERT_TRUE(editorwintest::settleUntil(
            [&] { return editor->getTypingBuffer().EndsWith("z") || !editor->HasFocus(); }));
        // An exact comparison: anything typed by one of the earlier keys would stand before the z.
        EXPECT_EQ(editor->getTypingBuffer(), "z");
        editor->writeBuffer();
        std::wstring expected = before;
        // At 5 the text becomes "Helloz world" and the memo "A notze".
        expected.insert(5, L"z");
        EXPECT_EQ(document->getContent(), expected);
        editor->Destroy();
    }
}

TEST_F(EditorTypingTest, PlaceholdersAndImpossibleKeypadNumbersTypeNothing)
{
    auto doc = textOf(L"ab");
    Editor* editor = open(doc, 1);
    type(editor, std::wstring(1, TS_CHAR) + PERSON_CHAR);
    EXPECT_TRUE(editor->getTypingBuffer().empty()) << "placeholders are dropped";

    struct Case {
        // Pressed on the keypad one after the other while Alt is held; together they are the
        // decimal number of a character. 2, 3, 3 is 233, U+00E9, and 9, 7 is 97, the letter a.
        // 55296 is U+D800, the first surrogate, and 1114112 is one above the last code point,
        // 1114111.
        std::vector<int> digits;
        std::wstring typed;
    };
    const Case cases[] = {
        {{2, 3, 3}, L"\u00e9"},       {{9, 7}, L"a"}, {{0, 0}, L""},
        {{5, 5, 2, 9, 6}, L""},        // a surrogate
        {{6, 2, 5, 8, 1}, L""},        // the timestamp placeholder
        {{6, 2, 5, 8, 2}, L""},        // the speaker placeholder
        {{1, 1, 1, 4, 1, 1, 2}, L""},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.digits));
        // Empties the buffer of the character typed by the case before, so the check sees this
        // case alone.
        editor->writeBuffer();
        for (const int digit : c.digits) {
            send(editor, wxEVT_KEY_DOWN, WXK_NUMPAD0 + digit, wxMOD_ALT, WXK_NONE);
            send(editor, wxEVT_KEY_UP, WXK_NUMPAD0 + digit, wxMOD_ALT, WXK_NONE);
        }
        // Letting go of Alt ends the number. The digits so far are only collected, so the buffer
        // is compared after this event.
        send(editor, wxEVT_KEY_UP, WXK_ALT, wxMOD_NONE, WXK_NONE);
        EXPECT_EQ(editor->getTypingBuffer().ToStdWstring(), c.typed);
    }
}

// ---- The hotkey and key tables ----

struct HotkeyCase {
    // Becomes part of the test's name, where googletest wants letters and digits only and no name
    // twice.
    const char* name;
    int code;
    int modifiers;
    // Selects "alpha", 0 to 5, before the key; the caret's start position is 6 in every row.
    bool withSelection;
    /// Content after the key (with the buffer written).
    std::wstring content;
    // What is armed after the key: 0 for nothing, otherwise the bit of the style.
    int toggleStyle;
    // Position 0 lies in the selected "alpha", so it shows whether the key styled the selection or
    // merely armed a style.
    Style styleAt0;
    bool selectionsAfter;
    // Whether the key raised EDITOR_TYPING at all; how often does not matter.
    bool typingAnnounced;
};

class EditorHotkeyTableTest : public TypingTest, public testing::WithParamInterface<HotkeyCase> {};

TEST_P(EditorHotkeyTableTest, EachKeyRunsItsActionAndAnnouncesAsItsRowSays)
{
    const HotkeyCase& c = GetParam();
    auto doc = textOf(L"alpha beta gamma");
    // Caret 6 is between the blank and "beta": Backspace takes the blank, giving "alphabeta
    // gamma", Delete takes the b, giving "alpha eta gamma".
    Editor* editor = open(doc, 6);
    if (c.withSelection) {
        editor->addSelection(doc, 0, 5);
    }
    // Connected after the selection is made, so that it counts what the key raises and nothing
    // from the preparation.
    ActionSpy spy(editor, {EditorAction::EDITOR_TYPING});
    press(editor, c.code, c.modifiers);
    // Writes whatever the key has typed, so a shortcut wrongly taken for a character would show up
    // in the content.
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), c.content);
    EXPECT_EQ(editor->getToggleStyle(), c.toggleStyle);
    EXPECT_EQ(doc->getStyles().getStyle(0), c.styleAt0);
    EXPECT_EQ(editor->hasSelections(), c.selectionsAfter);
    EXPECT_EQ(spy[EditorAction::EDITOR_TYPING] > 0, c.typingAnnounced);
}

// The expected content of keys that change no text. It has to match the text the table test opens.
const std::wstring ORIGINAL = L"alpha beta gamma";

// Without a selection a style key arms its bit and leaves position 0 plain; with one it styles the
// selection and arms nothing. Word deletion backward from 6 takes "alpha" with its blank, forward
// it takes "beta" and leaves both blanks. Only showing or hiding the codings and Escape announce
// no typing; Ctrl+X without a selection announces it although the text stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorHotkeyTableTest,
    testing::Values(
        HotkeyCase{"BoldArms", 'B', wxMOD_CONTROL, false, ORIGINAL, 1, Style::NONE, false, true},
        HotkeyCase{"BoldStyles", 'B', wxMOD_CONTROL, true, ORIGINAL, 0, Style::BOLD, true, true},
        HotkeyCase{"ItalicArms", 'I', wxMOD_CONTROL, false, ORIGINAL, 2, Style::NONE, false, true},
        HotkeyCase{"UnderlineStyles", 'U', wxMOD_CONTROL, true, ORIGINAL, 0, Style::UNDERLINE, true,
                   true},
        HotkeyCase{"StrikeArms", 'D', wxMOD_CONTROL, false, ORIGINAL, 8, Style::NONE, false, true},
        HotkeyCase{"WordBackward", WXK_BACK, wxMOD_ALT, false, L"beta gamma", 0, Style::NONE, false,
                   true},
        HotkeyCase{"WordForward", WXK_DELETE, wxMOD_ALT, false, L"alpha  gamma", 0, Style::NONE,
                   false, true},
        // As in GTK's own text fields.
        HotkeyCase{"WordBackwardWithControl", WXK_BACK, wxMOD_CONTROL, false, L"beta gamma", 0,
                   Style::NONE, false, true},
        HotkeyCase{"WordForwardWithControl", WXK_DELETE, wxMOD_CONTROL, false, L"alpha  gamma", 0,
                   Style::NONE, false, true},
        HotkeyCase{"SelectAll", 'A', wxMOD_CONTROL, false, ORIGINAL, 0, Style::NONE, true, true},
        HotkeyCase{"CutWithSelection", 'X', wxMOD_CONTROL, true, L" beta gamma", 0, Style::NONE,
                   false, true},
        HotkeyCase{"CutWithoutSelectionIsAControlCharacter", 'X', wxMOD_CONTROL, false, ORIGINAL, 0,
                   Style::NONE, false, true},
        HotkeyCase{"CopyKeepsTheSelection", 'C', wxMOD_CONTROL, true, ORIGINAL, 0, Style::NONE,
                   true, true},
        HotkeyCase{"ShowHideCodings", 'L', wxMOD_CONTROL | wxMOD_SHIFT, false, ORIGINAL, 0,
                   Style::NONE, false, false},
        HotkeyCase{"Escape", WXK_ESCAPE, wxMOD_NONE, true, ORIGINAL, 0, Style::NONE, false, false},
        HotkeyCase{"Backspace", WXK_BACK, wxMOD_NONE, false, L"alphabeta gamma", 0, Style::NONE,
                   false, true},
        HotkeyCase{"BackspaceDeletesTheSelection", WXK_BACK, wxMOD_NONE, true, L" beta gamma", 0,
                   Style::NONE, false, true},
        HotkeyCase{"Delete", WXK_DELETE, wxMOD_NONE, false, L"alpha eta gamma", 0, Style::NONE,
                   false, true}),
    [](const testing::TestParamInfo<HotkeyCase>& info) { return std::string(info.param.name); });

TEST_F(EditorTypingTest, AltGrCharactersAreTypedNotTakenAsShortcuts)
{
    auto doc = textOf(L"ab");
    Editor* editor = open(doc, 1);
    // AltGr arrives as Ctrl+Alt: "@" on Q, "€" on E, "ą" on A of a Polish layout.
    press(editor, 'Q', wxMOD_CONTROL | wxMOD_ALT, L'@');
    press(editor, 'E', wxMOD_CONTROL | wxMOD_ALT, wxChar(0x20AC));
    press(editor, 'A', wxMOD_CONTROL | wxMOD_ALT, wxChar(0x0105));
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(), L"a@\u20ac\u0105b");
    EXPECT_FALSE(editor->hasSelections()) << "Ctrl+Alt+A is not select-all";
}

TEST_F(EditorTypingTest, BackspaceAndDeleteStopAtTheBordersOfABlockGroup)
{
    auto doc = textOf(std::wstring(L"one") + PAR_CHAR + L"two" + PAR_CHAR + L"three");
    Editor* editor = makeEditor();
    // Start 4 and length 3: of "one", "two" and "three" the editor shows only "two". The breaks at
    // 3 and 7 belong to the document but lie outside this group.
    editor->addText(doc, 4, 3, false, nullptr);  // the second paragraph alone
    editor->renderAll(false, "");
    editor->notifyEditorAction(EditorAction::ACTIVE);
    const std::wstring before = doc->getContent();

    editor->setCaretPosition(4, doc.get(), true);
    // An ordinary Backspace at 4 would remove the break at 3 and join "two" to a paragraph the
    // editor does not show.
    press(editor, WXK_BACK);
    EXPECT_EQ(doc->getContent(), before) << "Backspace at the group's start";
    editor->setCaretPosition(7, doc.get(), true);
    // The same at the other end: Delete at 7 would remove the break in front of "three".
    press(editor, WXK_DELETE);
    EXPECT_EQ(doc->getContent(), before) << "Delete at the group's end";

    // The caret is still at 7. Inside the group Backspace works as usual and takes the o at 6, so
    // the two refusals above come from the borders.
    press(editor, WXK_BACK);
    EXPECT_EQ(doc->getContent(), std::wstring(L"one") + PAR_CHAR + L"tw" + PAR_CHAR + L"three");
    EXPECT_EQ(caretOf(editor), 6);
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), before);
    EXPECT_EQ(caretOf(editor), 7) << "undo puts the caret back";
}

TEST_F(EditorTypingTest, BackspaceJoiningTwoParagraphsTakesTheSpeakerMarkAlong)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    auto doc = textOf(std::wstring(L"one") + PAR_CHAR + L"two");
    Editor* editor = open(doc, 4);
    // The colon turns "B" at the paragraph's start into a speaker mark. The content is compared
    // right away, without a call to writeBuffer().
    type(editor, L"B:");
    ASSERT_EQ(doc->getContent(), std::wstring(L"one") + PAR_CHAR + PERSON_CHAR + L"two");
    const std::wstring marked = doc->getContent();

    // Position 4 is the mark, directly behind the break at 3. Removing the break alone would leave
    // a speaker mark in the middle of "onetwo".
    editor->setCaretPosition(4, doc.get(), true);
    press(editor, WXK_BACK);
    EXPECT_EQ(doc->getContent(), L"onetwo") << "the break goes with the mark after it";
    EXPECT_EQ(caretOf(editor), 3);
    CommandRegistry::undo(project);
    // Break and mark come back with a single undo.
    EXPECT_EQ(doc->getContent(), marked);
}

// ---- Word deletion ----

TEST_F(EditorTypingTest, WordDeletionTakesTheWordBesideTheCaret)
{
    struct Case {
        int caret;
        bool forward;
        std::wstring after;
    };
    // Only the part of the word on the chosen side goes: from 8, inside "beta", backward takes
    // "be" and forward takes "ta". Forward from 5 takes the blank and "beta" together, from 6 just
    // "beta", which leaves two blanks. At 0 backward and 16 forward there is nothing to take, and
    // backward from 1 the text stays whole as well.
    const Case cases[] = {
        {0, false, L"alpha beta gamma"}, {1, false, L"alpha beta gamma"},
        {10, false, L"alpha  gamma"},    {8, false, L"alpha ta gamma"},
        {5, true, L"alpha gamma"},       {6, true, L"alpha  gamma"},
        {8, true, L"alpha be gamma"},    {16, true, L"alpha beta gamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caret << (c.forward ? " forward" : " backward"));
        auto doc = textOf(L"alpha beta gamma");
        Editor* editor = open(doc, c.caret);
        editor->deleteWord(c.forward);
        EXPECT_EQ(doc->getContent(), c.after);
        // A case that deleted nothing has added no step, so an undo there would reach for
        // something older.
        if (doc->getContent() != L"alpha beta gamma") {
            CommandRegistry::undo(project);
            EXPECT_EQ(doc->getContent(), L"alpha beta gamma");
        }
        editor->Destroy();
    }
}

// ---- Text substitutions ----

TEST_F(EditorTypingTest, ATextSubstitutionReplacesTheAbbreviationAsOneUndoStep)
{
    // The part from "<--" on is a note and is not inserted, nor is the blank before it: the result
    // "x kind regards " has one blank at its end, the one typed.
    Mnemonics::getInstance().addNewMnemonic(Mnemonic("mfg", "kind regards <-- a note"));
    // %para% stands for a paragraph break in the inserted text.
    Mnemonics::getInstance().addNewMnemonic(Mnemonic("pp", "one%para%two"));
    // With nothing before the note the abbreviation is replaced by nothing, so "x cut " becomes x
    // and two blanks.
    Mnemonics::getInstance().addNewMnemonic(Mnemonic("cut", "<--nothing"));
    struct Case {
        GlobalMode mode;
        std::wstring typed;
        std::wstring after;
    };
    // The blank typed after the abbreviation triggers the replacement. It depends on upper and
    // lower case, as "MFG" stays, and on the transcription mode, as "mfg" stays in the analysis
    // mode.
    const Case cases[] = {
        {GlobalMode::TRANSCRIPTION, L"mfg ", L"x kind regards "},
        {GlobalMode::TRANSCRIPTION, L"MFG ", L"x MFG "},
        {GlobalMode::ANALYSIS, L"mfg ", L"x mfg "},
        {GlobalMode::TRANSCRIPTION, L"pp ", std::wstring(L"x one") + PAR_CHAR + L"two "},
        {GlobalMode::TRANSCRIPTION, L"cut ", L"x  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed);
        GlobalModeHolder::set(c.mode);
        auto doc = textOf(L"x ");
        Editor* editor = open(doc, 2);
        type(editor, c.typed);
        editor->writeBuffer();
        EXPECT_EQ(doc->getContent(), c.after);
        // Where the typed text stands unchanged nothing was replaced, and there is no substitution
        // to undo.
        if (c.after != std::wstring(L"x ") + c.typed) {
            // Undo: first the space, then the whole substitution with the caret.
            CommandRegistry::undo(project);
            CommandRegistry::undo(project);
            // Drops the blank at the end, which the first undo has already taken back.
            std::wstring abbreviation = c.typed.substr(0, c.typed.size() - 1);
            EXPECT_EQ(doc->getContent(), L"x " + abbreviation);
            // The text starts with two characters, so the caret returns to 5 behind "mfg" and to 4
            // behind "pp".
            EXPECT_EQ(caretOf(editor), static_cast<int>(2 + abbreviation.size()));
        }
        editor->Destroy();
    }
}

// ---- Speaker detection, tabs, Enter variants ----

TEST_F(EditorTypingTest, AColonAfterANameAtAParagraphStartMakesASpeaker)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    auto doc = textOf(std::wstring(L"x") + PAR_CHAR);
    Editor* editor = open(doc, 2);
    type(editor, L"Anna:");
    editor->writeBuffer();
    // Name and colon are gone from the text; the single mark at 2 stands for them, and the name is
    // kept with the person.
    EXPECT_EQ(doc->getContent(), std::wstring(L"x") + PAR_CHAR + PERSON_CHAR);
    const auto person = PersonRegistry::getPerson(doc, 2);
    // Stops the test if no person was found, since the next line reads the value.
    ASSERT_TRUE(person.has_value());
    EXPECT_EQ((*person)->getName(), L"Anna");

    // A colon after more words than the preference allows is typed.
    type(editor, L" one two three four:");
    editor->writeBuffer();
    EXPECT_EQ(doc->getContent(),
              std::wstring(L"x") + PAR_CHAR + PERSON_CHAR + L" one two three four:");
}

TEST_F(EditorTypingTest, TabFillsToTheNextStopOfFourWithTheFixedWidthFont)
{
    auto doc = textOf(L"a");
    Editor* editor = open(doc, 1);
    const wxFont* fixed = Fonts::getFont(FontName::FONT_9);
    ASSERT_NE(fixed, nullptr);
    // Text and caret are set up again after the font changes, because the tab stops are checked
    // under the fixed-width font.
    editor->setFont(*fixed);
    editor->renderAll(false, "");
    editor->setCaretPosition(1, doc.get(), true);
    press(editor, WXK_TAB);
    editor->writeBuffer();
    // From column 1 the next stop is 4, so the tab becomes three blanks.
    EXPECT_EQ(doc->getContent(), L"a   ");
    press(editor, WXK_TAB);
    editor->writeBuffer();
    // At column 4 the tab moves on to 8 and fills four blanks instead of none.
    EXPECT_EQ(doc->getContent(), L"a       ") << "at a stop: four";
}

TEST_F(EditorTypingTest, ShiftEnterTypesALineFeedAndSuppressedEnterBreaksNothing)
{
    auto doc = textOf(L"ab");
    Editor* editor = open(doc, 1);
    ActionSpy spy(editor, {EditorAction::ENTER_PRESSED});
    press(editor, WXK_RETURN, wxMOD_SHIFT);
    editor->writeBuffer();
    // Shift+Enter puts a line feed into the same paragraph, not a paragraph break.
    EXPECT_EQ(doc->getContent(), L"a\nb");

    editor->setSuppressEnter(true);
    press(editor, WXK_RETURN);
    EXPECT_EQ(doc->getContent(), L"a\nb");
    // The count of 1 belongs to the suppressed Enter alone; Shift+Enter before it was not
    // announced as Enter.
    EXPECT_EQ(spy[EditorAction::ENTER_PRESSED], 1) << "announced all the same";
    // Suppression is still switched on here, and the break comes all the same, behind the line
    // feed where the caret stands.
    press(editor, WXK_NUMPAD_ENTER, wxMOD_NONE, WXK_RETURN);
    EXPECT_EQ(doc->getContent(), std::wstring(L"a\n") + PAR_CHAR + L"b")
        << "keypad Enter always breaks";
}

// ---- Caret command ----

TEST_F(EditorTypingTest, TheCaretCommandMovesTheActiveEditorsCaretAndBack)
{
    auto doc = textOf(L"Hello world");
    auto command = EditorCommand::createSetCaretCommand(doc, 3, 9, 9);
    command->execute();  // no editor is active: nothing moves, nothing breaks

    Editor* editor = open(doc, 8);
    // The command works on the active editor, so the test first makes sure that opening the editor
    // has made it the active one.
    ASSERT_EQ(EditorSyncController::getInstance().getActiveEditor(), editor);
    // None of the numbers passed is 8, so the position that the undo returns to comes from the
    // editor's caret and not from these arguments.
    auto move = EditorCommand::createSetCaretCommand(doc, 2, 0, 9);
    move->execute();
    EXPECT_EQ(caretOf(editor), 2);
    CommandRegistry::undo(project);
    EXPECT_EQ(caretOf(editor), 8);
    CommandRegistry::redo(project);
    EXPECT_EQ(caretOf(editor), 2);
}

}  // namespace
