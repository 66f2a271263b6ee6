/*
 * Lets the clipboard code run without real documents: small in-memory items hold the data, and a
 * model object answers the clipboard's questions from them. A test fills a document, wraps it in a
 * selection with a range and installs the model through ClipboardModel::set. The model then gets
 * base pointers and casts them back to the fake types to read their fields. Positions count the
 * characters of a document's content, where a placeholder takes one place.
 */
#pragma once

#include "clipboard/ClipboardModel.h"
#include "data/DataItem.h"
#include "data/Selection.h"
#include "data/StyleList.h"
#include "utils/Definitions.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A document as the clipboard tests need it: content, paragraph starts, stylings, and for a
/// text its timestamps, time offset and speakers.
class FakeDocument : public DataItem {
public:
    std::wstring toString() const override { return content; }
    int hashCode() const override { return getId(); }

    std::wstring content;
    std::vector<int> paraStarts{0};
    StyleList styles;
    // Independent of docType here, so a test that fills the fields by hand must keep the two in
    // step.
    bool text = false;
    int docType = 0;
    // Milliseconds added to a stored timestamp when it is shown; the stored value stays as it is.
    long timeOffset = 0;
    std::wstring name = L"Interview";
    /// Timestamps by placeholder position.
    std::vector<std::pair<int, Timestamp>> timestamps;
    /// Speaker name by placeholder position.
    std::map<int, std::wstring> speakers;
};

class FakePerson : public DataItem {
public:
    explicit FakePerson(std::wstring personName) : name(std::move(personName)) {}
    std::wstring toString() const override { return name; }
    int hashCode() const override { return getId(); }
    std::wstring name;
};

/// A real selection (for its range) on no real document; the fake document rides along.
class FakeSelection : public Selection {
public:
    // The base class gets no document, so the document has to be read from the field. A null doc
    // is allowed and makes getDocument answer null.
    FakeSelection(std::shared_ptr<FakeDocument> doc, Range selected)
        : Selection(nullptr, selected), document(std::move(doc))
    {
    }
    // The caller owns the new object, which shares document and memoOwner with the original.
    FakeSelection* clone() const override { return new FakeSelection(*this); }
    std::shared_ptr<FakeDocument> document;
    /// Set on a memo selection: the selection whose range holds the end of the memo's comment.
    std::shared_ptr<FakeSelection> memoOwner;
};

/// Answers the clipboard's questions from the fake items above.
class FakeClipboardModel : public ClipboardModel {
public:
    // Gives null for a null item or one of another type. The getters for kind, content, paragraph
    // starts and styles turn that into an empty or zero answer; the methods for references,
    // snapshots, timestamps and persons use the result directly and need a fake document.
    static std::shared_ptr<FakeDocument> doc(const ClipboardDocumentPtr& item)
    {
        return std::dynamic_pointer_cast<FakeDocument>(item);
    }
    static std::shared_ptr<FakeSelection> sel(const ClipboardSelectionPtr& item)
    {
        return std::dynamic_pointer_cast<FakeSelection>(item);
    }

