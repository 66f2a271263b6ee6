// The ZIP of all texts, read back by Python's zip reader.
#include "RefiExportFixture.h"

#include "export/Exporters.h"
#include "settings/Inits.h"
#include "support/ArchiveReading.h"

#include <boost/filesystem/operations.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using testsupport::listArchive;

// A default-constructed directory iterator is the end, so the distance is the number of entries,
// without going into subfolders.
std::size_t entries(const boost::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(boost::filesystem::directory_iterator(folder),
                                                  boost::filesystem::directory_iterator()));
}

class AllTextsExportTest : public ::testing::Test {
protected:
    AllTextsExportTest()
    {
        // Static, so that the settings folder outlives the constructor: the main preferences keep
        // pointing into it.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }

    RefiSampleProject sample;
    TempDir dir;
};

class OneLineExporter : public TextExporter {
public:
    explicit OneLineExporter(int failAt = 0) : m_failAt(failAt) {}
    void doExport(const std::shared_ptr<Text>& text, const boost::filesystem::path& path) override
    {
        // The count is raised before the comparison and so starts at 1: a failAt of 0 never
        // matches, and 2 writes the first text and throws on the second.
        if (++m_count == m_failAt) {
            throw std::runtime_error("disk full");
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the exporter packs it.
        std::ofstream(path.string()) << wxString(text->getName()).utf8_string();
    }
    std::string getDefaultExtension() const override { return ".txt"; }

private:
    int m_failAt;
    int m_count = 0;
};

}  // namespace

TEST_F(AllTextsExportTest, AllTextsGetNumberedSafeNamesAndAFailureKeepsTheTarget)
{
    EXPECT_EQ(AllTextsExporter::safeFileName(L"a/b\\c:d*e?f\"g<h>i|j"), L"a_b_c_d_e_f_g_h_i_j");
    // Spaces and dots are trimmed at both ends. A name of dots alone would have nothing left and
    // becomes an underscore.
    EXPECT_EQ(AllTextsExporter::safeFileName(L" .hidden. "), L"hidden");
    EXPECT_EQ(AllTextsExporter::safeFileName(L".."), L"_");

    const auto target = dir.path() / "texts.zip";
    AllTextsExporter exporter(std::make_shared<OneLineExporter>(), sample.project);
    exporter.doExport(target);
    EXPECT_EQ(listArchive(target), "1 - Interview.txt 8\n2 - Second.txt 8\n");

    const std::string before = testsupport::readBytes(target);
    AllTextsExporter failing(std::make_shared<OneLineExporter>(2), sample.project);
    EXPECT_THROW(failing.doExport(target), std::runtime_error);
    EXPECT_EQ(testsupport::readBytes(target), before);
    // The first text was already written when the second failed, yet only texts.zip remains in the
    // folder.
    EXPECT_EQ(entries(dir.path()), 1u);
}
