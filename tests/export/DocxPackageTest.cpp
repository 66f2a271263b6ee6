// The Word package: its entries, their order and compression, the embedded fonts and their
// keys, and what a failed write leaves behind.
#include "ScopedTmpDir.h"

#include "export/DocxBuilder.h"
#include "export/DocxPackage.h"
#include "lang/TextTables.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/ArchiveReading.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

/// The bytes of one entry of a zip archive.
std::string entryBytes(const boost::filesystem::path& archive, const std::string& name,
                       const TempDir& dir)
{
    const boost::filesystem::path out = dir.path() / "entry.bin";
    testsupport::pythonOutput(
        "import sys\nimport zipfile\nopen(sys.argv[2], \"wb\").write(zipfile.ZipFile("
        "sys.argv[1]).read(sys.argv[3]))",
        archive.string() + "' '" + out.string() + "' '" + name);
    const std::string bytes = testsupport::readBytes(out);
    // Removed at once, since tests count the entries of this folder.
    boost::filesystem::remove(out);
    return bytes;
}

// Counts files and folders directly inside, without going into subfolders.
std::size_t entriesIn(const boost::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(boost::filesystem::directory_iterator(folder),
                                                  boost::filesystem::directory_iterator()));
}

class DocxPackageTest : public ::testing::Test {
protected:
    // The 1 passed to addText is the bold bit, which comes back as the w:b element in
    // document.xml. Tests therefore start with a builder that holds a single bold "Hello".
    DocxPackageTest()
    {
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        builder.newStandardParagraph().addText("Hello", 1);
    }

    TempDir dir;
    DocxBuilder builder;
};

}  // namespace

TEST_F(DocxPackageTest, EntriesComeInTheirOrderWithTheFontsStoredAndTheRestDeflated)
{
    const boost::filesystem::path target = dir / "a.docx";
    builder.writeDocx(target);
    // Maven Pro is expected in the package just when its font data is present; otherwise Hack is
    // the one font.
    const bool maven = docx::mavenProRegular().size > 0;
    // The number behind a name is the zip compression method: 8 is deflated, 0 is stored. The
    // comparison covers the order of the entries as well.
    std::string expected = "[Content_Types].xml 8\ndocProps/core.xml 8\ndocProps/app.xml 8\n"
                           "word/document.xml 8\nword/styles.xml 8\nword/fontTable.xml 8\n"
                           "word/_rels/document.xml.rels 8\n_rels/.rels 8\n"
                           "word/_rels/fontTable.xml.rels 8\nword/numbering.xml 8\n"
                           "word/settings.xml 8\nword/webSettings.xml 8\n"
                           "word/fonts/Hack-Regular.odttf 0\n";
    if (maven) {
        expected += "word/fonts/MavenPro-Regular.odttf 0\nword/fonts/MavenPro-Bold.odttf 0\n";
    }
    EXPECT_EQ(testsupport::listArchive(target), expected);

    const std::string core = entryBytes(target, "docProps/core.xml", dir);
    // The template's date mark must have been replaced; the pattern below asks for a UTC time with
    // seconds and a closing Z.
    EXPECT_EQ(core.find("#CURDATE#"), std::string::npos);
    EXPECT_TRUE(std::regex_search(
        core, std::regex("<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
                         "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ</dcterms:created>")))
        << core;

    const std::string document = entryBytes(target, "word/document.xml", dir);
    EXPECT_NE(document.find("<w:body><w:p><w:pPr><w:pStyle w:val=\"q7Standard\"/></w:pPr><w:r>"
                            "<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Hello</w:t></w:r>"
                            "</w:p><w:sectPr>"),
              std::string::npos)
        << document;
}

