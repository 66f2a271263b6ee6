/*
 * Checks that reading a project or REFI file ends in a result that tells what happened: a project
 * with its warnings, or an error key with arguments that fill a localized message. Small helpers
 * build the XML, which is written to a temporary folder, bare or packed as an archive, and then
 * read through loadProjectFile, importRefi or RefiProjectLoader itself. Failures are tables whose
 * rows give a file, its key and the first arguments. Projects that come out of a read go through
 * the fixture's keep, so that they leave ProjectRegistry when the test ends. Root element sniffing
 * and messages are tested without files.
 */
#include "import/ProjectFileReading.h"

// The window includes only this header: no XML or zip library may come with it.
#if defined(XERCES_VERSION_MAJOR) || defined(POCO_VERSION)
#error "ProjectFileReading.h brings in a Xerces or POCO header"
#endif

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/ContentSniffer.h"
#include "import/ImportTestSupport.h"
#include "import/RefiProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"
#include "support/HostileReaderInputs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <optional>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

/// A valid V3 project file; `extra` goes into the texts container.
std::string nativeProject(const std::string& namespaceUri = "http://q7.example/2026/q7projectV3",
                          const std::string& extra = "", const std::string& version = "3")
{
    return kDeclaration + "<q7:project xmlns:q7=\"" + namespaceUri +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
           namespaceUri +
           " q7project-V3-project.xsd\">\n<q7:version>2026</q7:version><q7:projectVersion>" +
           version + "</q7:projectVersion>\n<q7:persons/><q7:metaInfos/><q7:texts>" + extra +
           "</q7:texts>\n<q7:dialogs/><q7:codes/><q7:groups/></q7:project>\n";
}

std::string codeBook(const std::string& namespaceUri, const std::string& codes)
{
    return kDeclaration + "<CodeBook xmlns=\"" + namespaceUri + "\">\n<Codes>" + codes +
           "</Codes>\n</CodeBook>\n";
}

std::string code(int guid, const std::string& name)
{
    return "<Code guid=\"" + refiGuid(guid) + "\" name=\"" + name + "\" isCodable=\"true\"/>";
}

/// A failure for `key` whose arguments begin with `arguments`.
void expectReason(const LoadResult& result, const std::string& key,
                  const std::vector<std::string>& arguments)
{
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.getKey(), key) << result.message();
    // Stops before the loop would read past the end. Only the leading arguments are compared, so
    // an empty list checks the key alone. The ASSERT leaves this function, not the test that
    // called it.
    ASSERT_GE(result.getArguments().size(), arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        EXPECT_EQ(result.getArguments()[i].utf8_string(), arguments[i]);
    }
}

class ProjectFileReadingTest : public XmlTest {
protected:
    ~ProjectFileReadingTest() override
    {
        // Runs even when an ASSERT ended the test body early, so projects handed to keep do not
        // stay in the registry for later tests.
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    ProjectFileRead keep(ProjectFileRead read)
    {
        if (read.project) {
            m_projects.push_back(read.project);
        }
        return read;
    }

    static std::string names(const std::shared_ptr<Project>& project)
    {
        std::string all;
        for (const auto& code : CodeRegistry::getAllCodes(project)) {
            // The ";" after each name makes "C;" stand for exactly one code and leaves an empty
            // string for none.
            all += wxString(code->getName()).utf8_string() + ";";
        }
        return all;
    }

    TempDir m_dir;
    std::vector<std::shared_ptr<Project>> m_projects;
};

}  // namespace

