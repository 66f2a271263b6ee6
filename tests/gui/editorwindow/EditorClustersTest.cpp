// Where keys and clicks put the caret and what they take, on the characters the user sees: the
// last character of a line cut inside a word, and the characters made of several code points
// (a letter with its marks, emoji sequences, flags, Thai). Real keys and clicks on a narrow
// editor under the virtual display; each result is read from the saved text (a typed marker),
// the clipboard, and the screen, compared with a fresh editor showing the same text.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Graphemes.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "support/ClusterSamples.h"
#include "utils/Definitions.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

using editorwintest::TypingTest;

namespace {

constexpr wchar_t kMarker = L'z';

/// Where a test's pictures go for a person to look at.
wxString clusterShotFolder()
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    return folder;
}

class EditorClustersTest : public TypingTest {
protected:
    /// A narrow editor showing the document, laid out and painted, holding the focus, with the
    /// click sequences ended only by the test.
    Editor* show(const std::shared_ptr<Document>& document, int style = 0)
    {
        frame->SetClientSize(380, 940);
        Editor* editor = makeEditor(style);
        editor->setClickInterval(3600 * 1000);
        editor->getScrollBar()->setUseSynchronousScrollEvents(true);
        // Typed letters wait in the buffer until the test writes them.
        editor->setTypingBufferInterval(3600 * 1000);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        editor->notifyEditorAction(EditorAction::ACTIVE);
        editorwintest::repaintAndWait(editor);
        editor->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++m_releases;
            event.Skip();
        });
        return editor;
    }

    /// The window point of a point in a block.
    static wxPoint inWindow(Editor* editor, Block* block, const wxPoint& inside)
    {
        return {editor->getBlockRect(block).x + inside.x,
                editor->getBlockPos(block).y - editor->getScrollPosition() + inside.y};
    }

    /// Real clicks at a window point, the sequence then ended.
    void click(Editor* editor, const wxPoint& point, int modifiers = wxMOD_NONE, int clicks = 1)
    {
        ASSERT_TRUE(editorwintest::movePointerAndWait(m_sim, editor->ClientToScreen(point)));
        const int before = m_releases;
        if (modifiers != wxMOD_NONE) {
            m_sim.KeyDown(0, modifiers);
        }
        for (int i = 0; i < clicks; ++i) {
            m_sim.MouseClick();
        }
        ASSERT_TRUE(editorwintest::settleUntil([&] { return m_releases >= before + clicks; }));
        if (modifiers != wxMOD_NONE) {
            m_sim.KeyUp(0, modifiers);
        }
        editor->endClick();
        testsupport::waitForInputHandled();
    }

    /// A real key stroke.
    void key(int code, int modifiers = wxMOD_NONE)
    {
        m_sim.Char(code, modifiers);
        testsupport::waitForInputHandled();
    }

    /// Types the marker with a real key and writes it: the saved text.
    std::wstring typeMarker(Editor* editor, const std::shared_ptr<Document>& document)
    {
        const std::wstring before = document->getContent();
        m_sim.Char(kMarker);
        // The letter waits in the buffer, or is written at once when it changes the height of
        // its paragraph.
        EXPECT_TRUE(editorwintest::settleUntil([&] {
            return editor->getTypingBuffer() == wxString(kMarker) ||
                   document->getContent() != before;
        }));
        editor->writeBuffer();
        testsupport::waitForInputHandled();
        return document->getContent();
    }

    /// The screen beside the caret (which blinks).
    static wxImage shown(Editor* editor)
    {
        editor->Refresh();
        wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
        maskCaret(editor, image);
        return image;
    }

    static void maskCaret(Editor* editor, wxImage& image)
    {
        const wxRect caret = editor->getCaretRect();
        if (!image.IsOk() || caret.height <= 0) {
            return;
        }
        // The caret's line runs from its top to its bottom edge.
        for (int y = std::max(0, caret.y);
             y <= std::min(image.GetHeight() - 1, caret.y + caret.height); ++y) {
            for (int x = std::max(0, caret.x - 1); x <= std::min(image.GetWidth() - 1, caret.x + 1);
                 ++x) {
                image.SetRGB(x, y, 0, 0, 0);
            }
        }
    }

    /// What a fresh editor in the same place shows for the same text with the same selections
    /// and caret.
    wxImage shownFresh(Editor* editor, const std::shared_ptr<Document>& document)
    {
        const int caret = editor->getCaretPosition().getPos();
        Block* caretBlock = editor->getBlockWithCaret();
        const bool atLineEnd = caretBlock != nullptr && caretBlock->isCaretAtLineEnd();
        std::vector<Range> ranges;
        for (const auto& selection : editor->getSelections()) {
            ranges.push_back(selection->getRange());
        }
        const bool handles = editor->getPassageHandler()->isPassageSet();
        frame->GetSizer()->Hide(editor);
        auto* fresh = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        frame->GetSizer()->Add(fresh, 1, wxEXPAND);
        frame->Layout();
        fresh->addText(document, 0, 0, false, nullptr);
        fresh->renderAll(false, "");
        for (const Range& range : ranges) {
            fresh->addSelection(document, range);
        }
        if (handles) {
            fresh->selectCurrentSelection();
        }
        if (caret >= 0) {
            fresh->setCaretPosition(caret, document.get(), false);
            if (atLineEnd) {
                fresh->getBlockWithCaret()->setCaretAtLineEnd(true);
            }
        }
        const wxImage image = shown(fresh);
        frame->GetSizer()->Detach(fresh);
        fresh->Destroy();
        frame->GetSizer()->Show(editor);
        frame->Layout();
        testsupport::waitForInputHandled();
        editor->SetFocus();
        testsupport::waitForInputHandled();
        return image;
    }

    static bool sameImages(const wxImage& a, const wxImage& b)
    {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }

    /// Whether the screen shows what a fresh editor shows; both pictures are saved when not.
    bool shownAsFresh(Editor* editor, const std::shared_ptr<Document>& document,
                      const char* name = "editor")
    {
        const wxImage now = shown(editor);
        const wxImage fresh = shownFresh(editor, document);
        const bool same = sameImages(now, fresh);
        if (!same) {
            const wxString folder = clusterShotFolder();
            now.SaveFile(folder + "/" + name + "-differs-shown.png", wxBITMAP_TYPE_PNG);
            fresh.SaveFile(folder + "/" + name + "-differs-fresh.png", wxBITMAP_TYPE_PNG);
        }
        return same;
    }

    /// Clicks over the line's editor and on each cluster, double clicks, word steps, Delete and
    /// Backspace at every cluster, and the line's wrap: all between the line's clusters.
    void checkClicksWordsBackspaceAndDelete(const testsupport::ClusterLine& line);

    wxUIActionSimulator m_sim;
    int m_releases = 0;
};

