#include "MemoryTable.h"

#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// A start, its reading and its refusals or its layout take seconds; a file that takes longer
/// has a cell that says so.
constexpr double MEMORY_START_LIMIT_MS = 240000;
constexpr std::size_t MIB = std::size_t{1} << 20;
/// The size limit of one text is 64 MB: a source of 60 MB lies just within it.
constexpr std::size_t SOURCE_BYTES = 60000000;
constexpr std::size_t EMBEDDED_BYTES = 100000000;

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

/// 64 MiB of "a\n": 33.5 million paragraphs.
std::string letterLines()
{
    return repeated("a\n", 32 * MIB);
}

/// An RTF file of 64 MiB whose one paragraph alternates bold and plain letters.
std::string oneLetterRuns()
{
    return "{\\rtf1 " + repeated("{\\b x}y", (64 * MIB - 8) / 7) + "}";
}

/// At least `bytes` of speaker lines of about 280 characters, two speakers by turns.
std::string speakerLines(std::size_t bytes)
{
    const std::string words = repeated(" so we talked about the shift plan", 8);
    std::string text;
    text.reserve(bytes + words.size() + 8);
    for (int i = 0; text.size() < bytes; ++i) {
        text += (i % 2 == 0 ? "Anna:" : "Ben:") + words + "\n";
    }
    return text;
}

std::string guidOf(int n)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "00000000-0000-4000-8000-%012d", n);
    return buffer;
}

std::string projectDocument(const std::string& sources, const std::string& notes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"memory\" origin=\"bench\">\n"
           "<Sources>\n" +
           sources + "</Sources>\n" + (notes.empty() ? "" : "<Notes>\n" + notes + "</Notes>\n") +
           "</Project>\n";
}

/// A text source named "Source N" whose plain text is the archive's entry of its guid.
std::string sourceOf(int n, const std::string& inside = "")
{
    const std::string guid = guidOf(n);
    return "<TextSource guid=\"" + guid + "\" name=\"Source " + std::to_string(n) +
           "\" plainTextPath=\"internal://" + guid + ".txt\">" + inside + "</TextSource>\n";
}

std::string entryOf(int n)
{
    return "sources/" + guidOf(n) + ".txt";
}

/// An archive of the project document and the entries; the texts are given as pointers, since
/// one text may stand for many entries.
std::string archiveOf(const std::string& document,
                      const std::vector<std::pair<std::string, const std::string*>>& entries)
{
    std::ostringstream out;
    Poco::Zip::Compress zip(out, true);
    {
        std::istringstream in(document);
        zip.addFile(in, Poco::DateTime(), Poco::Path("project.qde", Poco::Path::PATH_UNIX));
    }
    for (const auto& [name, text] : entries) {
        std::istringstream in(*text);
        zip.addFile(in, Poco::DateTime(), Poco::Path(name, Poco::Path::PATH_UNIX));
    }
    zip.close();
    return out.str();
}

std::string sourcesArchive(int count)
{
    const std::string text = speakerLines(SOURCE_BYTES);
    std::string sources;
    std::vector<std::pair<std::string, const std::string*>> entries;
    for (int n = 1; n <= count; ++n) {
        sources += sourceOf(n);
        entries.emplace_back(entryOf(n), &text);
    }
    return archiveOf(projectDocument(sources), entries);
}

std::string embeddedArchive()
{
    const std::string document = projectDocument(
        "<TextSource guid=\"" + guidOf(1) + "\" name=\"Embedded\"><PlainTextContent>" +
        speakerLines(EMBEDDED_BYTES) + "</PlainTextContent></TextSource>\n");
    return archiveOf(document, {});
}

std::string noteArchive()
{
    const std::string source = "Anna: so we talked about the shift plan\n";
    const std::string note = letterLines();
    const int noteNumber = 50;
    return archiveOf(
        projectDocument(sourceOf(1, "<NoteRef targetGUID=\"" + guidOf(noteNumber) + "\"/>"),
                        "<Note guid=\"" + guidOf(noteNumber) +
                            "\" name=\"Note\" plainTextPath=\"internal://" + guidOf(noteNumber) +
                            ".txt\"/>\n"),
        {{entryOf(1), &source}, {entryOf(noteNumber), &note}});
}

/// One file of the table: its row, its name, the texts it holds and how it is made.
struct MemoryFile {
    const char* row;
    const char* file;
    int texts;
    std::string (*content)();
};

const std::vector<MemoryFile>& memoryFiles()
{
    static const std::vector<MemoryFile> all = {
        {"memory table: a 64 MiB .txt of a letter a line", "letter-lines.txt", 1, letterLines},
        {"memory table: a 64 MiB RTF file of one-letter bold runs", "letter-runs.rtf", 1,
         oneLetterRuns},
        {"memory table: an archive of one 60 MB source", "sources-1.qdpx", 1,
         [] { return sourcesArchive(1); }},
        {"memory table: an archive of four 60 MB sources", "sources-4.qdpx", 4,
         [] { return sourcesArchive(4); }},
        {"memory table: an archive of ten 60 MB sources", "sources-10.qdpx", 10,
         [] { return sourcesArchive(10); }},
        {"memory table: an archive whose project document embeds a text of 100 MB", "embedded.qdpx",
         1, embeddedArchive},
        {"memory table: an archive whose source's note is a 64 MiB file of a letter a line",
         "note.qdpx", 2, noteArchive},
    };
    return all;
}

