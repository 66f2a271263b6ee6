// Typing, Enter, Backspace, undo and redo, caret moves, copy and paste in an editor of
// 1,200 × 800 showing the long transcript (1,000,000 characters) or its first 300,000
// characters (run under xvfb-run). Each step is measured from the key event to the end of one
// paint pass on a memory DC; the typing buffer is written at once (its 50 ms timer comes on top
// by design). What puts the transcript back runs outside the timing.
#include "BenchGui.h"
#include "ShownTranscript.h"
#include "TypingBenchSupport.h"
#include "clipboard/ClipboardModel.h"
#include "support/LongTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <map>
#include <memory>
#include <string>

namespace {

/// A shown frame with an editor of 1,200 × 800 showing the first `length` characters of the
/// laid-out transcript, painting into a memory DC.
struct TypingEditor {
    explicit TypingEditor(int length)
    {
        const auto& fixture = LongTranscriptFixture::get();
        Project::setActiveProject(fixture.project);
        prepareTypingPreferences();
        frame = new wxFrame(nullptr, wxID_ANY, "editor typing");
        frame->SetClientSize(BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        frame->GetSizer()->Add(editor, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        for (int k = 0; k < 20; ++k) {
            wxTheApp->Yield(true);
        }
        editor->setZoom(1.4);
        editor->setData({DocRange(fixture.text, Range(0, length))});
        editor->renderAll(false, wxEmptyString);
        editor->completeLayout();
        editor->notifyEditorAction(EditorAction::ACTIVE);
        context.dc = &dc;
    }

    void paint() { EditorKeys::paint(editor, context); }

    bool send(wxEventType type, int code, int modifiers, wxChar unicode)
    {
        return EditorKeys::send(editor, type, code, modifiers, unicode);
    }

    /// One key stroke as wxGTK delivers it.
    void press(int code, int modifiers = wxMOD_NONE) { EditorKeys::press(editor, code, modifiers); }

    /// The caret into the paragraph at `percent` of the shown blocks, `offset` after its start,
    /// with the view scrolled to it.
    void placeCaret(int percent, int offset)
    {
        const auto& blocks = editor->getIndexedBlocks();
        std::size_t index = blocks.size() * static_cast<std::size_t>(percent) / 100;
        index = std::min(index, blocks.size() - 1);
        Block* block = blocks[index];
        const int position = std::min(block->getEnd(), block->getStart() + offset);
        editor->setCaretPositionAndScroll(position, block->getDocument().get(), 9);
        editor->clearSelections();
    }

    static void undo() { CommandRegistry::undo(LongTranscriptFixture::get().project); }
    static void redo() { CommandRegistry::redo(LongTranscriptFixture::get().project); }

    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    wxBitmap bitmap{BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;
};

TypingEditor& shown(int length)
{
    ensureGui();
    static std::map<int, std::unique_ptr<TypingEditor>> editors;
    auto& editor = editors[length];
    if (!editor) {
        editor = std::make_unique<TypingEditor>(length);
    }
    return *editor;
}

int lengthOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(1)) * 1000;
}

/// One character typed at the start, in the middle or at the end (percent of the paragraphs).
void BM_TypeOneCharacter(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(static_cast<int>(state.range(0)), 12);
        t.paint();
        state.ResumeTiming();
        t.send(wxEVT_CHAR, 'x', wxMOD_NONE, 'x');
        t.editor->writeBuffer();
        t.paint();
        state.PauseTiming();
        TypingEditor::undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeOneCharacter)
    ->ArgsProduct({{0, 50, 100}, {1000, 300}})
    ->Unit(benchmark::kMillisecond);

/// Enter in the middle of a paragraph in transcription: the block splits, the next speaker.
void BM_EnterInParagraph(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    int renders = 0;
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(50, 40);
        t.paint();
        const int rendersBefore = t.editor->getRenderCount();
        state.ResumeTiming();
        t.press(WXK_RETURN);
        t.paint();
        state.PauseTiming();
        renders = t.editor->getRenderCount() - rendersBefore;
        painted = t.editor->getPaintedBlockCount();
        TypingEditor::undo();
        state.ResumeTiming();
    }
    state.counters["renders"] = renders;
    state.counters["painted"] = painted;
}
BENCHMARK(BM_EnterInParagraph)->ArgsProduct({{0}, {1000, 300}})->Unit(benchmark::kMillisecond);

/// Backspace at a paragraph's start joins it to the one before (with its speaker mark).
void BM_BackspaceJoiningParagraphs(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    int renders = 0;
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(50, 0);
        t.paint();
        const int rendersBefore = t.editor->getRenderCount();
        state.ResumeTiming();
        t.press(WXK_BACK);
        t.paint();
        state.PauseTiming();
        renders = t.editor->getRenderCount() - rendersBefore;
        painted = t.editor->getPaintedBlockCount();
        TypingEditor::undo();
        state.ResumeTiming();
    }
    state.counters["renders"] = renders;
    state.counters["painted"] = painted;
}
BENCHMARK(BM_BackspaceJoiningParagraphs)
    ->ArgsProduct({{0}, {1000, 300}})
    ->Unit(benchmark::kMillisecond);

