// The table workbook: both sheets of each kind of table read back by openpyxl, the cell
// formats and library calls, the overlength cut, the errors of a missing table and of a folder
// that cannot be written, and LibreOffice converting both kinds of workbook.
#include "ReaderCommands.h"
#include "RichProject.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/OccurencePerTextData.h"
#include "calculation/PercentagesPerTextData.h"
#include "export/ExportUtils.h"
#include "export/excel/CellFormatBuilder.h"
#include "export/excel/ExcelExporter.h"
#include "export/excel/LibXlsxFacade.h"
#include "export/excel/sheet/TableDataSheetWriter.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/Prerequisite.h"
#include "support/TempDir.h"
#include "utils/Converter.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using testsupport::installed;
using testsupport::python;
using testsupport::run;

/// One cell as openpyxl reads it; value and comment as JSON texts.
struct Cell {
    // As JSON a text keeps its quotes, a number stands bare and a cell without content is "null".
    // The text "1" and the number 1 can thus be told apart.
    std::string value;
    std::string numberFormat;
    int indent = 0;
    // Eight hex digits with the alpha value first, such as FFFF0000 for red; empty when the cell
    // has no fill.
    std::string fill;
    // A cell without a comment has the JSON text of an empty string here, that is two quote
    // characters, so tests compare with quoted("").
    std::string comment;
};

/// A workbook as openpyxl reads it: per sheet its frozen cell, merged ranges, row heights and
/// cells by (row, column), both from 0.
struct Workbook {
    struct Sheet {
        std::string title;
        // Address of the first cell that scrolls: "C2" keeps one row and two columns in place,
        // "C3" two rows and two columns.
        std::string freeze;
        // Ranges such as "A1:B1", sorted and joined by semicolons; tests search it for a single
        // range.
        std::string merged;
        // Holds just the cells that have a value, a comment or a fill. A cell with none of them
        // has no entry, which is how tests recognise an empty place.
        std::map<std::pair<int, int>, Cell> cells;
        // Keyed by the row from 0, for rows that have a height of their own; the value is the
        // number as Python prints it, such as "5.0".
        std::map<int, std::string> heights;
        // Keyed by the column letter, unlike the cells, whose columns are numbers.
        std::map<std::string, std::string> widths;

        // Null for a cell that was not reported. The pointer leads into the map, so it is good for
        // as long as the workbook it came from.
        const Cell* at(int row, int column) const
        {
            const auto found = cells.find({row, column});
            return found == cells.end() ? nullptr : &found->second;
        }
        // An empty string means that the cell was not reported, while "null" means a cell that has
        // a fill or a comment but no content. The row tables of the tests rely on this difference.
        std::string value(int row, int column) const
        {
            const Cell* cell = at(row, column);
            return cell != nullptr ? cell->value : "";
        }
    };
    std::vector<Sheet> sheets;
    // The reader script's output as it came. Tests attach it to their check of the sheet count,
    // because a workbook that could not be read leaves no sheets and its reason shows up here if
    // it was printed.
    std::string log;
};

// Empty fields between tabs are kept, but one at the end of the line is dropped: a sheet line
// without merged ranges ends in a tab and gives three fields instead of four.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

// The script prints one tab-separated line per fact, led by S for a sheet, H for a row height, W
// for a column width or C for a cell. A sheet's S line comes before its other lines, so those
// belong to the last sheet in the list.
Workbook readWorkbook(const boost::filesystem::path& path)
{
    // Values and comments go through json.dumps, which escapes tabs and line breaks, so a cell of
    // several lines still takes one line with eight fields. openpyxl counts rows and columns from
    // 1, hence the subtractions.
    const std::string out = python(
        "import sys, json, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    merged = \";\".join(sorted(str(r) for r in ws.merged_cells.ranges))\n"
        "    print(\"S\\t%s\\t%s\\t%s\" % (ws.title, ws.freeze_panes, merged))\n"
        "    for i, d in ws.row_dimensions.items():\n"
        "        if d.ht is not None: print(\"H\\t%d\\t%s\" % (i - 1, d.ht))\n"
        "    for k, d in ws.column_dimensions.items():\n"
        "        print(\"W\\t%s\\t%s\" % (k, d.width))\n"
        "    for row in ws.iter_rows():\n"
        "        for c in row:\n"
        "            if c.value is None and c.comment is None and not c.fill.fill_type: continue\n"
        "            fill = c.fill.fgColor.rgb if c.fill.fill_type else \"\"\n"
        "            com = c.comment.text if c.comment else \"\"\n"
        "            print(\"C\\t%d\\t%d\\t%s\\t%s\\t%s\\t%s\\t%s\" % (c.row - 1, c.column - 1,\n"
        "                  json.dumps(c.value, ensure_ascii=False), c.number_format,\n"
        "                  int(c.alignment.indent), fill, json.dumps(com, ensure_ascii=False)))\n",
        {path.string()});
    Workbook book;
    book.log = out;
    std::stringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // A line that fits none of the shapes below, such as a Python error message, is passed
        // over here and remains in the log.
        const std::vector<std::string> f = split(line);
        if (f.empty()) {
            continue;
        }
        // Accepts three fields because split drops the empty list of merged ranges at the end of
        // the line.
        if (f[0] == "S" && f.size() >= 3) {
            book.sheets.push_back({f[1], f[2], f.size() > 3 ? f[3] : "", {}, {}, {}});
        } else if (f[0] == "H" && f.size() == 3 && !book.sheets.empty()) {
            book.sheets.back().heights[std::stoi(f[1])] = f[2];
        } else if (f[0] == "W" && f.size() == 3 && !book.sheets.empty()) {
            book.sheets.back().widths[f[1]] = f[2];
        } else if (f[0] == "C" && f.size() == 8 && !book.sheets.empty()) {
            // The eighth field is there even without a comment, as it then holds two quote
            // characters and is not empty.
            book.sheets.back().cells[{std::stoi(f[1]), std::stoi(f[2])}] =
                Cell{f[3], f[4], std::stoi(f[5]), f[6], f[7]};
        }
    }
    return book;
}

