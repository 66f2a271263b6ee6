#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>

class Project;
class Text;

/// Renders the print view of one text: a complete XHTML document in UTF-8. The default is the
/// page of `XhtmlWriter` with codings, comments, memos and the code system; tests install
/// others. May throw on failure. Main thread only.
class PrintDocumentWriter {
public:
    virtual ~PrintDocumentWriter() = default;
    virtual std::string write(const std::shared_ptr<Project>& project,
                              const std::shared_ptr<Text>& text);
};

/// Opens a file with the desktop's default program. The default starts `xdg-open` with the path
/// as its only argument, asynchronously and without a shell, when it is installed, and watches
/// it end. Tests install a recorder.
class SystemOpener {
public:
    using Failed = std::function<void()>;
    virtual ~SystemOpener() = default;
    /// False when the program could not be started. When it started but ended with an error
    /// (the desktop has no program behind it), `failed` runs later on the main thread.
    virtual bool open(const wxString& path, Failed failed);
};

/// Installs the writer (null: the default) and returns the previous one.
std::unique_ptr<PrintDocumentWriter>
setPrintDocumentWriter(std::unique_ptr<PrintDocumentWriter> writer);
PrintDocumentWriter& getPrintDocumentWriter();
/// Installs the opener (null: the default) and returns the previous one.
std::unique_ptr<SystemOpener> setSystemOpener(std::unique_ptr<SystemOpener> opener);
SystemOpener& getSystemOpener();

/// A new folder with owner-only permissions inside the system's temporary folder; empty when
/// it could not be made.
wxString makePrivateTempFolder(const wxString& prefix);
