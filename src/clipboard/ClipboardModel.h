#pragma once

#include "data/StyleList.h"
#include "utils/Range.h"
#include "utils/timestamp/Timestamp.h"

#include <wx/string.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DataItem;
class Selection;

/// A document of the data model (a `Document`, possibly a `Text`) as the clipboard holds it.
using ClipboardDocumentPtr = std::shared_ptr<DataItem>;
/// One editor selection (a passage: a document and a range) handed to a copy, exactly as the
/// editor holds it.
using ClipboardSelectionPtr = std::shared_ptr<Selection>;
/// A speaker of a document (a `Person`).
using ClipboardPersonPtr = std::shared_ptr<DataItem>;

/// The kind of a copy: without reference (also used by cut), the reference only, or with
/// reference.
enum class SelectionCopyType : int {
    COPY_WITHOUT_REFERENCE = 0,
    COPY_REFERENCE_ONLY = 1,
    COPY_WITH_REFERENCE = 2,
};

/// What the clipboard reads of documents, texts, persons and editor selections. The clipboard
/// sees documents and persons only through their `DataItem` base and asks even a selection for
/// its document and range through here, so that tests can run it over stand-ins. Start-up
/// installs the implementation over the data model (`DataClipboardModel::install`). Until then
/// the defaults answer as for nothing: no document, empty content, no stylings, timestamps or
/// persons.
///
/// Positions are code-point offsets into a document's content. Main thread only.
class ClipboardModel {
public:
    virtual ~ClipboardModel();

    /// The selection's document; null when it has none.
    virtual ClipboardDocumentPtr getDocument(const ClipboardSelectionPtr& selection) const;
    virtual Range getRange(const ClipboardSelectionPtr& selection) const;
    /// Whether `second` lies in a memo of a comment of `first`'s document and `first`'s range
    /// contains the last position of that comment.
    virtual bool containsEndOfMemoPassage(const ClipboardSelectionPtr& first,
                                          const ClipboardSelectionPtr& second) const;
    /// The plain clipboard text of the selections for a copy kind; the clipboard asks only for
    /// a reference-only copy (the source reference of each selection in parentheses).
    virtual wxString createClipboardData(const std::list<ClipboardSelectionPtr>& selections,
                                         SelectionCopyType type) const;

    /// Whether the document is a transcript (`Text`); false for null.
    virtual bool isText(const ClipboardDocumentPtr& document) const;
    /// 1 for a text, 2 for a memo, 0 for anything else and for null.
    virtual int getDocType(const ClipboardDocumentPtr& document) const;
    virtual std::wstring getContent(const ClipboardDocumentPtr& document) const;
    /// The content inside the range.
    virtual std::wstring getSubcontent(const ClipboardDocumentPtr& document,
                                       const Range& range) const;
    virtual std::vector<int> getParaStarts(const ClipboardDocumentPtr& document) const;
    virtual StyleList getStyles(const ClipboardDocumentPtr& document) const;
    /// The human-readable source reference of the range; may be empty.
    virtual std::wstring getReferenceString(const ClipboardDocumentPtr& document,
                                            const Range& range) const;
    /// A detached copy of the range (a text for a text) that belongs to no registry; its
    /// content, paragraph starts and stylings are read through this interface.
    virtual ClipboardDocumentPtr createSnapshot(const ClipboardDocumentPtr& document,
                                                const Range& range) const;

    /// The timestamps of a text inside the range whose placeholder is present, by position.
    virtual std::vector<std::pair<int, Timestamp>>
    getVisibleTimestampsInRange(const ClipboardDocumentPtr& document, const Range& range) const;
    /// The stored timestamp with the text's time offset added (not below 0).
    virtual Timestamp toDisplayTimestamp(const ClipboardDocumentPtr& document,
                                         const Timestamp& timestamp) const;

    /// The person whose speaker range in the document contains the position; null when none.
    virtual ClipboardPersonPtr getPerson(const ClipboardDocumentPtr& document, int position) const;
    /// The document's persons in registry order.
    virtual std::vector<ClipboardPersonPtr> getPersons(const ClipboardDocumentPtr& document) const;
    virtual std::wstring getPersonName(const ClipboardPersonPtr& person) const;

    /// The registered implementation, or the defaults.
    static const ClipboardModel& get();
    /// Replaces the implementation (null restores the defaults) and hands back the one it
    /// replaced.
    static std::unique_ptr<ClipboardModel> set(std::unique_ptr<ClipboardModel> model);
};