// Adds the quotes but escapes nothing, so callers write a line break inside a cell as a backslash
// and an n, the way JSON shows it.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

class ExcelExporterTest : public ::testing::Test {
protected:
    // Runs for each test, as GoogleTest builds a new fixture every time; the static folder is made
    // once and shared by them. The members are initialised before this body, so the project
    // already exists when the preferences are set.
    ExcelExporterTest()
    {
        static TempDir settings;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }
    // Takes the project out of the registry again, as every test registers one of its own.
    ~ExcelExporterTest() override { ProjectRegistry::remove(project); }

    // The creating call is not used for its result; the new code is fetched as the most recent
    // one, so no other code may be created between the two calls. Without a parent the code goes
    // directly below the project's root code.
    std::shared_ptr<Code> code(const std::wstring& name, const std::string& colour,
                               std::shared_ptr<Code> parent = nullptr)
    {
        CodeRegistry::create(parent ? parent : project->getRootCode(), name, -1, false);
        const std::shared_ptr<Code> made = CodeRegistry::getRecent();
        made->setColour(colour);
        return made;
    }

    // Makes a text of a single paragraph, which is why the passages of these tests are quoted with
    // "Paragraph 1".
    std::shared_ptr<Text> text(const std::wstring& name, const std::wstring& content)
    {
        return RichProject::addText(project, name, {content});
    }

    static TableFilterData filter(const std::vector<std::shared_ptr<Text>>& texts,
                                  const std::vector<std::shared_ptr<Code>>& codes)
    {
        FilterData data;
        data.setTexts(FilterData::Texts(texts.begin(), texts.end()));
        data.setCodes(FilterData::Codes(codes.begin(), codes.end()));
        return TableFilterData(data);
    }

    // Exports the current view of the table and reads the file back. A test that wants the
    // warnings afterwards passes its own exporter, which must have been built over the same table,
    // because the table argument then has no effect.
    Workbook exportTable(TableData* table, ExcelExporter* exporter = nullptr)
    {
        ExcelExporter own(project, table);
        ExcelExporter& used = exporter != nullptr ? *exporter : own;
        const boost::filesystem::path target = dir.path() / "table.xlsx";
        used.doExport(target.string(), ExcelExportType::CURRENT_VIEW);
        // The message is evaluated only when the check fails, that is when there is at least one
        // error to take from the set.
        EXPECT_TRUE(used.getErrors().empty()) << *used.getErrors().begin();
        return readWorkbook(target);
    }

    /// Three texts and two top-level codes, absolute frequencies.
    void threeTexts()
    {
        // Beta is black on purpose: the library takes the colour value 0 as unset, and a later
        // check looks for a real black fill.
        a = code(L"Alpha", "#FF0000");
        b = code(L"Beta", "#000000");
        t1 = text(L"T1", L"one two three four five six seven");
        t2 = text(L"T2", L"eins zwei drei");
        t3 = text(L"T3", L"un deux trois");
        // A range is a start and a length: (4, 3) is "two" and (8, 5) is "three". Alpha thus has
        // two passages in T1 and one in T2, Beta one each in T1 and T3.
        RichProject::code(t1, Range(0, 3), a);
        RichProject::code(t1, Range(4, 3), a);
        RichProject::code(t1, Range(8, 5), b);
        RichProject::code(t2, Range(0, 4), a);
        RichProject::code(t3, Range(3, 4), b);
    }

    // Made anew for each test, so codes and texts of one test do not show up in the tables of
    // another.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    TempDir dir;
    // These codes and texts stay null until threeTexts or the test itself fills them.
    std::shared_ptr<Code> a;
    std::shared_ptr<Code> b;
    std::shared_ptr<Text> t1;
    std::shared_ptr<Text> t2;
    std::shared_ptr<Text> t3;
};

