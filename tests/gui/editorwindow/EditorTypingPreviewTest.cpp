// Typed characters on screen before the typing buffer is written: the caret block is painted
// with them as it will look once they are in the document, and the buffer's timer runs only
// while characters wait.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "commands/StylingCommand.h"
#include "data/Code.h"
#include "gui/draw/WindowCapture.h"
#include "utils/Definitions.h"

#include <wx/image.h>

#include <algorithm>
#include <functional>
#include <string>

using editorwintest::TypingTest;

namespace {

// Update() carries out the waiting repaints at once; without it the picture could still show the
// state before the last change.
wxImage shownOnScreen(Editor* editor)
{
    editor->Update();
    return WindowCapture::captureClientArea(editor);
}

// Images that are not valid or differ in size count as different, so a failed capture cannot pass
// for a match. The size check also keeps the comparison within both buffers.
bool samePixelsOnScreen(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
        return false;
    }
    // wxImage keeps three bytes per pixel, red, green and blue, hence the factor 3. Each side is
    // widened before the multiplication, so the product is not computed in int.
    const std::size_t bytes =
        static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight()) * 3U;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

class EditorTypingPreviewTest : public TypingTest {
protected:
    /// Paragraphs of a line each, the second coded over "coded words" and bold over "bold".
    void SetUp() override
    {
        // The first paragraph has 35 characters and its break is at 35, so "Here" starts at 36 and
        // "coded words" at 45.
        content = L"The first paragraph stays as it is.\u2029"
                  L"Here are coded words and bold ones.\u2029"
                  L"The last paragraph.";
        doc = textOf(content);
        code = Code::create(L"A", project);
        // Coding and bold are in place before the editor opens, so the pictures show them from the
        // first paint on.
        PassageCommand::executeNewCoding(doc, rangeOf(L"coded words"), code);
        StylingCommand::createInsertCommand(doc, rangeOf(L"bold"), Style::BOLD)->execute();
        editor = open(doc, 0);
        // No caret: its blinking would come between the pictures compared.
        editor->showCaret(false);
        WindowCapture::movePointerAway();
        ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
        // One minute is longer than a case takes, so the timer does not write the buffer in the
        // middle of a comparison; the tests call writeBuffer() themselves.
        editor->setTypingBufferInterval(60000);
    }

    // Finds the first occurrence in the original content, not in the document, so positions do not
    // shift while typed text is in it. The words have to occur in the content, since a failed
    // search is not handled.
    Range rangeOf(const std::wstring& words) const
    {
        return Range(static_cast<int>(content.find(words)), static_cast<int>(words.size()));
    }

    // The text as it was before any typing. The tests compare the document with it to see whether
    // characters still wait or an undo was complete.
    std::wstring content;
    std::shared_ptr<Text> doc;
    std::shared_ptr<Code> code;
    Editor* editor = nullptr;
};

TEST_F(EditorTypingPreviewTest, TypedCharactersShowBeforeTheWriteAsTheWrittenTextLooks)
{
    struct Case {
        const char* name;
        int caret;
        std::wstring typed;
        std::function<void()> before;
    };
    // The coding runs from 45 to 56. The first case types at 47, inside "coded", the second right
    // at the end, where it shows whether the coding's look extends to the new letters.
    const int coded = rangeOf(L"coded words").getStart();
    const int codedEnd = rangeOf(L"coded words").getEnd();
    const Case cases[] = {
        {"a letter inside a coded word", coded + 2, L"x", {}},
        {"letters at the end of the coding", codedEnd, L"yz", {}},
        {"a space and a word in bold text", rangeOf(L"bold").getStart() + 2, L" in", {}},
        {"a word at a paragraph's start", rangeOf(L"Here").getStart(), L"So ", {}},
        {"a letter with bold switched on", rangeOf(L"are").getStart(), L"b",
         [&] { editor->setToggleStyle(doc, rangeOf(L"are").getStart(), Style::BOLD); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPosition(each.caret, doc.get(), true);
        // Runs after the caret is placed, because the style is switched on for that position.
        // Cases without a step hold an empty function, which would throw if called.
        if (each.before) {
            each.before();
        }
        // Taken after the extra step, so any difference from the next picture comes from the
        // typing alone.
        const wxImage before = shownOnScreen(editor);
        ASSERT_FALSE(editor->isTypingBufferTimerRunning()) << "nothing waits: no timer";

        type(editor, each.typed);
        const wxImage typed = shownOnScreen(editor);
        // The picture above was taken while the document was still unchanged, so the letters in it
        // come from the buffer.
        EXPECT_EQ(doc->getContent(), content) << "the characters still wait in the buffer";
        EXPECT_TRUE(editor->isTypingBufferTimerRunning());
        EXPECT_LE(editor->getPaintedBlockCount(), 2) << "the caret block's rows only";
        EXPECT_FALSE(samePixelsOnScreen(before, typed));

        editor->writeBuffer();
        EXPECT_FALSE(editor->isTypingBufferTimerRunning());
        // Repaints the whole editor from the document, so the preview is compared with a fresh
        // painting and not with its own leftover pixels.
        editor->Refresh(true);
        EXPECT_TRUE(samePixelsOnScreen(typed, shownOnScreen(editor)));
        // Brings back the original text, on which the positions of the following cases rely.
        CommandRegistry::undo(project);
        ASSERT_EQ(doc->getContent(), content);
    }
}

TEST_F(EditorTypingPreviewTest, TypingThatWrapsTheLineIsWrittenAtOnce)
{
    const int end = rangeOf(L"ones").getEnd();
    editor->setCaretPosition(end, doc.get(), true);
    type(editor, L" and");
    ASSERT_EQ(doc->getContent(), content) << "still on its line";
    // Enough for a second line: what lies below moves, so the characters go into the text then.
    const std::wstring more(120, L'w');
    type(editor, more);
    // Compares only the five characters " andw": the waiting " and" and at least the first w must
    // have been written. How many more are in already depends on the width of the line.
    EXPECT_EQ(doc->getContent().compare(end, 5, L" andw"), 0);
    const wxImage typed = shownOnScreen(editor);
    editor->writeBuffer();
    // After the explicit write all 124 characters, 4 and 120, stand behind "ones".
    EXPECT_EQ(doc->getContent().compare(end, more.size() + 4, L" and" + more), 0);
    editor->Refresh(true);
    EXPECT_TRUE(samePixelsOnScreen(typed, shownOnScreen(editor)));
}

TEST_F(EditorTypingPreviewTest, OverASelectionTheCharactersWaitForTheWrite)
{
    editor->setCaretPosition(rangeOf(L"bold").getStart(), doc.get(), true);
    // Selects one character, the b of "bold".
    press(editor, WXK_RIGHT, wxMOD_SHIFT);
    ASSERT_TRUE(editor->hasSelections());
    type(editor, L"B");
    EXPECT_EQ(doc->getContent(), content);
    EXPECT_EQ(editor->getTypingBuffer(), "B");
    editor->writeBuffer();
    // The B has taken the place of the selected b, so the removal came with the write and not with
    // the key.
    EXPECT_NE(doc->getContent().find(L"and Bold"), std::wstring::npos);
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), content) << "one undo step";
}

}  // namespace
