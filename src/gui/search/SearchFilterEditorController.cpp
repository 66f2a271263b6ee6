#include "gui/search/SearchFilterEditorController.h"

#include "commands/CodeCommand.h"
#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/CursorManager.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/StatusProgress.h"
#include "gui/search/SearchCollection.h"
#include "gui/search/SearchFilter.h"
#include "gui/styles/Colours.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

SearchFilterEditorController::EscapeTest& escapeTest()
{
    static SearchFilterEditorController::EscapeTest test = [] { return wxGetKeyState(WXK_ESCAPE); };
    return test;
}

int intPref(const wxString& key, int fallback)
{
    return mainPrefs != nullptr ? wxAtoi(mainPrefs->GetPref(key)) : fallback;
}

/// Resets the busy cursor and ends the progress however the run ends.
struct RunGuard {
    void* owner;
    bool& searching;
    ~RunGuard()
    {
        searching = false;
        CursorManager::getInstance()->reset(owner);
    }
};

/// Lets pending events through once a run has worked for a slice without a break, so that the
/// window keeps painting and answering (and the filter's keys arrive) however long the run is.
/// The run is a long work of the program: a quit that arrives in a pause stops it (`stopped`).
class RunPacer {
public:
    static constexpr std::chrono::milliseconds SLICE{12};

    /// `onStopped` runs once, in the pause where a quit stopped the run.
    RunPacer(LongWork& work, std::function<void()> onStopped)
        : m_work(work), m_onStopped(std::move(onStopped))
    {
    }

    /// Whether a quit of the program has stopped the run.
    bool stopped() const { return m_work.isStopped(); }
    /// Whether the current slice is over.
    bool due() const { return std::chrono::steady_clock::now() - m_sliceStart >= SLICE; }
    /// Whether the progress was shown last at least `PROGRESS_EVERY` ago; then it counts as
    /// shown now. Each showing paints the status line at once, and a common word's run lets
    /// events through hundreds of times.
    bool progressDue()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_progressShown < PROGRESS_EVERY) {
            return false;
        }
        m_progressShown = now;
        return true;
    }
    void pauseIfDue()
    {
        if (due()) {
            pause();
        }
    }
    void pause()
    {
        try {
            m_work.answerNow();
        } catch (const WorkStopped&) {
            // The run ends where it looks at its state next.
            if (const std::function<void()> onStopped = std::exchange(m_onStopped, {})) {
                onStopped();
            }
        }
        m_sliceStart = std::chrono::steady_clock::now();
    }

private:
    static constexpr std::chrono::milliseconds PROGRESS_EVERY{100};

    LongWork& m_work;
    std::function<void()> m_onStopped;
    std::chrono::steady_clock::time_point m_sliceStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_progressShown{};
};

/// How many passages a run hands over between two looks at the clock: a passage takes about a
/// microsecond, a look at the clock a good part of one.
constexpr int CLOCK_EVERY = 64;

/// Frees the hits a document at a time (or a list of passages one by one) and lets events
/// through wherever a slice is over: at once, a common word's hundreds of thousands took longer
/// than a slice may.
template <class List> void releaseInSlices(List& list, RunPacer& pacer)
{
    while (!list.empty()) {
        list.pop_front();
        pacer.pauseIfDue();
    }
}

bool isCommentMemo(const std::shared_ptr<Document>& document)
{
    const auto memo = std::dynamic_pointer_cast<Memo>(document);
    return memo && std::dynamic_pointer_cast<Comment>(memo->getOwner().lock()) != nullptr;
}

/// Hands the results to the editor a document at a time, in the order they come: a run of
/// ranges of a document not shown yet goes in as a whole (`Editor::NewDocumentFeed`), in parts of
/// `PART` ranges, so that one text with a hundred thousand hits takes as many steps as the run
/// gives it between its pauses; a document met again, and every result where one is a comment's
/// memo, range by range (`Editor::addText`), as their place depends on the other documents'
/// blocks.
class ResultFeed {
public:
    static constexpr std::size_t PART = 1024;

    ResultFeed(Editor& editor, const SearchCollection::Hits& hits) : m_editor(editor)
    {
        m_rangeByRange = std::any_of(hits.begin(), hits.end(), [](const auto& entry) {
            return !entry.second.empty() && isCommentMemo(entry.first);
        });
    }
    ResultFeed(const ResultFeed&) = delete;
    ResultFeed& operator=(const ResultFeed&) = delete;
    ~ResultFeed() { flush(); }