TEST_F(ExcelExporterTest, TextsCodeTotalsAndTheTotalsRowHaveTheirColumnsAndRows)
{
    threeTexts();
    FrequenceAbsoluteData table;
    table.calculateCells(filter({t1, t2, t3}, {a, b}));
    const Workbook book = exportTable(&table);
    // Stops the test here if a sheet is missing, since the references below index the list
    // directly.
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    const Workbook::Sheet& numbers = book.sheets[0];
    EXPECT_EQ(numbers.title, "Current View (Number)");
    EXPECT_EQ(book.sheets[1].title, "Current View (Text)");
    EXPECT_EQ(numbers.freeze, "C2");
    // Columns 0 and 1 hold the colour and the name, so the texts start at 2. Three texts reach to
    // column 4, column 5 stays empty as a gap, and the totals stand in column 6.
    EXPECT_EQ(numbers.value(0, 2), quoted(" T1"));
    EXPECT_EQ(numbers.value(0, 4), quoted(" T3"));
    EXPECT_EQ(numbers.value(0, 6), quoted(" Passages in the code"));
    // Alpha: 2, 1 and none; Beta: 1, none, 1.
    const std::vector<std::vector<std::string>> rows = {
        {"null", quoted("Alpha"), "2", "1", quoted("-"), "", "3"},
        {"null", quoted("Beta"), "1", quoted("-"), "1", "", "2"},
        {"", "", "", "", "", "", ""},
        {"", quoted("Passages in the text"), "3", "1", "1", "", "5"},
    };
    // The table leaves out the heading row, so its row r is row r + 1 of the sheet. "null" stands
    // for the coloured cell without content, an empty string for a place without any cell, as in
    // the gap column and the gap row.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(numbers.value(static_cast<int>(r) + 1, static_cast<int>(c)), rows[r][c])
                << "row " << r + 1 << ", column " << c;
        }
    }
    EXPECT_NE(numbers.value(0, 0).find("Frequency absolute"), std::string::npos);
    EXPECT_NE(numbers.merged.find("A1:B1"), std::string::npos) << numbers.merged;
    // Code colours: red, and black as the library's black; names indented by their depth.
    EXPECT_EQ(numbers.at(1, 0)->fill, "FFFF0000");
    // Black has to come out as a fill of its own; a colour treated as unset would leave this
    // string empty.
    EXPECT_EQ(numbers.at(2, 0)->fill, "FF000000");
    EXPECT_EQ(numbers.at(1, 1)->indent, 1);

    const Workbook::Sheet& passages = book.sheets[1];
    // Both passages of Alpha in T1 share one cell, each followed by its source in brackets, with
    // two blank lines between them and no line break at the end.
    EXPECT_EQ(passages.value(1, 2),
              quoted("one\\n(T1, Paragraph 1)\\n\\n\\ntwo\\n(T1, Paragraph 1)"));
    // In the second sheet the places of the totals hold comments instead: column 6 those of the
    // codes, row 4 those of the texts.
    EXPECT_EQ(passages.value(0, 6), quoted(" Code comment"));
    EXPECT_EQ(passages.value(4, 1), quoted("Text comment"));
    EXPECT_NE(passages.value(0, 0).find("In the text:\\n"), std::string::npos);
}

TEST_F(ExcelExporterTest, SubcodesOfAMissingParentGetOnePlaceholderRowAndTheirPaths)
{
    // Parent is created but not handed to the filter below, so First and Second are subcodes whose
    // parent is absent from the table.
    const auto parent = code(L"Parent", "#00FF00");
    const auto first = code(L"First", "#00FF00", parent);
    const auto second = code(L"Second", "#00FF00", parent);
    const auto deep = code(L"Deep", "#00FF00", first);
    const auto top = code(L"Top", "#0000FF");
    const auto t = text(L"T", L"some text to code here");
    RichProject::code(t, Range(0, 4), first);
    FrequenceAbsoluteData table;
    // The filter names Second before Deep, yet the rows are expected in the order of the code
    // tree: First, Deep below it, Second, Top.
    table.calculateCells(filter({t}, {first, second, deep, top}));
    const Workbook book = exportTable(&table);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    const Workbook::Sheet& numbers = book.sheets[0];
    EXPECT_EQ(numbers.value(1, 0), quoted("..."));
    // The placeholder spans the full width of the table, A to E: colour, name, one text, the gap
    // and the total.
    EXPECT_NE(numbers.merged.find("A2:E2"), std::string::npos) << numbers.merged;
    EXPECT_EQ(numbers.value(2, 1), quoted("First"));
    // A code whose parent has no row carries its path as a cell comment, so that two codes with
    // the same name can be told apart.
    EXPECT_EQ(numbers.at(2, 1)->comment, quoted("Parent \u2014 First"));
    // The indent follows the depth in the code tree and not what the table shows: First is at
    // level 2 although Parent has no row.
    EXPECT_EQ(numbers.at(2, 1)->indent, 2);
    EXPECT_EQ(numbers.value(3, 1), quoted("Deep")) << "its parent is in the table";
    EXPECT_EQ(numbers.at(3, 1)->comment, quoted(""));
    EXPECT_EQ(numbers.at(3, 1)->indent, 3);
    EXPECT_EQ(numbers.value(4, 1), quoted("Second")) << "no second placeholder";
    EXPECT_EQ(numbers.at(4, 1)->comment, quoted("Parent \u2014 Second"));
    EXPECT_EQ(numbers.value(5, 1), quoted("Top"));
    EXPECT_EQ(numbers.at(5, 1)->comment, quoted(""));
    EXPECT_EQ(numbers.at(5, 1)->indent, 1);
}

