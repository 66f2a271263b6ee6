/*
 * Turns source files and rich text held in memory into new texts of a project, in two stages.
 * First read parses a file into a ReadFile without touching project or window, and records a
 * refusal in its fields instead of showing it. Then importRead picks the import method for the
 * kind, which reports refusals or passes the document to finishTextImport. That method converts
 * the document and runs the commands that build the text, joined under one start command. Notes
 * about altered plain texts gather in m_textChanges until tellTextChanges sends them, per file or
 * at the end of a batch.
 */
#include "import/TextImporter.h"

#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "files/FileUtils.h"
#include "import/ContentSniffer.h"
#include "import/Q7DocumentUtils.h"
#include "import/TextImportHooks.h"
#include "import/TextImportQuestions.h"
#include "ooxml/DocxReader.h"
#include "rtf/Q7Document.h"
#include "rtf/RtfGrammar.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/xml/XmlSecurity.h"

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/device/mapped_file.hpp>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <exception>
#include <optional>

namespace {

constexpr int IMPORT_CONTEXT = 14;
// Both markers begin with "###", and finishTextImport looks for just that to decide whether a
// search for them is worthwhile. A marker that began differently would need that test changed too.
const std::wstring COMMENT_START = L"###comment_start###";
const std::wstring COMMENT_END = L"###comment_end###";
constexpr wchar_t PARAGRAPH_SIGN = 0x2029;

// Executes before joining, because later commands are built from the state that earlier ones left.
// A null command is skipped, so the result of a factory can be passed straight in.
void executeAndJoin(Command* head, const std::shared_ptr<Command>& command)
{
    if (command) {
        command->execute();
        head->bundleWith(command.get());
    }
}

/// Whether every element's text is valid UTF-8, so that the conversion cannot fail halfway.
bool isDecodable(const Q7Document& document)
{
    // The converted string is thrown away; only whether the conversion throws matters here.
    try {
        for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
            Converter::str2wstr((*it)->getTextRef());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Whether the document holds anything but white space, tabs, line and paragraph ends.
bool holdsText(const Q7Document& document)
{
    for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
        for (const wchar_t c : Converter::str2wstr((*it)->getTextRef())) {
            // What iswspace accepts depends on the locale, so the line separator U+2028 and the
            // paragraph sign are excluded by value. The first other character ends the scan.
            if (!std::iswspace(static_cast<wint_t>(c)) && c != PARAGRAPH_SIGN && c != 0x2028) {
                return true;
            }
        }
    }
    return false;
}

/// The bytes of the document's text.
std::size_t sizeOf(const Q7Document& document)
{
    // Counts UTF-8 bytes, not characters. finishTextImport hands the sum to runAsideStep as the
    // size of its conversion.
    std::size_t size = 0;
    for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
        size += (*it)->getTextRef().size();
    }
    return size;
}

constexpr wchar_t NEXT_LINE = 0x85;

/// The UTF-8 text of a plain text's lines, each followed by the paragraph sign, the last one
/// too; a line end at the very end adds no empty line.

std::string paragraphsOf(const std::wstring& text)
{
    std::wstring paragraphs;
    // Each input character yields at most one output character, and at most one sign is added at
    // the end, so the string never has to grow.
    paragraphs.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // NEL (U+0085) ends a line as LF does (files written on mainframes and by some editors).
        if (c == L'\r' || c == L'\n' || c == NEXT_LINE) {
            paragraphs.push_back(PARAGRAPH_SIGN);
            // CR LF is one line end: "a\r\nb" becomes a, sign, b, sign. Without skipping the LF,
            // every such line would be followed by an empty paragraph.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
        } else {
            paragraphs.push_back(c);
        }
    }
    // Only a last line without an end gets its sign here. "a" and "a\n" both become a and one
    // sign, "a\n\n" keeps its two signs, and empty input stays empty.
    if (!paragraphs.empty() && paragraphs.back() != PARAGRAPH_SIGN) {
        paragraphs.push_back(PARAGRAPH_SIGN);
    }
    return Converter::wstr2str(paragraphs);
}

std::shared_ptr<Memo> firstMemo(const std::shared_ptr<Text>& text)
{
    const auto memos = text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
    return memos.empty() ? nullptr : memos.front();
}

