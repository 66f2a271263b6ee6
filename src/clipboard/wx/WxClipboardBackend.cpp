#include "clipboard/wx/WxClipboardBackend.h"

#include "utils/LongWork.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>
#include <memory>

namespace {

// Releases the clipboard on every path out of a scope that opened it.
class ClipboardOpener {
public:
    ClipboardOpener() : m_open(wxTheClipboard->Open()) {}
    ~ClipboardOpener()
    {
        if (m_open) {
            wxTheClipboard->Close();
        }
    }
    ClipboardOpener(const ClipboardOpener&) = delete;
    ClipboardOpener& operator=(const ClipboardOpener&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

wxCustomDataObject* makeBytesObject(const wxDataFormat& format, const std::string& bytes)
{
    auto* object = new wxCustomDataObject(format);
    object->SetData(bytes.size(), bytes.data());
    return object;
}

/// Bytes that several formats offer alike, held once: the RTF of a long copy runs to tens of
/// megabytes, and GTK asks for them only when another program pastes.
class SharedBytesObject : public wxDataObjectSimple {
public:
    SharedBytesObject(const wxDataFormat& format, std::shared_ptr<const std::string> bytes)
        : wxDataObjectSimple(format), m_bytes(std::move(bytes))
    {
    }

    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;

    size_t GetDataSize() const override { return m_bytes->size(); }
    bool GetDataHere(void* buffer) const override
    {
        std::memcpy(buffer, m_bytes->data(), m_bytes->size());
        return true;
    }
    // Written only by this program: data read back from the clipboard never lands here.
    bool SetData(size_t, const void*) override { return false; }

private:
    std::shared_ptr<const std::string> m_bytes;
};

}  // namespace

const wxDataFormat& WxClipboardBackend::internalFormat()
{
    static const wxDataFormat format("application/x-q7-editor-content");
    return format;
}

const std::vector<wxDataFormat>& WxClipboardBackend::rtfFormats()
{
    static const std::vector<wxDataFormat> formats{wxDataFormat("text/rtf"),
                                                   wxDataFormat("application/rtf")};
    return formats;
}

const wxDataFormat& WxClipboardBackend::rtfFormat()
{
    return rtfFormats().front();
}

bool WxClipboardBackend::write(const ClipboardBackendData& data)
{
    ClipboardOpener clipboard;
    if (!clipboard.isOpen()) {
        return false;
    }
    // The text of a long copy runs to tens of megabytes and the data objects take copies of
    // it and of the RTF: they are made aside. The text object's formats are made here first,
    // so that the worker only reads the format names GTK has already interned.
    const wxDataFormat textFormat(wxDF_UNICODETEXT);
    std::unique_ptr<wxTextDataObject> textObject;
    std::shared_ptr<const std::string> rtf;
    LongWork::runAsideCurrent([&] {
        textObject = std::make_unique<wxTextDataObject>(wxString(data.plainText));
        if (!data.rtf.empty()) {
            rtf = std::make_shared<const std::string>(data.rtf);
        }
    });
    auto* composite = new wxDataObjectComposite();
    composite->Add(textObject.release(), true);
    // An empty token is offered as no own format at all: GTK cannot hand over an empty
    // selection, so reading one back would fail instead of giving an empty token.
    if (!data.token.empty()) {
        composite->Add(makeBytesObject(internalFormat(), data.token));
    }
    if (rtf) {
        for (const wxDataFormat& format : rtfFormats()) {
            composite->Add(new SharedBytesObject(format, rtf));
        }
    }
    wxTheClipboard->Clear();
    const bool set = wxTheClipboard->SetData(composite);
    // The clipboard owns the data object whether or not setting succeeded.
    if (set) {
        wxTheClipboard->Flush();
    }
    return set;
}

std::optional<ClipboardBackendData> WxClipboardBackend::read() const
{
    ClipboardOpener clipboard;
    if (!clipboard.isOpen()) {
        return std::nullopt;
    }
    wxTextDataObject text;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text)) {
        return std::nullopt;
    }
    ClipboardBackendData data;
    data.plainText = text.GetText().ToStdWstring();
    if (wxTheClipboard->IsSupported(internalFormat())) {
        wxCustomDataObject token(internalFormat());
        if (wxTheClipboard->GetData(token) && token.GetSize() > 0) {
            data.token.assign(static_cast<const char*>(token.GetData()), token.GetSize());
        }
    }
    return data;
}
