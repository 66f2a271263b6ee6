/*
 * Writes a project's coding table, or the current table view, as an xlsx workbook. The constructor
 * takes the language texts; doExport later checks the request and has writeWorkbook fill a
 * temporary file, which takes the target's place only once it is complete. Failures travel as
 * exceptions from the Workbook wrapper up to doExport, which turns them into errors of the
 * exporter. Row 0 and column 0 of the grid sheets hold labels, so data index n sits at row or
 * column n + 1.
 */
#include "export/XlsxExcelExporter.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "export/TableData.h"
#include "settings/PreferenceManager.h"

#include <boost/filesystem/operations.hpp>
#include <wx/string.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

// UTF-8 copies of the language texts, filled once by the constructor, so that doExport needs no
// access to the preferences.
struct XlsxExcelExporter::Texts {
    std::string distSheet;
    std::string codingSheet;
    std::string numberSheet;
    std::string textSheet;
    std::string invalidTable;
    std::string overlength;
    std::string text;
    std::string code;
};

namespace {

/// Cells hold at most this many characters.
constexpr std::size_t MAX_CELL = 32767;

// Falls back to the key itself when no language preferences are loaded.
std::string text(const char* key)
{
    return (languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key)).utf8_string();
}

std::string toUtf8(const std::wstring& value)
{
    return wxString(value).utf8_string();
}

/// A sheet name as workbooks accept it: at most 31 characters, none of []:*?/\.
std::string sheetName(const std::string& utf8Name)
{
    wxString name = wxString::FromUTF8(utf8Name);
    // Each forbidden character becomes one underscore, so "A/B" turns into "A_B" and the length
    // stays the same until the cut below.
    for (const wxUniChar c : wxString("[]:*?/\\")) {
        name.Replace(wxString(c), "_");
    }
    return name.Left(31).utf8_string();
}

/// Frees the workbook of a write that did not reach `workbook_close`.
class Workbook {
public:
    // workbook_new only sets up the structure in memory; the file is written by workbook_close, so
    // a path that cannot be written shows up in close(), not here.
    explicit Workbook(const std::string& path) : m_book(workbook_new(path.c_str()))
    {
        if (m_book == nullptr) {
            throw std::runtime_error("The workbook could not be created");
        }
    }
    // Closing is the library's way to free a workbook, and it writes the file as well. During an
    // exception this runs before the handler in doExport, which can therefore remove what was
    // written here.
    ~Workbook()
    {
        if (m_book != nullptr) {
            workbook_close(m_book);
        }
    }
    // A copy would close the same workbook a second time.
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_worksheet* sheet(const std::string& name)
    {
        // The library returns null for a name it rejects, such as one already used in this
        // workbook; the comparison is made on the cleaned and shortened name.
        lxw_worksheet* sheet = workbook_add_worksheet(m_book, sheetName(name).c_str());
        if (sheet == nullptr) {
            throw std::runtime_error("The sheet \"" + name + "\" could not be added");
        }
        return sheet;
    }
    void close()
    {
        // m_book is cleared before the call because workbook_close frees the workbook even when it
        // reports an error; the destructor then finds null and does not close again.
        const lxw_error error = workbook_close(std::exchange(m_book, nullptr));
        if (error != LXW_NO_ERROR) {
            throw std::runtime_error(lxw_strerror(error));
        }
    }

private:
    lxw_workbook* m_book;
};

}  // namespace

XlsxExcelExporter::XlsxExcelExporter(std::shared_ptr<Project> project,
                                     std::shared_ptr<TableData> table)
    : m_project(std::move(project)), m_table(std::move(table))
{
    auto texts = std::make_shared<Texts>();
    texts->distSheet = text("EXCEL_DIST_SHEET");
    texts->codingSheet = text("EXCEL_CODING_SHEET");
    texts->numberSheet = text("EXCEL_CURRENT_VIEW_SHEET_NUMBER");
    texts->textSheet = text("EXCEL_CURRENT_VIEW_SHEET_TEXT");
    texts->invalidTable = text("EXCEL_INVALID_TABLE");
    texts->overlength = text("EXCEL_OVERLENGTH_WARN");
    texts->text = text("TEXT");
    texts->code = text("CODE");
    m_texts = std::move(texts);
}

void XlsxExcelExporter::doExport(const std::string& utf8Path, ExcelExportType kind)
{
    // Checked before any file is created, so a refused table leaves nothing on disk. The order
    // matters: m_table may be null and is tested before it is used.
    if (kind == ExcelExportType::CURRENT_VIEW &&
        (!m_table || !m_table->hasData() || m_table->calculationType.empty())) {
        addError(m_texts->invalidTable);
        return;
    }
    const boost::filesystem::path target(wxString::FromUTF8(utf8Path).ToStdWstring());
    // Lies in the target's directory, so the rename stays within one file system.
    const boost::filesystem::path temporary = target.string() + ".q7tmp";
    try {
        writeWorkbook(temporary.string(), kind);
        boost::filesystem::rename(temporary, target);
    } catch (const std::exception& e) {
        // The overload with an error code does not throw when the removal fails, so the original
        // message still reaches addError.
        boost::system::error_code ignored;
        boost::filesystem::remove(temporary, ignored);
        addError(e.what());
    }
}

