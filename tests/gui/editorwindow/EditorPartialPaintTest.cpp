// Partial repaints: after each change the editor repaints only the area its refresh requests
// asked for, and that area must hold everything the change altered. Each case compares what the
// screen shows after the change's own repaint with what it shows after a repaint of everything.
// In a long text an edit lays out only what it changed, and a new width or zoom the text in view
// first; what the screen and the layout show after them is what a layout of everything shows.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/SpeakerDetection.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/TypeFilter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using editorwintest::TypingTest;

namespace {

/// The editor's client area as the screen shows it once its pending repaints are done.
wxImage shownNow(Editor* editor)
{
    editor->Update();
    return WindowCapture::captureClientArea(editor);
}

/// The same after a repaint of everything.
wxImage shownAfterFullRepaint(Editor* editor)
{
    editor->Refresh(true);
    return shownNow(editor);
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) {
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight()) * 3U;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

class EditorPartialPaintTest : public TypingTest {
protected:
    /// An editor on a hidden page of the shown frame, as the text view's while a project opens:
    /// it has no width yet when `doc` is put in.
    Editor* hiddenEditorWith(const std::shared_ptr<Document>& doc)
    {
        auto* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        editor->Hide();
        frame->GetSizer()->Add(editor, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        editorwintest::waitUntilShown(frame);
        editor->clear();
        editor->addText(doc, 0, 0, false, nullptr);
        return editor;
    }
};

TEST_F(EditorPartialPaintTest, EachChangeRepaintsWhatItAlteredAndTypingOnlyItsParagraph)
{
    std::wstring content;
    for (int p = 0; p < 12; ++p) {
        content += L"Paragraph " + std::to_wstring(p) +
                   L" holds a few words that the test types into and codes.";
        content += p < 11 ? L"\u2029" : L"";
    }
    auto doc = textOf(content);
    auto code = Code::create(L"A", project);
    Editor* editor = open(doc, 70);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
    ASSERT_GT(editor->getPaintedBlockCount(), 6);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool onlyAFewBlocks;
    };
    const Case cases[] = {
        {"one letter typed",
         [&] {
             type(editor, L"x");
             editor->writeBuffer();
         },
         true},
        {"another letter",
         [&] {
             type(editor, L"y");
             editor->writeBuffer();
         },
         true},
        {"caret right", [&] { press(editor, WXK_RIGHT); }, true},
        {"caret down", [&] { press(editor, WXK_DOWN); }, true},
        {"caret to the line end", [&] { press(editor, WXK_END); }, true},
        {"caret a paragraph down", [&] { press(editor, WXK_DOWN, wxMOD_CONTROL); }, true},
        {"a click into another paragraph",
         [&] {
             for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                 wxMouseEvent event(type);
                 event.SetPosition(wxPoint(300, 330));
                 event.SetEventObject(editor);
                 editor->ProcessWindowEvent(event);
             }
         },
         true},
        {"enough letters to wrap the line",
         [&] {
             type(editor, std::wstring(80, L'w'));
             editor->writeBuffer();
         },
         false},
        {"a coding made", [&] { PassageCommand::executeNewCoding(doc, Range(75, 30), code); },
         true},
        {"the coding's range changed",
         [&] {
             const auto coding = PassageRegistry::getCodings(doc).front();
             PassageCommand::executeModifyCoding(coding, Range(70, 10));
         },
         true},
        {"Backspace", [&] { press(editor, WXK_BACK); }, true},
        {"Enter", [&] { press(editor, WXK_RETURN); }, false},
        {"Shift+Enter (a line feed)", [&] { press(editor, WXK_RETURN, wxMOD_SHIFT); }, false},
        {"a timestamp at the caret", [&] { ASSERT_TRUE(editor->insertTimestamp(61000)); }, false},
        {"Backspace joining two paragraphs",
         [&] {
             press(editor, WXK_DOWN, wxMOD_CONTROL);
             press(editor, WXK_BACK);
         },
         false},
        {"undo", [&] { CommandRegistry::undo(project); }, false},
        {"undo again", [&] { CommandRegistry::undo(project); }, false},
        {"selection with Shift", [&] { press(editor, WXK_RIGHT, wxMOD_SHIFT); }, false},
        {"caret left, the selection gone", [&] { press(editor, WXK_LEFT); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        const wxImage partial = shownNow(editor);
        const int painted = editor->getPaintedBlockCount();
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        if (each.onlyAFewBlocks) {
            // At most two lines were asked for, with the blocks their edges touch.
            EXPECT_LE(painted, 4);
        }
    }
}

/// The same after every block was laid out without keeping its lines, so that the paint builds
/// each text anew; the editor lays them out again afterwards.
wxImage shownWhenBuiltAnew(Editor* editor)
{
    for (Block* block = editor->getFirstBlock(); block != nullptr; block = block->getNextBlock()) {
        block->render(block->getCurrentStyledText(), block->getSize().GetWidth());
    }
    const wxImage shown = shownAfterFullRepaint(editor);
    editor->renderAll(false, wxEmptyString);
    editor->completeLayout();
    return shown;
}

TEST_F(EditorPartialPaintTest, ALongParagraphRepaintedWithItsKeptTextLooksAsWhenBuiltAnew)
{
    // One paragraph of many lines with overlapping codings, so that underline rows, search
    // backgrounds and a selection lie across the lines shown.
    std::wstring content;
    for (int k = 0; k < 80; ++k) {
        content += L"Sentence " + std::to_wstring(k) + L" holds words the test codes and finds. ";
    }
    auto doc = textOf(content);
    ASSERT_GE(doc->getContentLength(), Editor::KEPT_PAINT_MIN_CHARS);
    auto first = Code::create(L"A", project);
    auto second = Code::create(L"B", project);
    PassageCommand::executeNewCoding(doc, Range(20, 300), first);
    PassageCommand::executeNewCoding(doc, Range(150, 400), second);
    Editor* editor = open(doc, 70);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a repaint without change", [] {}},
        {"a search term set", [&] { editor->setSearchString(L"words", 0); }},
        {"another term", [&] { editor->setSearchString(L"codes", 0); }},
        {"a coding made", [&] { PassageCommand::executeNewCoding(doc, Range(60, 200), first); }},
        {"a selection with Shift", [&] { press(editor, WXK_RIGHT, wxMOD_SHIFT); }},
        {"the selection gone", [&] { press(editor, WXK_LEFT); }},
        {"a letter typed",
         [&] {
             type(editor, L"x");
             editor->writeBuffer();
         }},
        {"the term cleared", [&] { editor->setSearchString(L"", 0); }},
        {"Enter", [&] { press(editor, WXK_RETURN); }},
        {"Backspace joining the paragraphs again", [&] { press(editor, WXK_BACK); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        // Twice: the first paint after a change may build the text, the second keeps it (the
        // paragraph's long part, once Enter split it).
        shownAfterFullRepaint(editor);
        Block* block = editor->getFirstBlock();
        ASSERT_NE(block, nullptr);
        for (Block* b = block; b != nullptr; b = b->getNextBlock()) {
            block = b->getLength() > block->getLength() ? b : block;
        }
        ASSERT_FALSE(block->getCurrentStyledText().empty());
        const StyledToken* token = block->getCurrentStyledText().getTokens().front().get();
        const wxImage kept = shownAfterFullRepaint(editor);
        EXPECT_EQ(block->getCurrentStyledText().getTokens().front().get(), token)
            << "the second paint builds no text";
        EXPECT_TRUE(samePixels(kept, shownWhenBuiltAnew(editor)));
    }

    // Characters still in the typing buffer show as they show once written: nothing moves when
    // the buffer is written.
    editor->setTypingBufferInterval(60 * 1000);
    for (const std::wstring typed : {L"z", L"two words ", L" ", L"joined"}) {
        SCOPED_TRACE(std::string(typed.begin(), typed.end()));
        type(editor, typed);
        const wxImage buffered = shownAfterFullRepaint(editor);
        ASSERT_FALSE(doc->getContent().find(typed + L"words") == 0);
        editor->writeBuffer();
        EXPECT_TRUE(samePixels(buffered, shownAfterFullRepaint(editor)));
    }
}

TEST_F(EditorPartialPaintTest, ALayoutInSlicesEqualsTheLayoutAtOnce)
{
    // Enough paragraphs for the chain to wait for idle slices (five times the least, so that even
    // a 5 ms slice of an optimised build ends before the last block), every fiftieth a long one,
    // so that slices end before a long block as well as after short ones.
    const int count = Editor::LAZY_LAYOUT_MIN_BLOCKS * 5;
    auto doc = textOf(editorwintest::paragraphsOfTwoLengths(count, 60));
    Editor* editor = open(doc, 0);
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    struct Laid {
        int top;
        wxSize size;
        LineMap lineStarts;
        LineMap lineEnds;
        bool operator==(const Laid&) const = default;
    };
    const auto laidOut = [editor] {
        std::vector<Laid> blocks;
        for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            blocks.push_back({editor->getBlockContentTop(b), b->getSize(), b->getLineStarts(),
                              b->getLineEnds()});
        }
        return blocks;
    };
    editor->renderAll(false, wxEmptyString);
    editor->completeLayout();
    const std::vector<Laid> atOnce = laidOut();
    const int heightAtOnce = editor->getContentHeight();
    ASSERT_EQ(atOnce.size(), static_cast<std::size_t>(count));
    for (const int milliseconds : {1, 2, 5}) {
        SCOPED_TRACE(milliseconds);
        editor->renderAll(false, wxEmptyString);
        ASSERT_TRUE(editor->isLayoutPending());
        int slices = 1;
        // Every slice lays out a block at least.
        while (!editor->layoutSlice(milliseconds) && slices <= count) {
            ++slices;
        }
        EXPECT_FALSE(editor->isLayoutPending());
        EXPECT_GT(slices, 1);
        EXPECT_EQ(editor->getContentHeight(), heightAtOnce);
        EXPECT_TRUE(laidOut() == atOnce);
    }
}

/// The editor's index against a walk of the chain: every block in its slot with the top the
/// heights above it give, and the content as high as all blocks with the margins.
void expectIndexMatchesWalk(Editor* editor)
{
    const std::vector<Block*>& indexed = editor->getIndexedBlocks();
    Block* first = editor->getFirstBlock();
    ASSERT_NE(first, nullptr);
    const int marginTop = editor->getBlockContentTop(first);
    ASSERT_GE(marginTop, 0);
    int top = marginTop;
    std::size_t slot = 0;
    for (Block* block = first; block != nullptr; block = block->getNextBlock(), ++slot) {
        ASSERT_LT(slot, indexed.size());
        EXPECT_EQ(indexed[slot], block) << "slot " << slot;
        EXPECT_EQ(block->getIndexSlot(), static_cast<int>(slot));
        EXPECT_EQ(editor->getBlockContentTop(block), top) << "slot " << slot;
        top += block->getSize().GetHeight();
    }
    EXPECT_EQ(slot, indexed.size());
    EXPECT_GE(editor->getContentHeight(), top);
}

/// Numbered paragraphs of a line or two each.
std::wstring numberedParagraphs(int count)
{
    std::wstring content;
    for (int p = 0; p < count; ++p) {
        content += L"Paragraph " + std::to_wstring(p) + L" has words enough to fill a line or two.";
        content += p < count - 1 ? L"\u2029" : L"";
    }
    return content;
}

TEST_F(EditorPartialPaintTest, AfterEachEditTheIndexAgreesWithAWalkOfTheChain)
{
    auto doc = textOf(numberedParagraphs(10));
    Editor* editor = open(doc, 60);
    editor->SetFocus();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    expectIndexMatchesWalk(editor);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a letter typed (no block moves)",
         [&] {
             type(editor, L"x");
             editor->writeBuffer();
         }},
        {"a line wrapped (blocks below move down)",
         [&] {
             type(editor, std::wstring(90, L'w'));
             editor->writeBuffer();
         }},
        {"Enter (a block inserted)", [&] { press(editor, WXK_RETURN); }},
        {"Enter again", [&] { press(editor, WXK_RETURN); }},
        {"a line feed (the block splits)", [&] { press(editor, WXK_RETURN, wxMOD_SHIFT); }},
        {"a timestamp with its spaces", [&] { ASSERT_TRUE(editor->insertTimestamp(7000)); }},
        {"Backspace joining (a block removed)",
         [&] {
             press(editor, WXK_HOME);
             press(editor, WXK_BACK);
         }},
        {"the last paragraph joined",
         [&] {
             press(editor, WXK_END, wxMOD_CONTROL);
             press(editor, WXK_HOME);
             press(editor, WXK_BACK);
         }},
        {"the first paragraph split",
         [&] {
             press(editor, WXK_HOME, wxMOD_CONTROL);
             press(editor, WXK_RIGHT);
             press(editor, WXK_RETURN);
         }},
        {"undo", [&] { CommandRegistry::undo(project); }},
        {"undo again", [&] { CommandRegistry::undo(project); }},
        {"redo", [&] { CommandRegistry::redo(project); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        editor->Update();
        expectIndexMatchesWalk(editor);
    }
}

TEST_F(EditorPartialPaintTest, ATimestampLaysTheChangedBlocksOutOnceAndRepaintsWhatItAltered)
{
    const std::wstring content = numberedParagraphs(8);
    auto doc = textOf(content);
    Editor* editor = open(doc, 60);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    const int paragraph = static_cast<int>(content.find(L"Paragraph 3"));
    const int end = static_cast<int>(content.find(L'\u2029', paragraph));

    struct Case {
        const char* name;
        int position;
    };
    const Case cases[] = {
        {"between two letters", paragraph + 3},
        {"after a space", paragraph + 10},
        {"at the paragraph's end", end},
        {"at the paragraph's start", paragraph},
        {"at the text's start", 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPositionAndScroll(each.position, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        const int renders = editor->getRenderCount();
        ASSERT_TRUE(editor->insertTimestamp(4000));
        EXPECT_EQ(editor->getRenderCount() - renders, 1);
        const wxImage partial = shownNow(editor);
        expectIndexMatchesWalk(editor);
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        CommandRegistry::undo(project);
        EXPECT_EQ(doc->getContent(), content);
    }
}

TEST_F(EditorPartialPaintTest, TypingBeforeATimestampLaysOutOnlyItsParagraph)
{
    const std::wstring content = numberedParagraphs(6);
    auto doc = textOf(content);
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    for (const wchar_t* paragraph : {L"Paragraph 4", L"Paragraph 1"}) {
        editor->setCaretPositionAndScroll(static_cast<int>(content.find(paragraph)), doc.get(), 9);
        ASSERT_TRUE(editor->insertTimestamp(3000));
    }
    const std::wstring stamped = doc->getContent();
    const int paragraphStart = static_cast<int>(stamped.find(L'\u2029')) + 1;
    const int textStart = static_cast<int>(stamped.find(L"Paragraph 1"));
    ASSERT_LT(paragraphStart, textStart) << "the timestamp opens the paragraph";

    struct Case {
        const char* name;
        int caret;
    };
    const Case cases[] = {
        {"before the paragraph's timestamp", paragraphStart},
        {"behind the timestamp and its space", textStart},
        {"in the paragraph before", 3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPositionAndScroll(each.caret, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        const long laidOut = editor->getRenderedBlockCount();
        type(editor, L"x");
        editor->writeBuffer();
        EXPECT_LE(editor->getRenderedBlockCount() - laidOut, 2);
        const wxImage partial = shownNow(editor);
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        CommandRegistry::undo(project);
        EXPECT_EQ(doc->getContent(), stamped);
    }
}

TEST_F(EditorPartialPaintTest, DeletionsInCodingsOverManyParagraphsRepaintOnlyTheirOwnParagraph)
{
    const std::wstring content = numberedParagraphs(12);
    auto doc = textOf(content);
    const auto at = [&content](const wchar_t* words) {
        return static_cast<int>(content.find(words));
    };
    // One coding from paragraph 2 into paragraph 7, another over paragraphs 4 and 5 inside it,
    // a third on the last words of paragraph 8 (right above the caret of one case), and one
    // character coded alone in paragraph 10.
    const int wide = at(L"Paragraph 2") + 10;
    const int wideEnd = at(L"Paragraph 7") + 20;
    const int inner = at(L"Paragraph 4") + 5;
    const int innerEnd = at(L"Paragraph 5") + 30;
    const int lastWords = at(L"Paragraph 9") - 12;
    const int single = at(L"Paragraph 10") + 4;
    PassageCommand::executeNewCoding(doc, Range(wide, wideEnd - wide), Code::create(L"A", project));
    PassageCommand::executeNewCoding(doc, Range(inner, innerEnd - inner),
                                     Code::create(L"B", project));
    PassageCommand::executeNewCoding(doc, Range(lastWords, 11), Code::create(L"C", project));
    PassageCommand::executeNewCoding(doc, Range(single, 1), Code::create(L"D", project));
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    const std::size_t codings = PassageRegistry::getCodings(doc).size();

    struct Case {
        const char* name;
        int caret;
        int key;
        bool inOneParagraph;
    };
    const Case cases[] = {
        {"Backspace inside both codings", at(L"Paragraph 4") + 15, WXK_BACK, true},
        {"Backspace on the wide coding's first character", wide + 1, WXK_BACK, true},
        {"Delete on the wide coding's last character", wideEnd - 1, WXK_DELETE, true},
        {"Backspace right behind the wide coding", wideEnd + 1, WXK_BACK, true},
        {"Backspace at the start of the text", 1, WXK_BACK, true},
        {"Backspace below a coded last line", at(L"Paragraph 9") + 3, WXK_BACK, true},
        {"Delete at the end of the text", static_cast<int>(content.size()) - 1, WXK_DELETE, true},
        {"Backspace taking a coded character away", single + 1, WXK_BACK, true},
        {"Backspace joining two paragraphs inside both codings", at(L"Paragraph 5"), WXK_BACK,
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPositionAndScroll(each.caret, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        press(editor, each.key);
        ASSERT_EQ(doc->getContentLength(), static_cast<int>(content.size()) - 1);
        const wxImage partial = shownNow(editor);
        const int painted = editor->getPaintedBlockCount();
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        if (each.inOneParagraph) {
            // The caret's paragraph, and those its line's edges touch.
            EXPECT_LE(painted, 3);
        }
        CommandRegistry::undo(project);
        const wxImage undone = shownNow(editor);
        EXPECT_TRUE(samePixels(undone, shownAfterFullRepaint(editor)));
        EXPECT_EQ(doc->getContent(), content);
        EXPECT_EQ(PassageRegistry::getCodings(doc).size(), codings);
    }
}

/// What a render leaves for the chain: each block's top and height, and the content's height.
struct ChainLayout {
    std::vector<Block*> blocks;
    std::vector<std::pair<int, int>> topsAndHeights;
    int contentHeight = 0;

    static ChainLayout of(Editor* editor)
    {
        ChainLayout layout;
        layout.contentHeight = editor->getContentHeight();
        for (Block* block = editor->getFirstBlock(); block != nullptr;
             block = block->getNextBlock()) {
            layout.blocks.push_back(block);
            layout.topsAndHeights.emplace_back(editor->getBlockContentTop(block),
                                               block->getSize().GetHeight());
        }
        return layout;
    }
    bool operator==(const ChainLayout&) const = default;
};

TEST_F(EditorPartialPaintTest, AfterEachDeletionTheLayoutIsTheOneAFullRenderMakes)
{
    std::wstring content = numberedParagraphs(6) + L"\u2029";
    for (int word = 0; word < 90; ++word) {
        content += L"wrapping" + std::to_wstring(word) + L" ";
    }
    content += L"\u2029Closing words of the text.";
    auto doc = textOf(content);
    const auto at = [&content](const wchar_t* words) {
        return static_cast<int>(content.find(words));
    };
    const int coded = at(L"Paragraph 2") + 5;
    PassageCommand::executeNewCoding(doc, Range(coded, 20), Code::create(L"A", project));
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));

    struct Key {
        int code;
        int modifiers;
    };
    struct Case {
        const char* name;
        int caret;
        std::vector<Key> keys;
    };
    // The render lays out the changed blocks without walking the chain, also where two blocks
    // become one: the index follows the join where it happened.
    const Case cases[] = {
        {"Backspace at the start of the text", 1, {{WXK_BACK, 0}}},
        {"Backspace in the middle of a paragraph", at(L"Paragraph 3") + 12, {{WXK_BACK, 0}}},
        {"Backspace at the end of the text", static_cast<int>(content.size()), {{WXK_BACK, 0}}},
        {"Backspace inside a coding", coded + 10, {{WXK_BACK, 0}}},
        {"Backspace joining two paragraphs", at(L"Paragraph 4"), {{WXK_BACK, 0}}},
        {"a wrapped line deleted: the blocks below move up",
         at(L"wrapping0"),
         {{WXK_END, wxMOD_SHIFT}, {WXK_BACK, 0}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPositionAndScroll(each.caret, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        const ChainLayout before = ChainLayout::of(editor);
        const int walks = editor->getChainWalkCount();
        for (const Key& key : each.keys) {
            press(editor, key.code, key.modifiers);
        }
        ASSERT_LT(doc->getContentLength(), static_cast<int>(content.size()));
        const wxImage partial = shownNow(editor);
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        EXPECT_EQ(editor->getChainWalkCount(), walks);
        expectIndexMatchesWalk(editor);
        const ChainLayout incremental = ChainLayout::of(editor);
        if (each.keys.size() > 1) {
            // The case is there for the blocks that move.
            EXPECT_LT(incremental.contentHeight, before.contentHeight);
        }

        // The full recomputation: every block laid out again and the index built anew.
        editor->renderAll(false, "");
        EXPECT_TRUE(incremental == ChainLayout::of(editor));

        CommandRegistry::undo(project);
        editor->Update();
        expectIndexMatchesWalk(editor);
        EXPECT_EQ(doc->getContent(), content);
        EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
    }
}

TEST_F(EditorPartialPaintTest, EnterWithTheNextSpeakerLaysOutOnceAndKeepsTheCaretInView)
{
    prefs().ChangePref(PREFID_PERSON_ON_ENTER, true);
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    std::wstring content;
    for (int p = 0; p < 30; ++p) {
        content += std::wstring(p % 2 == 0 ? L"A" : L"B") + L": turn " + std::to_wstring(p) +
                   L" says a few words.";
        content += p < 29 ? L"\u2029" : L"";
    }
    auto doc = textOf(content);
    SpeakerDetection::detectAndInsertPersons(doc, 3, nullptr);
    ASSERT_EQ(PersonRegistry::getPersons(doc).size(), 2U);
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    const std::wstring before = doc->getContent();

    struct Case {
        const char* name;
        std::wstring after;  // the caret follows this text
    };
    const Case cases[] = {
        {"in the first paragraph", L"turn 0 says"},
        {"in a paragraph in view", L"turn 3 says a few words."},
        {"in the last paragraph", L"turn 29 says"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const int caret = static_cast<int>(before.find(each.after) + each.after.size());
        editor->setCaretPositionAndScroll(caret, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        const int renders = editor->getRenderCount();
        press(editor, WXK_RETURN);
        EXPECT_EQ(editor->getRenderCount() - renders, 1);
        EXPECT_TRUE(editor->isCaretInView());
        const wxImage partial = shownNow(editor);
        expectIndexMatchesWalk(editor);
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
        CommandRegistry::undo(project);
        EXPECT_EQ(doc->getContent(), before);
    }
}

/// `count` speaker turns of Anna and Ben, a line or two each, with their speakers marked.
std::wstring turnsOf(int count)
{
    std::wstring content;
    for (int p = 0; p < count; ++p) {
        content += std::wstring(p % 2 == 0 ? L"Anna" : L"Ben") + L": turn " + std::to_wstring(p) +
                   L" tells of the village and the long way to school.";
        content += p < count - 1 ? L"\u2029" : L"";
    }
    return content;
}

/// Gives the editor's frame the keyboard (real key presses follow).
void focusForKeys(wxFrame* frame, Editor* editor)
{
    frame->Raise();
    editor->SetFocus();
    ASSERT_TRUE(editorwintest::settleUntil([editor] { return editor->HasFocus(); }));
    WindowCapture::movePointerAway();
}

TEST_F(EditorPartialPaintTest, EditsAtTheEndOfALongTranscriptLayOutOnlyTheBlocksTheyChange)
{
    prefs().ChangePref(PREFID_PERSON_ON_ENTER, true);
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    // Long enough for the index to matter (a walk of the chain would be seen as a count).
    constexpr int TURNS = 3000;
    auto doc = textOf(turnsOf(TURNS));
    SpeakerDetection::detectAndInsertPersonsForImport(doc, 3, nullptr);
    ASSERT_EQ(PersonRegistry::getPersons(doc).size(), 2U);
    const std::wstring content = doc->getContent();
    const int end = static_cast<int>(content.size());
    const int lastTurn = static_cast<int>(content.rfind(L'\u2029')) + 1;
    Editor* editor = open(doc, end);
    editor->completeLayout();
    focusForKeys(frame, editor);

    struct Case {
        const char* name;
        int caret;
        wxChar key;
        /// The blocks the edit lays out again.
        long laidOut;
    };
    const Case cases[] = {
        {"Backspace after the last character", end, WXK_BACK, 1},
        {"a letter typed at the end", end, 'x', 1},
        {"Enter at the end: the next speaker's turn", end, WXK_RETURN, 2},
        {"Backspace at the start of the last turn: it joins the one before", lastTurn, WXK_BACK, 1},
    };
    wxUIActionSimulator keys;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        editor->setCaretPositionAndScroll(each.caret, doc.get(), 9);
        ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
        const long laidOut = editor->getRenderedBlockCount();
        const int walks = editor->getChainWalkCount();
        keys.Char(each.key);
        testsupport::waitForInputHandled();
        // A typed letter waits for the typing buffer's timer.
        ASSERT_TRUE(editorwintest::settleUntil(
            [&] { return editor->getTypingBuffer().empty() && doc->getContent() != content; }));
        EXPECT_EQ(editor->getRenderedBlockCount() - laidOut, each.laidOut);
        EXPECT_EQ(editor->getChainWalkCount(), walks);
        EXPECT_TRUE(editor->isCaretInView());
        EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
        expectIndexMatchesWalk(editor);
        // Every block laid out again gives the same lines, tops and height.
        const ChainLayout incremental = ChainLayout::of(editor);
        editor->renderAll(false, "");
        editor->completeLayout();
        EXPECT_TRUE(incremental == ChainLayout::of(editor));

        CommandRegistry::undo(project);
        EXPECT_EQ(doc->getContent(), content);
        expectIndexMatchesWalk(editor);
        EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
    }
}

/// The text at the top of the view: the position there, and how far the view's top lies below
/// the top of its line.
struct ViewTop {
    Block* block = nullptr;
    int position = 0;
    int distance = 0;

    static ViewTop of(Editor* editor)
    {
        const Editor::ScrollPos top = editor->getScrollPos();
        return {top.block, top.position, top.offset};
    }
};

/// Whether the view's top lies as far below the line of the position as it did.
void expectViewOnItsText(Editor* editor, const ViewTop& was)
{
    ASSERT_GE(editor->getBlockContentTop(was.block), 0);
    const int lineTop =
        editor->getBlockContentTop(was.block) + was.block->getCaretRectOn(was.position).y;
    EXPECT_EQ(editor->getScrollPosition(), lineTop + was.distance) << "position " << was.position;
    EXPECT_EQ(ViewTop::of(editor).block, was.block) << "the paragraph at the view's top";
}

TEST_F(EditorPartialPaintTest, ANewWidthOrZoomShowsTheTextInViewAtOnceAndKeepsItThere)
{
    constexpr int PARAGRAPHS = 3000;
    auto doc = textOf(numberedParagraphs(PARAGRAPHS));
    Editor* editor = open(doc, 0);
    editor->completeLayout();
    editor->scrollTo(editor->getContentHeight() / 2, ScrollBar::SCROLL_PLAIN);
    WindowCapture::movePointerAway();
    ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const wxSize size = frame->GetSize();
    const Case cases[] = {
        {"a narrower window", [&] { frame->SetSize(wxSize(size.x - 300, size.y)); }},
        {"a larger zoom", [&] { editor->setZoom(editor->getZoom() + 0.3); }},
        {"the width as before", [&] { frame->SetSize(size); }},
        {"the zoom as before", [&] { editor->setZoom(editor->getZoom() - 0.3); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const ViewTop top = ViewTop::of(editor);
        ASSERT_NE(top.block, nullptr);
        const int renders = editor->getRenderCount();
        each.change();
        ASSERT_TRUE(editorwintest::settleUntil([&] {
            return editor->getRenderCount() > renders &&
                   editor->getRenderWidth() == editor->getViewRect().width;
        }));
        // The render laid out what is in view, not the text: the rest follows in slices.
        EXPECT_LT(editor->getLaidOutByLastRender(), PARAGRAPHS / 10);
        expectViewOnItsText(editor, top);
        EXPECT_FALSE(editor->hasDirtyBlockInView());
        // The text in view as the screen shows it at the new size: as a repaint of everything
        // paints it. (The scroll bar's thumb settles with the content height meanwhile.)
        ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
        const wxRect text(0, 0, editor->getScrollBar()->GetPosition().x, editor->GetSize().y);
        const wxImage atOnce = shownNow(editor).GetSubImage(text);
        EXPECT_TRUE(samePixels(atOnce, shownAfterFullRepaint(editor).GetSubImage(text)));

        // The slices change the heights above the view; the view keeps its text.
        ASSERT_TRUE(editorwintest::settleUntil([&] { return !editor->isLayoutPending(); }, 60000));
        expectViewOnItsText(editor, top);
        EXPECT_TRUE(samePixels(shownNow(editor).GetSubImage(text), atOnce));
        expectIndexMatchesWalk(editor);
        const ChainLayout inSlices = ChainLayout::of(editor);
        editor->renderAll(false, "");
        editor->completeLayout();
        EXPECT_TRUE(inSlices == ChainLayout::of(editor));
    }
}

TEST_F(EditorPartialPaintTest, ALongAnswerArrivingAtOnceShowsTheViewAndLaysOutTheRestInSlices)
{
    auto doc = textOf(numberedParagraphs(20));
    Editor* editor = open(doc, 0);
    WindowCapture::movePointerAway();
    ASSERT_TRUE(shownAfterFullRepaint(editor).IsOk());
    // Lines as a model caught in a loop writes them, added at the end in one insert.
    std::wstring answer;
    constexpr int LINES = 3000;
    for (int line = 0; line < LINES; ++line) {
        answer += L"\n- item " + std::to_wstring(line);
    }
    const int start = doc->getContentLength();
    DocumentCommand::createInsertPlainTextCommand(doc, start, answer, {})->fireAndForget();
    EXPECT_FALSE(editor->hasDirtyBlockInView());
    EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
    ASSERT_TRUE(editorwintest::settleUntil([&] { return !editor->isLayoutPending(); }, 60000));
    expectIndexMatchesWalk(editor);
    const ChainLayout inSlices = ChainLayout::of(editor);
    ASSERT_EQ(inSlices.blocks.size(), static_cast<std::size_t>(20 + LINES));
    editor->renderAll(false, "");
    editor->completeLayout();
    EXPECT_TRUE(inSlices == ChainLayout::of(editor));
    // Scrolled to the end, the view shows the last lines' text.
    editor->scrollTo(editor->getContentHeight(), ScrollBar::SCROLL_PLAIN);
    EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
}

TEST_F(EditorPartialPaintTest, AChainThatChangedWhileMoreBlocksWereRelinkedElsewhereIsIndexedAnew)
{
    auto doc = textOf(numberedParagraphs(40));
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    editor->setCaretPositionAndScroll(doc->getContentLength(), doc.get(), 9);
    // More blocks of other chains are relinked than the relink log keeps.
    std::vector<std::unique_ptr<Block>> others;
    for (int k = 0; k < 20000; ++k) {
        others.emplace_back(editor->createBlock(doc, 0, 1));
        others.back()->setNextBlock(nullptr);
    }
    const int walks = editor->getChainWalkCount();
    press(editor, WXK_RETURN);
    EXPECT_EQ(editor->getChainWalkCount(), walks + 1) << "the log no longer reaches back";
    expectIndexMatchesWalk(editor);
    EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
}

}  // namespace

/// The lookup of a document's block at a position against a walk of the chain, at every
/// position of the text.
void expectReachingMatchesWalk(Editor* editor, const Document* doc)
{
    for (int pos = 0; pos <= doc->getContentLength(); ++pos) {
        Block* walked = nullptr;
        for (Block* block = editor->getFirstBlock(); block != nullptr && walked == nullptr;
             block = block->getNextBlock()) {
            if (block->getDocument().get() == doc && block->getEnd() >= pos) {
                walked = block;
            }
        }
        ASSERT_EQ(editor->findDocumentBlockReaching(doc, pos), walked) << "position " << pos;
    }
    // From the far end back to the start, as a hint left at the end would have to walk.
    ASSERT_EQ(editor->findDocumentBlockReaching(doc, 0), editor->getFirstBlock());
}

TEST_F(EditorPartialPaintTest, ALongDeletionOverTimestampsAndItsUndoRedrawEveryBlockTheyTouch)
{
    auto doc = textOf(numberedParagraphs(12));
    Editor* editor = open(doc, 0);
    editor->SetFocus();
    WindowCapture::movePointerAway();
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    // A timestamp opens every paragraph.
    for (int p = 11; p >= 0; --p) {
        const std::wstring paragraph = L"Paragraph " + std::to_wstring(p) + L" ";
        editor->setCaretPositionAndScroll(static_cast<int>(doc->getContent().find(paragraph)),
                                          doc.get(), 9);
        ASSERT_TRUE(editor->insertTimestamp(1000L * p));
    }
    const std::wstring content = doc->getContent();
    const auto timestamps = doc->getTimestampsRef();
    ASSERT_EQ(timestamps.size(), 12U);
    expectReachingMatchesWalk(editor, doc.get());

    // From the middle of paragraph 2 into paragraph 8, selected with the keyboard.
    editor->setCaretPositionAndScroll(
        static_cast<int>(content.find(L"has", content.find(L"Paragraph 2"))), doc.get(), 9);
    for (int line = 0; line < 9; ++line) {
        press(editor, WXK_DOWN, wxMOD_SHIFT);
    }
    press(editor, WXK_DELETE);
    ASSERT_LT(doc->getContentLength(), static_cast<int>(content.size()));
    ASSERT_LT(doc->getTimestampsRef().size(), timestamps.size());
    const wxImage deleted = shownNow(editor);
    expectIndexMatchesWalk(editor);
    expectReachingMatchesWalk(editor, doc.get());
    EXPECT_TRUE(samePixels(deleted, shownAfterFullRepaint(editor)));

    struct Step {
        const char* name;
        bool undo;
    };
    for (const Step step : {Step{"undo", true}, Step{"redo", false}, Step{"undo again", true}}) {
        SCOPED_TRACE(step.name);
        step.undo ? CommandRegistry::undo(project) : CommandRegistry::redo(project);
        const wxImage partial = shownNow(editor);
        expectIndexMatchesWalk(editor);
        expectReachingMatchesWalk(editor, doc.get());
        // The scroll bar's thumb too: the content grows and shrinks with each step.
        EXPECT_TRUE(samePixels(partial, shownAfterFullRepaint(editor)));
    }
    EXPECT_EQ(doc->getContent(), content);
    EXPECT_EQ(doc->getTimestampsRef(), timestamps);
}

TEST_F(EditorPartialPaintTest, TheBlockOfAPositionIsFoundPastTheMemosShownBetweenParagraphs)
{
    auto doc = textOf(numberedParagraphs(60));
    const std::wstring content = doc->getContent();
    // A comment with a memo on every fifth paragraph: the memo's block stands between two of
    // the text's.
    for (int p = 0; p < 60; p += 5) {
        const auto at = static_cast<int>(content.find(L"Paragraph " + std::to_wstring(p) + L" "));
        const auto comment = PassageCommand::executeNewComment(doc, Range(at + 2, 6));
        ASSERT_NE(comment, nullptr);
        DocumentCommand::createInsertTextCommand(comment->getMemos(TypeFilter<Memo>()).front(), 0,
                                                 L"memo " + std::to_wstring(p), {})
            ->execute();
    }
    Editor* editor = open(doc, 0);
    editor->showAllComments();
    editor->Update();
    ASSERT_GT(editor->getIndexedBlocks().size(), 70U);
    expectReachingMatchesWalk(editor, doc.get());

    // A paragraph split between two memos: the index follows it there.
    editor->setCaretPositionAndScroll(
        static_cast<int>(content.find(L"fill", content.find(L"Paragraph 31"))), doc.get(), 9);
    press(editor, WXK_RETURN);
    expectIndexMatchesWalk(editor);
    expectReachingMatchesWalk(editor, doc.get());
    EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
}

namespace {

/// Waits until the editor has laid out its whole chain of `blocks` at its width, in slices,
/// and expects the view, the index and every block's place to be those of one full layout.
void expectSettledAsLaidOutAtOnce(Editor* editor, int blocks)
{
    ASSERT_TRUE(editorwintest::settleUntil(
        [&] {
            return editor->getViewRect().width > 0 &&
                   editor->getRenderWidth() == editor->getViewRect().width &&
                   !editor->isLayoutPending();
        },
        60000));
    WindowCapture::movePointerAway();
    EXPECT_TRUE(samePixels(shownNow(editor), shownAfterFullRepaint(editor)));
    expectIndexMatchesWalk(editor);
    const ChainLayout inSlices = ChainLayout::of(editor);
    ASSERT_EQ(inSlices.blocks.size(), static_cast<std::size_t>(blocks));
    editor->renderAll(false, "");
    editor->completeLayout();
    EXPECT_TRUE(inSlices == ChainLayout::of(editor));
}

}  // namespace

TEST_F(EditorPartialPaintTest, AnEditorNotYetGivenItsWidthLaysOutNothingUntilItShows)
{
    // As the text view's editor while a project opens: its page is hidden, it has no width, and
    // a layout then would be thrown away at its first size.
    constexpr int PARAGRAPHS = 3000;
    auto doc = textOf(numberedParagraphs(PARAGRAPHS));
    Editor* editor = hiddenEditorWith(doc);
    ASSERT_EQ(editor->getViewRect().width, 0);
    editor->renderAll(true, "");
    EXPECT_EQ(editor->getLaidOutByLastRender(), 0);

    editor->Show();
    frame->Layout();
    expectSettledAsLaidOutAtOnce(editor, PARAGRAPHS);
}

TEST_F(EditorPartialPaintTest, AnEditorWithoutAWidthWalksNoneOfALongChainUntilItShows)
{
    // The text view's editor while a project opens: the renders of putting the text in and the
    // size events of its hidden page would each walk all of a long transcript's blocks, in the
    // step that shows it.
    constexpr int PARAGRAPHS = 3 * Editor::LAZY_LAYOUT_MIN_BLOCKS;
    auto doc = textOf(numberedParagraphs(PARAGRAPHS));
    Editor* editor = hiddenEditorWith(doc);
    ASSERT_EQ(editor->getViewRect().width, 0);
    const int walks = editor->getChainWalkCount();
    editor->renderAll(true, "");
    editor->renderAll(true, "loading");
    editor->renderAll(false, "");
    wxSizeEvent narrow(wxSize(20, 300), editor->GetId());
    narrow.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(narrow);
    EXPECT_EQ(editor->getChainWalkCount(), walks);
    EXPECT_EQ(editor->getLaidOutByLastRender(), 0);
    EXPECT_TRUE(editor->getIndexedBlocks().empty()) << "no index walked for the hidden view";

    // Its first size lays out what it shows, indexes the chain on the way and the rest follows
    // in slices, as after one full layout.
    editor->Show();
    frame->Layout();
    expectSettledAsLaidOutAtOnce(editor, PARAGRAPHS);
}

TEST_F(EditorPartialPaintTest, ALongTextMadeWithinOnePeriodPausesOnceBeforeItIsShown)
{
    // The blocks made since the last pause would join the renders that show the text in one
    // step: however fast they are made, the window paints once more before they go in.
    constexpr int PARAGRAPHS = 2 * Editor::BLOCK_BATCH + 100;
    auto doc = textOf(numberedParagraphs(PARAGRAPHS));
    Editor* editor = makeEditor();
    int pauses = 0;
    {
        const Editor::BlockBatchPause pause(
            [&] {
                ++pauses;
                EXPECT_EQ(editor->getFirstBlock(), nullptr) << "none of the new blocks is shown";
            },
            24 * 3600 * 1000);
        editor->clear();
        editor->addText(doc, 0, 0, false, nullptr);
    }
    EXPECT_EQ(pauses, 1);
    editor->renderAll(true, "");
    expectSettledAsLaidOutAtOnce(editor, PARAGRAPHS);

    // A text of less than a batch makes no pause of its own.
    pauses = 0;
    {
        const Editor::BlockBatchPause pause([&] { ++pauses; }, 0);
        editor->clear();
        editor->addText(textOf(numberedParagraphs(Editor::BLOCK_BATCH - 1)), 0, 0, false, nullptr);
    }
    EXPECT_EQ(pauses, 0);
}

TEST_F(EditorPartialPaintTest, ALongTextPutInWithTheWindowPaintingBetweenItsBlocksShowsAsAtOnce)
{
    constexpr int PARAGRAPHS = 3 * Editor::BLOCK_BATCH + 100;
    auto doc = textOf(numberedParagraphs(PARAGRAPHS));
    Editor* editor = makeEditor();
    const wxSize size = frame->GetSize();
    int pauses = 0;
    {
        // At each pause the window paints and takes a new width, as it may while a project
        // opens.
        const Editor::BlockBatchPause pause(
            [&] {
                ++pauses;
                EXPECT_EQ(editor->getFirstBlock(), nullptr) << "none of the new blocks is shown";
                frame->SetSize(wxSize(size.x - 40 * pauses, size.y));
                editorwintest::settleUntil([&] { return editor->getViewRect().width > 0; });
                editor->Update();
            },
            0);
        editor->clear();
        editor->addText(doc, 0, 0, false, nullptr);
    }
    EXPECT_EQ(pauses, 3);
    editor->renderAll(true, "");
    expectSettledAsLaidOutAtOnce(editor, PARAGRAPHS);
}