TEST_F(ExcelExporterTest, PercentagesAreFractionsWithAPercentFormat)
{
    a = code(L"Alpha", "#FF0000");
    b = code(L"Beta", "#00FF00");
    t1 = text(L"T1", L"one two three four five six seven");
    // One passage for Alpha and three for Beta, four in the text together: the shares are 1/4 =
    // 0.25 and 3/4 = 0.75. The cell stores the fraction, and the number format makes it show as
    // 25.00%.
    RichProject::code(t1, Range(0, 3), a);
    RichProject::code(t1, Range(4, 3), b);
    RichProject::code(t1, Range(8, 5), b);
    RichProject::code(t1, Range(14, 4), b);
    PercentagesPerTextData table;
    table.calculateCells(filter({t1}, {a, b}));
    const Workbook book = exportTable(&table);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    const Cell* alpha = book.sheets[0].at(1, 2);
    ASSERT_NE(alpha, nullptr) << book.log;
    EXPECT_EQ(alpha->value, "0.25");
    EXPECT_EQ(alpha->numberFormat, "0.00%");
    EXPECT_EQ(book.sheets[0].value(2, 2), "0.75");
}

TEST_F(ExcelExporterTest, OccurrenceCellsSayYesAndAnEmptyCodeMemoIsAShadedCell)
{
    a = code(L"Alpha", "#FF0000");
    t1 = text(L"T1", L"one two");
    t2 = text(L"T2", L"three");
    RichProject::code(t1, Range(0, 3), a);
    OccurencePerTextData table;
    table.calculateCells(filter({t1, t2}, {a}));
    const Workbook book = exportTable(&table);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    EXPECT_EQ(book.sheets[0].value(1, 2), quoted("Yes"));
    // Column 3 is T2, where Alpha has no passage. With two texts the gap is column 4 and the total
    // column 5.
    const std::string second = book.sheets[0].value(1, 3);
    EXPECT_EQ(second, quoted("-")) << "the calculation stores no entry where a code does not occur";
    EXPECT_EQ(book.sheets[0].value(1, 5), "1") << "totals stay counts";
    // Row 3 is the totals row: Alpha is in row 1 and row 2 is the gap.
    EXPECT_EQ(book.sheets[0].value(3, 2), "1");
    // No memo on the code: an empty cell in the memo colour.
    ASSERT_NE(book.sheets[1].at(1, 5), nullptr);
    // The reader reports this cell because of its fill alone; without the fill there would be no
    // entry at all and the ASSERT above would stop the test.
    EXPECT_EQ(book.sheets[1].at(1, 5)->value, "null");
    EXPECT_EQ(book.sheets[1].at(1, 5)->fill, "FFFFFFCE");
}

TEST_F(ExcelExporterTest, AnIntersectionHasTwoHeadingRowsAndNoTextCommentRow)
{
    a = code(L"Alpha", "#FF0000");
    b = code(L"Beta", "#00FF00");
    t1 = text(L"T1", L"one two three four");
    // Alpha covers "one two" and Beta "two three", so the two passages overlap in the word "two".
    RichProject::code(t1, Range(0, 7), a);
    RichProject::code(t1, Range(4, 9), b);
    IntersectionData table;
    table.calculateCells(filter({t1}, {a, b}));
    ASSERT_EQ(table.getCalculationType(), 2);
    const Workbook book = exportTable(&table);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    // Both sheets share the same headings: names in row 0, a thin strip of the code colours in row
    // 1, and codes from row 2 on. The corner cell therefore spans two rows.
    for (const Workbook::Sheet& sheet : book.sheets) {
        SCOPED_TRACE(sheet.title);
        EXPECT_EQ(sheet.freeze, "C3");
        EXPECT_EQ(sheet.value(0, 2), quoted(" Alpha"));
        EXPECT_EQ(sheet.value(0, 3), quoted(" Beta"));
        ASSERT_NE(sheet.at(1, 2), nullptr);
        EXPECT_EQ(sheet.at(1, 2)->fill, "FFFF0000") << "the colour strip";
        EXPECT_EQ(sheet.heights.at(1), "5.0");
        EXPECT_EQ(sheet.value(2, 1), quoted("Alpha"));
        EXPECT_EQ(sheet.value(3, 1), quoted("Beta"));
        EXPECT_NE(sheet.merged.find("A1:B2"), std::string::npos) << sheet.merged;
    }
    // Codes fill rows 2 and 3 and row 4 is the gap, so row 5 is where the last row would stand: it
    // holds totals in the number sheet and nothing in the passage sheet.
    EXPECT_EQ(book.sheets[1].value(5, 1), "") << "no text comment row";
    EXPECT_EQ(book.sheets[0].value(5, 1), quoted("Intersections total"));
}

