#pragma once

#include "clipboard/ClipboardData.h"

#include <wx/string.h>

/// Captures what a copy keeps of one selection: a detached snapshot of the range, its plain text
/// and its speaker marks and timestamps. Stateless; reads the model through `ClipboardModel`.
class ClipboardCapture {
public:
    ClipboardCapture() = delete;

    /// Source (document held weakly, range) and payload of the selection; prefix and suffix stay
    /// empty. Speaker placeholders without a person and timestamps of non-texts are not recorded.
    static ClipboardSelection capture(const ClipboardSelectionPtr& selection,
                                      const wxString& timestampFormat);
    /// A detached copy of the range (a text for a text).
    static ClipboardDocumentPtr createSnapshot(const ClipboardDocumentPtr& document,
                                               const Range& range);
    /// The range's content with speaker names ("Name: ") and, in a text, display times in
    /// `timestampFormat` in place of their placeholders; other placeholders stay raw.
    static std::wstring createPlainContent(const ClipboardDocumentPtr& document, const Range& range,
                                           const wxString& timestampFormat);
};

/// Finds the speaker of a paste target by name.
class ClipboardPersonResolver {
public:
    ClipboardPersonResolver() = delete;

    /// The first person of the document, in registry order, whose name equals `name` exactly;
    /// null when there is none.
    static ClipboardPersonPtr findByName(const ClipboardDocumentPtr& document,
                                         const std::wstring& name);
};