void deleteFirstHit(Command* head, const std::shared_ptr<Document>& document,
                    const std::wstring& marker)
{
    // Searches afresh on each call, so the position is right even after an earlier deletion has
    // moved the content. Further hits of the marker stay.
    const auto hits = document->find(marker, SEARCH_PLAIN);
    if (!hits.empty()) {
        executeAndJoin(head, DocumentCommand::createDeleteContentCommand(document, hits.front()));
    }
}

}  // namespace

TextImporter::TextImporter(std::shared_ptr<Project> project,
                           std::shared_ptr<std::map<std::wstring, bool>> timestampFormats)
    : m_project(std::move(project)), m_timestampFormats(std::move(timestampFormats))
{
    if (!m_timestampFormats) {
        m_timestampFormats = std::make_shared<std::map<std::wstring, bool>>();
    }
}

bool TextImporter::import(const wxArrayString& paths)
{
    bool any = false;
    // While this object lives, importRead holds back the notes on changes. Its destructor tells
    // them however the method is left, by return or by exception.
    const Batch batch(*this);
    for (const wxString& path : paths) {
        try {
            // The call stands before "|| any" on purpose: the other way round, one successful file
            // would short-circuit the expression and the remaining paths would not be imported.
            any = import(Converter::wxstr2BoostPath(path)) || any;
        } catch (const std::exception& e) {
            // A path that cannot be converted is logged by the converter; the batch goes on.
            wxLogWarning("Import of \"%s\" failed: %s", path, e.what());
        }
    }
    return any;
}

TextImporter::Batch::Batch(TextImporter& importer) : m_importer(importer)
{
    m_importer.m_inBatch = true;
}

TextImporter::Batch::~Batch()
{
    // Reset before telling, so the importer is out of batch mode even when the message throws.
    m_importer.m_inBatch = false;
    try {
        m_importer.tellTextChanges();
    } catch (...) {
        // A message that cannot be shown never throws into the unwinding of the batch's scope.
    }
}

TextImporter::ReadFile::Kind TextImporter::kindOf(const boost::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // Only the last extension counts: "notes.RTF" is RTF and "a.docx.txt" is plain text. The
    // lambda takes unsigned char because tolower is undefined for the negative values that a
    // signed char gives for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".rtf") {
        return ReadFile::Kind::RTF;
    }
    if (extension == ".docx") {
        return ReadFile::Kind::DOCX;
    }
    if (extension == ".txt") {
        return ReadFile::Kind::TXT;
    }
    return ReadFile::Kind::OTHER;
}

TextImporter::ReadFile::Kind TextImporter::kindByContent(const boost::filesystem::path& path)
{
    // Five bytes are exactly the length of the RTF opening. Any zip archive is taken for a Word
    // document here; whether it is one shows only when read parses it.
    const std::string head = ContentSniffer::probeFile(path, 5).head;
    if (head == "{\\rtf") {
        return ReadFile::Kind::RTF;
    }
    return ContentSniffer::hasZipSignature(head) ? ReadFile::Kind::DOCX : ReadFile::Kind::TXT;
}

TextImporter::ReadFile TextImporter::read(const boost::filesystem::path& path, MemoryBudget* budget)
{
    return read(path, kindOf(path), budget);
}