TEST_F(ExcelExporterTest, ACellOverTheLimitIsCutOnACharacterWithOneWarning)
{
    a = code(L"Alpha", "#FF0000");
    // 1 + 2 x 20 000 bytes: no cut at 32 766 bytes falls on a character boundary by chance.
    const std::wstring content = L"x" + std::wstring(20000, L'\u00e4');
    t1 = text(L"T1", content);
    t2 = text(L"T2", content);
    RichProject::code(t1, Range(0, static_cast<int>(content.size())), a);
    // The passage covers the whole text, 20 001 characters, in both texts, so two cells go over
    // the limit.
    RichProject::code(t2, Range(0, static_cast<int>(content.size())), a);
    FrequenceAbsoluteData table;
    table.calculateCells(filter({t1, t2}, {a}));
    ExcelExporter exporter(project, &table);
    // Passes its own exporter so that the warnings can be read after the export; a set keeps equal
    // messages once, however many cells were cut.
    const Workbook book = exportTable(&table, &exporter);
    EXPECT_EQ(
        exporter.getWarnings(),
        (std::set<std::string>{languagePrefs->GetPref("EXCEL_OVERLENGTH_WARN").utf8_string()}))
        << "one warning for two cut cells";
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    const Cell* cut = book.sheets[1].at(1, 2);
    ASSERT_NE(cut, nullptr);
    // The JSON text holds the quotes; the rest is the cell: "x" and whole two-byte characters.
    EXPECT_EQ(cut->value.size() - 2, 32765u);
    // The cell starts with the one-byte "x", then takes two bytes per character. 1 + 2 x 16 382 =
    // 32 765 bytes fit below 32 766, and one more character would end at 32 767; cutting at the
    // limit itself would split it.
    EXPECT_EQ(cut->value.substr(0, 2), "\"x");
    // The cut cell also gets a comment, so a reader of the sheet can see that something is
    // missing.
    EXPECT_NE(cut->comment, quoted(""));
}

TEST_F(ExcelExporterTest, AMemoOverTheLimitIsCutAndTheSheetGoesOn)
{
    a = code(L"Alpha", "#FF0000");
    b = code(L"Beta", "#00FF00");
    // Characters of one byte each, so here the cut falls exactly on the limit and 32 766 of the 40
    // 000 remain.
    RichProject::addMemo(a, project, {std::wstring(40000, L'm')});
    RichProject::addMemo(a, project, {L"AI impulses stay out"}, true);
    RichProject::addMemo(b, project, {L"First memo", L"two lines"});
    RichProject::addMemo(b, project, {L"Second memo"});
    t1 = text(L"T1", L"one two");
    RichProject::code(t1, Range(0, 3), a);
    FrequenceAbsoluteData table;
    table.calculateCells(filter({t1}, {a, b}));
    ExcelExporter exporter(project, &table);
    const Workbook book = exportTable(&table, &exporter);
    EXPECT_EQ(exporter.getWarnings().size(), 1u);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    const Workbook::Sheet& passages = book.sheets[1];
    // With a single text in column 2 and the gap in column 3, the code comments are in column 4.
    ASSERT_NE(passages.at(1, 4), nullptr) << book.log;
    EXPECT_EQ(passages.at(1, 4)->value, quoted(std::string(32766, 'm')));
    // The two paragraphs of one memo are joined by the paragraph separator U+2029, here as its
    // three UTF-8 bytes, while separate memos are joined by a blank line.
    EXPECT_EQ(passages.value(2, 4), quoted("First memo\xE2\x80\xA9two lines\\n\\nSecond memo"));
    EXPECT_EQ(passages.value(3, 1), "") << "the sheet went on to its end";
    // The last row is there although the very first comment was over the limit, so the cut did not
    // end the writing of the sheet.
    EXPECT_EQ(passages.value(4, 1), quoted("Text comment"));
}

TEST_F(ExcelExporterTest, TheCurrentViewWithoutAUsableTableIsExactlyOneError)
{
    FrequenceAbsoluteData empty;
    // Two ways of having no usable table: no table at all, and one on which calculateCells was not
    // called. The casts give both entries the same pointer type, which the braced list needs.
    for (TableData* table : {static_cast<TableData*>(nullptr), static_cast<TableData*>(&empty)}) {
        ExcelExporter exporter(project, table);
        exporter.doExport((dir.path() / "none.xlsx").string(), ExcelExportType::CURRENT_VIEW);
        EXPECT_EQ(exporter.getErrors(),
                  (std::set<std::string>{"The table did not provide valid data"}));
        const Workbook book = readWorkbook(dir.path() / "none.xlsx");
        // The target file is still written and opens as a workbook, with one sheet that has no
        // cells.
        ASSERT_EQ(book.sheets.size(), 1u) << book.log;
        EXPECT_EQ(book.sheets[0].cells.size(), 0u) << "no table sheets";
    }
}

