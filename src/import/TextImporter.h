#pragma once

#include "import/MemoryBudget.h"

#include <boost/filesystem/path.hpp>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocxReadError;
class MemoryBudget;
struct DecodedText;
class Command;
class Project;
class Q7Document;
class Text;

/// Turns .txt, .rtf and .docx files and plain texts into new texts of a project, each in one
/// undo step (context 14): the new text titled with the file's stem, its converted content, the
/// comment block ("###comment_start###" ... "###comment_end###") moved into a memo, an empty memo,
/// paragraph numbers ("1.<tab>", "2.<tab>", ...) removed, speakers detected and written
/// timestamps replaced (the last two through `TextImportHooks`).
///
/// A file that cannot be read or decoded is reported through
/// `TextImportQuestions::notifyFileError` with the text of "FILE_ERROR" and makes no text; the
/// other files of a batch are imported all the same. A .txt file is decoded by
/// `FileUtils::decodeText` and always imported whole; what its reading had to leave out or
/// replace (NUL characters, bytes that are not UTF-8, code units that are no character) is told
/// through `TextImportQuestions::notifyImportChanges`, in one message for a list of paths (a
/// paragraph per change and file) and after each file imported on its own. A Word document or
/// an RTF file from which no text can be read (nothing but white space and line ends) makes no
/// text and is told (`IMPORT_NO_TEXT`, see `setEmptyRichText`): its reader has most likely met a
/// form it does not know, and an empty text would pass for the document. One importer serves
/// one batch; main thread only.
class TextImporter {
public:
    /// The most bytes of one .txt or .rtf source that an import reads, from a file or from a
    /// REFI-QDA archive: as much as the Word reader takes of one part, five times a transcript
    /// of 100,000 speaker turns and a thousand times a long interview. A larger source is
    /// refused before a byte of it is read, with its name, its size and this limit.
    static constexpr std::uint64_t MAX_SOURCE_BYTES = std::uint64_t{64} << 20;
    /// The size of the file at `path` when it is larger than `MAX_SOURCE_BYTES`; none when it
    /// is not, or when its size cannot be told (its read then says why).
    static std::optional<std::uint64_t> oversizedSource(const boost::filesystem::path& path);
    /// Megabytes with one decimal, as the refusals name a size ("300.0").
    static wxString megabytes(std::uint64_t bytes);

    /// What `import` does with a Word document or an RTF file that gives no text.
    enum class EmptyRichText {
        REFUSE,          ///< makes no text and tells why (the default)
        REFUSE_QUIETLY,  ///< makes no text; `lastGaveNoText` tells the caller, who says it
        ACCEPT,          ///< makes the empty text
    };

    /// `timestampFormats` holds the answers to the timestamp-format question; a new map is made
    /// when it is null. It is filled by every timestamp replacement of this importer.
    TextImporter(std::shared_ptr<Project> project,
                 std::shared_ptr<std::map<std::wstring, bool>> timestampFormats);

    /// A file read and parsed, ready to become a text (`importRead`). Made by `read`, which
    /// touches no project and no window: a reader may make it on a worker.
    struct ReadFile {
        enum class Kind { OTHER, TXT, RTF, DOCX };
        Kind kind = Kind::OTHER;
        /// The size of a file larger than `MAX_SOURCE_BYTES`, which is then not read.
        std::optional<std::uint64_t> oversized;
        /// What the file would cost when that is more than its budget allows; it is then not
        /// read (a Word document: dropped once read, before its text is made), and
        /// `budgetLimit` is the limit it broke.
        std::optional<ImportCost> overBudget;
        std::uint64_t budgetLimit = 0;
        /// Whether the file could be read and parsed into `document`.
        bool parsed = false;
        /// Why a Word document could not be read.
        std::shared_ptr<const DocxReadError> docxError;
        std::shared_ptr<Q7Document> document;
        /// Whether every element's text is valid UTF-8, and whether there is any text.
        bool decodable = false;
        bool holdsText = false;
        /// What the decoding of a .txt file left out or replaced (its text is in `document`).
        std::size_t droppedNuls = 0;
        std::size_t bytesAsWindows1252 = 0;
        std::size_t replacedUnits = 0;
    };
    /// Reads and parses the file by its lower-cased extension (".txt", ".rtf", ".docx"),
    /// refusing one larger than `MAX_SOURCE_BYTES` unread, and one whose cost does not fit
    /// `budget` (a budget of its own when null), which it charges; shows nothing. Any thread.
    static ReadFile read(const boost::filesystem::path& path, MemoryBudget* budget = nullptr);
    /// `read` of a file whose kind is known (a project archive's plain text, whatever its name).
    static ReadFile read(const boost::filesystem::path& path, ReadFile::Kind kind,
                         MemoryBudget* budget);
    /// The kind `read` gives a file by its lower-cased extension.
    static ReadFile::Kind kindOf(const boost::filesystem::path& path);
    /// The kind of a file by its first bytes, whatever its name: RTF ("{\\rtf"), a Word
    /// document (a zip archive), else plain text.
    static ReadFile::Kind kindByContent(const boost::filesystem::path& path);
    /// Makes the text of a file that `read` read, telling what `import(path)` tells; the same
    /// result. Main thread.
    bool importRead(const boost::filesystem::path& path, const ReadFile& file);

