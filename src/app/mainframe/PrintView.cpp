#include "app/mainframe/PrintView.h"

#include "data/Text.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::unique_ptr<PrintDocumentWriter>& writerSlot()
{
    static std::unique_ptr<PrintDocumentWriter> writer = std::make_unique<PrintDocumentWriter>();
    return writer;
}

std::unique_ptr<SystemOpener>& openerSlot()
{
    static std::unique_ptr<SystemOpener> opener = std::make_unique<SystemOpener>();
    return opener;
}

/// `text` in UTF-8 with the XML special characters escaped.
std::string escaped(const std::wstring& text)
{
    const std::string utf8 = wxString(text).utf8_string();
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string PrintDocumentWriter::write(const std::shared_ptr<Project>&,
                                       const std::shared_ptr<Text>& text)
{
    const std::string title = text ? escaped(text->getName()) : std::string();
    std::string body;
    if (text) {
        std::wstring paragraph;
        const std::wstring content = text->getPlainContent();
        for (std::size_t i = 0; i <= content.size(); ++i) {
            if (i == content.size() || content[i] == L'\n') {
                body += "<p>" + escaped(paragraph) + "</p>\n";
                paragraph.clear();
            } else {
                paragraph += content[i];
            }
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n<title>" +
           title + "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n" + body +
           "</body>\n</html>\n";
}

bool SystemOpener::open(const wxString& path)
{
    // An argument vector: the path reaches the program unchanged, whatever it holds.
    const wxString program = "xdg-open";
    std::vector<const wchar_t*> argv = {program.wc_str(), path.wc_str(), nullptr};
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
    if (pid <= 0) {
        wxLogMessage("Could not start %s for %s", program, path);
        return false;
    }
    return true;
}

std::unique_ptr<PrintDocumentWriter>
setPrintDocumentWriter(std::unique_ptr<PrintDocumentWriter> writer)
{
    std::unique_ptr<PrintDocumentWriter> previous = std::move(writerSlot());
    writerSlot() = writer ? std::move(writer) : std::make_unique<PrintDocumentWriter>();
    return previous;
}

PrintDocumentWriter& getPrintDocumentWriter()
{
    return *writerSlot();
}

std::unique_ptr<SystemOpener> setSystemOpener(std::unique_ptr<SystemOpener> opener)
{
    std::unique_ptr<SystemOpener> previous = std::move(openerSlot());
    openerSlot() = opener ? std::move(opener) : std::make_unique<SystemOpener>();
    return previous;
}

SystemOpener& getSystemOpener()
{
    return *openerSlot();
}

wxString makePrivateTempFolder(const wxString& prefix)
{
    wxFileName pattern(wxFileName::GetTempDir(), "");
    pattern.AppendDir(prefix + "XXXXXX");
    std::string buffer = pattern.GetPath().utf8_string();
    // mkdtemp makes the folder with mode 0700 under a name no other user can predict.
    if (::mkdtemp(buffer.data()) == nullptr) {
        wxLogMessage("Could not make a private temporary folder in %s", wxFileName::GetTempDir());
        return {};
    }
    return wxString::FromUTF8(buffer);
}