TEST_F(ExcelExporterTest, AllCodesOverAllTextsCountsEveryCodeByItself)
{
    threeTexts();
    // Child sits below Alpha and is coded in T2 on "zwei", which lets the test see whether a
    // parent also counts the passages of its subcodes.
    const auto child = code(L"Child", "#FF0000", a);
    RichProject::code(t2, Range(5, 4), child);
    // This kind of export needs no table, as it takes its codes and texts from the project.
    ExcelExporter exporter(project, nullptr);
    const boost::filesystem::path target = dir.path() / "all.xlsx";
    exporter.doExport(target.string(), ExcelExportType::ALL_CODES_ALL_TEXTS);
    EXPECT_TRUE(exporter.getErrors().empty());
    const Workbook book = readWorkbook(target);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    EXPECT_EQ(book.sheets[0].title, "Absolute code frequencies");
    EXPECT_EQ(book.sheets[1].title, "Codings of all texts");
    const Workbook::Sheet& numbers = book.sheets[0];
    EXPECT_EQ(numbers.value(1, 1), quoted("Alpha"));
    // Alpha has two passages in T1 and one in T2, which makes 3; with the child's passage it would
    // be 4.
    EXPECT_EQ(numbers.value(1, 6), "3") << "the child's coding is not added to Alpha";
    EXPECT_EQ(numbers.value(2, 1), quoted("Child"));
    EXPECT_EQ(numbers.value(2, 3), "1");
    EXPECT_EQ(numbers.value(3, 1), quoted("Beta"));
    // After the three codes comes the gap row, so no further code, such as the root code, has a
    // row of its own.
    EXPECT_EQ(numbers.value(4, 1), "");
}

/// Runs `check` in a child process without root's rights (which ignore file permissions) and
/// returns its exit status; 0 when the check held.
int asUnprivileged(const std::function<int()>& check)
{
    // A child forked beside other threads could inherit a lock one of them held.
    const auto threads = std::distance(boost::filesystem::directory_iterator("/proc/self/task"),
                                       boost::filesystem::directory_iterator());
    // The entries of /proc/self/task are the threads of this process. With more than one, nothing
    // is forked and 98 is returned, which the caller sees as a failed check.
    if (threads != 1) {
        return 98;
    }
    // The child leaves through _exit, so it does not run exit handlers or flush output buffers it
    // inherited from the test program. Failed checks inside it would not reach the parent either;
    // its exit status is the one thing that comes back.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after giving up the user id the process no longer has the
        // right to change its group. Status 90 means that the rights could not be dropped.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(90);
        }
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 99 stands for a child that did not end normally, for instance through a signal, so a crash
    // is not mistaken for a check that held.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(ExcelExporterTest, AFolderThatCannotBeWrittenGetsNoFileAndAnExistingTargetSurvives)
{
    threeTexts();
    const boost::filesystem::path folder = dir.path() / "locked";
    boost::filesystem::create_directories(folder);
    const boost::filesystem::path existing = folder / "existing.xlsx";
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the folder loses its write permission.
    std::ofstream(existing.string()) << "old content";
    boost::filesystem::permissions(
        folder, boost::filesystem::perms::owner_read | boost::filesystem::perms::owner_exe |
                    boost::filesystem::perms::others_read | boost::filesystem::perms::others_exe);
    ::chmod(existing.string().c_str(), 0666);
    // One target does not exist yet and the other does. The existing file is writable for
    // everyone, so it is the folder that refuses, and opening the old file for writing directly
    // would have destroyed its content.
    for (const boost::filesystem::path& target : {folder / "new.xlsx", existing}) {
        SCOPED_TRACE(target.string());
        // The check is turned round for the exit status: the child returns 0 when the exporter did
        // report an error and 1 when it stayed silent.
        const int status = asUnprivileged([&] {
            ExcelExporter exporter(project, nullptr);
            exporter.doExport(target.string(), ExcelExportType::ALL_CODES_ALL_TEXTS);
            return exporter.getErrors().empty() ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << "the failure is reported";
        // The one entry allowed is existing.xlsx; a new target or a temporary file left beside it
        // would raise the count to two.
        EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(folder),
                                boost::filesystem::directory_iterator()),
                  1)
            << "no file left behind";
        EXPECT_EQ(testsupport::run("cat '" + existing.string() + "'"), "old content");
    }
}

TEST_F(ExcelExporterTest, ARefusedSheetTitleGetsTheLibrarysName)
{
    threeTexts();
    FrequenceAbsoluteData table;
    table.calculateCells(filter({t1}, {a}));
    const boost::filesystem::path target = dir.path() / "titled.xlsx";
    lxw_workbook* workbook = workbook_new(target.string().c_str());
    // Excel allows no colon in a sheet name, so the library refuses this title and names the sheet
    // by its position. The second title is valid and shows that the writing goes on after a
    // refusal.
    TableDataBasicSheetWriter first(workbook, "Numbers: all", &table, project);
    first.write();
    TableDataPassageSheetWriter second(workbook, "Passages", &table, project);
    second.write();
    // The library writes the file when the workbook is closed, so it can be read back only after
    // this call.
    LibXlsxFacade::closeWorkbook(workbook);
    const Workbook book = readWorkbook(target);
    ASSERT_EQ(book.sheets.size(), 2u) << book.log;
    EXPECT_EQ(book.sheets[0].title, "Sheet1");
    EXPECT_EQ(book.sheets[1].title, "Passages");
}

