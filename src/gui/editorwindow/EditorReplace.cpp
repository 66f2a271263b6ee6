// Replacing the search hits or the selected text, back to front.
#include "gui/editorwindow/Editor.h"

#include "commands/AssignPersonCommand.h"
#include "commands/BulkTimestampReplacementCommand.h"
#include "commands/CommandChain.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/StoppableWork.h"
#include "data/Document.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/frame/StatusProgress.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <memory>

namespace {

/// Typed text may not carry the structural characters: timestamps, speaker marks, paragraphs.
std::wstring cleanReplacementText(const std::wstring& text)
{
    std::wstring cleaned;
    cleaned.reserve(text.size());
    for (const wchar_t c : text) {
        if (c != TS_CHAR && c != PERSON_CHAR && c != PAR_CHAR) {
            cleaned.push_back(c);
        }
    }
    return cleaned;
}

/// Lets the status line and the editor paint. Paint and layout only: typed keys, clicks and the
/// typing-buffer timer wait until the replacement ends, so no edit lands between two
/// replacements and moves the ranges still to come.
/// Sets the editor's flag for its lifetime.
class ReplacingScope {
public:
    explicit ReplacingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ReplacingScope() { m_flag = false; }
    ReplacingScope(const ReplacingScope&) = delete;
    ReplacingScope& operator=(const ReplacingScope&) = delete;

private:
    bool& m_flag;
};

void yieldForPaint()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> passing;
    if (loop == nullptr && wxTheApp != nullptr && wxTheApp->GetTraits() != nullptr) {
        // Outside a running loop (before the main loop starts) a passing one does the same, as
        // the application's own Yield does.
        passing.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = passing.get();
    }
    if (loop != nullptr) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
    }
}

/// Whether the range of the content holds a speaker mark or a paragraph or line separator.
bool takesMarkOrSeparator(const std::wstring& content, const Range& range)
{
    const std::size_t size = content.size();
    const std::size_t from =
        std::min(size, static_cast<std::size_t>(std::max(0, range.getStart())));
    const std::size_t to = std::min(size, static_cast<std::size_t>(std::max(0, range.getEnd())));
    return std::any_of(content.begin() + static_cast<std::ptrdiff_t>(from),
                       content.begin() + static_cast<std::ptrdiff_t>(to), [](wchar_t c) {
                           return c == PERSON_CHAR || c == PAR_CHAR || c == L'\n' || c == L'\r';
                       });
}

bool isDocRangeBefore(const DocRange& a, const DocRange& b)
{
    if (a.getDocument() != b.getDocument()) {
        return a.getDocument().get() < b.getDocument().get();
    }
    if (a.getStart() != b.getStart()) {
        return a.getStart() < b.getStart();
    }
    return a.getLength() < b.getLength();
}

}  // namespace

void Editor::replaceAll(Command* command, const std::wstring& replacement)
{
    if (m_searchString.IsEmpty() || m_firstBlock == nullptr) {
        return;
    }
    const std::wstring term = m_searchString.ToStdWstring();
    std::vector<DocRange> hits;
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (const std::shared_ptr<Document>& document = block->getDocument()) {
            // A hit that ends inside a letter replaces the whole letter; hits inside one letter
            // (marks of one conjunct) replace it once.
            for (const Range& found : document->find(term, block->getRange(), m_searchMode)) {
                const Range hit = document->getWholeClusters(found);
                if (!hits.empty() && hits.back().getDocument() == document &&
                    hits.back().getRange().intersects(hit)) {
                    hits.back() = DocRange(document, Range::merge(hits.back().getRange(), hit));
                } else {
                    hits.emplace_back(document, hit);
                }
            }
        }
    }
    if (!hits.empty()) {
        replace(command, replacement, hits);
    }
}

void Editor::replaceSelections(const std::wstring& replacement)
{
    if (m_selections.empty()) {
        return;
    }
    std::vector<DocRange> ranges;
    ranges.reserve(m_selections.size());
    for (const auto& selection : m_selections) {
        ranges.emplace_back(selection->getDocument(), selection->getRange());
    }
    const std::shared_ptr<Project> project = getUsedProject();
    const std::shared_ptr<Command> start =
        ContextCommand::createStartCommand(REPLACE_CONTEXT, project);
    start->execute();
    replace(start.get(), replacement, ranges);
    start->executeAndBundleWith(ContextCommand::createEndCommand(REPLACE_CONTEXT, project));
}

