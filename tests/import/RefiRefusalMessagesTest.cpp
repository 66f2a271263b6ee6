// What a user reads when a REFI-QDA file is refused: one sentence in the chosen language that
// names the file, with no technical English from the zip or XML libraries inside it, and no
// warning that says the same again.
#include "data/ProjectRegistry.h"
#include "import/LoadResult.h"
#include "import/RefiProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/fstream.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

/// Puts the complete text table of a language in place for the lifetime of the object.
class LanguageTable {
public:
    // The current `languagePrefs` is saved before it is redirected, and the table is filled before
    // it is put in place. Tables must end in the reverse order of their creation, since each
    // destructor puts back the pointer its own constructor found.
    explicit LanguageTable(const wxString& languageId) : m_saved(languagePrefs)
    {
        for (const auto& [key, text] : buildTextTable(languageId)) {
            m_table.Add(key, text, false);
        }
        languagePrefs = &m_table;
    }
    ~LanguageTable() { languagePrefs = m_saved; }
    // A copy would restore the saved pointer a second time, possibly while another table is in
    // place.
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

private:
    PreferenceManager m_table{"lang"};
    PreferenceManager* m_saved;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const wxString& text, const wxString& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RefiRefusalMessagesTest : public XmlTest {};

}  // namespace

TEST_F(RefiRefusalMessagesTest, ARefusalIsOneTranslatedSentenceNamingTheFile)
{
    TempDir dir;
    const std::string qde = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project "
                            "xmlns=\"urn:QDA-XML:project:1.0\" name=\"p\" origin=\"o\"/>";
    // This archive is not loaded itself; its bytes are the source of the truncated case below.
    writeZip(dir.path() / "whole.qdpx", {{"project.qde", qde}});
    writeZip(dir.path() / "noproject.qdpx", {{"sources/a.txt", "x"}});
    std::string whole;
    {
        boost::filesystem::ifstream in(dir.path() / "whole.qdpx", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* file;
        // Bytes to write before loading; `std::nullopt` means the file is already on disk.
        std::optional<std::string> bytes;
        const char* key;
    };
    // A zip archive keeps its directory at the end, so the first half of one has lost it: of 300
    // bytes, 150 remain. The garbage case has only the signature of a zip entry at its start.
    const Case cases[] = {
        {"garbage.qdpx", std::string("PK\x03\x04 and no archive"),
         "LOAD_ERROR_REFI_ARCHIVE_DAMAGED"},
        {"cut.qdpx", whole.substr(0, whole.size() / 2), "LOAD_ERROR_REFI_ARCHIVE_DAMAGED"},
        {"noproject.qdpx", std::nullopt, "LOAD_ERROR_REFI_NO_PROJECT_FILE"},
        {"text.qdc", std::string("some text"), "LOAD_ERROR_REFI_NOT_REFI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes) {
            // The stream's scope ends before the load, so the bytes are flushed and the file is
            // closed by then.
            boost::filesystem::ofstream out(dir.path() / c.file, std::ios::binary);
            out << *c.bytes;
        }
        RefiProjectLoader loader;
        EXPECT_FALSE(loader.loadProject(dir.path() / c.file));
        const LoadResult result = loader.getResult();
        // This comes before the ASSERT below, which leaves the test on failure and would skip the
        // removal.
        ProjectRegistry::remove(loader.getProject());
        EXPECT_EQ(result.getKey(), c.key);
        // The file's name is the only argument: the reason is the sentence itself.
        ASSERT_EQ(result.getArguments().size(), 1u);
        EXPECT_EQ(result.getArguments().front(), wxString(c.file));
        EXPECT_TRUE(result.getWarnings().empty()) << "a warning that repeats the refusal";

        wxString english;
        {
            // The inner scope takes the English table out again before the German one goes in.
            const LanguageTable table("en");
            english = result.message();
        }
        const LanguageTable table("de");
        const wxString german = result.message();
        for (const wxString& message : {english, german}) {
            EXPECT_EQ(occurrences(message, c.file), 1u) << message;
            EXPECT_EQ(message.Find(':'), wxNOT_FOUND) << "no reason glued on: " << message;
        }
        // Both messages hold the same file name, so a difference must come from the sentence
        // around it.
        EXPECT_NE(german, english);
        // The words are in lower case because the message is lowered before the search.
        for (const char* word : {"archive ", "could not", "damaged", "directory"}) {
            EXPECT_EQ(german.Lower().Find(word), wxNOT_FOUND) << german;
        }
    }
}