void XlsxExcelExporter::writeWorkbook(const std::string& path, ExcelExportType kind)
{
    Workbook book(path);
    // Writes one text cell. A value of exactly 32767 characters passes unchanged; a longer one is
    // cut and adds a warning each time.
    const auto cell = [this](lxw_worksheet* sheet, int row, int column, const std::wstring& value) {
        std::wstring shown = value;
        if (shown.size() > MAX_CELL) {
            shown.resize(MAX_CELL);
            addWarning(m_texts->overlength);
        }
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               toUtf8(shown).c_str(), nullptr);
    };
    if (kind == ExcelExportType::CURRENT_VIEW) {
        const TableData& table = *m_table;
        lxw_worksheet* numbers = book.sheet(m_texts->numberSheet);
        lxw_worksheet* texts = book.sheet(m_texts->textSheet);
        for (std::size_t c = 0; c < table.columnLabels.size(); ++c) {
            cell(numbers, 0, static_cast<int>(c) + 1, table.columnLabels[c]);
            cell(texts, 0, static_cast<int>(c) + 1, table.columnLabels[c]);
        }
        for (std::size_t r = 0; r < table.rowLabels.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            cell(numbers, row, 0, table.rowLabels[r]);
            cell(texts, row, 0, table.rowLabels[r]);
            for (std::size_t c = 0; c < table.columnLabels.size(); ++c) {
                // Rows of numbers and texts may be shorter than the labels; positions without a
                // value are left unwritten instead of being read out of bounds.
                if (r < table.numbers.size() && c < table.numbers[r].size()) {
                    worksheet_write_number(numbers, static_cast<lxw_row_t>(row),
                                           static_cast<lxw_col_t>(c + 1), table.numbers[r][c],
                                           nullptr);
                }
                if (r < table.texts.size() && c < table.texts[r].size()) {
                    cell(texts, row, static_cast<int>(c) + 1, table.texts[r][c]);
                }
            }
        }
        book.close();
        return;
    }
    const auto allTexts = DocumentRegistry::getAllTexts(m_project);
    const std::vector<std::shared_ptr<Text>> textList(allTexts.begin(), allTexts.end());
    std::vector<std::shared_ptr<Code>> codes = CodeRegistry::getAllCodes(m_project);
    // The root code gets no row, and codings that point to it are skipped further down.
    std::erase(codes, m_project->getRootCode());
    lxw_worksheet* dist = book.sheet(m_texts->distSheet);
    lxw_worksheet* codings = book.sheet(m_texts->codingSheet);
    for (std::size_t t = 0; t < textList.size(); ++t) {
        cell(dist, 0, static_cast<int>(t) + 1, textList[t]->getName());
    }
    // Sheet row of each code, keyed by address; the codes vector keeps the objects alive while the
    // map is in use.
    std::map<const Code*, int> rows;
    for (std::size_t c = 0; c < codes.size(); ++c) {
        rows[codes[c].get()] = static_cast<int>(c) + 1;
        cell(dist, static_cast<int>(c) + 1, 0, codes[c]->getName());
    }
    const char* headers[] = {m_texts->text.c_str(), m_texts->code.c_str(), "Start", "Length"};
    for (int h = 0; h < 4; ++h) {
        worksheet_write_string(codings, 0, static_cast<lxw_col_t>(h), headers[h], nullptr);
    }
    // Runs on across all texts, below the header in row 0.
    int codingRow = 1;
    for (std::size_t t = 0; t < textList.size(); ++t) {
        // Number of codings per sheet row for this text alone.
        std::map<int, int> counts;
        const std::wstring& content = textList[t]->getContent();
        for (const std::shared_ptr<Coding>& coding : PassageRegistry::getCodings(textList[t])) {
            const auto row = rows.find(coding->getCode().get());
            // A coding whose code has no row is neither counted nor listed, which keeps both
            // sheets in agreement.
            if (row == rows.end()) {
                continue;
            }
            ++counts[row->second];
            const Range range = coding->getRange();
            cell(codings, codingRow, 0, textList[t]->getName());
            cell(codings, codingRow, 1, coding->getCode()->getName());
            worksheet_write_number(codings, static_cast<lxw_row_t>(codingRow), 2, range.getStart(),
                                   nullptr);
            worksheet_write_number(codings, static_cast<lxw_row_t>(codingRow), 3, range.getLength(),
                                   nullptr);
            // substr throws when the start lies beyond the end, so the start is capped at the
            // content's size, and a negative length becomes 0. With 10 characters of content,
            // start 8 and length 5 give the last two characters; start 12 gives an empty passage.
            const auto start =
                std::min<std::size_t>(static_cast<std::size_t>(range.getStart()), content.size());
            cell(codings, codingRow, 4,
                 content.substr(start, static_cast<std::size_t>(std::max(0, range.getLength()))));
            ++codingRow;
        }
        // Goes over the codes rather than the counts, as the index operator yields 0 for a code
        // without codings. Three codes with codings in rows 1, 1 and 3 give the column 2, 0, 1.
        for (std::size_t c = 0; c < codes.size(); ++c) {
            const int row = static_cast<int>(c) + 1;
            worksheet_write_number(dist, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(t + 1),
                                   counts[row], nullptr);
        }
    }
    book.close();
}