TEST(ContentSnifferTest, RootElementAndNamespaceComeFromTheStartTag)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<XmlRootName> expected;
    };
    // The first row declares two namespaces, and the expected "urn:a" shows that the URI is that
    // of the root's own prefix. An undeclared prefix gives an empty URI, not the default
    // namespace. The root needs no end tag, but its start tag must be complete: a cut one gives no
    // result.
    const Case cases[] = {
        {"prefixed", kDeclaration + "<q7:project xmlns:q7=\"urn:a\" xmlns=\"urn:b\">",
         XmlRootName{"q7", "project", "urn:a"}},
        {"default namespace, BOM, comment, instruction, single quotes",
         "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- c -->\n<?pi x?><Project a = 'x' "
         "xmlns='urn:QDA-XML:project:1.0'/>",
         XmlRootName{"", "Project", "urn:QDA-XML:project:1.0"}},
        {"no namespace", "<CodeBook>", XmlRootName{"", "CodeBook", ""}},
        {"undeclared prefix", "<x:CodeBook xmlns=\"urn:b\">", XmlRootName{"x", "CodeBook", ""}},
        {"empty", "", std::nullopt},
        {"text", "hello world", std::nullopt},
        {"zip", "PK\x03\x04\x14", std::nullopt},
        {"cut inside the start tag", "<Project xmlns=\"urn:QDA", std::nullopt},
        {"unclosed comment", "<!-- <Project>", std::nullopt},
        {"attribute without value", "<Project xmlns>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<XmlRootName> root = ContentSniffer::sniffXmlRoot(c.bytes);
        ASSERT_EQ(root.has_value(), c.expected.has_value());
        if (root) {
            EXPECT_EQ(root->prefix, c.expected->prefix);
            EXPECT_EQ(root->localName, c.expected->localName);
            EXPECT_EQ(root->namespaceUri, c.expected->namespaceUri);
        }
    }
    // These are ZIP's signatures for a local file header, for the end of the central directory,
    // with which an empty archive begins, and for the Zip64 end record. "PK" alone is not enough,
    // nor is "PK" followed by other bytes, such as 09 09.
    EXPECT_TRUE(ContentSniffer::hasZipSignature(std::string("PK\x03\x04", 4)));
    EXPECT_TRUE(ContentSniffer::hasZipSignature(std::string("PK\x05\x06", 4)));
    EXPECT_TRUE(ContentSniffer::hasZipSignature(std::string("PK\x06\x06", 4)));
    EXPECT_FALSE(ContentSniffer::hasZipSignature(std::string("PK\x09\x09", 4)));
    EXPECT_FALSE(ContentSniffer::hasZipSignature("PK"));
    EXPECT_FALSE(ContentSniffer::hasZipSignature("<?xml"));
}

TEST(LoadResultTest, MessageFillsTheArgumentsIntoTheLocalizedText)
{
    const LoadResult ok = LoadResult::createOk({"w"});
    EXPECT_TRUE(ok.ok());
    EXPECT_TRUE(ok.message().empty());
    EXPECT_EQ(ok.getWarnings(), std::vector<std::string>{"w"});

    // The "%s" and the "100% wrong" among the arguments check that they are inserted as plain text
    // and not read as placeholders themselves.
    const LoadResult damaged =
        LoadResult::createError("LOAD_ERROR_DAMAGED", {"a%s.q7project", "3", "7", "100% wrong"});
    EXPECT_FALSE(damaged.ok());
    // Without a text table the key and its arguments still say what happened.
    EXPECT_EQ(damaged.message().utf8_string(),
              "LOAD_ERROR_DAMAGED \"a%s.q7project\" \"3\" \"7\" \"100% wrong\"");
    // The table is set up between two checks of the same object: message() looks its text up at
    // each call, so one result gives first the key and then the English sentence.
    const EnglishTexts english;
    EXPECT_EQ(damaged.message().utf8_string(),
              "The file \"a%s.q7project\" is damaged at line 3, column 7: 100% wrong");
    EXPECT_EQ(LoadResult::createError("LOAD_ERROR_NOT_READABLE", {"x"}).message().utf8_string(),
              "The file \"x\" could not be read: ")
        << "a missing argument leaves its place empty";
}

