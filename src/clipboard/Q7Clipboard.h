#pragma once

#include "clipboard/ClipboardBackend.h"
#include "clipboard/ClipboardData.h"

#include <wx/string.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The application clipboard: carries copied editor text with its stylings, speaker marks and
/// timestamps from one document to another. The system clipboard receives the plain text, an RTF
/// document and a token in an own format; the copied content stays inside this object and a
/// later read hands it out only while the system clipboard still carries the token written last.
/// Anything another program (or another running instance) puts there reads as plain text only.
///
/// Tokens read "q7-clipboard-", a part drawn once per process (process id and a random number),
/// "-" and a process-wide counter that starts at 1, so no two running instances write the same
/// token.
///
/// Empty (no content, no token) or holding. A successful copy of kind 0 or 2 makes it holding,
/// a failed one empty; a reference-only copy makes it empty. Reads never change it. Main thread
/// only; the counter is atomic.
class Q7Clipboard {
public:
    /// Takes ownership of the backend.
    explicit Q7Clipboard(std::unique_ptr<ClipboardBackend> backend);
    ~Q7Clipboard();
    Q7Clipboard(const Q7Clipboard&) = delete;
    Q7Clipboard& operator=(const Q7Clipboard&) = delete;

    /// Copies the selections (in copy order; those without a document are left out) and returns
    /// the backend's write result. `separator` goes between selections in the plain text unless
    /// a selection's text begins with U+2029.
    bool copy(const std::list<ClipboardSelectionPtr>& selections, const wxString& timestampFormat,
              SelectionCopyType type, const std::wstring& separator);
    /// The system clipboard's text, and the kept content when the token there is still ours.
    /// Nothing (empty text) when the clipboard cannot be read.
    ClipboardReadResult read() const;
    /// One materialized selection per kept selection; without kept content one made of the plain
    /// text.
    std::vector<MaterializedClipboardSelection>
    materializeFor(const ClipboardDocumentPtr& target) const;
    /// All kept selections joined by U+2029 (none before a selection that begins with one);
    /// without kept content the plain text with its paragraph separators.
    MaterializedClipboardSelection materializeCombinedFor(const ClipboardDocumentPtr& target) const;
    /// The next token of this process.
    std::string createToken();

    /// The per-process part of every token, drawn on first use.
    static const std::string& instancePart();

private:
    std::unique_ptr<ClipboardBackend> m_backend;
    std::optional<ClipboardContent> m_content;
    std::string m_token;
};
