// Coding, deleting and following data changes in an editor of 1,200 × 800 showing the long
// transcript (run under xvfb-run). Each measured step ends with one paint pass on a memory DC;
// the undo that puts the transcript back runs outside the timing unless it is what is measured.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "support/LongTranscriptFixture.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/Code.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <vector>

namespace {

/// Makes the transcript's project the active one before the editor shows it; `title` passes
/// through.
const char* activate(const char* title)
{
    Project::setActiveProject(LongTranscriptFixture::get().project);
    return title;
}

/// A shown frame with an editor of 1,200 × 800 showing the laid-out transcript, scrolled to its
/// middle, painting into a memory DC.
struct CodingEditor : ShownTranscript {
    wxBitmap bitmap{BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;

    CodingEditor()
        : ShownTranscript(activate("editor coding"), BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT)
    {
        context.dc = &dc;
        scrollToMiddle();
    }

    /// One paint pass into the memory DC (the window's own paints use their own context).
    void paint()
    {
        DrawingSupportContext* own = editor->getDrawingContext();
        editor->setDrawingContext(&context);
        editor->drawRefreshedArea();
        editor->setDrawingContext(own);
    }

    void scrollToMiddle()
    {
        editor->scrollTo((editor->getContentHeight() - BENCH_EDITOR_HEIGHT) / 2, 1);
    }

    /// The shown blocks of the view, from the first one whose top is in it.
    std::vector<Block*> blocksInView() const
    {
        std::vector<Block*> result;
        int top = 0;
        Block* block = editor->findBlockAtContentY(editor->getViewRect().y, &top);
        for (; block != nullptr && top < editor->getViewRect().GetBottom();
             block = block->getNextBlock()) {
            result.push_back(block);
            top += block->getSize().GetHeight();
        }
        return result;
    }

    static void undo() { CommandRegistry::undo(LongTranscriptFixture::get().project); }
};

CodingEditor& coding()
{
    ensureGui();
    static CodingEditor editor;
    return editor;
}

const std::shared_ptr<Code>& someCode()
{
    return LongTranscriptFixture::get().codes.front();
}

/// Codes one paragraph in the view: command, notification, styling of the touched block, paint.
void BM_CodeOneParagraphSelection(benchmark::State& state)
{
    CodingEditor& c = coding();
    c.scrollToMiddle();
    Block* block = c.blocksInView().at(2);
    const auto& text = LongTranscriptFixture::get().text;
    for (auto _ : state) {
        c.editor->addSelection(text, block->getRange());
        c.editor->codeSelections(someCode());
        c.paint();
        state.PauseTiming();
        CodingEditor::undo();
        c.paint();
        state.ResumeTiming();
    }
    state.counters["laid out"] = static_cast<double>(c.editor->getRenderedBlockCount());
}
BENCHMARK(BM_CodeOneParagraphSelection)->Unit(benchmark::kMillisecond);

/// Codes 100 selections spread over the transcript in one step, then paints.
void BM_Code100Selections(benchmark::State& state)
{
    CodingEditor& c = coding();
    c.scrollToMiddle();
    const auto& text = LongTranscriptFixture::get().text;
    const std::vector<Block*>& blocks = c.editor->getIndexedBlocks();
    const std::size_t step = blocks.size() / 100;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 100; ++i) {
            Block* block = blocks[i * step + 1];
            c.editor->addSelection(text, Range(block->getStart(), block->getLength() / 2));
        }
        c.editor->codeSelections(someCode());
        c.paint();
        state.PauseTiming();
        CodingEditor::undo();
        c.paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Code100Selections)->Unit(benchmark::kMillisecond);

/// Selects 10,000 characters across 50 paragraphs in the view's region.
void selectAcrossFiftyParagraphs(CodingEditor& c)
{
    const auto& text = LongTranscriptFixture::get().text;
    const std::vector<Block*>& blocks = c.editor->getIndexedBlocks();
    const std::size_t first = blocks.size() / 2;
    int start = blocks[first]->getStart();
    std::size_t last = first;
    while (last + 1 < blocks.size() && last - first < 49) {
        ++last;
    }
    const int end = std::min(blocks[last]->getEnd(), start + 10000);
    c.editor->addSelection(text, Range(start, end - start));
}

/// Deletes a selection of 10,000 characters across 50 paragraphs, with the paint after it.
void BM_DeleteLongSelection(benchmark::State& state)
{
    CodingEditor& c = coding();
    for (auto _ : state) {
        state.PauseTiming();
        c.scrollToMiddle();
        selectAcrossFiftyParagraphs(c);
        state.ResumeTiming();
        c.editor->deleteTextInSelections();
        c.paint();
        state.PauseTiming();
        CodingEditor::undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteLongSelection)->Unit(benchmark::kMillisecond);

/// The undo of that deletion, with the paint after it.
void BM_UndoDeleteLongSelection(benchmark::State& state)
{
    CodingEditor& c = coding();
    for (auto _ : state) {
        state.PauseTiming();
        c.scrollToMiddle();
        selectAcrossFiftyParagraphs(c);
        c.editor->deleteTextInSelections();
        state.ResumeTiming();
        CodingEditor::undo();
        c.paint();
    }
}
BENCHMARK(BM_UndoDeleteLongSelection)->Unit(benchmark::kMillisecond);

/// One character typed into a paragraph far above the view: the blocks below move, only the
/// changed block is laid out again.
void BM_ContentChangeFarAboveTheView(benchmark::State& state)
{
    CodingEditor& c = coding();
    const auto& text = LongTranscriptFixture::get().text;
    Block* far = c.editor->getIndexedBlocks().at(10);
    long laidOut = 0;
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The undo and the scroll of the previous round are painted before the step.
        c.scrollToMiddle();
        c.paint();
        const long before = c.editor->getRenderedBlockCount();
        state.ResumeTiming();
        DocumentCommand::createInsertTextCommand(text, far->getStart() + 1, L"x", {})->execute();
        c.paint();
        state.PauseTiming();
        laidOut = c.editor->getRenderedBlockCount() - before;
        painted = c.editor->getPaintedBlockCount();
        CodingEditor::undo();
        state.ResumeTiming();
    }
    state.counters["laid out"] = static_cast<double>(laidOut);
    state.counters["painted"] = painted;
}
BENCHMARK(BM_ContentChangeFarAboveTheView)->Unit(benchmark::kMillisecond);

/// A code colour change: a repaint without layout.
void BM_CodeColourChange(benchmark::State& state)
{
    CodingEditor& c = coding();
    c.scrollToMiddle();
    const long before = c.editor->getRenderedBlockCount();
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        const CodeColour colour(static_cast<std::uint8_t>(turn % 250), 80, 160);
        CodeCommand::createChangeCodeColorCommand(someCode(), colour, false)->execute();
        c.paint();
    }
    state.counters["laid out"] = static_cast<double>(c.editor->getRenderedBlockCount() - before);
}
BENCHMARK(BM_CodeColourChange)->Unit(benchmark::kMillisecond);

}  // namespace