    void add(const std::shared_ptr<Document>& document, Range range)
    {
        if (m_rangeByRange) {
            m_editor.addText(document, range.getStart(), range.getLength(), false, nullptr);
            return;
        }
        if (document != m_document) {
            flush();
            m_document = document;
            if (m_fed.insert(document.get()).second) {
                m_feed = std::make_unique<Editor::NewDocumentFeed>(m_editor, document);
            }
        }
        m_ranges.push_back(range);
        if (m_ranges.size() >= PART) {
            handOver();
        }
    }

    /// Adds the ranges held back.
    void flush()
    {
        handOver();
        if (m_feed) {
            m_feed->finish();
            m_feed.reset();
        }
        m_document.reset();
    }

private:
    void handOver()
    {
        if (m_ranges.empty()) {
            return;
        }
        if (m_feed) {
            m_feed->add(m_ranges);
        } else {
            for (const Range& range : m_ranges) {
                m_editor.addText(m_document, range.getStart(), range.getLength(), false, nullptr);
            }
        }
        m_ranges.clear();
    }

    Editor& m_editor;
    bool m_rangeByRange = false;
    std::shared_ptr<Document> m_document;
    std::unique_ptr<Editor::NewDocumentFeed> m_feed;
    std::vector<Range> m_ranges;
    std::unordered_set<const Document*> m_fed;
};

}  // namespace

SearchFilterEditorController::EscapeTest
SearchFilterEditorController::setEscapeTest(EscapeTest test)
{
    EscapeTest previous = std::move(escapeTest());
    escapeTest() = std::move(test);
    return previous;
}

SearchFilterEditorController::SearchFilterEditorController()
{
    CommandRegistry::enregisterObserver(*this, true);
}

SearchFilterEditorController::~SearchFilterEditorController()
{
    CommandRegistry::deregisterObserver(*this);
}

void SearchFilterEditorController::setSearchFilter(SearchFilter* filter)
{
    m_searchFilter = filter;
    using C = SearchFilterEditorController;
    filter->connectSearchFilterAction(SearchFilterAction::START_SEARCH, &C::onStartSearch, this);
    filter->connectSearchFilterAction(SearchFilterAction::AUTOCODE, &C::onAutocode, this);
    filter->connectSearchFilterAction(SearchFilterAction::ABORT_SEARCH, &C::onAbortSearch, this);
    filter->connectSearchFilterAction(SearchFilterAction::RESET_SEARCH, &C::onResetSearch, this);
    filter->connectSearchFilterAction(SearchFilterAction::DATA_CHANGED, &C::onDataChanged, this);
    filter->connectFilterAction(FilterAction::FILTER_CHANGED, &C::onFilterChanged, this);
}

