// One typed character in the dense first text of the large project (200 texts, 100,000
// codings) while the pinboard shows the pin of a table cell with 500 passages of that text. A
// character is the insert command that the editor's typing buffer writes, with everything that
// follows on the main thread until the queue is empty: the pin's calculation following the moved
// passages and, when other passages stand behind the cell, its rebuild. The typing editor's own
// work is measured by the editor benchmarks. Run under xvfb-run. What takes the characters out
// again runs outside the timing.
#include "BenchGui.h"
#include "support/LargeProjectFixture.h"

#include "calculation/TableData.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Pinable.h"
#include "data/Project.h"
#include "data/TableCell.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/pinboard/TableSelectionPin.h"
#include "gui/theming/Theme.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

namespace {

constexpr int CELL_PASSAGES = 500;

void drain()
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

struct TypingWithPin {
    TypingWithPin()
    {
        ensureGui();
        const LargeProjectFixture& fixture = LargeProjectFixture::getWithCodeTree();
        project = fixture.project;
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        text = std::dynamic_pointer_cast<Text>(fixture.texts.front());
        auto command = CodeCommand::createNewCodeCommand(L"pinned", project->getRootCode(), -1);
        command->execute();
        code = command->getCreatedCode();
        const int step = text->getContentLength() / CELL_PASSAGES;
        for (int i = 0; i < CELL_PASSAGES; ++i) {
            PassageCommand::executeNewCoding(text, Range(i * step, step / 2), code);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "typing", wxPoint(0, 0), wxSize(900, 700));
        frame->Show();
        board = PinBoard::getInstance(frame);
        FilterData data;
        data.setTexts(FilterData::Texts{text});
        data.setCodes(FilterData::Codes{code});
        board->addPinable(
            Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, code, TableFilterData(data))),
            DocRange(), std::wstring(), SEARCH_PLAIN);
        drain();
        pin = dynamic_cast<TableSelectionPin*>(board->getPins().front());
    }
    ~TypingWithPin()
    {
        board->clear();
        frame->Destroy();
        drain();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
    }
    TypingWithPin(const TypingWithPin&) = delete;
    TypingWithPin& operator=(const TypingWithPin&) = delete;

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    std::shared_ptr<Code> code;
    wxFrame* frame = nullptr;
    PinBoard* board = nullptr;
    TableSelectionPin* pin = nullptr;
};

void BM_TypedCharacterWithTableCellPin(benchmark::State& state)
{
    TypingWithPin typing;
    if (state.range(0) == 0) {
        typing.board->clear();
        drain();
        typing.pin = nullptr;
    }
    if (state.range(0) == 1 && typing.pin == nullptr) {
        state.SkipWithError("no table-cell pin");
        return;
    }
    const int position = typing.text->getContentLength() / 2 + 3;
    int typed = 0;
    const int buildsBefore = typing.pin != nullptr ? typing.pin->getBuildCount() : 0;
    for (auto _ : state) {
        DocumentCommand::createInsertTextCommand(typing.text, position, L"x", {})->execute();
        drain();
        ++typed;
        if (typed % 20 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 20; ++i) {
                CommandRegistry::undo(typing.project);
            }
            drain();
            state.ResumeTiming();
        }
    }
    if (typing.pin == nullptr) {
        return;
    }
    state.counters["rebuilds_per_char"] =
        static_cast<double>(typing.pin->getBuildCount() - buildsBefore) /
        static_cast<double>(std::max(1, typed + typed / 20));
    state.counters["cell_passages"] =
        static_cast<double>(typing.pin->getTableData()->getPassages(0, 0).size());
}

}  // namespace

// Argument 1: with the pin; 0: the same typing with an empty board, for comparison.
BENCHMARK(BM_TypedCharacterWithTableCellPin)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
