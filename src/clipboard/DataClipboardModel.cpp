/*
 * Answers the clipboard's queries from the real documents, persons and selections. Items arrive as
 * `DataItem` pointers; each query casts to the type it needs, and a failed cast, like null, leads
 * to the empty answer. Ranges are cut to the current content before text is read, because a
 * selection can be older than the last edit. `install` has to run before the clipboard sees any of
 * this.
 */
#include "clipboard/DataClipboardModel.h"

#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {

// Casting a null pointer yields null, so callers check for null and for an item of another kind in
// one test.
std::shared_ptr<Document> asDocument(const ClipboardDocumentPtr& item)
{
    return std::dynamic_pointer_cast<Document>(item);
}

std::shared_ptr<Text> asText(const ClipboardDocumentPtr& item)
{
    return std::dynamic_pointer_cast<Text>(item);
}

}  // namespace

ClipboardDocumentPtr DataClipboardModel::getDocument(const ClipboardSelectionPtr& selection) const
{
    return selection ? selection->getDocument() : nullptr;
}

Range DataClipboardModel::getRange(const ClipboardSelectionPtr& selection) const
{
    if (!selection || !selection->getDocument()) {
        return Range(0, 0);
    }
    // The start is cut first and then serves as lower bound for the end, so the length cannot be
    // negative. With 10 characters left, a selection from 8 to 15 becomes start 8, length 2, and
    // one from 12 to 15 becomes start 10, length 0.
    const int length = selection->getDocument()->getContentLength();
    const int start = std::clamp(selection->getStart(), 0, length);
    const int end = std::clamp(selection->getEnd(), start, length);
    return Range(start, end - start);
}

bool DataClipboardModel::containsEndOfMemoPassage(const ClipboardSelectionPtr& first,
                                                  const ClipboardSelectionPtr& second) const
{
    if (!first || !second || !first->getDocument()) {
        return false;
    }
    const auto memo = std::dynamic_pointer_cast<Memo>(second->getDocument());
    // The class alone does not decide: `Memo` objects can have another document type, and only
    // type 2 counts as a memo here.
    if (!memo || memo->getDocType() != 2) {
        return false;
    }
    // The owner is held weakly. If it is gone, or is not a comment, the cast gives null and the
    // answer is false.
    const auto comment = std::dynamic_pointer_cast<Comment>(memo->getOwner().lock());
    return comment && comment->getDocument() == first->getDocument() &&
           first->inRange(comment->getRange().getLast());
}

wxString DataClipboardModel::createClipboardData(const std::list<ClipboardSelectionPtr>& selections,
                                                 SelectionCopyType type) const
{
    if (type != SelectionCopyType::COPY_REFERENCE_ONLY) {
        return {};
    }
    std::wstring lines;
    for (const ClipboardSelectionPtr& selection : selections) {
        // A null selection, or one without a document, gives an empty reference here and is
        // skipped like any other empty one.
        const std::wstring reference =
            getReferenceString(getDocument(selection), getRange(selection));
        if (reference.empty()) {
            continue;
        }
        // The line feed goes before each line but the first, so skipped selections leave no blank
        // line: the references "A", "" and "B" give "(A)", a line feed and "(B)".
        if (!lines.empty()) {
            lines += L'\n';
        }
        lines += L"(" + reference + L")";
    }
    // Run over the finished string, so that separators inside a reference are replaced as well.
    std::replace(lines.begin(), lines.end(), PAR_SIGN[0], L'\n');
    return lines;
}

bool DataClipboardModel::isText(const ClipboardDocumentPtr& document) const
{
    return asText(document) != nullptr;
}

int DataClipboardModel::getDocType(const ClipboardDocumentPtr& document) const
{
    const auto source = asDocument(document);
    return source ? source->getDocType() : 0;
}

std::wstring DataClipboardModel::getContent(const ClipboardDocumentPtr& document) const
{
    const auto source = asDocument(document);
    return source ? source->getContent() : std::wstring();
}

