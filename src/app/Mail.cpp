/*
 * Builds a mailto link with subject and body and hands it to the system, for a support request or
 * a crash report. Text is percent-encoded as it is added, so the body is ready for the link at any
 * time and may be extended only with encoded pieces. addLogSection keeps the link within its
 * length limit by leaving out leading log lines; it measures what is there already, so both mails
 * add the log last.
 */
#include "Mail.h"

#include "AppHooks.h"

#include "crash/CrashReportResolver.h"
#include "files/FileUtils.h"
#include "lang/TextAddresses.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/EnvironmentInfo.h"
#include "utils/OsInfo.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <cstring>

namespace {

const wxString HYPHENS(33, '-');
// Already encoded and appended as it is; encode would turn its percent sign into %25.
const wxString ENCODED_NEW_LINE = "%0A";

// Empty until setReceivers fills them. An empty crash receiver falls back to the support receiver,
// and an empty support receiver to the default address.
wxString gSupportReceiver;
wxString gCrashReceiver;

}  // namespace

Mail::Mail(const wxString& subject) : m_receiver(supportReceiver()), m_subject(encode(subject))
{
}

void Mail::setReceivers(const wxString& supportReceiver, const wxString& crashReceiver)
{
    gSupportReceiver = supportReceiver;
    gCrashReceiver = crashReceiver;
}

wxString Mail::supportReceiver()
{
    return gSupportReceiver.empty() ? defaultSupportMailAddress() : gSupportReceiver;
}

wxString Mail::crashReportReceiver()
{
    return gCrashReceiver.empty() ? supportReceiver() : gCrashReceiver;
}

wxString Mail::encode(const wxString& text)
{
    static const char* const KEPT = "-._~/:;@";
    // Works on UTF-8 bytes: a space becomes %20 and ä becomes %C3%A4. An ampersand becomes %26, so
    // text cannot end the body parameter early. A byte grows to three characters at most, which
    // the reserve covers.
    const std::string bytes = text.utf8_string();
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Unsigned, since a negative char would give a negative index into HEX.
        const unsigned char byte = static_cast<unsigned char>(c);
        // Zero is tested apart because strchr also finds the terminator of KEPT.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || (byte != 0 && std::strchr(KEPT, byte) != nullptr)) {
            encoded += c;
        } else {
            static const char* const HEX = "0123456789ABCDEF";
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0xF];
        }
    }
    return wxString::FromAscii(encoded.c_str());
}

void Mail::add(const wxString& text)
{
    m_body += encode(text);
}

void Mail::addNewLine()
{
    m_body += ENCODED_NEW_LINE;
}

void Mail::addLine(const wxString& text)
{
    // The break goes before the text, so the first line starts the body directly, and an
    // addNewLine between two lines leaves a blank one.
    if (!m_body.empty()) {
        addNewLine();
    }
    add(text);
}

void Mail::addLogSection(const wxString& heading, const std::vector<wxString>& lines)
{
    addNewLine();
    addLine(HYPHENS);
    addLine(heading);
    // What the link holds without the log's lines, with the closing hyphens and a cut mark.
    const wxString cutMark = "[...]";
    // Room for the cut mark is counted even if it is not needed: 3 + 9 characters for the mark,
    // whose brackets become %5B and %5D, and 3 + 33 for the hyphens, so 48 on top of the link so
    // far.
    const std::size_t fixed = createMailToString().length() +
                              (ENCODED_NEW_LINE.length() + encode(cutMark).length()) +
                              (ENCODED_NEW_LINE.length() + encode(HYPHENS).length());
    // Compared first, because the unsigned difference would otherwise wrap to a huge budget.
    std::size_t budget = MAX_LINK_LENGTH > fixed ? MAX_LINK_LENGTH - fixed : 0;
    std::size_t first = lines.size();
    std::vector<wxString> encoded(lines.size());
    // Runs from the last line backwards and stops at the first that does not fit, so the kept
    // lines are an unbroken tail. With a budget of 100 and three lines that cost 40 each, the last
    // two are kept, 20 remain and first ends at 1.
    while (first > 0) {
        encoded[first - 1] = encode(lines[first - 1]);
        const std::size_t cost = ENCODED_NEW_LINE.length() + encoded[first - 1].length();
        if (cost > budget) {
            break;
        }
        budget -= cost;
        --first;
    }
    if (first > 0) {
        addLine(cutMark);
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
        addNewLine();
        // Appended directly, as add would encode the line a second time.
        m_body += encoded[i];
    }
    addLine(HYPHENS);
}

