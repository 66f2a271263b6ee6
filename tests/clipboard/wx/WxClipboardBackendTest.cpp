/*
 * Checks the clipboard backend against the real system clipboard, first on its own and then
 * underneath Q7Clipboard. Data goes in through the backend's write or straight through
 * wxTheClipboard and comes back through read, while a small helper looks at one format from
 * outside the backend. The tests share one system clipboard, so each puts its own content there
 * before it reads.
 */
#include "clipboard/wx/WxClipboardBackend.h"

#include "clipboard/FakeClipboardModel.h"
#include "clipboard/Q7Clipboard.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

// A clipboard that cannot be opened, a format not on offer and a failed fetch each give an empty
// string, so an empty result does not tell them apart.
std::string readBytes(const wxDataFormat& format)
{
    std::string bytes;
    if (wxTheClipboard->Open()) {
        wxCustomDataObject object(format);
        if (wxTheClipboard->IsSupported(format) && wxTheClipboard->GetData(object)) {
            bytes.assign(static_cast<const char*>(object.GetData()), object.GetSize());
        }
        wxTheClipboard->Close();
    }
    return bytes;
}

}  // namespace

TEST(WxClipboardBackendTest, RoundTripsTextTokenAndRtf)
{
    WxClipboardBackend backend;
    const std::string rtf = "{\\rtf1\\ansi \\b bold\\b0 }";
    ASSERT_TRUE(backend.write({L"Grüße \u201Cq7\u201D", "q7-clipboard-42-abc-7", rtf}));
    const auto data = backend.read();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->plainText, L"Grüße \u201Cq7\u201D");
    EXPECT_EQ(data->token, "q7-clipboard-42-abc-7");
    EXPECT_TRUE(data->rtf.empty());  // never read back
    EXPECT_EQ(readBytes(WxClipboardBackend::rtfFormat()), rtf);
    EXPECT_EQ(readBytes(wxDataFormat("application/rtf")), rtf);

    // The second write has to replace the whole earlier content: a token or rich text left over
    // from the first one would fail the checks below.
    ASSERT_TRUE(backend.write({L"plain", "", ""}));
    const auto plain = backend.read();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->plainText, L"plain");
    EXPECT_TRUE(plain->token.empty());
    EXPECT_TRUE(readBytes(WxClipboardBackend::rtfFormat()).empty());
}

TEST(WxClipboardBackendTest, OwnFormatWithoutTextReadsAsNothing)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    auto* token = new wxCustomDataObject(WxClipboardBackend::internalFormat());
    token->SetData(3, "abc");
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the object here, so the test must not delete it.
    ASSERT_TRUE(wxTheClipboard->SetData(token));
    wxTheClipboard->Close();
    EXPECT_FALSE(WxClipboardBackend().read());
}

TEST(WxClipboardBackendTest, ApplicationClipboardKeepsContentThroughSystemClipboard)
{
    ScopedHook model(&ClipboardModel::set, std::make_unique<FakeClipboardModel>());
    auto document = std::make_shared<FakeDocument>();
    document->content = L"copied text";
    document->styles.addStyle(Range(0, 6), Style::ITALIC);
    Q7Clipboard clipboard(std::make_unique<WxClipboardBackend>());
    // Range is start and length: 0 and 6 take "copied" out of "copied text", exactly the italic
    // span, so \i and \i0 enclose the whole word in the RTF below.
    ASSERT_TRUE(clipboard.copy({std::make_shared<FakeSelection>(document, Range(0, 6))},
                               "#HH:MM:SS#", SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));
    const ClipboardReadResult result = clipboard.read();
    EXPECT_EQ(result.plainText, L"copied");
    ASSERT_TRUE(result.content);
    EXPECT_EQ(readBytes(WxClipboardBackend::rtfFormat()),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
              "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}}\n"
              "{\\colortbl ;\\red0\\green128\\blue192;}\n"
              "\\f0\\fs24 \\i copied\\i0 \n}");

    // Text put there by another program replaces the token: plain text only.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("elsewhere"));
    wxTheClipboard->Close();
    const ClipboardReadResult foreign = clipboard.read();
    EXPECT_EQ(foreign.plainText, L"elsewhere");
    EXPECT_FALSE(foreign.content);
}