TEST_F(ExcelExporterTest, FormatsCarryWhatTheBuilderWasGiven)
{
    const boost::filesystem::path target = dir.path() / "formats.xlsx";
    lxw_workbook* workbook = workbook_new(target.string().c_str());
    // A builder without settings fixes what the defaults are; the next case compares its font size
    // with this one.
    const lxw_format* plain = CellFormatBuilder().build(workbook);
    EXPECT_STREQ(plain->font_name, "Liberation Sans");
    EXPECT_EQ(plain->indent, 0);
    EXPECT_EQ(plain->rotation, 0);
    EXPECT_EQ(plain->text_h_align, 0);
    EXPECT_EQ(plain->fg_color, LXW_COLOR_UNSET);
    // Zeros given explicitly have to behave like settings that were not given: the font size stays
    // at the default instead of becoming 0.
    const lxw_format* zeroes =
        CellFormatBuilder().rotation(0).alignHorizontal(0).fontSize(0).bgColor(0).build(workbook);
    EXPECT_EQ(zeroes->rotation, 0);
    EXPECT_EQ(zeroes->text_h_align, 0);
    EXPECT_EQ(zeroes->font_size, plain->font_size);
    // The library reads 0 as unset; black is its own value.
    EXPECT_EQ(CellFormatBuilder().bgColor(LXW_COLOR_BLACK).build(workbook)->bg_color,
              static_cast<lxw_color_t>(LXW_COLOR_BLACK));
    EXPECT_EQ(plain->bg_color, static_cast<lxw_color_t>(LXW_COLOR_UNSET));
    const lxw_format* full = CellFormatBuilder()
                                 .font("Other")
                                 .fontSize(8)
                                 .fontColor(0x8C8C8C)
                                 .bold()
                                 .rotation(90)
                                 .alignHorizontal(2)
                                 .alignVertical(10)
                                 .border(0xC0C0C0, 1)
                                 .indent(3)
                                 .numFormat("0.00%")
                                 .build(workbook);
    EXPECT_STREQ(full->font_name, "Other");
    EXPECT_EQ(full->font_size, 8);
    EXPECT_EQ(full->font_color, 0x8C8C8Cu);
    EXPECT_EQ(full->bold, 1);
    EXPECT_EQ(full->rotation, 90);
    EXPECT_EQ(full->text_h_align, 2);
    EXPECT_EQ(full->text_v_align, 10);
    // One border call sets style and colour for the cell's sides; the style is looked at on one
    // side and the colour on another.
    EXPECT_EQ(full->bottom, 1);
    EXPECT_EQ(full->left_color, 0xC0C0C0u);
    EXPECT_EQ(full->indent, 3);
    EXPECT_STREQ(full->num_format, "0.00%");
    // The formats belong to the workbook and go with it, so their fields have to be read before
    // this call.
    LibXlsxFacade::closeWorkbook(workbook);
}