TEST_F(DocxPackageTest, EveryFontCarriesAFreshKeyThatUndoesItsObfuscation)
{
    const boost::filesystem::path first = dir / "first.docx";
    const boost::filesystem::path second = dir / "second.docx";
    builder.writeDocx(first);
    builder.writeDocx(second);

    // Collects Hack's key from both documents. insert() reports false for a key that is already
    // there, so a key used twice fails the test.
    std::set<std::string> keys;
    for (const boost::filesystem::path& target : {first, second}) {
        const std::string table = entryBytes(target, "word/fontTable.xml", dir);
        EXPECT_EQ(table.find("#FONTKEY"), std::string::npos);
        // The groups are the embed element's name, its relationship id and its key. A table with
        // several elements for one relationship ends up as one entry in the map.
        const std::regex embed("<w:(embed\\w+) r:id=\"(rId\\d)\" w:fontKey=\"([^\"]*)\"/>");
        std::map<std::string, std::string> keyOfRelationship;
        for (auto it = std::sregex_iterator(table.begin(), table.end(), embed);
             it != std::sregex_iterator(); ++it) {
            const std::string key = (*it)[3];
            // A GUID of 36 characters with its hyphens, plus the two braces.
            EXPECT_EQ(key.size(), 38u) << key;
            keyOfRelationship[(*it)[2]] = key;
        }
        // Hack's three embed elements share one relationship and one key.
        ASSERT_EQ(keyOfRelationship.count("rId3"), 1u) << table;
        const std::string key = keyOfRelationship["rId3"];
        EXPECT_TRUE(keys.insert(key).second) << "a fresh key per document";
        EXPECT_EQ(keyOfRelationship.size(), docx::mavenProRegular().size > 0 ? 3u : 1u);

        const std::string installed = testsupport::readBytes(Q7_HACK_FONT_PATH);
        // The first 32 bytes are the masked part, so the font has to be longer for the rest to be
        // compared too.
        ASSERT_GT(installed.size(), 32u);
        std::string font = entryBytes(target, "word/fonts/Hack-Regular.odttf", dir);
        ASSERT_EQ(font.size(), installed.size());
        // Makes sure that the start really was changed; without this the comparison after
        // unmasking would say less.
        EXPECT_NE(font.substr(0, 32), installed.substr(0, 32));
        const std::array<unsigned char, 16> bytes = q7_docx_guid_string_to_bytes_test(key);
        // XOR with the same byte undoes itself. The 16 key bytes are used twice over the 32 bytes:
        // byte 0 and byte 16 both take key byte 0, byte 31 takes key byte 15.
        for (std::size_t i = 0; i < 32; ++i) {
            font[i] = static_cast<char>(static_cast<unsigned char>(font[i]) ^ bytes[i % 16]);
        }
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole font files.
        EXPECT_TRUE(font == installed) << "the installed file, byte for byte";
    }
}

