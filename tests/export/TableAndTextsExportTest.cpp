// The workbook of the table export and the ZIP of all texts, read back by Python's zip reader.
#include "RefiExportFixture.h"

#include "export/Exporters.h"
#include "export/TableData.h"
#include "export/XlsxExcelExporter.h"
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
using testsupport::pythonOutput;

/// The sheet names of a workbook, then its shared strings, one per line.
std::string workbookStrings(const boost::filesystem::path& path)
{
    // Each list is joined with a bar and printed on a line of its own, so callers can read one
    // line for each. In the raw Python strings the backslash keeps a quote from ending the string,
    // and the pattern reads it as a plain quote. The text comes back as it stands in the XML, with
    // entities not decoded.
    return pythonOutput("import sys, zipfile, re\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "print(\"|\".join(re.findall(r\"<sheet name=\\\"([^\\\"]*)\\\"\", "
                        "z.read(\"xl/workbook.xml\").decode())))\n"
                        "print(\"|\".join(re.findall(r\"<t[^>]*>([^<]*)</t>\", "
                        "z.read(\"xl/sharedStrings.xml\").decode())))",
                        path);
}

std::size_t entries(const boost::filesystem::path& folder)
{
    // Counts the direct entries, folders included, without going into them. The default iterator
    // marks the end.
    return static_cast<std::size_t>(std::distance(boost::filesystem::directory_iterator(folder),
                                                  boost::filesystem::directory_iterator()));
}

class TableAndTextsExportTest : public ::testing::Test {
protected:
    TableAndTextsExportTest()
    {
        // Static, so the settings folder outlives the single test and is shared by all tests of
        // this fixture.
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        // The tests compare with literal English sheet names and messages.
        Inits::setLanguage();
    }

    RefiSampleProject sample;
    TempDir dir;
};

// Stands in for a real text exporter and writes just the name of the text. It can be told to throw
// at a given call, so a failure can be placed in the middle of an export of several texts.
class OneLineExporter : public TextExporter {
public:
    explicit OneLineExporter(int failAt = 0) : m_failAt(failAt) {}
    void doExport(const std::shared_ptr<Text>& text, const boost::filesystem::path& path) override
    {
        // The count goes up before the comparison, so the first call is number 1 and the default
        // of 0 never matches.
        if (++m_count == m_failAt) {
            throw std::runtime_error("disk full");
        }
        std::ofstream(path.string()) << wxString(text->getName()).utf8_string();
    }
    std::string getDefaultExtension() const override { return ".txt"; }

private:
    int m_failAt;
    int m_count = 0;
};

}  // namespace

TEST_F(TableAndTextsExportTest, AllCodesByAllTextsCountsTheCodingsOfEveryText)
{
    const auto target = dir.path() / "table.xlsx";
    // This export type reads the project, so it works without a table.
    XlsxExcelExporter exporter(sample.project, nullptr);
    exporter.doExport(target.string(), ExcelExportType::ALL_CODES_BY_ALL_TEXTS);
    EXPECT_TRUE(exporter.getErrors().empty());
    EXPECT_TRUE(exporter.getWarnings().empty());
    std::istringstream lines(workbookStrings(target));
    std::string sheets;
    std::string strings;
    std::getline(lines, sheets);
    std::getline(lines, strings);
    EXPECT_EQ(sheets, "Absolute code frequencies|Codings of all texts");
    for (const char* expected : {"Interview", "Second", "Child", "hello", "world", "Later"}) {
        EXPECT_NE(strings.find(expected), std::string::npos) << expected;
    }
    // The workbook itself is the one entry.
    EXPECT_EQ(entries(dir.path()), 1u) << "no temporary file left";
}