/// A fresh settings folder: English without questions, coding mode, the AI features off, no
/// hint before a REFI-QDA import.
void writeMemoryConfig(const fs::path& config)
{
    fs::remove_all(config);
    fs::create_directories(config / "q7");
    std::ofstream out((config / "q7" / "prefs.pref").string(), std::ios::trunc);
    out << "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=1\nAI_ENABLED=0\nHIDE_REFI_IMPORT_HINT=1\n";
}

/// The warnings of the program's log in the settings folder that tell a text was left out.
std::vector<std::string> refusalsLogged(const fs::path& config, const std::string& folder)
{
    std::vector<std::string> refusals;
    const fs::path logs = config / "q7" / "logs";
    if (!fs::is_directory(logs)) {
        return refusals;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(logs)) {
        std::ifstream log(entry.path().string());
        std::string line;
        while (std::getline(log, line)) {
            const std::size_t warning = line.find("Warning: ");
            if (warning == std::string::npos ||
                (line.find("was not imported") == std::string::npos &&
                 line.find("was not read") == std::string::npos)) {
                continue;
            }
            std::string text = line.substr(warning + 9);
            // The bench's folder says nothing of the file.
            for (std::size_t at = text.find(folder + "/"); at != std::string::npos;
                 at = text.find(folder + "/")) {
                text.erase(at, folder.size() + 1);
            }
            refusals.push_back(text);
        }
    }
    return refusals;
}

/// One start with the file: its peak memory and what became of its texts, as a cell.
std::string startWith(const MemoryTableRun& run, const MemoryFile& memoryFile, const fs::path& file)
{
    const std::string name = fs::path(memoryFile.file).stem().string();
    const fs::path config = run.files.folder / ("config-memory-" + name);
    writeMemoryConfig(config);
    ScreenProbe probe;
    PingProbe pings;
    const double startMs = nowMs();
    Program q7({run.q7, file.string()}, q7Environment(config.string(), run.files.home.string()),
               run.shots + "/q7-memory-" + name + ".log");
    unsigned long window = 0;
    const double answered = pings.untilFirstReply(
        [&] {
            const ScreenRect frame = findWindow(probe.display(), q7.pid(), "", 1, &window, 0);
            return frame.width > 0 ? window : 0UL;
        },
        MEMORY_START_LIMIT_MS);
    if (answered < 0) {
        return "no window";
    }
    // An archive's import ends in the Save chooser, which is cancelled: the imported project
    // stays open. A notice of what was left out is kept on screen and answered, so that the
    // texts opened show behind it.
    constexpr int MOST_WINDOWS = 4;
    bool chooserCancelled = false;
    for (int windows = 0; windows < MOST_WINDOWS; ++windows) {
        waitUntilResting(q7, MEMORY_START_LIMIT_MS - (nowMs() - startMs));
        unsigned long chooser = 0;
        if (!chooserCancelled &&
            findWindow(probe.display(), q7.pid(), "Save project", 1, &chooser, 0).width > 0) {
            focusWindow(probe.display(), chooser);
            probe.key("Escape");
            chooserCancelled = true;
            continue;
        }
        const unsigned long notice = findOtherWindow(probe.display(), q7.pid(), window);
        if (notice == 0) {
            break;
        }
        probe.saveScreen(run.shots + "/q7-memory-" + name + "-notice.ppm");
        focusWindow(probe.display(), notice);
        probe.key("Return");
    }
    probe.saveScreen(run.shots + "/q7-memory-" + name + ".ppm");
    const double peak = statusMegabytes(q7.pid(), "VmHWM");
    pings.ping(0);
    sleepMs(50);
    if (!q7.running()) {
        return "the program ended";
    }
    const std::vector<std::string> refusals = refusalsLogged(config, run.files.folder.string());
    char head[160];
    std::snprintf(head, sizeof head, "%.0f MB; %d of %d text%s opened", peak,
                  memoryFile.texts - static_cast<int>(refusals.size()), memoryFile.texts,
                  memoryFile.texts == 1 ? "" : "s");
    std::string cell = head;
    if (!refusals.empty()) {
        cell += ", " + std::to_string(refusals.size()) + " refused: " + refusals.front();
    }
    if (nowMs() - startMs >= MEMORY_START_LIMIT_MS) {
        cell += " (not at rest within the limit)";
    }
    return cell;
}

}  // namespace

void measureMemoryTable(const MemoryTableRun& run,
                        const std::function<void(const std::string&, const std::string&)>& set)
{
    for (const MemoryFile& memoryFile : memoryFiles()) {
        const fs::path file = run.files.folder / memoryFile.file;
        {
            const std::string content = memoryFile.content();
            std::ofstream out(file.string(), std::ios::binary | std::ios::trunc);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            if (!out) {
                throw std::runtime_error("cannot write " + file.string());
            }
        }
        set(memoryFile.row, startWith(run, memoryFile, file));
        // Each file is written for its row only: the folder would otherwise hold some 200 MB.
        fs::remove(file);
    }
}

std::vector<std::string> memoryTableRows()
{
    std::vector<std::string> rows;
    for (const MemoryFile& memoryFile : memoryFiles()) {
        rows.emplace_back(memoryFile.row);
    }
    return rows;
}