wxString Mail::createMailToString() const
{
    wxString link = "mailto:" + encode(m_receiver);
    if (!m_subject.empty()) {
        link += "?subject=" + m_subject;
    }
    if (!m_body.empty()) {
        // The first parameter follows a question mark, a second one an ampersand.
        link += (m_subject.empty() ? "?body=" : "&body=") + m_body;
    }
    return link;
}

bool Mail::launchMailClient() const
{
    // The GUI library would log a link it cannot hand over, and with it the attached log;
    // callers log the failure without the link.
    const wxLogNull withoutLinkInTheLog;
    return wxLaunchDefaultBrowser(createMailToString());
}

bool Mail::readLog(const wxString& logFile, std::vector<wxString>& lines, const char* available,
                   const char* unavailable)
{
    // On false, lines is left as it was, and both callers go on without a log section.
    if (!FileUtils::isReadableFile(Converter::wxstr2BoostPath(logFile), false)) {
        wxLogMessage("%s", unavailable);
        return false;
    }
    wxLogMessage("%s", available);
    lines = FileUtils::readTextFile(logFile);
    return true;
}

bool Mail::createSupportMail(const wxString& logFile)
{
    Mail mail(languageString("SUPPORT_MAIL_SUBJECT"));
    mail.addLine(languageString("SUPPORT_MAIL_SALUTATION"));
    mail.addNewLine();
    mail.addLine(languageString("SUPPORT_MAIL_REQUEST"));
    mail.addNewLine();
    mail.addNewLine();
    mail.addLine(languageString("SUPPORT_MAIL_INFORMATION"));
    mail.addNewLine();
    mail.addLine("q7 " + VERSION);
    const ProjectCounts counts = AppHooks::get().projectCounts();
    mail.addLine(wxString::Format("Codes: %zu", counts.codes));
    mail.addLine(wxString::Format("Texts: %zu", counts.texts));
    mail.addLine(wxString::Format("Comments: %i", counts.comments));
    mail.addLine(wxString::Format("Codings: %i", counts.codings));
    mail.addLine("Operating system: " +
                 Converter::str2wxstr(OsInfo::getInstance()->getFullVersion()));
    mail.addLine("Execution directory: " +
                 wxString(EnvironmentInfo::getInstance()->getExecDirectory()));
    mail.addLine(
        "Preference directory: " +
        EnvironmentInfo::getInstance()->getPreferenceDirectory().GetPath(wxPATH_GET_VOLUME));
    // The counters are logged and the log flushed before the file is read, so that the attached
    // log can hold them.
    AppHooks::get().logGuiResourceInfo();
    wxLog::FlushActive();
    std::vector<wxString> lines;
    if (readLog(logFile, lines, "Actual log file available", "Actual log file not available")) {
        mail.addLogSection("AUTOMATISCH GENERIERTES PROTOKOLL:", lines);
    }
    return mail.launchMailClient();
}

bool Mail::createCrashReportMail(const wxString& logFile)
{
    Mail mail(languageString("CRASH_MAIL_SUBJECT"));
    // Replaces the support receiver that the constructor set.
    mail.setReceiver(crashReportReceiver());
    mail.addLine(languageString("CRASH_MAIL_SALUTATION"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_THANKS"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_EXPLANATION"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_QUESTION1"));
    mail.addLine(languageString("CRASH_MAIL_QUESTION2"));
    mail.addLine(languageString("CRASH_MAIL_QUESTION3"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_DETAILS"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_LOG_INFO"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_CLOSING"));
    mail.addNewLine();
    mail.addLine(languageString("CRASH_MAIL_SIGNATURE"));
    std::vector<wxString> lines;
    if (readLog(logFile, lines, "Log file of crash available", "Log file of crash not available")) {
        // The crashed process wrote offsets only: their functions and lines are read here, from
        // this program, when it is the build that crashed.
        std::vector<std::string> raw;
        raw.reserve(lines.size());
        for (const wxString& line : lines) {
            raw.push_back(line.utf8_string());
        }
        lines.clear();
        for (const std::string& line : CrashReportResolver().resolve(raw)) {
            lines.push_back(wxString::FromUTF8(line));
        }
        mail.addLogSection("AUTOMATISCH GENERIERTES FEHLERPROTOKOLL:", lines);
    }
    return mail.launchMailClient();
}