TEST_F(TableAndTextsExportTest, TheCurrentViewNeedsATableWithDataAndACalculation)
{
    // One row and two columns, and both numbers and texts have that shape.
    auto valid = std::make_shared<TableData>();
    valid->calculationType = "FREQUENCY";
    valid->rowLabels = {L"Code A"};
    valid->columnLabels = {L"Text 1", L"Text 2"};
    valid->numbers = {{2, 0}};
    valid->texts = {{L"two passages", L""}};
    // A copy of the valid table with the calculation type cleared, so a refusal can have no other
    // cause.
    auto withoutCalculation = std::make_shared<TableData>(*valid);
    withoutCalculation->calculationType.clear();
    struct Case {
        const char* name;
        std::shared_ptr<TableData> table;
        bool written;
    };
    const Case cases[] = {
        {"no table", nullptr, false},
        {"empty table", std::make_shared<TableData>(), false},
        {"no calculation", withoutCalculation, false},
        {"valid", valid, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name; with a shared one, a file from another case could pass
        // for a written workbook.
        const auto target = dir.path() / (std::string(c.name) + ".xlsx");
        XlsxExcelExporter exporter(sample.project, c.table);
        exporter.doExport(target.string(), ExcelExportType::CURRENT_VIEW);
        EXPECT_EQ(boost::filesystem::exists(target), c.written);
        if (c.written) {
            EXPECT_TRUE(exporter.getErrors().empty());
            const std::string strings = workbookStrings(target);
            // Searching backwards from position 0 finds a match only at the start. The line break
            // at the end of the text makes sure that no third sheet follows.
            EXPECT_EQ(strings.rfind("Current View (Number)|Current View (Text)\n", 0), 0u)
                << strings;
            EXPECT_NE(strings.find("two passages"), std::string::npos);
        } else {
            // A refused table is reported through getErrors and not by an exception, with exactly
            // this one message.
            EXPECT_EQ(exporter.getErrors(),
                      std::set<std::string>{"The table did not provide valid data"});
        }
    }
}

TEST_F(TableAndTextsExportTest, AWorkbookThatCannotBeWrittenIsAnErrorAndLeavesNothingBehind)
{
    // A folder in the target's place cannot be replaced; a missing folder cannot be written to.
    const auto occupied = dir.path() / "occupied.xlsx";
    boost::filesystem::create_directory(occupied);
    // The file inside makes the folder non-empty and shows at the end whether its content
    // survived.
    std::ofstream((occupied / "keep").string()) << "old";
    for (const auto& target : {occupied, dir.path() / "missing" / "table.xlsx"}) {
        SCOPED_TRACE(target.string());
        XlsxExcelExporter exporter(sample.project, nullptr);
        exporter.doExport(target.string(), ExcelExportType::ALL_CODES_BY_ALL_TEXTS);
        EXPECT_EQ(exporter.getErrors().size(), 1u);
        // The one entry is the occupied folder. A missing folder created on the way would make it
        // two.
        EXPECT_EQ(entries(dir.path()), 1u) << "no temporary file left";
    }
    EXPECT_TRUE(boost::filesystem::exists(occupied / "keep"));
}

TEST_F(TableAndTextsExportTest, AllTextsGetNumberedSafeNamesAndAFailureKeepsTheTarget)
{
    // Each of the nine reserved characters becomes one underscore. Spaces and dots at both ends
    // are dropped, and a name that has nothing left, as "..", becomes an underscore.
    EXPECT_EQ(AllTextsExporter::safeFileName(L"a/b\\c:d*e?f\"g<h>i|j"), L"a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(AllTextsExporter::safeFileName(L" .hidden. "), L"hidden");
    EXPECT_EQ(AllTextsExporter::safeFileName(L".."), L"_");

    const auto target = dir.path() / "texts.zip";
    AllTextsExporter exporter(std::make_shared<OneLineExporter>(), sample.project);
    exporter.doExport(target);
    // The numbers start at 1 and follow the order of the texts.
    EXPECT_EQ(listArchive(target), "1 - Interview.txt 8\n2 - Second.txt 8\n");

    const std::string before = testsupport::readBytes(target);
    // Fails at the second text, when the first has already been exported, so a half-finished
    // archive could exist at that moment.
    AllTextsExporter failing(std::make_shared<OneLineExporter>(2), sample.project);
    EXPECT_THROW(failing.doExport(target), std::runtime_error);
    // The earlier archive must stay byte for byte, which means the target may be replaced only
    // after all texts have succeeded.
    EXPECT_EQ(testsupport::readBytes(target), before);
    EXPECT_EQ(entries(dir.path()), 1u);
}