TextImporter::ReadFile TextImporter::read(const boost::filesystem::path& path, ReadFile::Kind kind,
                                          MemoryBudget* budget)
{
    ReadFile file;
    file.kind = kind;
    if (kind == ReadFile::Kind::OTHER) {
        return file;
    }
    // Stands in when the caller passes no budget. It lives for this call only, so files read that
    // way do not share a limit.
    MemoryBudget ownBudget;
    MemoryBudget& charged = budget != nullptr ? *budget : ownBudget;
    // Keeps the cost and the limit as values, because refusedForCost tells the refusal later, when
    // a budget made in this call is gone.
    const auto refuse = [&file, &charged](const ImportCost& cost) {
        file.overBudget = cost;
        file.budgetLimit = charged.limitBytes();
    };
    // A Word document has limits of its own, per part and in all; its cost is told once it is
    // read, before its text is made.
    if (file.kind != ReadFile::Kind::DOCX) {
        file.oversized = oversizedSource(path);
        if (file.oversized) {
            return file;
        }
        // Counted before a byte is kept: what the text holds, not its size, says what it costs.
        const std::optional<ImportCost> cost =
            MemoryBudget::countFile(path, file.kind == ReadFile::Kind::RTF);
        // When countFile gives no cost, the file is read without a charge; only a counted cost
        // that the budget rejects stops it here.
        if (cost && !charged.charge(*cost)) {
            refuse(*cost);
            return file;
        }
    }
    auto document = std::make_shared<Q7Document>();
    switch (file.kind) {
    case ReadFile::Kind::RTF:
        try {
            // An empty file has nothing to map. It leaves parsed false, and importRtf then reports
            // the general file error.
            if (boost::filesystem::file_size(path) > 0) {
                const boost::iostreams::mapped_file_source mapped(path);
                file.parsed =
                    RtfGrammar::parse(mapped.data(), mapped.data() + mapped.size(), *document);
            }
        } catch (const std::exception& e) {
            wxLogWarning("RTF file \"%s\" could not be read: %s", path.string(), e.what());
        }
        break;
    case ReadFile::Kind::DOCX:
        try {
            *document = DocxReader().parseDocx(path);
            file.parsed = true;
        } catch (const DocxReadError& e) {
            wxLogWarning("DOCX file \"%s\" could not be read: %s", path.string(), e.what());
            // Copied into the result because the caught object ends with this handler, while
            // showDocxErrorDlg needs its reason later.
            file.docxError = std::make_shared<const DocxReadError>(e);
        } catch (const std::exception& e) {
            wxLogWarning("DOCX file \"%s\" could not be read: %s", path.string(), e.what());
        }
        break;
    case ReadFile::Kind::TXT: {
        bool readable = false;
        try {
            readable = FileUtils::isReadableFile(path, true);
        } catch (const std::exception&) {
            readable = false;
        }
        DecodedText decoded;
        if (readable && FileUtils::readTextFile(path, decoded)) {
            file.droppedNuls = decoded.droppedNuls;
            file.bytesAsWindows1252 = decoded.bytesAsWindows1252;
            file.replacedUnits = decoded.replacedUnits;
            // Between the passes over a long text, a read on a long work's worker ends at its
            // stop.
            LongWork::checkStop();
            std::string text = paragraphsOf(decoded.text);
            // Assigning a new string gives the buffer back, which clear need not do. The decoded
            // wide text is thus gone before the document is built from the UTF-8 copy.
            decoded.text = std::wstring();
            LongWork::checkStop();
            *document = Q7Document(text);
            file.parsed = true;
        }
        break;
    }
    case ReadFile::Kind::OTHER:
        break;
    }
    if (file.parsed && file.kind == ReadFile::Kind::DOCX) {
        const ImportCost cost = MemoryBudget::countDocument(*document);
        if (!charged.charge(cost)) {
            refuse(cost);
            // file.document has not been set yet, so the parsed content is released on return and
            // only the cost stays in the result.
            file.parsed = false;
            return file;
        }
    }
    if (file.parsed) {
        LongWork::checkStop();
        // Has to come before the next test: its result keeps holdsText away from text whose
        // conversion would throw.
        file.decodable = isDecodable(*document);
        // A plain text is a text whatever it holds.
        file.holdsText = file.decodable && file.kind != ReadFile::Kind::TXT && holdsText(*document);
        file.document = std::move(document);
    }
    return file;
}

bool TextImporter::import(const boost::filesystem::path& path)
{
    return importRead(path, read(path));
}

bool TextImporter::importRead(const boost::filesystem::path& path, const ReadFile& file)
{
    bool imported = false;
    // Cleared for each file, because takesRichDocument only sets it; otherwise the answer for an
    // earlier file would linger.
    m_lastGaveNoText = false;
    switch (file.kind) {
    case ReadFile::Kind::RTF:
        imported = importRtf(path, file);
        break;
    case ReadFile::Kind::DOCX:
        imported = importDocx(path, file);
        break;
    case ReadFile::Kind::TXT:
        imported = importTxt(path, file);
        break;
    case ReadFile::Kind::OTHER:
        return false;
    }
    // The first file that succeeds decides, and later ones leave the value alone. Content imported
    // from memory goes straight to finishTextImport and does not set it.
    if (imported && !m_textToAutoLoad) {
        m_textToAutoLoad = DocumentRegistry::getRecentText(m_project);
    }
    if (!m_inBatch) {
        tellTextChanges();
    }
    return imported;
}