TEST_F(DocxPackageTest, ReplacingATargetKeepsItsPermissions)
{
    const boost::filesystem::path target = dir.writeFile("old.docx", "old");
    // Read and write for the owner and read for the group; a newly made file would not necessarily
    // have this set.
    boost::filesystem::permissions(target, boost::filesystem::owner_read |
                                               boost::filesystem::owner_write |
                                               boost::filesystem::group_read);
    builder.writeDocx(target);
    EXPECT_EQ(boost::filesystem::status(target).permissions(), boost::filesystem::owner_read |
                                                                   boost::filesystem::owner_write |
                                                                   boost::filesystem::group_read);
    // "PK" begins a zip archive and shows that the old content was really replaced.
    EXPECT_EQ(testsupport::readBytes(target).substr(0, 2), "PK");
    // The target alone is left in the folder, so no temporary file stayed beside it.
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(DocxPackageTest, AFailedWriteThrowsKeepsTheTargetAndLeavesNothingBehind)
{
    // Stays in force to the end of the test, so that the last check can count what the writes left
    // in it.
    const ScopedTmpDir tmp(dir / "tmp");
    // Folders that cannot be written: a missing one, and a file in a folder's place (the
    // permission bits would not stop a privileged user).
    const boost::filesystem::path file = dir.writeFile("file", "x");
    for (const boost::filesystem::path& target : {dir / "missing" / "a.docx", file / "a.docx"}) {
        SCOPED_TRACE(target.string());
        EXPECT_ANY_THROW(builder.writeDocx(target));
        EXPECT_FALSE(boost::filesystem::exists(target));
    }

    // Fails half-way: the replacement's temporary name is taken by a folder that cannot go.
    const boost::filesystem::path target = dir.writeFile("kept.docx", "old content");
    // The name has to be the target's with ".q7tmp" added, as writeDocx uses it. The file inside
    // keeps the folder from being removed as an empty one.
    boost::filesystem::create_directory(dir / "kept.docx.q7tmp");
    dir.writeFile("kept.docx.q7tmp/blocker", "x");
    EXPECT_ANY_THROW(builder.writeDocx(target));
    EXPECT_EQ(testsupport::readBytes(target), "old content");
    // Cleared away so that the next failure has its own cause and the count at the end is not
    // disturbed.
    boost::filesystem::remove_all(dir / "kept.docx.q7tmp");

    // No private folder can be made.
    {
        const ScopedTmpDir missing(dir / "tmp" / "gone");
        // The folder is set up first and then deleted, so the write finds its place for temporary
        // files missing.
        boost::filesystem::remove(dir / "tmp" / "gone");
        EXPECT_ANY_THROW(builder.writeDocx(target));
    }
    EXPECT_EQ(testsupport::readBytes(target), "old content");

    // Neither the failed targets nor a replacement file may add to the three entries that the test
    // made itself.
    EXPECT_EQ(entriesIn(dir.path()), 3u) << "tmp, file and kept.docx only";
    EXPECT_EQ(tmp.entries(), 0u) << "no temporary file or folder is left";
}

// The word processor lists the styles by their names: those are the program's words in its
// language, while the ids that the documents refer to stay the same.
TEST_F(DocxPackageTest, StyleNamesFollowTheLanguageAndIdsStay)
{
    Inits::setLanguage();
    // The language table is shared by the whole process. The destructor puts English back even
    // when ASSERT_EQ leaves the test early.
    struct Restore {
        ~Restore() { languagePrefs->SetPreferences(buildTextTable("en")); }
    } restore;
    // Expects the name element directly behind the opening style tag; the first group is the id,
    // the second the name.
    const std::regex style("<w:style w:type=\"[a-z]+\"(?: w:default=\"1\")? w:styleId=\"([^\"]+)\">"
                           "<w:name w:val=\"([^\"]+)\"/>");
    const auto stylesOf = [&style](const std::string& language) {
        // The table is exchanged before stylesXml() is called, because the names are looked up
        // while the XML is built.
        languagePrefs->SetPreferences(buildTextTable(language));
        const std::string xml = docx::stylesXml();
        std::map<std::string, std::string> names;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), style);
             it != std::sregex_iterator(); ++it) {
            names[(*it)[1]] = (*it)[2];
        }
        return names;
    };
    const std::map<std::string, std::string> english = stylesOf("en");
    // The map is keyed by id, so this counts different ids.
    ASSERT_EQ(english.size(), 47u);
    EXPECT_EQ(english.at("q7berschrift1"), "q7 Heading 1");
    EXPECT_EQ(english.at("q7berschrift2Zchn"), "q7 Heading 2 Char");
    EXPECT_EQ(english.at("q7Kommentar"), "q7 Comment");
    EXPECT_EQ(english.at("q7MonoKommentar"), "q7 Mono Comment");
    EXPECT_EQ(english.at("q7AIImpulseSourceMetaIndented"), "q7 AI Impulse reference indented");
    EXPECT_EQ(english.at("Standard"), "Normal") << "the word processor's own styles stay";
    const std::map<std::string, std::string> german = stylesOf("de");
    // The literal is split after the escape because a following "b" is a hexadecimal digit and
    // would be read as part of it. The two bytes are the UTF-8 form of "Ü".
    EXPECT_EQ(german.at("q7berschrift1"), "q7 \xC3\x9C"
                                          "berschrift 1");
    EXPECT_EQ(german.at("q7KommentarZchn"), "q7 Kommentar Zeichen");
    for (const char* language : {"en", "de", "fr", "es", "pt", "tr"}) {
        SCOPED_TRACE(language);
        const std::map<std::string, std::string> names = stylesOf(language);
        std::set<std::string> ids;
        std::set<std::string> distinct;
        for (const auto& [id, name] : names) {
            ids.insert(id);
            distinct.insert(name);
            // Catches a text key standing in a name where the translated word belongs.
            EXPECT_EQ(name.find("EXPORT_DOCX_STYLE"), std::string::npos) << id;
        }
        EXPECT_EQ(ids.size(), english.size()) << "the same ids in every language";
        // Two styles with one name would leave the set smaller than the map.
        EXPECT_EQ(distinct.size(), names.size()) << "no two styles share a name";
        // German words are right in German alone; in the other five languages they would mean an
        // untranslated name. The ids contain such words in every language, so just the names are
        // searched.
        if (std::string(language) != "de") {
            for (const auto& [id, name] : names) {
                EXPECT_EQ(name.find("\xC3\x9C"
                                    "berschrift"),
                          std::string::npos)
                    << id;
                EXPECT_EQ(name.find("Kommentar"), std::string::npos) << id;
            }
        }
    }
}
