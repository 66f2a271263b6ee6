/*
 * Holds the clipboard in one optional record: writing or setting external text replaces it whole,
 * clearing empties it, and reading returns a copy or nothing.
 */
#include "clipboard/ClipboardBackend.h"

ClipboardBackend::~ClipboardBackend() = default;

bool MemoryClipboardBackend::write(const ClipboardBackendData& data)
{
    m_data = data;
    return true;
}

std::optional<ClipboardBackendData> MemoryClipboardBackend::read() const
{
    return m_data;
}

void MemoryClipboardBackend::clear()
{
    m_data.reset();
}

void MemoryClipboardBackend::setExternalText(const std::wstring& text)
{
    m_data = ClipboardBackendData{text, std::string(), std::string()};
}
