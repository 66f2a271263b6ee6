// Keys in one speaker's long turn (`LongTurnFixture`) in an editor of 1,200 × 800 at zoom 1.4
// (run under xvfb-run): a letter, Backspace and Enter at the start, in the middle and at the end
// of a turn of 20,000 words with and without codings, and of 2,000 words with codings, and the
// Backspace that joins the turn an Enter began to the one before. Each is
// measured from the key event to the end of one paint pass on a memory DC. A typed letter is
// first painted from the typing buffer ("letter"); "letter written" adds the write of the buffer
// and the paint after it, which its timer does 50 ms later. What puts the turn back runs outside
// the timing.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "TypingBenchSupport.h"
#include "support/LongTurnFixture.h"

#include "commands/CommandRegistry.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

const LongTurnFixture& longTurnOf(int kind)
{
    return LongTurnFixture::get(static_cast<LongTurnFixture::Kind>(kind));
}

/// A shown frame whose editor shows the turn of one fixture, laid out, painting into memory.
struct TurnEditor : ShownTranscript {
    explicit TurnEditor(int kind)
        : ShownTranscript(
              activate(kind), BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT,
              DocRange(longTurnOf(kind).text, Range(0, longTurnOf(kind).text->getContentLength()))),
          project(longTurnOf(kind).project), text(longTurnOf(kind).text)
    {
        editor->notifyEditorAction(EditorAction::ACTIVE);
        context.dc = &dc;
    }

    /// The title of the frame, once the turn's project is the active one.
    static const char* activate(int kind)
    {
        Project::setActiveProject(longTurnOf(kind).project);
        prepareTypingPreferences();
        return "long turn";
    }

    /// The caret `percent` of the way into the turn, in the middle of a word, in view.
    void placeCaret(int percent)
    {
        Project::setActiveProject(project);
        const int length = text->getContentLength();
        int position = std::clamp(length * percent / 100, 8, length - 1);
        const std::wstring& content = text->getContent();
        while (position > 8 && content[static_cast<std::size_t>(position) - 1] == L' ') {
            --position;
        }
        editor->setCaretPositionAndScroll(position, text.get(), 9);
        editor->clearSelections();
        EditorKeys::paint(editor, context);
    }

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    wxBitmap bitmap{BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;
};

TurnEditor& turnEditor(int index)
{
    ensureGui();
    static std::map<int, std::unique_ptr<TurnEditor>> editors;
    auto& editor = editors[index];
    if (!editor) {
        editor = std::make_unique<TurnEditor>(index);
    }
    return *editor;
}

enum class TurnKey { LETTER = 0, LETTER_WRITTEN = 1, BACKSPACE = 2, ENTER = 3, JOIN = 4 };

/// range(0): the turn (`LongTurnFixture::Kind`: 20,000 words coded, 20,000 words, 2,000 words
/// coded); range(1):
/// where, in percent of the turn; range(2): the key (`TurnKey`).
void BM_KeyInALongTurn(benchmark::State& state)
{
    TurnEditor& t = turnEditor(static_cast<int>(state.range(0)));
    const int percent = static_cast<int>(state.range(1));
    const auto key = static_cast<TurnKey>(state.range(2));
    const int length = t.text->getContentLength();
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(percent);
        state.ResumeTiming();
        switch (key) {
        case TurnKey::LETTER:
        case TurnKey::LETTER_WRITTEN:
            EditorKeys::send(t.editor, wxEVT_CHAR, 'x', wxMOD_NONE, 'x');
            EditorKeys::paint(t.editor, t.context);
            if (key == TurnKey::LETTER) {
                state.PauseTiming();
            }
            t.editor->writeBuffer();
            EditorKeys::paint(t.editor, t.context);
            if (key == TurnKey::LETTER) {
                state.ResumeTiming();
            }
            break;
        case TurnKey::BACKSPACE:
            EditorKeys::press(t.editor, WXK_BACK);
            EditorKeys::paint(t.editor, t.context);
            break;
        case TurnKey::ENTER:
            EditorKeys::press(t.editor, WXK_RETURN);
            EditorKeys::paint(t.editor, t.context);
            break;
        case TurnKey::JOIN:
            // Backspace at the start of the turn Enter began joins it to the one before.
            state.PauseTiming();
            EditorKeys::press(t.editor, WXK_RETURN);
            EditorKeys::paint(t.editor, t.context);
            while (t.editor->getCaretPosition().getPos() > 0 &&
                   t.text->getContent()[static_cast<std::size_t>(
                       t.editor->getCaretPosition().getPos() - 1)] != 0x2029) {
                EditorKeys::press(t.editor, WXK_LEFT);
            }
            EditorKeys::paint(t.editor, t.context);
            state.ResumeTiming();
            EditorKeys::press(t.editor, WXK_BACK);
            EditorKeys::paint(t.editor, t.context);
            break;
        }
        state.PauseTiming();
        while (t.text->getContentLength() != length) {
            CommandRegistry::undo(t.project);
        }
        EditorKeys::paint(t.editor, t.context);
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(t.text->getContentLength());
}
BENCHMARK(BM_KeyInALongTurn)
    ->ArgsProduct({{0, 1, 2}, {0, 50, 100}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