/// Undo (range 0 = 0) or redo (1) of a burst of 20 typed characters.
void BM_UndoRedoTypingBurst(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    const bool redo = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(50, 12);
        for (int i = 0; i < 20; ++i) {
            t.send(wxEVT_CHAR, 'a' + i, wxMOD_NONE, static_cast<wxChar>('a' + i));
        }
        t.editor->writeBuffer();
        if (redo) {
            TypingEditor::undo();
        }
        t.paint();
        state.ResumeTiming();
        redo ? TypingEditor::redo() : TypingEditor::undo();
        t.paint();
        state.PauseTiming();
        if (redo) {
            TypingEditor::undo();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoRedoTypingBurst)
    ->ArgsProduct({{0, 1}, {1000, 300}})
    ->Unit(benchmark::kMillisecond);

/// Caret moves: 0 Right, 1 Ctrl+Right (word), 2 Down, 3 End (line), 4 Ctrl+Down (paragraph),
/// 5 Page Down.
void BM_CaretMove(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    static const int keys[][2] = {{WXK_RIGHT, wxMOD_NONE},   {WXK_RIGHT, wxMOD_CONTROL},
                                  {WXK_DOWN, wxMOD_NONE},    {WXK_END, wxMOD_NONE},
                                  {WXK_DOWN, wxMOD_CONTROL}, {WXK_PAGEDOWN, wxMOD_NONE}};
    const auto& key = keys[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(50, 12);
        t.paint();
        state.ResumeTiming();
        t.press(key[0], key[1]);
        t.paint();
    }
}
BENCHMARK(BM_CaretMove)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1000, 300}})
    ->Unit(benchmark::kMillisecond);

/// Shift+Ctrl+End from the middle: the selection to the end of the editor.
void BM_SelectToEnd(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        t.placeCaret(50, 12);
        t.paint();
        state.ResumeTiming();
        t.press(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
        t.paint();
        state.PauseTiming();
        t.editor->clearSelections();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectToEnd)->ArgsProduct({{0}, {1000, 300}})->Unit(benchmark::kMillisecond);

/// Copy of the whole shown transcript to the system clipboard.
void BM_CopyWholeTranscript(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    for (auto _ : state) {
        state.PauseTiming();
        t.editor->clearSelections();
        t.editor->selectAll();
        state.ResumeTiming();
        t.editor->copySelectionsToClipboard(SelectionCopyType::COPY_WITHOUT_REFERENCE);
    }
    t.editor->clearSelections();
}
BENCHMARK(BM_CopyWholeTranscript)->ArgsProduct({{0}, {1000, 300}})->Unit(benchmark::kMillisecond);

/// Paste of 100,000 characters of foreign text (1,000 lines) into the middle.
void BM_PasteForeignText(benchmark::State& state)
{
    TypingEditor& t = shown(lengthOf(state));
    std::wstring text;
    while (text.size() < 100000) {
        text += L"Foreign words typed somewhere else, pasted here in one piece of text.\n";
    }
    text.resize(100000);
    for (auto _ : state) {
        state.PauseTiming();
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
            wxTheClipboard->Close();
        }
        t.placeCaret(50, 12);
        t.paint();
        state.ResumeTiming();
        t.press('V', wxMOD_CONTROL);
        t.paint();
        state.PauseTiming();
        TypingEditor::undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteForeignText)->ArgsProduct({{0}, {1000, 300}})->Unit(benchmark::kMillisecond);

}  // namespace