// Cuts the range as the base version does, but asks the document for the piece directly. The
// document expects a start and a length, not an end.
std::wstring DataClipboardModel::getSubcontent(const ClipboardDocumentPtr& document,
                                               const Range& range) const
{
    const auto source = asDocument(document);
    if (!source) {
        return {};
    }
    const int length = source->getContentLength();
    const int start = std::clamp(range.getStart(), 0, length);
    const int end = std::clamp(range.getEnd(), start, length);
    return source->getSubcontent(start, end - start);
}

std::vector<int> DataClipboardModel::getParaStarts(const ClipboardDocumentPtr& document) const
{
    const auto source = asDocument(document);
    return source ? source->getParaStarts() : std::vector<int>();
}

StyleList DataClipboardModel::getStyles(const ClipboardDocumentPtr& document) const
{
    const auto source = asDocument(document);
    return source ? source->getStyles() : StyleList();
}

std::wstring DataClipboardModel::getReferenceString(const ClipboardDocumentPtr& document,
                                                    const Range& range) const
{
    const auto source = asDocument(document);
    return source ? source->getReferenceString(range) : std::wstring();
}

// `Text` is tried first because a text is also a `Document`: in the second branch it would become
// a plain document, and `isText` and the timestamp queries would no longer recognise the copy. A
// memo does take the second branch, so its snapshot is a `Document` and no longer a `Memo`.
ClipboardDocumentPtr DataClipboardModel::createSnapshot(const ClipboardDocumentPtr& document,
                                                        const Range& range) const
{
    // In no project: a kept copy must not keep a closed project (its code tree) alive.
    if (const auto text = asText(document)) {
        return std::make_shared<Text>(text->getName(), NullProject::getShPtr(), text, range);
    }
    if (const auto source = asDocument(document)) {
        return std::make_shared<Document>(source, range);
    }
    return nullptr;
}

std::vector<std::pair<int, Timestamp>>
DataClipboardModel::getVisibleTimestampsInRange(const ClipboardDocumentPtr& document,
                                                const Range& range) const
{
    const auto text = asText(document);
    if (!text) {
        return {};
    }
    // Kept in a local so that both iterators below belong to the same container; the pairs are
    // copied out in its order.
    const auto visible = text->getVisibleTimestampsInRange(range);
    return {visible.begin(), visible.end()};
}

// Only a text has a time offset; for other documents the stored time is returned unchanged, as in
// the base class.
Timestamp DataClipboardModel::toDisplayTimestamp(const ClipboardDocumentPtr& document,
                                                 const Timestamp& timestamp) const
{
    const auto text = asText(document);
    return text ? text->toDisplayTimestamp(timestamp) : timestamp;
}

ClipboardPersonPtr DataClipboardModel::getPerson(const ClipboardDocumentPtr& document,
                                                 int position) const
{
    const auto source = asDocument(document);
    if (!source) {
        return nullptr;
    }
    // The registry answers with an optional; an empty one becomes the null pointer that the
    // interface uses for "no speaker here".
    return PersonRegistry::getPerson(source, position).value_or(nullptr);
}

std::vector<ClipboardPersonPtr>
DataClipboardModel::getPersons(const ClipboardDocumentPtr& document) const
{
    const auto source = asDocument(document);
    if (!source) {
        return {};
    }
    const auto persons = PersonRegistry::getPersons(source);
    // Copies element by element, which turns each `Person` pointer into a `DataItem` pointer and
    // keeps the registry's order. The persons stay shared with the registry and are not cloned.
    return {persons.begin(), persons.end()};
}

// Undoes the conversion to `DataItem` made by `getPerson` and `getPersons`; null gives an empty
// name, so their results can be passed on unchecked.
std::wstring DataClipboardModel::getPersonName(const ClipboardPersonPtr& person) const
{
    const auto found = std::dynamic_pointer_cast<Person>(person);
    return found ? found->getName() : std::wstring();
}

// The model that was installed before is handed back by `set` and destroyed here, so references
// obtained earlier from `ClipboardModel::get` end with this call.
void DataClipboardModel::install()
{
    ClipboardModel::set(std::make_unique<DataClipboardModel>());
}