std::wstring lineEndParagraphs()
{
    std::wstring japanese;
    for (int k = 0; k < 2; ++k) {
        japanese += L"シフトの予定が頻繁に変わるので、家族との時間を作るのが難しいです。";
    }
    return japanese + PAR_CHAR +
           L"Ein Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft"
           L"sversammlung ist lang.";
}

TEST_F(EditorClustersTest, TheLastCharacterOfALineCutInsideAWordIsReachedByKeysAndClicks)
{
    const std::wstring content = lineEndParagraphs();
    auto doc = textOf(content);
    auto code = Code::create(L"Line", project);
    Editor* editor = show(doc);
    click(editor, inWindow(editor, editor->getStartBlock(), wxPoint(2, 2)));
    WindowCapture::movePointerAway();
    ASSERT_TRUE(shownAsFresh(editor, doc));
    for (Block* block = editor->getStartBlock(); block != nullptr; block = block->getNextBlock()) {
        const std::vector<std::pair<int, wxRect>> starts(block->getLineStarts().begin(),
                                                         block->getLineStarts().end());
        const std::vector<std::pair<int, wxRect>> ends(block->getLineEnds().begin(),
                                                       block->getLineEnds().end());
        ASSERT_GE(starts.size(), 3U);
        std::wstring copied;
        std::wstring linesWithoutBlanks;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const int lineStart = block->getStart() + starts[k].first;
            const int lineEnd = block->getStart() + ends[k].first;
            const int lineY = starts[k].second.y + starts[k].second.height / 2;
            const bool last = k + 1 == starts.size();
            const bool blank =
                !last &&
                std::iswspace(
                    content[static_cast<std::size_t>(block->getStart() + starts[k + 1].first - 1)]);
            SCOPED_TRACE(testing::Message() << "block at " << block->getStart() << ", line " << k);
            const auto expectCaretOnLine = [&](std::size_t line) {
                Block* holder = editor->getBlockWithCaret();
                ASSERT_EQ(holder, block);
                EXPECT_EQ(holder->getCaretRect().y, starts[line].second.y);
            };
            std::wstring typed = content;
            typed.insert(static_cast<std::size_t>(lineEnd), 1, kMarker);
            const wxPoint atStart = inWindow(editor, block, wxPoint(starts[k].second.x + 2, lineY));
            const wxPoint rightOfLine =
                inWindow(editor, block, wxPoint(block->getSize().GetWidth() - 3, lineY));

            // End, then a letter: it follows the line's last character.
            click(editor, atStart);
            ASSERT_EQ(caretOf(editor), lineStart);
            key(WXK_END);
            EXPECT_EQ(caretOf(editor), lineEnd);
            expectCaretOnLine(k);
            EXPECT_EQ(typeMarker(editor, doc), typed);
            // The caret shows right after the letter, on the letter's line.
            EXPECT_EQ(block->getCaretRect().y, block->getCaretRectOn(lineEnd).y);
            if (k % 2 == 1 || last) {
                EXPECT_TRUE(shownAsFresh(editor, doc, "typed"));
            }
            CommandRegistry::undo(project);
            ASSERT_EQ(doc->getContent(), content);

            // A click right of the line does the same.
            click(editor, rightOfLine);
            EXPECT_EQ(caretOf(editor), lineEnd);
            expectCaretOnLine(k);
            EXPECT_EQ(typeMarker(editor, doc), typed);
            CommandRegistry::undo(project);
            ASSERT_EQ(doc->getContent(), content);

            // Up and Down from there (reached by End or by the click) move a line, and Shift+Up
            // selects back to the end of the line above.
            if (k % 2 == 0) {
                click(editor, atStart);
                key(WXK_END);
            } else {
                click(editor, rightOfLine);
            }
            expectCaretOnLine(k);
            if (!last) {
                key(WXK_DOWN);
                expectCaretOnLine(k + 1);
                key(WXK_UP);
                expectCaretOnLine(k);
            }
            if (k > 0) {
                key(WXK_UP);
                expectCaretOnLine(k - 1);
                key(WXK_DOWN);
                expectCaretOnLine(k);
                ASSERT_EQ(caretOf(editor), lineEnd);
                key(WXK_UP, wxMOD_SHIFT);
                ASSERT_EQ(editor->getSelections().size(), 1U);
                const Range selected = editor->getSelections().front()->getRange();
                EXPECT_EQ(selected.getEnd(), lineEnd);
                EXPECT_GE(selected.getStart(), block->getStart() + starts[k - 1].first);
                EXPECT_LE(selected.getStart(), block->getStart() + ends[k - 1].first);
                key(WXK_ESCAPE);
            }

            // Shift+End copies the line to its end, and codes it.
            click(editor, atStart);
            key(WXK_END, wxMOD_SHIFT);
            ASSERT_EQ(editor->getSelections().size(), 1U);
            EXPECT_EQ(editor->getSelections().front()->getRange(),
                      Range(lineStart, lineEnd - lineStart));
            if (k % 2 == 0 || last) {
                EXPECT_TRUE(shownAsFresh(editor, doc, "line-selected"));
            }
            key('C', wxMOD_CONTROL);
            const std::wstring line = editorwintest::systemClipboardText().ToStdWstring();
            EXPECT_EQ(line, content.substr(static_cast<std::size_t>(lineStart),
                                           static_cast<std::size_t>(lineEnd - lineStart)));
            copied += line + (blank ? L" " : L"");
            linesWithoutBlanks += line;
            editor->codeSelections(code);
            key(WXK_ESCAPE);
        }
        // The lines copied add up to the paragraph, and so do the codings made of them.
        EXPECT_EQ(copied, content.substr(static_cast<std::size_t>(block->getStart()),
                                         static_cast<std::size_t>(block->getLength())));
        std::vector<std::shared_ptr<Coding>> codings;
        for (const auto& coding : PassageRegistry::getCodings(doc)) {
            if (coding->getStart() >= block->getStart() && coding->getEnd() <= block->getEnd()) {
                codings.push_back(coding);
            }
        }
        std::sort(codings.begin(), codings.end(),
                  [](const auto& a, const auto& b) { return a->getStart() < b->getStart(); });
        std::wstring coded;
        for (const auto& coding : codings) {
            coded += content.substr(static_cast<std::size_t>(coding->getStart()),
                                    static_cast<std::size_t>(coding->getLength()));
        }
        EXPECT_EQ(coded, linesWithoutBlanks);
    }
    EXPECT_TRUE(
        shown(editor).SaveFile(clusterShotFolder() + "/editor-line-ends.png", wxBITMAP_TYPE_PNG));
}

