#pragma once

#include "clipboard/ClipboardModel.h"

/// The clipboard's view of the data model: selections are the editor's `Selection`s, documents
/// are `Document`s (a `Text` for a transcript, a `Memo` for a memo or AI impulse) and persons are
/// `Person`s. Items of other kinds, and null, answer as for nothing. A selection's range is cut
/// to its document's content, so a selection left behind by an edit copies what is there.
///
/// Snapshots are plain copies of the range (a `Text` with the source's title, time offset and
/// timestamps for a text) that no registry and no project holds, so that a kept copy keeps no
/// closed project alive; passages are not copied. Main thread only.
class DataClipboardModel : public ClipboardModel {
public:
    ClipboardDocumentPtr getDocument(const ClipboardSelectionPtr& selection) const override;
    Range getRange(const ClipboardSelectionPtr& selection) const override;
    /// True when `second` lies in a memo whose owner is a comment of `first`'s document and
    /// `first`'s range holds the comment's last position.
    bool containsEndOfMemoPassage(const ClipboardSelectionPtr& first,
                                  const ClipboardSelectionPtr& second) const override;
    /// For a reference-only copy, one line "(reference)" per selection whose reference is not
    /// empty, paragraph separators written as line feeds; empty for the other kinds, whose text
    /// the clipboard builds itself.
    wxString createClipboardData(const std::list<ClipboardSelectionPtr>& selections,
                                 SelectionCopyType type) const override;

    bool isText(const ClipboardDocumentPtr& document) const override;
    int getDocType(const ClipboardDocumentPtr& document) const override;
    std::wstring getContent(const ClipboardDocumentPtr& document) const override;
    /// The range cut to the content, copied without a copy of the whole content: a copy of
    /// many pieces of one long text costs their lengths.
    std::wstring getSubcontent(const ClipboardDocumentPtr& document,
                               const Range& range) const override;
    std::vector<int> getParaStarts(const ClipboardDocumentPtr& document) const override;
    StyleList getStyles(const ClipboardDocumentPtr& document) const override;
    std::wstring getReferenceString(const ClipboardDocumentPtr& document,
                                    const Range& range) const override;
    ClipboardDocumentPtr createSnapshot(const ClipboardDocumentPtr& document,
                                        const Range& range) const override;

    std::vector<std::pair<int, Timestamp>>
    getVisibleTimestampsInRange(const ClipboardDocumentPtr& document,
                                const Range& range) const override;
    Timestamp toDisplayTimestamp(const ClipboardDocumentPtr& document,
                                 const Timestamp& timestamp) const override;

    ClipboardPersonPtr getPerson(const ClipboardDocumentPtr& document, int position) const override;
    std::vector<ClipboardPersonPtr> getPersons(const ClipboardDocumentPtr& document) const override;
    std::wstring getPersonName(const ClipboardPersonPtr& person) const override;

    /// Makes this the model of every clipboard (`ClipboardModel::set`). Called once at start-up,
    /// on the main thread.
    static void install();
};