void TextImporter::importPlainText(const std::wstring& title, std::string text)
{
    finishTextImport(title, Q7Document(text), L"", L"", {});
}

bool TextImporter::importRTFString(const std::wstring& title, std::string& content,
                                   const std::wstring& mediaPath, const std::wstring& memoText,
                                   std::vector<int> memoParagraphStarts)
{
    // The EmptyRichText policy applies to files only. Content given in memory that parses makes
    // its text even when it holds nothing but white space.
    Q7Document document;
    if (!RtfGrammar::parse(content, document)) {
        return false;
    }
    return finishTextImport(title, document, mediaPath, memoText, std::move(memoParagraphStarts));
}

bool TextImporter::importDocxString(const std::wstring& title, std::string& content,
                                    const std::wstring& mediaPath, const std::wstring& memoText,
                                    std::vector<int> memoParagraphStarts)
{
    Q7Document document;
    try {
        document = DocxReader().parseDocxContent(content);
    } catch (const std::exception& e) {
        wxLogWarning("DOCX content could not be read: %s", e.what());
        return false;
    }
    return finishTextImport(title, document, mediaPath, memoText, std::move(memoParagraphStarts));
}

std::optional<std::uint64_t> TextImporter::oversizedSource(const boost::filesystem::path& path)
{
    // The overload with an error code does not throw. The code has to be tested as well as the
    // size, because a failed call returns the largest possible number, which would pass for a huge
    // file. A file of exactly 67,108,864 bytes is still accepted.
    boost::system::error_code error;
    const std::uintmax_t size = boost::filesystem::file_size(path, error);
    if (error || size <= MAX_SOURCE_BYTES) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size);
}