TEST_F(ExcelExporterTest, AFailingLibraryCallThrowsItsCode)
{
    const boost::filesystem::path target = dir.path() / "calls.xlsx";
    lxw_workbook* workbook = workbook_new(target.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    EXPECT_NO_THROW(LibXlsxFacade::writeString(sheet, 0, 0, "fine", nullptr));
    try {
        // 40 000 characters are more than a cell can take, so the library returns an error code,
        // which the facade turns into an exception.
        LibXlsxFacade::writeString(sheet, 0, 0, std::string(40000, 'x'), nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const LibXlsxException& e) {
        // The exception has to carry the library's own code, so that a caller can tell an overlong
        // text from other failures.
        EXPECT_EQ(e.getError(), LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
    }
    // Rows count from 0, so the last valid one is LXW_ROW_MAX - 1 and this is the first outside
    // the sheet.
    EXPECT_THROW(LibXlsxFacade::writeNumber(sheet, LXW_ROW_MAX, 0, 1, nullptr), LibXlsxException);
    LibXlsxFacade::closeWorkbook(workbook);
}

// A NUL inside a text would end its cell there (the library takes C strings): it is left out and
// what follows it is kept.
TEST_F(ExcelExporterTest, ANulInsideACellTextIsLeftOutAndTheRestKept)
{
    const boost::filesystem::path target = dir.path() / "nul.xlsx";
    lxw_workbook* workbook = workbook_new(target.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    // The length is given explicitly because a plain C string would already end at the first NUL.
    // The six characters are "ab", a NUL, "cd" and another NUL, so the case in the middle and the
    // one at the end are both covered.
    LibXlsxFacade::writeWxString(sheet, 0, 0, wxString(L"ab\0cd\0", 6), nullptr);
    LibXlsxFacade::writeWxString(sheet, 1, 0, wxString(L"plain"), nullptr);
    LibXlsxFacade::closeWorkbook(workbook);
    const Workbook book = readWorkbook(target);
    ASSERT_EQ(book.sheets.size(), 1u) << book.log;
    EXPECT_EQ(book.sheets[0].value(0, 0), quoted("abcd"));
    EXPECT_EQ(book.sheets[0].value(1, 0), quoted("plain"));
}

TEST_F(ExcelExporterTest, PassageTextsWriteOutSpeakersAndTimestampsWithTheirReference)
{
    // Two placeholder characters take up one position each in the text: the mark at 0 for the
    // speaker and the other at 4 for the timestamp. "Hi " lies between them at 1 to 3.
    const std::wstring mark(1, RichProject::MARK);
    const std::wstring ts(1, RichProject::TS);
    const auto t = RichProject::addText(project, L"Interview", {mark + L"Hi " + ts, L"there"});
    t->bulkInsertTimestamps({{4, Timestamp(1000)}});
    const auto person = std::make_shared<Person>(L"Anna", t, project);
    PersonRegistry::insert(person, t, -1, false);
    // The speaker's range covers positions 0 to 3, the mark and "Hi ", and ends just before the
    // timestamp.
    PassageRegistry::insert(
        PassageRegistry::createMetaInfoRange(
            t, Range(0, 4), MetaInfoRegistry::createAndInsertPersonMetaInfo(person, project)),
        false);
    // The paragraph break is position 5 and "there" takes 6 to 10, so a length of 11 covers the
    // whole text. The coding has no code, as the export of a passage needs just its text and its
    // range.
    const auto whole = std::make_shared<Coding>(t, Range(0, 11), nullptr);
    // Takes the shown form from the timestamp itself, so this test does not depend on how times
    // are formatted.
    const std::string shown = Converter::wstr2str(Timestamp(1000).getQ7String());
    EXPECT_EQ(ExportUtils::extractTextContent(whole),
              "Anna: Hi " + shown + "\n\nthere\n(Interview, Paragraph 1 - 2)\n");
    const auto part = std::make_shared<Coding>(t, Range(6, 5), nullptr);
    // The null entry is passed over and leaves no blank lines behind, and the same passage given
    // twice is written twice. Each passage ends in a line break and two more separate them, which
    // makes three in a row; the one at the very end is removed.
    EXPECT_EQ(ExportUtils::combinePassages({nullptr, part, part}),
              "there\n(Interview, Paragraph 2)\n\n\nthere\n(Interview, Paragraph 2)");
}

TEST_F(ExcelExporterTest, BothKindsOfWorkbookConvertWithLibreOffice)
{
    if (!installed("command -v soffice")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "LibreOffice is not installed";
    }
    threeTexts();
    FrequenceAbsoluteData table;
    table.calculateCells(filter({t1, t2, t3}, {a, b}));
    // One exporter writes both kinds of workbook in turn; the table is needed for the first of
    // them.
    ExcelExporter exporter(project, &table);
    exporter.doExport((dir.path() / "view.xlsx").string(), ExcelExportType::CURRENT_VIEW);
    exporter.doExport((dir.path() / "all.xlsx").string(), ExcelExportType::ALL_CODES_ALL_TEXTS);
    ASSERT_TRUE(exporter.getErrors().empty());
    const boost::filesystem::path out = dir.path() / "pdf";
    int status = -1;
    // HOME and the profile lie in the test's own folder, so the run does not depend on the user's
    // LibreOffice settings or on an instance that is already open. The time limit ends a
    // conversion that hangs; its exit status is then not 0.
    const std::string log =
        run("HOME='" + dir.path().string() +
                "' timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
                (dir.path() / "profile").string() + " --convert-to pdf --outdir '" + out.string() +
                "' '" + (dir.path() / "view.xlsx").string() + "' '" +
                (dir.path() / "all.xlsx").string() + "' 2>&1",
            &status);
    ASSERT_EQ(status, 0) << log;
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    // With the variable set the pictures go to the source tree and remain after the test;
    // otherwise they go to the test's own folder.
    const boost::filesystem::path shots =
        root != nullptr ? boost::filesystem::path(root) / "build" / "screenshots" / "xlsx"
                        : dir.path() / "screenshots";
    boost::filesystem::create_directories(shots);
    for (const char* name : {"view", "all"}) {
        SCOPED_TRACE(name);
        const boost::filesystem::path pdf = out / (std::string(name) + ".pdf");
        ASSERT_TRUE(boost::filesystem::exists(pdf)) << log;
        // The pictures are an extra: without pdftoppm the test still checks that both PDFs exist,
        // and does not skip.
        if (installed("command -v pdftoppm")) {
            // Renders at most the first two pages of each PDF. The tool prints nothing on success,
            // so any output counts as a failure and appears in the message.
            EXPECT_EQ(run("pdftoppm -png -r 60 -f 1 -l 2 '" + pdf.string() + "' '" +
                          (shots / name).string() + "' 2>&1"),
                      "");
        }
    }
}

}  // namespace
