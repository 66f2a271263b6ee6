/*
 * Turns a selection into data that can outlive its document: a snapshot, the speaker and time
 * marks, and a plain text with those marks written out. The range's raw content is fetched once,
 * scanned for marks, and then rewritten by replacing the placeholders at the marks' positions.
 * Marks are stored relative to the start of the range, while the model is asked with document
 * positions. Helpers for the paste side find a speaker by name, compare a source document and
 * locate paragraph starts.
 */
#include "clipboard/ClipboardCapture.h"

#include "clipboard/ClipboardMaterializer.h"

#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <algorithm>

namespace {

std::wstring displayText(const ClipboardModel& model, const ClipboardDocumentPtr& document,
                         const Timestamp& timestamp, const wxString& format)
{
    return model.toDisplayTimestamp(document, timestamp).millisToString(format).ToStdWstring();
}

/// The speaker marks and, in a text, the timestamps of a range, positions from its start.
struct Marks {
    std::vector<ClipboardPersonChange> personChanges;
    std::vector<ClipboardTimestamp> timestamps;
};

// Speaker marks are found by scanning the content for the placeholder character, whereas
// timestamps come from the model as a ready list. With a range starting at 40, a placeholder at
// index 5 is looked up at 45 and recorded at 5. A placeholder without a person adds no mark, so it
// stays raw in the plain text.
Marks collectMarks(const ClipboardDocumentPtr& document, const Range& range,
                   const std::wstring& subcontent, const wxString& timestampFormat)
{
    const ClipboardModel& model = ClipboardModel::get();
    const int start = range.getStart();
    Marks marks;
    for (std::size_t i = 0; i < subcontent.size(); ++i) {
        if (subcontent[i] != PERSON_STRING[0]) {
            continue;
        }
        const int position = start + static_cast<int>(i);
        if (const ClipboardPersonPtr person = model.getPerson(document, position)) {
            std::wstring name = model.getPersonName(person);
            // Built before `name` is moved into the mark on the next line.
            std::wstring label = name + L": ";
            marks.personChanges.push_back({position - start, std::move(name), std::move(label)});
        }
        LongWork::paceCurrent();
    }
    if (model.isText(document)) {
        for (const auto& [position, timestamp] :
             model.getVisibleTimestampsInRange(document, range)) {
            marks.timestamps.push_back({position - start, timestamp,
                                        displayText(model, document, timestamp, timestampFormat)});
            LongWork::paceCurrent();
        }
    }
    return marks;
}

// Positions refer to `subcontent` as it was before any replacement. Timestamps and speakers can be
// added in separate groups because `PositionMap` sorts them by position.
std::wstring plainContent(const std::wstring& subcontent, const Marks& marks)
{
    std::vector<ClipboardMaterializer::Replacement> replacements;
    replacements.reserve(marks.timestamps.size() + marks.personChanges.size());
    for (const ClipboardTimestamp& timestamp : marks.timestamps) {
        replacements.push_back(
            {timestamp.position, static_cast<int>(TS_STRING.size()), timestamp.text});
    }
    for (const ClipboardPersonChange& change : marks.personChanges) {
        replacements.push_back(
            {change.position, static_cast<int>(PERSON_STRING.size()), change.label});
    }
    // In one pass: a copy of many speaker turns costs its length, not its length per turn.
    return ClipboardMaterializer::PositionMap(std::move(replacements)).apply(subcontent);
}

}  // namespace

ClipboardSelection ClipboardCapture::capture(const ClipboardSelectionPtr& selection,
                                             const wxString& timestampFormat)
{
    const ClipboardModel& model = ClipboardModel::get();
    const ClipboardDocumentPtr document = model.getDocument(selection);
    const Range range = model.getRange(selection);

    ClipboardSelection captured;
    captured.source.document = document;
    captured.source.range = range;
    captured.payload.snapshot = createSnapshot(document, range);
    // The marks are looked up and the times formatted once, for the payload and its plain text
    // alike: a whole transcript has a speaker and a time in every turn.
    const std::wstring subcontent = model.getSubcontent(document, range);
    // `marks` must stay whole until `plainContent` has read it; the moves into the payload follow
    // after that.
    Marks marks = collectMarks(document, range, subcontent, timestampFormat);
    captured.payload.plainText = plainContent(subcontent, marks);
    captured.payload.personChanges = std::move(marks.personChanges);
    captured.payload.timestamps = std::move(marks.timestamps);
    return captured;
}

ClipboardDocumentPtr ClipboardCapture::createSnapshot(const ClipboardDocumentPtr& document,
                                                      const Range& range)
{
    return ClipboardModel::get().createSnapshot(document, range);
}

// Takes the same steps as `capture` but makes no snapshot and drops the marks, so both give the
// same plain text for the same range and format.
std::wstring ClipboardCapture::createPlainContent(const ClipboardDocumentPtr& document,
                                                  const Range& range,
                                                  const wxString& timestampFormat)
{
    const std::wstring subcontent = ClipboardModel::get().getSubcontent(document, range);
    return plainContent(subcontent, collectMarks(document, range, subcontent, timestampFormat));
}

ClipboardPersonPtr ClipboardPersonResolver::findByName(const ClipboardDocumentPtr& document,
                                                       const std::wstring& name)
{
    const ClipboardModel& model = ClipboardModel::get();
    for (const ClipboardPersonPtr& person : model.getPersons(document)) {
        // Null entries in the person list are skipped. When two persons share a name, the earlier
        // one is returned.
        if (person && model.getPersonName(person) == name) {
            return person;
        }
    }
    return nullptr;
}

bool ClipboardSource::matches(const ClipboardDocumentPtr& other) const
{
    // Locking keeps the document alive during the comparison. An expired source therefore matches
    // null and no existing document.
    if (const auto source = document.lock()) {
        return source == other;
    }
    return !other;
}

std::vector<int> paraStartsFromParaSeps(const std::wstring& text)
{
    std::vector<int> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == PAR_SIGN[0]) {
            // A start is the index after the separator, so a separator at index 2 gives 3. One at
            // the very end gives a start equal to the text's length.
            starts.push_back(static_cast<int>(i + 1));
        }
    }
    return starts;
}
