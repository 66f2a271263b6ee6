/*
 * Adapts parsers with different interfaces to one signature of bytes and size, and lists them in a
 * table for the callers. Parsers that work on memory get the bytes directly; those that load files
 * get them through a temporary folder of the process. Entries that need a project create or load
 * one and remove it from the registry at the end, after the loader or importer is gone. A broken
 * promise ends in `fail`, which aborts, while a normal return means the input was dealt with.
 */
#include "fuzzsupport/FuzzEntryPoints.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/JsonImporter.h"
#include "import/Q7ProjectLoader.h"
#include "import/RefiProjectLoader.h"
#include "import/TextImporter.h"
#include "ooxml/DocxReader.h"
#include "rtf/Q7Document.h"
#include "rtf/RtfGrammar.h"
#include "settings/PreferenceFile.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <unistd.h>
#include <wx/log.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace {

/// A folder of this process for the inputs that the readers take as files.
class InputFolder {
public:
    // The process id in the name keeps fuzz programs running side by side from overwriting each
    // other's inputs.
    InputFolder() : m_path(fs::temp_directory_path() / ("q7-fuzz-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~InputFolder()
    {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        boost::system::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    // Reuses the name for each input: truncation drops the previous content, and the stream closes
    // on return, so the reader opens a fully flushed file.
    fs::path write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const fs::path file = m_path / name;
        fs::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    fs::path m_path;
};

const InputFolder& inputFolder()
{
    // Created at the first call, so targets that work on memory alone never make a folder.
    static const InputFolder folder;
    return folder;
}

std::string bytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz entry: %s\n", what);
    std::abort();
}

/// The entries in file order, applied in order.
preferenceMap applied(const std::vector<PreferenceFile::Entry>& entries)
{
    // A repeated key keeps its last value: the entries a=1, a=2 give a map with a=2 only.
    preferenceMap map;
    for (const auto& [key, value] : entries) {
        map[key] = value;
    }
    return map;
}

}  // namespace

namespace FuzzEntryPoints {

void setUp()
{
    // The initializer of a local static runs once, so further calls of `setUp` do nothing.
    static const bool done = [] {
        xercesc::XMLPlatformUtils::Initialize();
        wxLog::EnableLogging(false);
        return true;
    }();
    static_cast<void>(done);
}

void rtf(const std::uint8_t* data, std::size_t size)
{
    const char* first = reinterpret_cast<const char*>(data);
    Q7Document document;
    static_cast<void>(RtfGrammar::parse(first, first + size, document));
}

void docx(const std::uint8_t* data, std::size_t size)
{
    // Only `std::runtime_error` and its subclasses count as a refusal; any other exception leaves
    // the entry and shows up as a fault.
    try {
        static_cast<void>(DocxReader().parseDocxContent(bytes(data, size)));
    } catch (const std::runtime_error&) {
        // The reader's refusal of a damaged package.
    }
}

void projectFile(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = inputFolder().write("input.q7project", data, size);
    const auto project = ProjectRegistry::create();
    {
        Q7ProjectLoader loader(project);
        // Only that it returns counts here, whatever it reports.
        static_cast<void>(loader.loadProject(file));
    }
    ProjectRegistry::remove(project);
}

void refi(const std::uint8_t* data, std::size_t size)
{
    // The size is tested first because the input may be shorter than two bytes. Input starting
    // with "PK" is written as input.qdpx; a lone "P" or an XML text becomes input.qdc.
    const bool zip = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const fs::path file = inputFolder().write(zip ? "input.qdpx" : "input.qdc", data, size);
    std::shared_ptr<Project> project;
    {
        RefiProjectLoader loader;
        static_cast<void>(loader.loadProject(file));
        // Taken out before the loader is destroyed, as the project is still needed for its removal
        // from the registry.
        project = loader.getProject();
    }
    ProjectRegistry::remove(project);
}

void jobJson(const std::uint8_t* data, std::size_t size)
{
    const std::string json = bytes(data, size);
    // Pairs each placement listed here with a different pause option: four runs per input, not the
    // sixteen of a full cross product.
    const Q7XJobOptions options[] = {
        {Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::FIX, 1},
        {Q7XJobOptions::END_OF_PARAGRAPH, Q7XJobOptions::DOTS_PER_SECOND, 1},
        {Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH, Q7XJobOptions::NUMBER_PER_SECOND, 1},
        {Q7XJobOptions::NOWHERE, Q7XJobOptions::NONE, 1},
    };
    for (const Q7XJobOptions& option : options) {
        // A fresh project per option keeps the text imported in one round out of the next.
        const auto project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        DocumentCommand::createNewTextCommand(L"Job", project)->execute();
        // Relies on the command just executed having made its new text the most recent document.
        const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        static_cast<void>(JsonImporter::importToText(json, text, option));
        ProjectRegistry::remove(project);
    }
}

void plainText(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = inputFolder().write("input.txt", data, size);
    const auto project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(project);
    {
        TextImporter importer(project, nullptr);
        // Unlike the other loaders here, a refusal is a fault: whatever the bytes are, they must
        // import as text.
        if (!importer.import(file)) {
            fail("a readable text file was not imported");
        }
        const auto text = importer.getTextToAutoLoad();
        if (!text || text->getContent().find(L'\0') != std::wstring::npos) {
            fail("the imported text holds a NUL character");
        }
    }
    ProjectRegistry::remove(project);
}

void preferences(const std::uint8_t* data, std::size_t size)
{
    std::vector<PreferenceFile::Entry> entries;
    // Refused input ends the check; only what was accepted has to survive the round trip.
    if (!PreferenceFile::parse(bytes(data, size), entries)) {
        return;
    }
    const preferenceMap read = applied(entries);
    std::vector<PreferenceFile::Entry> again;
    if (!PreferenceFile::parse(PreferenceFile::format(read), again)) {
        fail("the written preferences cannot be read");
    }
    const preferenceMap reread = applied(again);
    // The loop below looks up only the keys of the first read, so an extra entry would escape it:
    // {a} reread as {a, b} is caught here, as 2 against 1.
    if (reread.size() != read.size()) {
        fail("writing and reading the preferences changed their number");
    }
    for (const auto& [key, value] : read) {
        const auto found = reread.find(key);
        if (found == reread.end() || found->second != value) {
            fail("writing and reading the preferences changed an entry");
        }
    }
}

const std::vector<Target>& targets()
{
    // The regression test uses the name as folder and fails on an empty one, so a new row needs at
    // least one stored input.
    static const std::vector<Target> all = {
        {"rtf", &rtf},        {"docx", &docx},       {"project", &projectFile},
        {"refi", &refi},      {"jobjson", &jobJson}, {"preferences", &preferences},
        {"text", &plainText},   {"joblist", &jobList},
    };
    return all;
}

}  // namespace FuzzEntryPoints