    ClipboardDocumentPtr getDocument(const ClipboardSelectionPtr& selection) const override
    {
        return sel(selection)->document;
    }
    Range getRange(const ClipboardSelectionPtr& selection) const override
    {
        return sel(selection)->getRange();
    }
    bool containsEndOfMemoPassage(const ClipboardSelectionPtr& first,
                                  const ClipboardSelectionPtr& second) const override
    {
        // Compares object identity, so the owner must be the very selection that is copied, not an
        // equal one or a clone.
        return sel(second)->memoOwner == sel(first);
    }
    // Ignores the copy type and joins one bracketed reference per selection without a separator,
    // so a range of 0 to 5 gives "(Interview, 0-5)".
    wxString createClipboardData(const std::list<ClipboardSelectionPtr>& selections,
                                 SelectionCopyType) const override
    {
        wxString out;
        for (const auto& selection : selections) {
            out += "(" + wxString(getReferenceString(getDocument(selection), getRange(selection))) +
                   ")";
        }
        return out;
    }
    bool isText(const ClipboardDocumentPtr& document) const override
    {
        return doc(document) && doc(document)->text;
    }
    int getDocType(const ClipboardDocumentPtr& document) const override
    {
        return doc(document) ? doc(document)->docType : 0;
    }
    std::wstring getContent(const ClipboardDocumentPtr& document) const override
    {
        return doc(document) ? doc(document)->content : std::wstring();
    }
    std::vector<int> getParaStarts(const ClipboardDocumentPtr& document) const override
    {
        return doc(document) ? doc(document)->paraStarts : std::vector<int>();
    }
    StyleList getStyles(const ClipboardDocumentPtr& document) const override
    {
        return doc(document) ? doc(document)->styles : StyleList();
    }
    std::wstring getReferenceString(const ClipboardDocumentPtr& document,
                                    const Range& range) const override
    {
        // The second number is start plus length, one past the last character: Range(4, 2) reads
        // "4-6".
        return doc(document)->name + L", " + std::to_wstring(range.getStart()) + L"-" +
               std::to_wstring(range.getEnd());
    }
    // Copies only what a range of content needs. Name, time offset, timestamps and speakers are
    // not carried over, so those must be asked of the source document.
    ClipboardDocumentPtr createSnapshot(const ClipboardDocumentPtr& document,
                                        const Range& range) const override
    {
        const auto source = doc(document);
        auto snapshot = std::make_shared<FakeDocument>();
        snapshot->text = source->text;
        snapshot->docType = source->docType;
        snapshot->content = getSubcontent(document, range);
        snapshot->paraStarts = {0};
        for (const int start : source->paraStarts) {
            // A start equal to the range start is left out because the leading 0 already stands
            // for it; one at the range end is kept. With starts 0 and 4, Range(3, 4) gives 0 and
            // 1.
            if (start > range.getStart() && start <= range.getEnd()) {
                snapshot->paraStarts.push_back(start - range.getStart());
            }
        }
        snapshot->styles = source->styles.subStyleList(range);
        // The cut styles still count from the start of the source, while the snapshot's content
        // begins at 0.
        snapshot->styles.shiftAll(-range.getStart());
        return snapshot;
    }
    std::vector<std::pair<int, Timestamp>>
    getVisibleTimestampsInRange(const ClipboardDocumentPtr& document,
                                const Range& range) const override
    {
        std::vector<std::pair<int, Timestamp>> found;
        const auto source = doc(document);
        for (const auto& entry : source->timestamps) {
            // An entry counts only while its placeholder character is still in the content. The
            // returned positions stay relative to the document, not to the range.
            if (range.inRange(entry.first) &&
                source->content[static_cast<std::size_t>(entry.first)] == TS_STRING[0]) {
                found.push_back(entry);
            }
        }
        return found;
    }
    Timestamp toDisplayTimestamp(const ClipboardDocumentPtr& document,
                                 const Timestamp& timestamp) const override
    {
        // A negative offset larger than the stored time shows as 0.
        return Timestamp(std::max(0L, timestamp.getMillis() + doc(document)->timeOffset));
    }
    ClipboardPersonPtr getPerson(const ClipboardDocumentPtr& document, int position) const override
    {
        const auto source = doc(document);
        const auto found = source->speakers.find(position);
        return found == source->speakers.end() ? nullptr : person(found->second);
    }
    std::vector<ClipboardPersonPtr> getPersons(const ClipboardDocumentPtr& document) const override
    {
        std::vector<ClipboardPersonPtr> persons;
        // Goes by ascending position and adds one entry per mark, so a speaker with two marks
        // appears twice.
        for (const auto& entry : doc(document)->speakers) {
            persons.push_back(person(entry.second));
        }
        return persons;
    }
    std::wstring getPersonName(const ClipboardPersonPtr& item) const override
    {
        return std::dynamic_pointer_cast<FakePerson>(item)->name;
    }

private:
    ClipboardPersonPtr person(const std::wstring& name) const
    {
        // One object per name, so repeated requests, even for different documents, give the same
        // pointer.
        auto& slot = m_persons[name];
        if (!slot) {
            slot = std::make_shared<FakePerson>(name);
        }
        return slot;
    }
    mutable std::map<std::wstring, ClipboardPersonPtr> m_persons;
};