TEST_F(EditorClustersTest, ClicksWordsBackspaceAndDeleteTakeWholeClusters)
{
    checkClicksWordsBackspaceAndDelete(testsupport::clusterLine());
}

TEST_F(EditorClustersTest, ClicksWordsBackspaceAndDeleteTakeWholeClustersOfEveryScript)
{
    checkClicksWordsBackspaceAndDelete(testsupport::scriptsClusterLine());
}

void EditorClustersTest::checkClicksWordsBackspaceAndDelete(const testsupport::ClusterLine& line)
{
    const std::wstring& content = line.text;
    const std::vector<int>& bounds = line.boundaries;
    const auto isBoundary = [&bounds](int pos) {
        return std::binary_search(bounds.begin(), bounds.end(), pos);
    };
    // The places before and after the clusters of several code points.
    const auto besideCluster = [&bounds](int pos) {
        const auto at = std::lower_bound(bounds.begin(), bounds.end(), pos);
        return at != bounds.end() && *at == pos &&
               ((at != bounds.begin() && pos - *std::prev(at) > 1) ||
                (std::next(at) != bounds.end() && *std::next(at) - pos > 1));
    };
    auto doc = textOf(content);
    Editor* editor = show(doc);
    Block* block = editor->getStartBlock();
    ASSERT_GE(block->getLineStarts().size(), 2U) << "the line wraps in the narrow editor";

    // Clicks over every line 32 pixels apart (the layout's own test probes every other pixel),
    // and on a quarter, the middle and three quarters of each cluster of several code points:
    // the caret lands between clusters only, and a letter typed there leaves every cluster
    // whole.
    std::vector<int> reached;
    const auto clickAt = [&](const wxPoint& inBlock) {
        click(editor, inWindow(editor, block, inBlock));
        const int caret = caretOf(editor);
        EXPECT_TRUE(isBoundary(caret))
            << "a click at " << inBlock.x << ", " << inBlock.y << ": " << caret;
        if (std::find(reached.begin(), reached.end(), caret) == reached.end()) {
            reached.push_back(caret);
        }
    };
    for (const auto& [offset, start] : block->getLineStarts()) {
        for (int x = 0; x < block->getSize().GetWidth(); x += 32) {
            clickAt(wxPoint(x, start.y + start.height / 2));
        }
    }
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const wxRect left = block->getCaretRectOn(bounds[k]);
        const wxRect right = block->getCaretRectOn(bounds[k + 1]);
        if (bounds[k + 1] - bounds[k] > 1 && left.y == right.y) {
            for (const int quarter : {1, 2, 3}) {
                clickAt(
                    wxPoint(left.x + (right.x - left.x) * quarter / 4, left.y + left.height / 2));
            }
        }
    }
    EXPECT_GE(reached.size(), bounds.size() / 3);
    for (const int caret : reached) {
        if (!besideCluster(caret)) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "typed at " << caret);
        editor->setCaretPosition(caret, doc.get(), true);
        std::wstring typed = content;
        typed.insert(static_cast<std::size_t>(caret), 1, kMarker);
        EXPECT_EQ(typeMarker(editor, doc), typed);
        CommandRegistry::undo(project);
        ASSERT_EQ(doc->getContent(), content);
    }

    // A double click on the last cluster of a word (a mark, a joiner, a tone mark there)
    // selects the whole word and copies all of it.
    for (const auto& [wordStart, wordEnd] : line.wordRanges) {
        for (const int at : {Graphemes::previous(content, wordEnd)}) {
            SCOPED_TRACE(testing::Message() << "double click on " << at);
            const wxRect left = block->getCaretRectOn(at);
            const wxRect right = block->getCaretRectOn(Graphemes::next(content, at));
            const int x = right.y == left.y ? (left.x + right.x) / 2 : left.x + 2;
            click(editor, inWindow(editor, block, wxPoint(x, left.y + left.height / 2)), wxMOD_NONE,
                  2);
            ASSERT_EQ(editor->getSelections().size(), 1U);
            EXPECT_EQ(editor->getSelections().front()->getRange(),
                      Range(wordStart, wordEnd - wordStart));
            key('C', wxMOD_CONTROL);
            EXPECT_EQ(editorwintest::systemClipboardText().ToStdWstring(),
                      content.substr(static_cast<std::size_t>(wordStart),
                                     static_cast<std::size_t>(wordEnd - wordStart)));
        }
    }
    key(WXK_ESCAPE);

    // Ctrl+Right steps from word start to word start, Ctrl+Left back, over marks and joiners.
    editor->setCaretPosition(0, doc.get(), true);
    for (std::size_t w = 1; w < line.wordRanges.size(); ++w) {
        key(WXK_RIGHT, wxMOD_CONTROL);
        EXPECT_EQ(caretOf(editor), line.wordRanges[w].first) << "word " << w;
    }
    editor->setCaretPosition(static_cast<int>(content.size()), doc.get(), true);
    for (std::size_t w = line.wordRanges.size(); w-- > 0;) {
        key(WXK_LEFT, wxMOD_CONTROL);
        EXPECT_EQ(caretOf(editor), line.wordRanges[w].first) << "word " << w;
    }

    // Delete takes the cluster after the caret, Backspace the one before it.
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const int from = bounds[k];
        const int to = bounds[k + 1];
        if (to - from == 1 && !besideCluster(from)) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "the cluster at " << from);
        std::wstring without = content;
        without.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        editor->setCaretPosition(from, doc.get(), true);
        key(WXK_DELETE);
        EXPECT_EQ(doc->getContent(), without);
        EXPECT_EQ(caretOf(editor), from);
        CommandRegistry::undo(project);
        ASSERT_EQ(doc->getContent(), content);
        editor->setCaretPosition(to, doc.get(), true);
        key(WXK_BACK);
        EXPECT_EQ(doc->getContent(), without);
        EXPECT_EQ(caretOf(editor), from);
        CommandRegistry::undo(project);
        ASSERT_EQ(doc->getContent(), content);
    }
    // The narrow editor wraps the line between clusters.
    for (const auto& [offset, start] : block->getLineStarts()) {
        EXPECT_TRUE(isBoundary(offset)) << offset;
    }
}