SlotResult SearchFilterEditorController::onStartSearch(SearchFilterActionSlotData)
{
    if (m_searchFilter == nullptr || m_editor == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    m_resultsNotAutocoded = true;
    m_searchFilter->setAborted(false);
    m_searching = true;
    CursorManager::getInstance()->busy(nullptr, this);
    RunGuard guard{this, m_searching};
    const SearchFilterData record = m_searchFilter->getData();
    StatusProgress progress(languageStringOrKey("PROCESSING_SEARCH"), true);
    // A long work of the program that answers every event between its slices, as the filter
    // panel stays usable; a quit stops it like a reset, and nothing of the run stays.
    LongWork work(wxString(), LongWork::OnQuit::STOP, LongWork::Answer::ALL);
    RunPacer pacer(work, [this] {
        // As a reset does: the run ends, and nothing of it stays.
        ++m_resets;
        m_searching = false;
    });
    const int resetsAtStart = m_resets;
    const auto project = Project::getActiveProject();
    const CodeFilterData codeData = m_searchFilter->getCodeFilterData();
    const FilterData::Codes codes = codeData.getCodes(codeData.withSubcodes);
    const auto filterItems =
        SearchCollection::createFilterItems(record.scope.getTextAndGroups(), codes);
    const auto sortOrder =
        SearchCollection::createSortOrder(record.scope.getTextAndGroups(), codes, project);
    const int mode = (record.caseSensitive ? SearchMode::MATCH_CASE : 0) |
                     (record.wholeWord ? SearchMode::WHOLE_WORDS : 0);
    SearchCollection::Hits hits;
    try {
        hits = SearchCollection::findHits(filterItems, project, record.searchTerm, mode, [&pacer] {
            pacer.pauseIfDue();
            if (pacer.stopped()) {
                throw WorkStopped();
            }
        });
    } catch (const WorkStopped&) {
        m_searching = false;
        return SlotResult::BREAK_HANDLING;
    }
    if (m_resets != resetsAtStart) {
        // The criteria changed while the documents were searched: the reset has emptied the
        // editor and the counts, and none of these hits may stand under the new criteria.
        releaseInSlices(hits, pacer);
        return SlotResult::BREAK_HANDLING;
    }

    m_editor->clear();
    m_editor->setEditorStyle(RESULT_EDITOR_STYLE);
    const int total = SearchCollection::countHits(hits);
    m_searchFilter->setResultCount(total);

    int processed = 0;
    const auto proceed = [&]() {
        // The key is looked at where the run lets events through, an Escape key-down that
        // arrives there ends the run as well, and so does a reset.
        if (processed % LOOK_EVERY == 0 || (processed % CLOCK_EVERY == 0 && pacer.due())) {
            if (escapeTest()()) {
                m_searchFilter->setAborted(true);
                return false;
            }
            // The status line paints its progress at once: only where the run lets the
            // window paint anyway, and not at every such place.
            if (pacer.progressDue()) {
                progress.update(processed, total);
            }
            pacer.pause();
        }
        ++processed;
        return m_searching;
    };
    setContentToEditor(m_editor, hits, sortOrder, record.resultMode,
                       intPref(PREFID_SEARCHRESULT_WORDRANGE, 10), proceed);
    // What a stopped run did not hand over.
    releaseInSlices(hits, pacer);
    const bool completed = m_searching;
    if (m_searchFilter->getResultCount() < 0 || m_resets != resetsAtStart) {
        // The criteria were reset during the run: nothing of it may stay.
        m_editor->clear();
    } else {
        pacer.pauseIfDue();
        // A long result list is counted again in slices too; a reset meanwhile has emptied the
        // editor, and the passage count must not stand under the new criteria.
        m_editor->setSearchString(record.searchTerm, mode, [&pacer] { pacer.pauseIfDue(); });
        pacer.pauseIfDue();
        if (m_resets == resetsAtStart) {
            m_editor->updateShowMemos();
            // The update lays the view out again, and the paint of the results' first page that
            // follows takes about two slices: it gets a pause of its own however little of the
            // slice went by, so that it never adds up in one pause with the update and with the
            // end of the run (the status line's last paint, the filter's controls). A pause
            // before the update would let that paint run twice and the idle layout beside it.
            pacer.pause();
        }
        // A result in every fourth of 400,000 turns makes 100,000 passages to count.
        std::optional<Block::DocumentPassages> passages;
        if (m_resets == resetsAtStart) {
            passages =
                Block::getPassagesFrom(m_editor->getFirstBlock(), [&pacer] { pacer.pauseIfDue(); });
        }
        if (m_resets != resetsAtStart) {
            m_editor->clear();
        } else {
            if (!passages) {
                // The chain changed in a pause: it is counted as it is now, at once.
                passages = Block::getPassagesFrom(m_editor->getFirstBlock());
            }
            m_searchFilter->setPassageCount(static_cast<int>(passages->size()));
            releaseInSlices(*passages, pacer);
        }
    }
    m_searching = false;
    return completed ? SlotResult::NEXT_SLOT : SlotResult::BREAK_HANDLING;
}

void SearchFilterEditorController::setContentToEditor(Editor* editor, SearchCollection::Hits& hits,
                                                      const PassageOrder::Order& sortOrder,
                                                      SearchFilterResultMode unit, int wordRange,
                                                      const std::function<bool()>& progress)
{
    ResultFeed feed(*editor, hits);
    SearchCollection::forEachResultReleasing(hits, sortOrder, unit, wordRange, progress,
                                             [&feed](const std::shared_ptr<Document>& document,
                                                     Range range) { feed.add(document, range); });
}

SlotResult SearchFilterEditorController::onAbortSearch(SearchFilterActionSlotData)
{
    m_searching = false;
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchFilterEditorController::onResetSearch(SearchFilterActionSlotData)
{
    ++m_resets;
    m_resultsNotAutocoded = true;
    if (m_editor != nullptr) {
        m_editor->clear();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchFilterEditorController::onDataChanged(SearchFilterActionSlotData)
{
    if (m_searchFilter != nullptr) {
        m_searchFilter->resetSearch();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SearchFilterEditorController::onFilterChanged(FilterActionSlotData)
{
    if (m_searchFilter != nullptr) {
        m_searchFilter->resetSearch();
    }
    return SlotResult::NEXT_SLOT;
}

std::wstring SearchFilterEditorController::createMemoText(const SearchFilterData& record)
{
    const auto text = [](const char* key) { return languageStringOrKey(key).ToStdWstring(); };
    std::wstring memo = text("SEARCH_TERM") + L": " + record.searchTerm;
    if (record.caseSensitive || record.wholeWord) {
        memo += L"(";
        if (record.caseSensitive) {
            memo += text("CASE_SENSE");
        }
        if (record.caseSensitive && record.wholeWord) {
            memo += L", ";
        }
        if (record.wholeWord) {
            memo += text("WHOLE_WORD");
        }
        memo += L")";
    }
    memo += L"\n" + text("SEARCH_RANGE") + L": ";
    const FilterData::Texts texts = record.scope.getTexts();
    const FilterData::Codes codes = record.scope.getCodes(false);
    if (!texts.empty() || !codes.empty()) {
        for (const auto& entry : texts) {
            if (const auto item = entry.lock()) {
                memo += item->getName() + L"; ";
            }
        }
        for (const auto& entry : codes) {
            if (const auto code = entry.lock()) {
                memo += code->getPath() + L"; ";
            }
        }
    } else {
        memo += text("WHOLE_PROJECT");
    }
    memo += L"\n" + text("VIEW_AS") + L": ";
    switch (record.resultMode) {
    case SearchFilterResultMode::WORD:
        memo += text("WORD");
        break;
    case SearchFilterResultMode::WORD_COUNT:
        memo += wxString::Format(languageStringOrKey("WORD_COUNT"),
                                 intPref(PREFID_SEARCHRESULT_WORDRANGE, 10))
                    .ToStdWstring();
        break;
    case SearchFilterResultMode::PARAGRAPH:
        memo += text("PARAGRAPH");
        break;
    }
    return memo;
}

SlotResult SearchFilterEditorController::onAutocode(SearchFilterActionSlotData)
{
    const auto project = Project::getActiveProject();
    if (m_searchFilter == nullptr || m_editor == nullptr || !project) {
        return SlotResult::NEXT_SLOT;
    }
    const SearchFilterData record = m_searchFilter->getData();
    const auto start = ContextCommand::createStartCommand(AUTOCODE_CONTEXT, project);
    start->execute();
    const std::shared_ptr<Code>& root = project->getRootCode();
    const auto codeCommand =
        intPref(PREFID_CODEMANAGER_INSERT_BOTTOM, 1) != 0
            ? CodeCommand::createNewCodeCommand(record.searchTerm, root,
                                                static_cast<int>(root->getChildren().size()))
            : CodeCommand::createNewCodeCommand(record.searchTerm, root);
    start->executeAndBundleWith(codeCommand);
    const auto code = CodeRegistry::getRecent();
    const wxColour& colour = CODE_CLRS[13];
    codeCommand->executeAndBundleWith(CodeCommand::createChangeCodeColorCommand(
        code, CodeColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha()), false));
    codeCommand->executeAndBundleWith(
        DocumentCommand::createNewMemoCommand(code, createMemoText(record), {0}));
    for (const auto& [document, range] : Block::getPassagesFrom(m_editor->getFirstBlock())) {
        CommandChain chain(codeCommand.get());
        std::shared_ptr<Coding> coding;
        PassageCommand::chainNewCoding(chain, document, range, code, coding);
        chain.execute();
    }
    codeCommand->executeAndBundleWith(ContextCommand::createEndCommand(AUTOCODE_CONTEXT, project));
    m_resultsNotAutocoded = false;
    return SlotResult::NEXT_SLOT;
}

void SearchFilterEditorController::onCommandEvent(CommandEvent* event)
{
    const auto project = Project::getActiveProject();
    const int context = project ? CommandRegistry::getContext(project) : -1;
    const CommandEventType type = event->getEventType();
    if (type == CommandEventType::UNDONE && context == AUTOCODE_CONTEXT) {
        m_autocodeUndone = true;
    }
    if (type == CommandEventType::CONTEXT_END && m_autocodeUndone && !m_resultsNotAutocoded) {
        if (m_searchFilter != nullptr) {
            m_searchFilter->refreshAutoCodeButton();
        }
        m_autocodeUndone = false;
    }
    if (type == CommandEventType::REDONE && context == AUTOCODE_CONTEXT) {
        m_autocodeRedone = true;
    }
    if (type == CommandEventType::CONTEXT_END && m_autocodeRedone && !m_resultsNotAutocoded) {
        if (m_searchFilter != nullptr) {
            m_searchFilter->hideAutoCodeButton();
        }
        m_autocodeRedone = false;
    }
}