wxString TextImporter::megabytes(std::uint64_t bytes)
{
    // Counts in units of 1,048,576 bytes, so 70,000,000 bytes read as "66.8".
    return wxString::Format("%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

void TextImporter::showTooLargeDlg(const boost::filesystem::path& path, std::uint64_t size) const
{
    const wxString fileName = Converter::boostPath2wxstr(path.filename());
    wxLogWarning("\"%s\" was not imported: %llu bytes, more than %llu", path.string(),
                 static_cast<unsigned long long>(size),
                 static_cast<unsigned long long>(MAX_SOURCE_BYTES));
    const wxString text = languagePrefs ? languagePrefs->GetPref("IMPORT_SOURCE_TOO_LARGE") : "";
    // A shift by 20 divides by 1,048,576, so the limit of 67,108,864 bytes reads as 64, in the
    // same unit that megabytes uses for the size.
    const wxString limit =
        wxString::Format("%llu", static_cast<unsigned long long>(MAX_SOURCE_BYTES >> 20));
    // Without a translated text a built-in English sentence is used. A translated one is filled
    // with file name, size and limit in this order, all passed as strings.
    TextImportQuestions::get().notifyFileError(
        text.empty() ? "'" + fileName + "': " + megabytes(size) + " MB, more than " + limit + " MB"
                     : wxString::Format(text, fileName, megabytes(size), limit));
}

bool TextImporter::refusedForCost(const boost::filesystem::path& path, const ReadFile& file) const
{
    // The import methods ask this before they look at parsed. A file refused for its cost has
    // parsed false too, and would otherwise be reported as damaged.
    if (!file.overBudget) {
        return false;
    }
    const wxString fileName = Converter::boostPath2wxstr(path.filename());
    const wxString needed = MemoryBudget::megabytesOf(file.overBudget->bytes());
    const wxString limit = MemoryBudget::megabytesOf(file.budgetLimit);
    wxLogWarning("\"%s\" was not imported: it needs about %s MB of memory, more than %s MB",
                 path.string(), needed, limit);
    const wxString text = languagePrefs ? languagePrefs->GetPref("IMPORT_OVER_MEMORY_BUDGET") : "";
    const wxString parts = MemoryBudget::describe(*file.overBudget);
    TextImportQuestions::get().notifyFileError(
        text.empty() ? "'" + fileName + "': " + parts + " need about " + needed +
                           " MB of memory, more than " + limit + " MB"
                     : wxString::Format(text, fileName, parts, needed, limit));
    return true;
}

bool TextImporter::importRtf(const boost::filesystem::path& path, const ReadFile& file)
{
    if (file.oversized) {
        showTooLargeDlg(path, *file.oversized);
        return false;
    }
    if (refusedForCost(path, file)) {
        return false;
    }
    // Text that cannot be decoded skips this test on purpose. Its holdsText is false as well, but
    // it should get the file error, which follows when finishTextImport fails, and not the message
    // that there is no text.
    if (file.parsed && file.decodable && !takesRichDocument(path, file)) {
        return false;
    }
    // The document is set only when parsed is true, so the short circuit keeps a null pointer from
    // being dereferenced. The title is the file name without its extension: "interview.rtf" gives
    // "interview".
    if (!file.parsed ||
        !finishTextImport(Converter::boostPath2q7str(path.stem()), *file.document, L"", L"", {})) {
        showFileErrorDlg(Converter::boostPath2wxstr(path.filename()));
        return false;
    }
    return true;
}

bool TextImporter::takesRichDocument(const boost::filesystem::path& path, const ReadFile& file)
{
    if (m_emptyRichText == EmptyRichText::ACCEPT || file.holdsText) {
        return true;
    }
    wxLogWarning("No text could be read from \"%s\"", path.string());
    m_lastGaveNoText = true;
    // The quiet policy drops only the message. The log line and the flag behind lastGaveNoText
    // come with either refusal.
    if (m_emptyRichText == EmptyRichText::REFUSE) {
        const wxString text = languagePrefs ? languagePrefs->GetPref("IMPORT_NO_TEXT") : wxString();
        const wxString fileName = Converter::boostPath2wxstr(path.filename());
        TextImportQuestions::get().notifyFileError(
            text.empty() ? "'" + fileName + "': no text could be read from it"
                         : wxString::Format(text, fileName));
    }
    return false;
}

bool TextImporter::importDocx(const boost::filesystem::path& path, const ReadFile& file)
{
    // There is no test of oversized as in the other two methods, because read leaves that field
    // empty for this kind. A document beyond the reader's own limits arrives as a docxError
    // instead.
    if (refusedForCost(path, file)) {
        return false;
    }
    if (!file.parsed) {
        // Filled only for the reader's own error type. Any other exception during parsing leaves
        // it null and ends in the general message.
        if (file.docxError) {
            showDocxErrorDlg(Converter::boostPath2wxstr(path.filename()), *file.docxError);
        } else {
            showFileErrorDlg(Converter::boostPath2wxstr(path.filename()));
        }
        return false;
    }
    if (file.decodable && !takesRichDocument(path, file)) {
        return false;
    }
    if (!finishTextImport(Converter::boostPath2q7str(path.stem()), *file.document, L"", L"", {})) {
        showFileErrorDlg(Converter::boostPath2wxstr(path.filename()));
        return false;
    }
    return true;
}

bool TextImporter::importTxt(const boost::filesystem::path& path, const ReadFile& file)
{
    if (file.oversized) {
        showTooLargeDlg(path, *file.oversized);
        return false;
    }
    if (refusedForCost(path, file)) {
        return false;
    }
    if (!file.parsed ||
        !finishTextImport(Converter::boostPath2q7str(path.stem()), *file.document, L"", L"", {})) {
        showFileErrorDlg(Converter::boostPath2wxstr(path.filename()));
        return false;
    }
    // Reached only once the text exists, so a file that fails tells its error and no changes. The
    // sum merely tests whether any count is above zero; noteTextChanges sorts out which.
    if (file.droppedNuls + file.bytesAsWindows1252 + file.replacedUnits > 0) {
        noteTextChanges(Converter::boostPath2wxstr(path.filename()), file);
    }
    return true;
}

bool TextImporter::finishTextImport(const std::wstring& title, const Q7Document& document,
                                    const std::wstring& mediaPath, const std::wstring& memoText,
                                    std::vector<int> memoParagraphStarts)
{
    // Inside a paced read (a project archive's text) a long text is converted aside, and the
    // steps that follow answer the window between their parts.
    std::optional<Q7DocumentUtils::Converted> converted;
    bool mayHoldComment = false;
    LongWork::runAsideStep(
        [&] {
            try {
                converted = Q7DocumentUtils::convert(document);
                // Looked up here because the converted text is moved away by install later, and
                // because this keeps the scan inside the step that may run aside. No "###" means
                // neither marker can occur.
                mayHoldComment = converted->text.find(L"###") != std::wstring::npos;
            } catch (const std::exception&) {
                // Text that is not valid UTF-8 makes no text.
                converted.reset();
            }
        },
        sizeOf(document));
    // Leaves before the start command runs, so text that cannot be decoded adds no empty undo
    // step.
    if (!converted) {
        return false;
    }
    // The commands below are joined to this head. Each way out after this point has to run the end
    // command with the same context, which is why the handler below does so before rethrowing.
    const auto head = ContextCommand::createStartCommand(IMPORT_CONTEXT, m_project);
    head->execute();
    try {
        executeAndJoin(head.get(), DocumentCommand::createNewTextCommand(title, m_project));
        // The create command does not hand back its text, so it is fetched at once, before another
        // command can make something newer. extractQ7tComment finds its memo the same way.
        const auto recent = DocumentRegistry::getRecent();
        Q7DocumentUtils::install(std::move(*converted), recent);
        converted.reset();
        if (const auto text = std::dynamic_pointer_cast<Text>(recent)) {
            text->setInfoOnUpdate(false);
            // Comes before the other steps for two reasons: it may make the memo that the next
            // test looks for, and it takes the comment's paragraphs out, which would otherwise
            // break the 1, 2, 3 sequence that removeParagraphNumbers demands.
            if (mayHoldComment) {
                extractQ7tComment(head.get(), text);
            }
            // An empty memo is made only when the comment block gave none. The skip flag does not
            // count when there is a memo text, since that text needs a memo to go into.
            if (!text->hasMemos(TypeFilter<Memo>::exact(DataItemType::MEMO)) &&
                !(m_skipEmptyMemoCreation && memoText.empty())) {
                executeAndJoin(head.get(), DocumentCommand::createNewMemoCommand(text, -1));
            }
            if (!memoText.empty()) {
                if (const auto memo = firstMemo(text)) {
                    // Inserted at the end of the memo, so a comment taken from the text stays in
                    // front of it.
                    executeAndJoin(head.get(), DocumentCommand::createInsertTextCommand(
                                                   memo, memo->getContentLength(), memoText,
                                                   memoParagraphStarts));
                }
            }
            if (!mediaPath.empty()) {
                executeAndJoin(head.get(), DocumentCommand::createSetMediaCommand(text, mediaPath));
            }
            // Done before the speaker detection, which thus sees the paragraphs without a prefix
            // such as "1.<tab>".
            removeParagraphNumbers(head.get(), text);
            // Without preferences the detection runs, with a word count of 3. The importer's own
            // skip flag overrides the preference.
            const bool detect =
                mainPrefs == nullptr || mainPrefs->GetPrefBool(PREFID_PERSON_DETECTION_IMPORT);
            if (!m_skipPersonDetection && detect) {
                const long words = mainPrefs == nullptr
                                       ? 3
                                       : mainPrefs->GetPrefLong(PREFID_PERSON_DETECTION_WORDS);
                // A negative preference is raised to 0 first; cast directly to unsigned, -1 would
                // become a huge word count.
                TextImportHooks::get().detectAndInsertPersonsForImport(
                    text, static_cast<unsigned int>(std::max(0L, words)), head.get());
            }
            if (!m_skipTsReplacement) {
                TextImportHooks::get().replaceTimestamps(text, m_timestampFormats, head.get());
            }
            text->setInfoOnUpdate(true);
        }
    } catch (...) {
        // The step is closed whatever happened inside it, so the stack stays consistent.
        executeAndJoin(head.get(), ContextCommand::createEndCommand(IMPORT_CONTEXT, m_project));
        throw;
    }
    executeAndJoin(head.get(), ContextCommand::createEndCommand(IMPORT_CONTEXT, m_project));
    return true;
}

void TextImporter::extractQ7tComment(Command* stepHead, const std::shared_ptr<Text>& text)
{
    const auto starts = text->find(COMMENT_START, SEARCH_PLAIN);
    const auto ends = text->find(COMMENT_END, SEARCH_PLAIN);
    // Only the first hit of each marker counts. When one is missing, or the end marker does not
    // come after the start marker, the text stays as it is.
    if (starts.empty() || ends.empty() || starts.front().getStart() >= ends.front().getStart()) {
        return;
    }
    const int blockStart = starts.front().getStart();
    // The block includes both markers. With the start marker at 10 and the end marker running from
    // 33 to 50, it is Range(10, 40).
    const Range block(blockStart, ends.front().getEnd() - blockStart);
    // Content, stylings and paragraph starts are all collected before the block is deleted, since
    // afterwards their positions in the text no longer exist.
    const std::wstring content = text->getSubcontent(block);
    StyleList stylings = text->getStylingsInRange(block);
    // Turns text positions into memo positions: in a block that starts at 10, a styling at 15
    // moves to 5.
    stylings.shiftAll(-blockStart);
    // The memo's first paragraph starts at 0 in any case. The loop therefore leaves out a start at
    // the block's beginning, which would list 0 twice, and one at its end, which belongs to the
    // text that follows.
    std::vector<int> paragraphStarts{0};
    for (const int start : text->getParaStartsInRange(block)) {
        if (start > block.getStart() && start < block.getEnd()) {
            paragraphStarts.push_back(start - blockStart);
        }
    }

    executeAndJoin(stepHead, DocumentCommand::createDeleteContentCommand(text, block));
    executeAndJoin(stepHead, DocumentCommand::createNewMemoCommand(text, content, paragraphStarts));
    const auto memo = DocumentRegistry::getRecent();
    if (!memo) {
        return;
    }
    // Has to precede the removal of the markers, because these positions were measured on content
    // that still includes them.
    memo->overrideStylings(stylings);
    deleteFirstHit(stepHead, memo, COMMENT_START);
    deleteFirstHit(stepHead, memo, COMMENT_END);

    const auto textStarts = text->getParaStarts();
    // Removes a second paragraph that is two characters long, its end included. With paragraph
    // starts 0, 30 and 32, Range(30, 2) is deleted.
    if (textStarts.size() >= 3 && textStarts[2] - textStarts[1] == 2) {
        executeAndJoin(stepHead,
                       DocumentCommand::createDeleteContentCommand(text, Range(textStarts[1], 2)));
    }
    const auto memoStarts = memo->getParaStarts();
    // A second paragraph that starts at 1 means the first is nothing but its line end, as when the
    // start marker stood on a line of its own. That empty line is removed.
    if (memoStarts.size() >= 2 && memoStarts[1] == 1) {
        executeAndJoin(stepHead, DocumentCommand::createDeleteContentCommand(memo, Range(0, 1)));
    }
}

void TextImporter::removeParagraphNumbers(Command* stepHead, const std::shared_ptr<Text>& text)
{
    const std::vector<int> starts = text->getParaStarts();
    if (starts.empty()) {
        return;
    }
    std::vector<int> prefixLengths;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The expected prefix follows the paragraph's position and grows with it: three characters
        // for "1.<tab>", four for "10.<tab>". That is why the lengths are stored one by one.
        const std::wstring prefix = std::to_wstring(i + 1) + L".\t";
        const std::wstring plain = text->getPlainContent(text->getParaRange(static_cast<int>(i)));
        // All or nothing: every paragraph is checked before anything is deleted. A text with
        // "1.<tab>", "2.<tab>" and then an unnumbered line keeps its numbers.
        if (plain.compare(0, prefix.size(), prefix) != 0) {
            return;
        }
        prefixLengths.push_back(static_cast<int>(prefix.size()));
    }
    for (std::size_t i = 0; i < prefixLengths.size(); ++i) {
        // Asked again on each round because every deletion moves the paragraphs after it. A second
        // paragraph at 20 starts at 17 once "1.<tab>" is gone; the positions in starts would cut
        // into the wrong characters.
        const int start = text->getParaStartPosition(static_cast<int>(i));
        executeAndJoin(stepHead, DocumentCommand::createDeleteContentCommand(
                                     text, Range(start, prefixLengths[i])));
    }
}

void TextImporter::showDocxErrorDlg(const wxString& fileName, const DocxReadError& error) const
{
    const auto text = [](const char* key) {
        return languagePrefs ? languagePrefs->GetPref(key) : wxString();
    };
    constexpr std::size_t MB = 1024u * 1024u;
    wxString message;
    // TOO_LARGE and TOO_DEEP have texts that take limits besides the file name, so they are
    // formatted and told inside their cases. The others only pick a text, and the name is put in
    // below. Whenever the text is empty, as it is for UNREADABLE, the general file error is shown
    // instead.
    switch (error.getReason()) {
    case DocxReadError::Reason::TOO_LARGE:
        message = text("DOCX_ERROR_TOO_LARGE");
        if (!message.empty()) {
            TextImportQuestions::get().notifyFileError(wxString::Format(
                message, fileName, wxString::Format("%zu", DocxReader::MAX_PACKAGE_SIZE / MB),
                wxString::Format("%zu", DocxReader::MAX_PART_SIZE / MB),
                wxString::Format("%zu", DocxReader::MAX_ENTRIES)));
            return;
        }
        break;
    case DocxReadError::Reason::NOT_ALLOWED:
        message = text("DOCX_ERROR_NOT_ALLOWED");
        break;
    case DocxReadError::Reason::TOO_DEEP:
        message = text("DOCX_ERROR_TOO_DEEP");
        if (!message.empty()) {
            TextImportQuestions::get().notifyFileError(wxString::Format(
                message, fileName, wxString::Format("%d", XmlSecurity::MAX_ELEMENT_DEPTH)));
            return;
        }
        break;
    case DocxReadError::Reason::ENCRYPTED:
        message = text("DOCX_ERROR_ENCRYPTED");
        break;
    case DocxReadError::Reason::OLD_FORMAT:
        message = text("DOCX_ERROR_OLD_FORMAT");
        break;
    case DocxReadError::Reason::DAMAGED:
        message = text("DOCX_ERROR_DAMAGED");
        break;
    case DocxReadError::Reason::UNREADABLE:
        break;
    }
    if (message.empty()) {
        showFileErrorDlg(fileName);
        return;
    }
    // Only the mark for the name is replaced and the text is not used as a format, so any other
    // percent sign in it stays as written.
    message.Replace("%ls", fileName);
    TextImportQuestions::get().notifyFileError(message);
}

void TextImporter::noteTextChanges(const wxString& fileName, const ReadFile& file)
{
    const auto count = [](std::size_t n) { return wxString::Format("%zu", n); };
    const std::pair<const char*, std::size_t> changes[] = {
        {"IMPORT_TXT_NULS_LEFT_OUT", file.droppedNuls},
        {"IMPORT_TXT_BYTES_NOT_UTF8", file.bytesAsWindows1252},
        {"IMPORT_TXT_UNITS_REPLACED", file.replacedUnits},
    };
    for (const auto& [key, number] : changes) {
        const wxString text = languagePrefs ? languagePrefs->GetPref(key) : wxString();
        // Each count above zero gives an entry of its own: a file with 2 dropped NULs and 5 bytes
        // read as Windows-1252 adds two sentences. A change for which there is no text in the
        // language preferences adds none.
        if (number > 0 && !text.empty()) {
            m_textChanges.push_back(wxString::Format(text, fileName, count(number)));
        }
    }
}

void TextImporter::tellTextChanges()
{
    if (m_textChanges.empty()) {
        return;
    }
    wxString message;
    for (const wxString& change : m_textChanges) {
        message += (message.empty() ? "" : "\n\n") + change;
    }
    // Emptied before the message goes out, so the same sentences are not told again if showing
    // them throws.
    m_textChanges.clear();
    TextImportQuestions::get().notifyImportChanges(message);
}

void TextImporter::showFileErrorDlg(const wxString& fileName) const
{
    wxString message = languagePrefs ? languagePrefs->GetPref("FILE_ERROR") : wxString();
    if (message.empty()) {
        // Carries the same mark for the name as the translated text, so the replacement below
        // serves both.
        message = "'%ls' is damaged or in a format that q7 does not support.";
    }
    message.Replace("%ls", fileName);
    TextImportQuestions::get().notifyFileError(message);
}