TEST_F(EditorClustersTest, ASelectionOrCodingEndingInsideAClusterShowsItWhole)
{
    const testsupport::ClusterLine line = testsupport::clusterLine();
    const std::wstring& content = line.text;
    auto doc = textOf(content);
    auto code = Code::create(L"Cluster", project);
    Editor* editor = show(doc);
    click(editor, inWindow(editor, editor->getStartBlock(), wxPoint(2, 2)));
    WindowCapture::movePointerAway();
    const wxString folder = clusterShotFolder();

    // Ranges that begin or end inside the e with its accent, the family, the rainbow flag, the
    // thumb, the Thai syllable and the word of two scripts, as older files or other programs
    // may hold them.
    const auto inside = [&](std::size_t word, int into) {
        return line.wordRanges[word].first + into;
    };
    struct Case {
        const char* name;
        Range range;
    };
    const Case cases[] = {
        {"e-accent", Range(0, 1)},
        {"tete-accents", Range(inside(1, 2), 3)},
        {"family", Range(inside(2, 0), 3)},
        {"rainbow-flag", Range(inside(3, 1), 4)},
        {"skin-tone", Range(inside(4, 0), 1)},
        {"thai-tone-mark", Range(inside(6, 0), 1)},
        {"two-scripts", Range(inside(9, 8), 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Range whole = Graphemes::wholeClusters(content, c.range);
        ASSERT_NE(whole, c.range);
        editor->addSelection(doc, c.range);
        const wxImage cut = shown(editor);
        EXPECT_TRUE(cut.SaveFile(folder + "/editor-selection-inside-" + c.name + ".png",
                                 wxBITMAP_TYPE_PNG));
        editor->clearSelections();
        editor->addSelection(doc, whole);
        const wxImage cleanly = shownFresh(editor, doc);
        EXPECT_TRUE(cleanly.SaveFile(folder + "/editor-selection-whole-" + c.name + ".png",
                                     wxBITMAP_TYPE_PNG));
        EXPECT_TRUE(sameImages(cut, cleanly)) << "the highlight covers the clusters it touches";
        editor->clearSelections();

        // A coding underlines the same.
        PassageCommand::executeNewCoding(doc, c.range, code);
        const wxImage coded = shown(editor);
        const auto coding = PassageRegistry::getCodings(doc).front();
        PassageCommand::executeModifyCoding(coding, whole);
        EXPECT_TRUE(sameImages(coded, shownFresh(editor, doc)));
        CommandRegistry::undo(project);
        CommandRegistry::undo(project);
        ASSERT_TRUE(PassageRegistry::getCodings(doc).empty());
    }

    // A selection that ends inside a word drawn in two fonts moves none of its glyphs.
    const std::pair<int, int> twoScripts = line.wordRanges[9];
    const int split = inside(9, 7);
    Block* block = editor->getStartBlock();
    const wxRect from = block->getCaretRectOn(split);
    const wxRect to = block->getCaretRectOn(twoScripts.second);
    ASSERT_EQ(from.y, to.y) << "the word on one line";
    ASSERT_GT(to.x, from.x + 4);
    const wxImage plain = shown(editor);
    EXPECT_TRUE(plain.SaveFile(folder + "/editor-two-scripts.png", wxBITMAP_TYPE_PNG));
    editor->addSelection(doc, Range(twoScripts.first, split - twoScripts.first));
    const wxImage selected = shown(editor);
    EXPECT_TRUE(selected.SaveFile(folder + "/editor-selection-two-scripts.png", wxBITMAP_TYPE_PNG));
    const wxPoint origin = inWindow(editor, block, wxPoint(from.x + 1, from.y));
    const wxRect rest(origin, wxSize(to.x - from.x - 1, from.height));
    EXPECT_TRUE(sameImages(plain.GetSubImage(rest), selected.GetSubImage(rest)))
        << "the Thai letters after the selection stand where they stood";
    editor->clearSelections();
}

/// The smallest range of whole clusters, by the oracle, that holds [from, to).
Range oracleWhole(const std::wstring& text, int from, int to)
{
    const std::vector<int> bounds = testsupport::icuBoundaries(text);
    const int start = *std::prev(std::upper_bound(bounds.begin(), bounds.end(), from));
    const int end = *std::lower_bound(bounds.begin(), bounds.end(), to);
    return Range(start, end - start);
}

std::wstring without(const std::wstring& text, const Range& range, const std::wstring& put = L"")
{
    std::wstring result = text;
    result.replace(static_cast<std::size_t>(range.getStart()),
                   static_cast<std::size_t>(range.getLength()), put);
    return result;
}

TEST_F(EditorClustersTest, WhatASelectionEndingInsideAClusterIsUsedForTakesTheWholeCluster)
{
    const std::wstring family = L"ab\U0001F469\u200D\U0001F469\u200D\U0001F467cd";
    const std::wstring ete = L"e\u0301te\u0301";
    const std::wstring hindi = L"\u0939\u093F\u0928\u094D\u0926\u0940 x";
    const std::wstring bengali = L"\u0995\u09CD\u09B7\u09A4\u09CD\u09B0\u09BF\u09AF\u09BC x";
    const std::wstring flags = L"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7";
    const std::wstring jamo = L"\u1112\u1161\u11AB\u1100\u116E\u11A8 x";
    const std::wstring cafe = L"Im cafe\u0301 sitzt";
    struct Case {
        const char* name;
        std::wstring content;
        /// What the keys span by code points; the oracle widens it.
        int from;
        int to;
        /// Real keys after a click at the text's start, then one with Shift, that make the
        /// selection; or the search for a term.
        std::vector<int> moves;
        int shifted;
        std::wstring searched;
    };
    const Case cases[] = {
        {"family, Shift+Left", family, 6, 7, {WXK_END, WXK_LEFT, WXK_LEFT}, WXK_LEFT, L""},
        {"e with its accent: End, Shift+Left", ete, 4, 5, {WXK_END}, WXK_LEFT, L""},
        {"End, Left, Shift+Home", ete, 0, 4, {WXK_END, WXK_LEFT}, WXK_HOME, L""},
        {"Devanagari, Shift+Right", hindi, 3, 4, {WXK_RIGHT, WXK_RIGHT, WXK_RIGHT}, WXK_RIGHT, L""},
        {"Bengali: Right, Shift+Right", bengali, 1, 2, {WXK_RIGHT}, WXK_RIGHT, L""},
        {"flags: End, Left, Shift+Left", flags, 2, 3, {WXK_END, WXK_LEFT}, WXK_LEFT, L""},
        {"conjoining jamo: Right, Shift+Right", jamo, 1, 2, {WXK_RIGHT}, WXK_RIGHT, L""},
        {"a search hit ending before the accent", cafe, 3, 7, {}, 0, L"cafe"},
        {"a search hit ending after a virama", hindi, 0, 4, {}, 0, L"\u0939\u093F\u0928\u094D"},
    };
    enum class Use { COPY, TYPE, DELETE, CODE, COMMENT };
    const std::pair<Use, const char*> uses[] = {{Use::COPY, "copy"},
                                                {Use::TYPE, "type"},
                                                {Use::DELETE, "Delete"},
                                                {Use::CODE, "code"},
                                                {Use::COMMENT, "comment"}};
    auto code = Code::create(L"Cluster", project);
    for (const Case& c : cases) {
        const Range whole = oracleWhole(c.content, c.from, c.to);
        ASSERT_NE(whole, Range(c.from, c.to - c.from)) << c.name << ": the span ends inside";
        for (const auto& [use, useName] : uses) {
            SCOPED_TRACE(testing::Message() << c.name << ", then " << useName);
            auto doc = textOf(c.content);
            // Only the comment needs the memo button's bar, which the fresh editor would not show.
            Editor* editor = show(doc, use == Use::COMMENT ? Editor::STYLE_CREATE_MEMOS : 0);
            click(editor, inWindow(editor, editor->getStartBlock(), wxPoint(2, 2)));
            if (c.searched.empty()) {
                for (const int move : c.moves) {
                    key(move);
                }
                key(c.shifted, wxMOD_SHIFT);
            } else {
                editor->setSearchString(c.searched, 0);
                ASSERT_TRUE(editor->gotoNextSearchResult(false));
            }
            ASSERT_EQ(editor->getSelections().size(), 1U);
            EXPECT_EQ(editor->getSelections().front()->getRange(), whole);
            if (use == Use::COPY) {
                WindowCapture::movePointerAway();
                EXPECT_TRUE(shownAsFresh(editor, doc, "cluster-selection"))
                    << "the highlight shows what is selected";
                EXPECT_TRUE(shown(editor).SaveFile(
                    clusterShotFolder() + wxString::Format("/editor-cluster-selection-%d.png",
                                                           static_cast<int>(&c - cases)),
                    wxBITMAP_TYPE_PNG));
                key('C', wxMOD_CONTROL);
                EXPECT_EQ(editorwintest::systemClipboardText().ToStdWstring(),
                          c.content.substr(static_cast<std::size_t>(whole.getStart()),
                                           static_cast<std::size_t>(whole.getLength())));
            } else if (use == Use::TYPE) {
                EXPECT_EQ(typeMarker(editor, doc),
                          without(c.content, whole, std::wstring(1, kMarker)));
            } else if (use == Use::DELETE) {
                key(WXK_DELETE);
                EXPECT_EQ(doc->getContent(), without(c.content, whole));
            } else if (use == Use::CODE) {
                editor->codeSelections(code);
                const auto codings = PassageRegistry::getCodings(doc);
                ASSERT_EQ(codings.size(), 1U);
                EXPECT_EQ(codings.front()->getRange(), whole);
            } else {
                editor->selectCurrentSelection();
                key('M', wxMOD_CONTROL);
                const auto comments =
                    PassageRegistry::getComments(doc, Range(0, doc->getContentLength()));
                ASSERT_EQ(comments.size(), 1U);
                EXPECT_EQ(comments.front()->getRange(), whole);
                // The comment's memo stands after the cluster, never inside it.
                const std::vector<int> bounds = testsupport::icuBoundaries(c.content);
                for (Block* block = editor->getStartBlock(); block != nullptr;
                     block = block->getNextBlock()) {
                    if (block->getDocument() == doc) {
                        EXPECT_TRUE(
                            std::binary_search(bounds.begin(), bounds.end(), block->getEnd()))
                            << block->getEnd();
                    }
                }
            }
            frame->GetSizer()->Detach(editor);
            editor->Destroy();
            testsupport::waitForInputHandled();
        }
    }
}

}  // namespace

namespace {

TEST_F(EditorClustersTest, DragsAndShiftClicksInsideAClusterSelectWholeClusters)
{
    const testsupport::ClusterLine line = testsupport::scriptsClusterLine();
    const std::wstring& content = line.text;
    const std::vector<int>& bounds = line.boundaries;
    const auto isBoundary = [&bounds](int pos) {
        return std::binary_search(bounds.begin(), bounds.end(), pos);
    };
    auto doc = textOf(content);
    Editor* editor = show(doc);
    Block* block = editor->getStartBlock();
    const wxRect first = block->getCaretRectOn(0);
    const wxPoint start = inWindow(editor, block, wxPoint(first.x + 1, first.y + first.height / 2));
    // The middle of each cluster of several code points that stands on one line.
    std::vector<wxPoint> middles;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const wxRect left = block->getCaretRectOn(bounds[k]);
        const wxRect right = block->getCaretRectOn(bounds[k + 1]);
        if (bounds[k + 1] - bounds[k] > 1 && left.y == right.y && right.x - left.x > 2) {
            middles.push_back(
                inWindow(editor, block, wxPoint((left.x + right.x) / 2, left.y + left.height / 2)));
        }
    }
    ASSERT_GE(middles.size(), 12U);
    const auto expectWholeSelection = [&](const char* how, std::size_t k) {
        SCOPED_TRACE(testing::Message() << how << " to the middle of cluster " << k);
        EXPECT_TRUE(isBoundary(caretOf(editor))) << caretOf(editor);
        // The middle of the first cluster may lie nearer to the start: nothing is selected.
        if (editor->getSelections().empty() && caretOf(editor) == 0) {
            return;
        }
        ASSERT_EQ(editor->getSelections().size(), 1U);
        const Range selected = editor->getSelections().front()->getRange();
        EXPECT_TRUE(isBoundary(selected.getStart())) << selected.getStart();
        EXPECT_TRUE(isBoundary(selected.getEnd())) << selected.getEnd();
        if (k % 4 == 0) {
            key('C', wxMOD_CONTROL);
            EXPECT_EQ(editorwintest::systemClipboardText().ToStdWstring(),
                      content.substr(static_cast<std::size_t>(selected.getStart()),
                                     static_cast<std::size_t>(selected.getLength())));
        }
    };
    for (std::size_t k = 0; k < middles.size(); ++k) {
        // A drag from the line's start.
        ASSERT_TRUE(editorwintest::movePointerAndWait(m_sim, editor->ClientToScreen(start)));
        const int before = m_releases;
        m_sim.MouseDown();
        testsupport::waitForInputHandled();
        for (int step = 1; step <= 3; ++step) {
            ASSERT_TRUE(editorwintest::movePointerAndWait(
                m_sim, editor->ClientToScreen(start + (middles[k] - start) * step / 3)));
        }
        m_sim.MouseUp();
        ASSERT_TRUE(editorwintest::settleUntil([&] { return m_releases > before; }));
        editor->endClick();
        testsupport::waitForInputHandled();
        expectWholeSelection("a drag", k);
        // A click at the start, then Shift+click there.
        click(editor, start);
        click(editor, middles[k], wxMOD_SHIFT);
        expectWholeSelection("Shift+click", k);
        key(WXK_ESCAPE);
    }
}

}  // namespace
