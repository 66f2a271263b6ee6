// Layout of the long transcript as editor blocks at 1,000 px and zoom 1.4 (run under xvfb-run).
#include "BenchGui.h"
#include "support/LongTranscriptFixture.h"

#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editor/StyledText.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 1000;
constexpr double ZOOM = 1.4;

/// The measuring context and font shared by the blocks of one benchmark.
struct Canvas {
    wxBitmap bitmap{8, 8};
    wxMemoryDC dc{bitmap};
    wxFont font{wxFontInfo(10).Family(wxFONTFAMILY_SWISS)};
};

Canvas& canvas()
{
    ensureGui();
    static Canvas shared;
    return shared;
}

/// The transcript's paragraphs as a chain of blocks (one per paragraph), not laid out.
Block* buildChain(const std::shared_ptr<Document>& document)
{
    Canvas& c = canvas();
    auto* head =
        new Block(document, 0, document->getContentLength(), 3, &c.dc, &c.font, false, 0, 2, 4, 6);
    head->autoSplitBlock();
    return head;
}

void layOut(Block* head, int width)
{
    for (Block* b = head; b != nullptr; b = b->getNextBlock()) {
        b->render(b->createStyledText(ZOOM, width), width);
    }
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void BM_LayOutAllBlocksCold(benchmark::State& state)
{
    const auto& fixture = LongTranscriptFixture::get();
    // One iteration: the editor's text size cache lives for the process, so only the first
    // layout of a process is cold. Run this benchmark alone (--benchmark_filter).
    for (auto _ : state) {
        state.PauseTiming();
        Block* head = buildChain(fixture.text);
        state.ResumeTiming();
        layOut(head, WIDTH);
        state.PauseTiming();
        Block::deleteAllBlock(head);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayOutAllBlocksCold)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LayOutAgainAfterWidthChange(benchmark::State& state)
{
    const auto& fixture = LongTranscriptFixture::get();
    Block* head = buildChain(fixture.text);
    layOut(head, WIDTH);
    int width = WIDTH;
    for (auto _ : state) {
        // A new width re-wraps the measured tokens the blocks hold.
        width = width == WIDTH ? WIDTH - 97 : WIDTH;
        for (Block* b = head; b != nullptr; b = b->getNextBlock()) {
            b->render(b->getCurrentStyledText(), width);
        }
    }
    Block::deleteAllBlock(head);
}
BENCHMARK(BM_LayOutAgainAfterWidthChange)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayOutParagraphAfterTyping(benchmark::State& state)
{
    const auto& fixture = LongTranscriptFixture::get();
    Block* head = buildChain(fixture.text);
    layOut(head, WIDTH);
    Block* target = head;
    for (int k = 0; k < 4000 && target->getNextBlock() != nullptr; ++k) {
        target = target->getNextBlock();
    }
    const int at = target->getStart() + target->getLength() / 2;
    bool inserted = false;
    for (auto _ : state) {
        // Alternately type and remove one character, as the editor follows the document.
        if (inserted) {
            fixture.text->removeContent(Range(at, 1));
            target->setLength(target->getLength() - 1);
        } else {
            fixture.text->insertText(at, L"x");
            target->append(1);
        }
        inserted = !inserted;
        target->render(target->createStyledText(ZOOM, WIDTH), WIDTH);
    }
    if (inserted) {
        fixture.text->removeContent(Range(at, 1));
    }
    Block::deleteAllBlock(head);
}
BENCHMARK(BM_LayOutParagraphAfterTyping)->Unit(benchmark::kMicrosecond);

/// An AI answer of `words` short words in one paragraph, its block laid out once.
struct AnswerParagraph {
    std::shared_ptr<Text> text;
    std::unique_ptr<Block> block;

    explicit AnswerParagraph(int64_t words)
    {
        std::wstring content;
        for (int64_t i = 0; i < words; ++i) {
            content += L"w" + std::to_wstring(i) + L" ";
        }
        text = std::make_shared<Text>(L"Answer", content, std::vector<int>{0},
                                      LongTranscriptFixture::get().project);
        Canvas& c = canvas();
        block = std::make_unique<Block>(text, 0, static_cast<int>(content.size()), 3, &c.dc,
                                        &c.font, false, 0, 2, 4, 6);
        block->layOut(ZOOM, WIDTH);
    }
};

/// An AI answer streamed into one paragraph without line breaks: after `state.range(0)` tokens
/// ("w123 ") one more token is appended at its end and the paragraph laid out again, as the
/// editor does for each insert of a running answer (`Block::layOut`), or in full when `inFull`
/// (`render` of a fresh styled text, as every insert was laid out before). The time per insert
/// shows how the layout work grows with the answer.
void layOutAnswerAfterAppend(benchmark::State& state, bool inFull)
{
    AnswerParagraph answer(state.range(0));
    const std::shared_ptr<Text>& text = answer.text;
    const std::unique_ptr<Block>& block = answer.block;
    const std::wstring token = L"w0 ";
    const int length = static_cast<int>(token.size());
    for (auto _ : state) {
        state.PauseTiming();
        text->appendText(token);
        block->append(length);
        state.ResumeTiming();
        if (inFull) {
            block->render(block->createStyledText(ZOOM, WIDTH), WIDTH);
        } else {
            block->layOut(ZOOM, WIDTH);
        }
    }
    state.counters["characters"] = static_cast<double>(text->getContentLength());
    if (!inFull) {
        state.counters["lines_wrapped"] = block->getLastLayoutWork().linesWrapped;
    }
}

void BM_LayOutAnswerParagraphAfterAppend(benchmark::State& state)
{
    layOutAnswerAfterAppend(state, false);
}
BENCHMARK(BM_LayOutAnswerParagraphAfterAppend)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_LayOutAnswerParagraphInFullAfterAppend(benchmark::State& state)
{
    layOutAnswerAfterAppend(state, true);
}
BENCHMARK(BM_LayOutAnswerParagraphInFullAfterAppend)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

/// The paint that follows each insert of `BM_LayOutAnswerParagraphAfterAppend`: the last 700
/// pixels of the paragraph, with the laid-out text as the editor paints it while nothing but
/// the document styles the paragraph (its stylings, none, already shown).
void BM_PaintAnswerParagraphAfterAppend(benchmark::State& state)
{
    AnswerParagraph answer(state.range(0));
    const std::shared_ptr<Text>& text = answer.text;
    const std::unique_ptr<Block>& block = answer.block;
    wxBitmap picture(WIDTH, 700);
    wxMemoryDC paint(picture);
    const std::wstring token = L"w0 ";
    const int length = static_cast<int>(token.size());
    int laidOutText = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text->appendText(token);
        block->append(length);
        block->layOut(ZOOM, WIDTH);
        state.ResumeTiming();
        const bool laidOut = block->restyle(ZOOM, WIDTH, StyleSteps());
        laidOutText += laidOut ? 1 : 0;
        const int top = block->getSize().GetHeight() - 700;
        if (laidOut) {
            block->render(const_cast<StyledText&>(block->getCurrentStyledText()), WIDTH, &paint,
                          false, wxPoint(0, -top), wxPoint(-1, -1), wxRect(0, 0, WIDTH, 700),
                          nullptr, nullptr, nullptr);
        } else {
            StyledText shown = block->createStyledText(ZOOM, WIDTH);
            block->render(shown, WIDTH, &paint, false, wxPoint(0, -top), wxPoint(-1, -1),
                          wxRect(0, 0, WIDTH, 700), nullptr, nullptr, nullptr);
        }
    }
    state.counters["laid_out_text"] =
        benchmark::Counter(laidOutText, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintAnswerParagraphAfterAppend)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

/// A laid-out paragraph of 2,000 characters of the transcript's words.
struct LongParagraph {
    std::shared_ptr<Text> text;
    std::unique_ptr<Block> block;

    LongParagraph()
    {
        const auto& fixture = LongTranscriptFixture::get();
        std::wstring content = fixture.text->getSubcontent(0, 2000);
        for (wchar_t& ch : content) {
            if (ch == 0x2029) {
                ch = L' ';
            }
        }
        text = std::make_shared<Text>(L"Paragraph", content, std::vector<int>{0}, fixture.project);
        Canvas& c = canvas();
        block = std::make_unique<Block>(text, 0, 2000, 3, &c.dc, &c.font, false, 0, 2, 4, 6);
        block->render(block->createStyledText(ZOOM, WIDTH), WIDTH);
    }
};

void BM_CaretRectOfPosition(benchmark::State& state)
{
    LongParagraph paragraph;
    int position = 1503;
    for (auto _ : state) {
        benchmark::DoNotOptimize(paragraph.block->getCaretRectOn(position));
    }
}
BENCHMARK(BM_CaretRectOfPosition)->Unit(benchmark::kMicrosecond);

void BM_PositionUnderPoint(benchmark::State& state)
{
    LongParagraph paragraph;
    // Inside a line's text, three quarters down the paragraph: a measuring walk, no map hit.
    const auto& starts = paragraph.block->getLineStarts();
    const wxRect line = std::next(starts.begin(), static_cast<long>(starts.size() * 3 / 4))->second;
    const wxPoint point(WIDTH / 3 + 1, line.y + line.height / 2);
    int position = 0;
    for (auto _ : state) {
        wxRect rect;
        position = paragraph.block->getCaret(point, rect);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_PositionUnderPoint)->Unit(benchmark::kMicrosecond);

/// A letter typed in the middle of one paragraph of 20,000 words whose characters are several
/// code points each (letters with combining accents, emoji sequences, flags, Thai with its marks)
/// besides Japanese, and removed again: the paragraph laid out again as the editor does
/// (`Block::layOut`), a click on the line of the change, and the word under it. None of these
/// may look at the whole paragraph's characters to find the characters the user sees as one.
void BM_KeyInAParagraphOfClusters(benchmark::State& state)
{
    const wchar_t* words[] = {L"e\u0301",
                              L"te\u0301te\u0301",
                              L"\U0001F469\u200D\U0001F469\u200D\U0001F467",
                              L"\U0001F3F3\uFE0F\u200D\U0001F308",
                              L"\U0001F44D\U0001F3FD",
                              L"\U0001F1E9\U0001F1EA",
                              L"\u0E0A\u0E48\u0E27\u0E22",
                              L"\u65E5\u672C\u8A9E\u3067\u3059",
                              L"cafe\u0301"};
    std::wstring content;
    for (int k = 0; k < 20000; ++k) {
        content += words[k % std::size(words)];
        content += L' ';
    }
    const auto text = std::make_shared<Text>(L"Clusters", content, std::vector<int>{0},
                                             LongTranscriptFixture::get().project);
    Canvas& c = canvas();
    Block block(text, 0, static_cast<int>(content.size()), 3, &c.dc, &c.font, false, 0, 2, 4, 6);
    block.layOut(ZOOM, WIDTH);
    const int at = static_cast<int>(content.rfind(L' ', content.size() / 2)) + 1;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted) {
            text->removeContent(Range(at, 1));
            block.setLength(block.getLength() - 1);
        } else {
            text->insertText(at, L"x");
            block.append(1);
        }
        inserted = !inserted;
        block.layOut(ZOOM, WIDTH);
        wxRect caret = block.getCaretRectOn(at + 3);
        const int clicked = block.getCaret(wxPoint(caret.x + 1, caret.y + 1), caret);
        benchmark::DoNotOptimize(text->getWordRange(clicked));
    }
    if (inserted) {
        text->removeContent(Range(at, 1));
    }
    state.counters["characters"] = static_cast<double>(content.size());
    state.counters["lines_wrapped"] = block.getLastLayoutWork().linesWrapped;
}
BENCHMARK(BM_KeyInAParagraphOfClusters)->Unit(benchmark::kMicrosecond);

void BM_MemoryOfLaidOutTranscript(benchmark::State& state)
{
    // Run alone as well: the resident size only grows within a process.
    const auto& fixture = LongTranscriptFixture::get();
    for (auto _ : state) {
        const long before = residentKiB();
        Block* head = buildChain(fixture.text);
        layOut(head, WIDTH);
        const long after = residentKiB();
        state.counters["MiB_above_project"] = static_cast<double>(after - before) / 1024.0;
        Block::deleteAllBlock(head);
    }
}
BENCHMARK(BM_MemoryOfLaidOutTranscript)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