void Editor::replaceOne(Command* command, const std::wstring& cleaned, const DocRange& hit,
                        std::vector<DocRange>::reverse_iterator earlier,
                        std::vector<DocRange>::reverse_iterator rend)
{
    const std::shared_ptr<Document>& document = hit.getDocument();
    const Range range = hit.getRange();
    if (!document) {
        return;
    }
    // Only a deletion that takes a speaker mark or joins paragraphs can leave a mark without
    // purpose: the check walks every mark of the document, so it runs only then.
    const bool joinsOrTakesMarks = takesMarkOrSeparator(document->getContent(), range);
    const std::shared_ptr<Command> deletion =
        DocumentCommand::createDeleteContentCommand(document, range);
    command->executeAndBundleWith(deletion);
    if (joinsOrTakesMarks) {
        CommandChain chain(deletion.get());
        PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document);
        chain.execute();
    }
    if (cleaned.empty()) {
        return;
    }
    int position = AssignPersonCommand::pastePosition(document, range.getStart());
    if (position != range.getStart()) {
        // A range still to come that reaches behind the moved position would lose its place:
        // the text then goes where the hit was.
        const bool overlapped = std::any_of(earlier, rend, [&](const DocRange& other) {
            return other.getDocument() == document && other.getEnd() > position;
        });
        if (overlapped) {
            position = range.getStart();
        }
    }
    command->executeAndBundleWith(
        DocumentCommand::createInsertTextCommand(document, position, cleaned, {}));
    command->executeAndBundleWith(AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(
        document, position + static_cast<int>(cleaned.size())));
}

void Editor::replace(Command* command, const std::wstring& replacement,
                     std::vector<DocRange>& ranges)
{
    if (command == nullptr || ranges.empty()) {
        return;
    }
    std::sort(ranges.begin(), ranges.end(), isDocRangeBefore);
    const std::wstring cleaned = cleanReplacementText(replacement);
    // Inside long work the work shows the progress, and the window paints between the
    // commands; a yield here would hand it the user's input too.
    LongWork* work = LongWork::current();
    StatusProgress progress(languageString("REPLACE"), work == nullptr);
    // A stopped work unwinds from any command: the editor replaces no more all the same.
    const ReplacingScope replacing(m_replacing);
    const int total = static_cast<int>(ranges.size());
    int done = 0;
    auto reportProgress = [&] {
        if (work != nullptr) {
            work->showProgress(done, total);
        } else if (progress.update(done, total)) {
            Refresh();
            Update();
            yieldForPaint();
        }
    };
    // Back to front, one document after the other: every change lies behind the ranges still
    // to come.
    for (auto documentEnd = ranges.end(); documentEnd != ranges.begin();) {
        const std::shared_ptr<Document> document = std::prev(documentEnd)->getDocument();
        auto documentBegin = documentEnd;
        while (documentBegin != ranges.begin() &&
               std::prev(documentBegin)->getDocument() == document) {
            --documentBegin;
        }
        // Many hits of one text are replaced in one step: each single edit would move the
        // rest of a long text, its passages and the editor's blocks once per hit.
        std::shared_ptr<Command> bulk;
        if (std::distance(documentBegin, documentEnd) > 1) {
            if (const auto text = std::dynamic_pointer_cast<Text>(document);
                text && text->getDocType() == 1) {
                std::vector<Range> hits;
                hits.reserve(static_cast<std::size_t>(std::distance(documentBegin, documentEnd)));
                for (auto it = documentBegin; it != documentEnd; ++it) {
                    hits.push_back(it->getRange());
                }
                bulk = BulkTimestampReplacementCommand::createTextReplacement(text, hits, cleaned);
            }
        }
        if (bulk) {
            runWholeStep([&] { command->executeAndBundleWith(bulk); });
            done += static_cast<int>(std::distance(documentBegin, documentEnd));
            reportProgress();
        } else {
            for (auto it = std::make_reverse_iterator(documentEnd);
                 it != std::make_reverse_iterator(documentBegin); ++it) {
                // A hit is replaced whole or not at all: its deletion changes the text before
                // the passages follow.
                runWholeStep(
                    [&] { replaceOne(command, cleaned, *it, std::next(it), ranges.rend()); });
                ++done;
                reportProgress();
            }
        }
        documentEnd = documentBegin;
    }
    updateSearchResults();
}