    /// Imports every path in order; true when at least one text was made.
    bool import(const wxArrayString& paths);
    /// Imports one file by its lower-cased extension (".txt", ".rtf", ".docx"); false for any
    /// other extension (nothing shown) and for a file that could not be used (message shown).
    /// `importRead(path, read(path))`.
    bool import(const boost::filesystem::path& path);
    /// Makes a text with the title from UTF-8 text whose paragraphs end with U+2029. Nothing is
    /// made when the text is not valid UTF-8.
    void importPlainText(const std::wstring& title, std::string text);
    /// RTF or DOCX content held in memory, with a media path, a memo text and the memo's
    /// paragraph starts for the new text; false without a message when it cannot be read.
    bool importRTFString(const std::wstring& title, std::string& content,
                         const std::wstring& mediaPath, const std::wstring& memoText,
                         std::vector<int> memoParagraphStarts);
    bool importDocxString(const std::wstring& title, std::string& content,
                          const std::wstring& mediaPath, const std::wstring& memoText,
                          std::vector<int> memoParagraphStarts);

    /// The first text this importer made from a file; null when none.
    std::shared_ptr<Text> getTextToAutoLoad() const { return m_textToAutoLoad; }

    void setEmptyRichText(EmptyRichText policy) { m_emptyRichText = policy; }
    /// Whether the last `import(path)` made no text because its document gave none.
    bool lastGaveNoText() const { return m_lastGaveNoText; }

    void doSkipTsReplacement() { m_skipTsReplacement = true; }
    void doSkipPersonDetection() { m_skipPersonDetection = true; }
    void doSkipEmptyMemoCreation() { m_skipEmptyMemoCreation = true; }

private:
    bool importRtf(const boost::filesystem::path& path, const ReadFile& file);
    bool importDocx(const boost::filesystem::path& path, const ReadFile& file);
    bool importTxt(const boost::filesystem::path& path, const ReadFile& file);
    /// True when the rich document gives text or empty ones are accepted; otherwise notes the
    /// refusal and, unless quiet, tells it.
    bool takesRichDocument(const boost::filesystem::path& path, const ReadFile& file);
    /// Makes the text in one undo step; false (nothing made) when the document's text cannot
    /// be decoded.
    bool finishTextImport(const std::wstring& title, const Q7Document& document,
                          const std::wstring& mediaPath, const std::wstring& memoText,
                          std::vector<int> memoParagraphStarts);
    void extractQ7tComment(Command* stepHead, const std::shared_ptr<Text>& text);
    void removeParagraphNumbers(Command* stepHead, const std::shared_ptr<Text>& text);
    void showFileErrorDlg(const wxString& fileName) const;
    /// Tells that the file was not imported for its size.
    void showTooLargeDlg(const boost::filesystem::path& path, std::uint64_t size) const;
    /// Tells that the file was not imported for what its text would cost; true when it did.
    bool refusedForCost(const boost::filesystem::path& path, const ReadFile& file) const;
    /// Keeps the sentences that say what the reading of a .txt file had to leave out or replace.
    void noteTextChanges(const wxString& fileName, const ReadFile& file);
    /// Tells the sentences kept so far in one message, if there are any.
    void tellTextChanges();
    /// Tells why a Word document was not read: too large (with the limits), content that q7
    /// does not read, or damaged; an unreadable file gets the general file error.
    void showDocxErrorDlg(const wxString& fileName, const DocxReadError& error) const;

    std::shared_ptr<Project> m_project;
    std::shared_ptr<std::map<std::wstring, bool>> m_timestampFormats;
    std::shared_ptr<Text> m_textToAutoLoad;
    bool m_skipTsReplacement = false;
    bool m_skipPersonDetection = false;
    bool m_skipEmptyMemoCreation = false;
    EmptyRichText m_emptyRichText = EmptyRichText::REFUSE;
    bool m_lastGaveNoText = false;
    /// While a list of paths is imported: its changes are told once, after the last file.
    bool m_inBatch = false;
    std::vector<wxString> m_textChanges;
};
