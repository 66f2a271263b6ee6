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

}  // namespace

ClipboardSelection ClipboardCapture::capture(const ClipboardSelectionPtr& selection,
                                             const wxString& timestampFormat)
{
    const ClipboardModel& model = ClipboardModel::get();
    const ClipboardDocumentPtr document = model.getDocument(selection);
    const Range range = model.getRange(selection);
    const int start = range.getStart();

    ClipboardSelection captured;
    captured.source.document = document;
    captured.source.range = range;
    captured.payload.snapshot = createSnapshot(document, range);
    captured.payload.plainText = createPlainContent(document, range, timestampFormat);

    const std::wstring subcontent = model.getSubcontent(document, range);
    for (std::size_t i = 0; i < subcontent.size(); ++i) {
        if (subcontent[i] != PERSON_STRING[0]) {
            continue;
        }
        const int position = start + static_cast<int>(i);
        if (const ClipboardPersonPtr person = model.getPerson(document, position)) {
            const std::wstring name = model.getPersonName(person);
            captured.payload.personChanges.push_back({position - start, name, name + L": "});
        }
    }
    if (model.isText(document)) {
        for (const auto& [position, timestamp] :
             model.getVisibleTimestampsInRange(document, range)) {
            captured.payload.timestamps.push_back(
                {position - start, timestamp,
                 displayText(model, document, timestamp, timestampFormat)});
        }
    }
    return captured;
}

ClipboardDocumentPtr ClipboardCapture::createSnapshot(const ClipboardDocumentPtr& document,
                                                      const Range& range)
{
    return ClipboardModel::get().createSnapshot(document, range);
}

std::wstring ClipboardCapture::createPlainContent(const ClipboardDocumentPtr& document,
                                                  const Range& range,
                                                  const wxString& timestampFormat)
{
    const ClipboardModel& model = ClipboardModel::get();
    const std::wstring text = model.getSubcontent(document, range);
    const int start = range.getStart();
    std::vector<ClipboardMaterializer::Replacement> replacements;
    if (model.isText(document)) {
        for (const auto& [position, timestamp] :
             model.getVisibleTimestampsInRange(document, range)) {
            replacements.push_back({position - start, static_cast<int>(TS_STRING.size()),
                                    displayText(model, document, timestamp, timestampFormat)});
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != PERSON_STRING[0]) {
            continue;
        }
        const int at = static_cast<int>(i);
        if (const ClipboardPersonPtr person = model.getPerson(document, start + at)) {
            replacements.push_back(
                {at, static_cast<int>(PERSON_STRING.size()), model.getPersonName(person) + L": "});
        }
        LongWork::paceCurrent();
    }
    // In one pass: a copy of many speaker turns costs its length, not its length per turn.
    return ClipboardMaterializer::PositionMap(std::move(replacements)).apply(text);
}

ClipboardPersonPtr ClipboardPersonResolver::findByName(const ClipboardDocumentPtr& document,
                                                       const std::wstring& name)
{
    const ClipboardModel& model = ClipboardModel::get();
    for (const ClipboardPersonPtr& person : model.getPersons(document)) {
        if (person && model.getPersonName(person) == name) {
            return person;
        }
    }
    return nullptr;
}

bool ClipboardSource::matches(const ClipboardDocumentPtr& other) const
{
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
            starts.push_back(static_cast<int>(i + 1));
        }
    }
    return starts;
}
