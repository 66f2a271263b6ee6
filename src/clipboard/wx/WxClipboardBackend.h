#pragma once

#include "clipboard/ClipboardBackend.h"

#include <vector>

class wxDataFormat;

/// The application clipboard on the system clipboard: one entry with the plain text as the
/// preferred format, the own format "application/x-q7-editor-content" carrying the token (left
/// out when the token is empty), and
/// the RTF document under the desktop's RTF names ("text/rtf", "application/rtf"). A read takes
/// the text and the token, never the RTF. The data is flushed so that it outlives the program
/// where a clipboard manager runs. Holds no state; main thread only, with the GUI library up.
class WxClipboardBackend : public ClipboardBackend {
public:
    /// False when the clipboard cannot be opened or the data cannot be set.
    bool write(const ClipboardBackendData& data) override;
    /// None when the clipboard cannot be opened or holds no text (also when the own format is
    /// there).
    std::optional<ClipboardBackendData> read() const override;

    /// "application/x-q7-editor-content"; built on first use.
    static const wxDataFormat& internalFormat();
    /// The first name the RTF document is offered under ("text/rtf"); built on first use.
    static const wxDataFormat& rtfFormat();

private:
    static const std::vector<wxDataFormat>& rtfFormats();
};
