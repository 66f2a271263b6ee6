#pragma once

#include "clipboard/ClipboardData.h"

#include <optional>

/// Where the application clipboard puts its data: the system clipboard or, for tests and tools,
/// memory. Main thread only.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend();
    /// Replaces the clipboard's data; false when it could not be set.
    virtual bool write(const ClipboardBackendData& data) = 0;
    /// The plain text and the own format's token; none when nothing usable is there.
    virtual std::optional<ClipboardBackendData> read() const = 0;
};

/// A clipboard in memory: runs the clipboard logic without a system clipboard.
class MemoryClipboardBackend : public ClipboardBackend {
public:
    /// Stores a copy; always succeeds.
    bool write(const ClipboardBackendData& data) override;
    std::optional<ClipboardBackendData> read() const override;

    /// Forgets the held data.
    void clear();
    /// As if another program had put plain text on the clipboard: no token, no RTF.
    void setExternalText(const std::wstring& text);

private:
    std::optional<ClipboardBackendData> m_data;
};