TEST_F(ProjectFileReadingTest, EveryFailedProjectLoadNamesItsReason)
{
    fs::create_directory(m_dir / "folder");
    // A valid project inside an archive is still refused, because the bytes on disk are those of a
    // ZIP file, whatever the extension says.
    writeZip(m_dir / "zipped.q7project", {{"project.q7project", nativeProject()}});
    struct Case {
        const char* file;
        std::optional<std::string> bytes;  // none: the file is not written
        const char* key;
        std::vector<std::string> arguments;  // the first ones expected
    };
    const Case cases[] = {
        {"missing.q7project", std::nullopt, "LOAD_ERROR_NOT_FOUND", {"missing.q7project"}},
        {"folder", std::nullopt, "LOAD_ERROR_NOT_READABLE", {"folder"}},
        {"empty.q7project", "", "LOAD_ERROR_NOT_PROJECT", {"empty.q7project"}},
        {"notes.q7project", "just some text", "LOAD_ERROR_NOT_PROJECT", {}},
        {"zipped.q7project", std::nullopt, "LOAD_ERROR_NOT_PROJECT", {}},
        {"refi.q7project",
         codeBook("urn:QDA-XML:codebook:1.0", code(1, "C")),
         "LOAD_ERROR_NOT_PROJECT",
         {}},
        {"future.q7project",
         nativeProject("http://q7.example/2031/q7projectV7"),
         "LOAD_ERROR_NEWER_VERSION",
         {"future.q7project"}},
        {"unknown.q7project",
         nativeProject("http://q7.example/2026/q7projectV3", "<q7:odd/>"),
         "LOAD_ERROR_DAMAGED",
         {"unknown.q7project", "4"}},
        {"cut.q7project",
         nativeProject().substr(0, 240),
         "LOAD_ERROR_DAMAGED",
         {"cut.q7project", "3"}},
        {"doctype.q7project",
         kDeclaration + "<!DOCTYPE x [<!ENTITY e \"e\">]>\n<x/>",
         "LOAD_ERROR_REFUSED",
         {"doctype.q7project"}},
        {"version.q7project",
         nativeProject("http://q7.example/2026/q7projectV3", "", "three"),
         "LOAD_ERROR_CONTENT",
         {"version.q7project"}},
        {"deep.q7project",
         HostileReaderInputs::projectNestedDeep(100000),
         "LOAD_ERROR_TOO_DEEP",
         {"deep.q7project", "256"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Tests whether bytes are given, not whether there are any: "" still writes an empty file.
        if (c.bytes) {
            m_dir.writeFile(c.file, *c.bytes);
        }
        const ProjectFileRead read = keep(loadProjectFile(m_dir / c.file));
        expectReason(read.result, c.key, c.arguments);
        // A failed read still returns a project, one without codes, so a caller can use the
        // pointer after an error too.
        ASSERT_TRUE(read.project);
        EXPECT_TRUE(CodeRegistry::getAllCodes(read.project).empty());
    }
}

TEST_F(ProjectFileReadingTest, DamagedFilesNameTheParsersMessage)
{
    const EnglishTexts english;
    m_dir.writeFile("cut.q7project", nativeProject().substr(0, 240));
    const ProjectFileRead read = keep(loadProjectFile(m_dir / "cut.q7project"));
    // The four arguments are file name, line, column and parser message, in the order in which the
    // English text uses them. The wording at index 3 belongs to the XML parser, so the test asks
    // only that there is some.
    ASSERT_EQ(read.result.getArguments().size(), 4u);
    EXPECT_FALSE(read.result.getArguments()[3].empty());
    EXPECT_TRUE(read.result.message().StartsWith("The file \"cut.q7project\" is damaged at line 3"))
        << read.result.message();
}

TEST_F(ProjectFileReadingTest, EveryFailedRefiImportNamesItsReason)
{
    const std::string qde =
        refiProject("<CodeBook><Codes>" + code(1, "C") + "</Codes></CodeBook>\n" + "<Sources/>\n");
    writeZip(m_dir / "noproject.qdpx", {{"sources/a.txt", "x"}});
    // The 4096 bytes are over the limit of 1024 for one entry that the loop below sets. The bytes
    // of this archive also serve as raw material for the cases that cut it short.
    writeZip(m_dir / "big.qdpx", {{"project.qde", qde}, {"sources/a.txt", std::string(4096, 'a')}});
    const std::string zip = m_dir.readFile("big.qdpx");
    // Explicit lengths are needed because the second literal contains zero bytes, at which a plain
    // conversion would end. Its eight bytes are a little-endian 0xFFFFFFFF, that is a size of
    // 4294967295.
    const std::string zip64 =
        std::string("PK\x06\x06", 4) + std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8);
    std::vector<ZipEntry> many{{"project.qde", qde}};
    // Together with project.qde this makes 101 entries against a limit of 100.
    for (int i = 0; i < 100; ++i) {
        many.push_back({"sources/" + std::to_string(i) + ".txt", "x"});
    }
    writeZip(m_dir / "many.qdpx", many);
    struct Case {
        const char* file;
        std::optional<std::string> bytes;
        const char* key;
        std::vector<std::string> arguments;
    };
    // For "entry-zip64.qdpx" the search for "PK\x03\x04" starts at offset 4 to pass over the first
    // entry's own signature. It stops at the second entry, so the cut keeps project.qde whole and
    // the Zip64 record follows right behind it. The lying entry declares 100 bytes, below the
    // limit of 1024, so the excess shows only while unpacking.
    const Case cases[] = {
        {"missing.qdpx", std::nullopt, "LOAD_ERROR_NOT_FOUND", {"missing.qdpx"}},
        {"noproject.qdpx", std::nullopt, "LOAD_ERROR_REFI_NO_PROJECT_FILE", {"noproject.qdpx"}},
        // Cut short: the records declare more than the file holds.
        {"damaged.qdpx", zip.substr(0, 100), "LOAD_ERROR_REFI_ARCHIVE_DAMAGED", {"damaged.qdpx"}},
        {"garbage.qdpx",
         "PK\x03\x04 and no archive",
         "LOAD_ERROR_REFI_ARCHIVE_DAMAGED",
         {"garbage.qdpx"}},
        {"big.qdpx",
         std::nullopt,
         "LOAD_ERROR_REFI_ARCHIVE_ENTRY_TOO_LARGE",
         {"big.qdpx", "sources/a.txt", "1"}},
        // 64 MiB behind a header that declares 100 bytes.
        {"lying.qdpx",
         HostileReaderInputs::archiveWithLyingEntry(64u << 20),
         "LOAD_ERROR_REFI_ARCHIVE_ENTRY_SIZE",
         {"lying.qdpx", "sources/00000000-0000-4000-8000-000000000001.txt", "100"}},
        {"deep.qdc",
         HostileReaderInputs::codeBookNestedDeep(10000),
         "LOAD_ERROR_TOO_DEEP",
         {"deep.qdc", std::to_string(RefiProjectLoader::MAX_ELEMENT_DEPTH)}},
        // A Zip64 end record that declares 4 GB, alone and after a valid entry: refused before
        // the zip reader would allocate it.
        {"zip64.qdpx", zip64, "LOAD_ERROR_REFI_ARCHIVE_DAMAGED", {"zip64.qdpx"}},
        {"entry-zip64.qdpx",
         zip.substr(0, zip.find(std::string("PK\x03\x04", 4), 4)) + zip64,
         "LOAD_ERROR_REFI_ARCHIVE_DAMAGED",
         {"entry-zip64.qdpx"}},
        // The directory lists one entry more than allowed.
        {"many.qdpx",
         std::nullopt,
         "LOAD_ERROR_REFI_ARCHIVE_TOO_MANY_ENTRIES",
         {"many.qdpx", "100"}},
        {"future.qdc",
         codeBook("urn:QDA-XML:codebook:2.0", code(1, "C")),
         "LOAD_ERROR_REFI_UNSUPPORTED_VERSION",
         {"future.qdc", "urn:QDA-XML:codebook:2.0"}},
        {"future.qde",
         kDeclaration + "<Project xmlns=\"urn:QDA-XML:project:1.1\" name=\"p\" origin=\"o\"/>",
         "LOAD_ERROR_REFI_UNSUPPORTED_VERSION",
         {"future.qde", "urn:QDA-XML:project:1.1"}},
        {"native.qdc", nativeProject(), "LOAD_ERROR_REFI_NOT_REFI", {"native.qdc"}},
        {"text.qdc", "some text", "LOAD_ERROR_REFI_NOT_REFI", {"text.qdc"}},
        {"odd.qdc",
         kDeclaration + "<CodeBook xmlns=\"urn:QDA-XML:codebook:1.0\">\n<Codes>" + code(1, "C") +
             "</Codes>\n<Odd/>\n</CodeBook>\n",
         "LOAD_ERROR_DAMAGED",
         {"odd.qdc", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes) {
            m_dir.writeFile(c.file, *c.bytes);
        }
        RefiProjectLoader loader;
        // Low limits, set before the load, let small archives reach them: 1024 bytes for one entry
        // and, as the last value, 100 entries.
        loader.setArchiveLimits(1024, 1 << 20, 100);
        EXPECT_FALSE(loader.loadProject(m_dir / c.file));
        keep({loader.getResult(), loader.getProject(), {}});
        expectReason(loader.getResult(), c.key, c.arguments);
        // Several of these files hold a valid code "C", so an empty list shows that nothing of a
        // refused file stays in the project.
        EXPECT_TRUE(CodeRegistry::getAllCodes(loader.getProject()).empty());
    }
}

TEST_F(ProjectFileReadingTest, RefusalsForDepthAndArchiveSizesSayWhichLimitWasHit)
{
    const EnglishTexts english;
    m_dir.writeFile("deep.q7project", HostileReaderInputs::projectNestedDeep(100000));
    const ProjectFileRead deep = keep(loadProjectFile(m_dir / "deep.q7project"));
    EXPECT_EQ(deep.result.message(),
              "The file \"deep.q7project\" was not read: its elements are nested more than 256 "
              "levels deep, far deeper than in any project file.");
    m_dir.writeFile("lying.qdpx", HostileReaderInputs::archiveWithLyingEntry(1 << 20));
    RefiProjectLoader loader;
    // No limits are set here, so the loader's defaults apply; the entry of 1 MiB is stopped by the
    // 100 bytes declared for it.
    EXPECT_FALSE(loader.loadProject(m_dir / "lying.qdpx"));
    EXPECT_EQ(loader.getResult().message(),
              "The archive \"lying.qdpx\" was not unpacked: its file "
              "\"sources/00000000-0000-4000-8000-000000000001.txt\" holds more than the 100 bytes "
              "that the archive declares for it, so the archive is damaged or forged.");
    keep({loader.getResult(), loader.getProject(), {}});
}

TEST_F(ProjectFileReadingTest, RefiFilesAreToldApartByContentNotByName)
{
    const std::string qde =
        refiProject("<CodeBook><Codes>" + code(1, "FromArchive") + "</Codes></CodeBook>\n");
    // The extensions give no reliable hint: an archive is named .zip, one code book .xml, and
    // another .qdpx, the extension that the tests above use for archives.
    writeZip(m_dir / "export.zip", {{"project.qde", qde}});
    m_dir.writeFile("book.xml", codeBook("urn:QDA-XML:codebook:1.0", code(2, "FromBook")));
    // This other code book namespace is accepted, while version 2.0 in the test above is refused
    // as unsupported.
    m_dir.writeFile("draft.qdpx", codeBook("urn:QDA-XML:codebook:0:4", code(3, "FromDraft")));
    struct Case {
        const char* file;
        const char* codes;
    };
    const Case cases[] = {
        {"export.zip", "FromArchive;"},
        {"book.xml", "FromBook;"},
        {"draft.qdpx", "FromDraft;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProjectFileRead read = keep(importRefi(m_dir / c.file));
        ASSERT_TRUE(read.result.ok()) << read.result.message();
        EXPECT_EQ(names(read.project), c.codes);
        // The project takes its name from the file without the extension, "export" for export.zip.
        EXPECT_EQ(read.projectName, fs::path(c.file).stem().wstring());
    }
}

TEST_F(ProjectFileReadingTest, ABareProjectFileBringsItsCodesAndTheSourcesBesideIt)
{
    // An unpacked archive: project.qde with the folder "sources" beside it, one source missing.
    auto source = [](int guid, const std::string& name, const std::string& path) {
        return "<TextSource guid=\"" + refiGuid(guid) + "\" name=\"" + name +
               "\" plainTextPath=\"" + path + "\"/>\n";
    };
    const std::string qde =
        refiProject("<CodeBook><Codes>" + code(1, "C") + "</Codes></CodeBook>\n<Sources>\n" +
                    source(10, "Inside", "internal://" + refiGuid(10) + ".txt") +
                    source(11, "Lost", "internal://" + refiGuid(11) + ".txt") +
                    source(12, "Relative", "relative://notes/rel.txt") + "</Sources>\n");
    fs::create_directories(m_dir / "sources");
    fs::create_directories(m_dir / "notes");
    m_dir.writeFile("sources/" + refiGuid(10) + ".txt", "inside text");
    m_dir.writeFile("notes/rel.txt", "relative text");
    m_dir.writeFile("project.qde", qde);

    RefiProjectLoader loader;
    // A source whose file is not there does not fail the load; it becomes a warning.
    ASSERT_TRUE(loader.loadProject(m_dir / "project.qde"));
    const ProjectFileRead read = keep({loader.getResult(), loader.getProject(), {}});
    EXPECT_EQ(names(read.project), "C;");
    std::vector<std::wstring> titles;
    for (const auto& text : DocumentRegistry::getAllTexts(read.project)) {
        titles.push_back(text->getName());
    }
    // The lost source is left out altogether, not added as an empty text, and the others keep the
    // order of the project file.
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Inside", L"Relative"}));
    const std::vector<std::string>& warnings = read.result.getWarnings();
    EXPECT_EQ(warnings, loader.getWarnings());
    std::string all;
    for (const std::string& warning : warnings) {
        all += warning + "\n";
    }
    // One warning has to name the source that was not found; the other tells the user that a bare
    // project file was opened and not a whole archive.
    EXPECT_NE(all.find("Lost"), std::string::npos) << all;
    EXPECT_NE(all.find("Only the project file was opened"), std::string::npos) << all;
}
