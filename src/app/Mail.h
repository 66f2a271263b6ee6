#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

/// A mail composed as a "mailto:" link (receiver, subject and body percent-encoded) and handed
/// to the desktop's default mail program, where the user reviews and sends it. The program
/// sends no mail itself. Main thread only.
class Mail {
public:
    /// The longest link handed to the desktop; a longer attached log keeps its last lines.
    static constexpr std::size_t MAX_LINK_LENGTH = 65536;

    /// A mail to the support receiver with `subject`.
    explicit Mail(const wxString& subject);
    virtual ~Mail() = default;

    /// Sets the receivers of the support and crash-report mails (settings); an empty text
    /// keeps the default address.
    static void setReceivers(const wxString& supportReceiver, const wxString& crashReceiver);
    static wxString supportReceiver();
    static wxString crashReportReceiver();

    void setReceiver(const wxString& receiver) { m_receiver = receiver; }
    /// UTF-8 percent-encoding: letters, digits and "-._~/:;@" stay, every other byte becomes
    /// "%XX" (upper-case hexadecimal).
    static wxString encode(const wxString& text);
    /// Appends `text`, encoded, to the body.
    void add(const wxString& text);
    /// Appends an encoded line feed.
    void addNewLine();
    /// A line feed first unless the body is empty, then `text`.
    void addLine(const wxString& text);
    /// Adds the attached log: an empty line, a line of 33 hyphens, `heading`, the lines, the
    /// hyphens again. When the whole log would make the link longer than `MAX_LINK_LENGTH`,
    /// only its last lines are attached, after a line "[...]".
    void addLogSection(const wxString& heading, const std::vector<wxString>& lines);
    /// "mailto:<receiver>?subject=<subject>&body=<body>" (each field only when not empty).
    wxString createMailToString() const;
    /// Hands the link to the desktop; whether it was accepted. Logs nothing (the link may carry
    /// a log).
    bool launchMailClient() const;

    /// Opens the support mail with the version, the project's counts, system information and
    /// the log file `logFile` (when readable). The launcher's result.
    static bool createSupportMail(const wxString& logFile);
    /// Opens the crash-report mail with the crashed instance's log file `logFile` (when
    /// readable). The launcher's result.
    static bool createCrashReportMail(const wxString& logFile);

private:
    /// The log file's lines when it is a readable regular file; logs `available` or
    /// `unavailable` accordingly.
    static bool readLog(const wxString& logFile, std::vector<wxString>& lines,
                        const char* available, const char* unavailable);

    wxString m_receiver;
    wxString m_subject;
    wxString m_body;
};
