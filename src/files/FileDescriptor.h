#pragma once

#include <wx/string.h>

#include <map>
#include <vector>

/// The file kinds the program knows; the values are stable and index the descriptor table.
enum DescriptorEnum : int {
    UNKNOWN = 0,
    Q7_PROJECT = 1,
    Q7A2_PROJECT = 2,
    Q7A3_PROJECT = 3,
    REFI_QDC = 4,
    REFI_QDPX = 5,
    RTF = 6,
    DOCX = 7,
    TXT = 8,
    SRT = 9,
    XLSX = 10,
    ZIP_DOCX = 11,
    ZIP_RTF = 12,
    ZIP_SRT = 13,
    AAC = 14,
    AIF = 15,
    AIFF = 16,
    AVI = 17,
    FLV = 18,
    FLAC = 19,
    M4A = 20,
    M4V = 21,
    MP3 = 22,
    MP4 = 23,
    MPGA = 24,
    MPG = 25,
    MPEG = 26,
    MKV = 27,
    MOV = 28,
    MTS = 29,
    OPUS = 30,
    OGG = 31,
    WAV = 32,
    WEBM = 33,
    WMA = 34,
    WMV = 35,
    /// A REFI-QDA project document on its own ("project.qde" beside its sources).
    REFI_QDE = 36,
    /// A REFI-QDA project archive under the name other programs give it.
    REFI_ZIP = 37,
};

/// One file kind: its display description (already in the user-interface language), its
/// extension with the leading dot in lower case (empty for `UNKNOWN`) and its number. A small
/// value, copied freely.
///
/// The static table of all kinds is built on the first lookup, with the keyed descriptions taken
/// from `languagePrefs` at that moment and kept for the life of the process; the first lookup
/// must therefore come after the language table has been built. The table is built under the
/// thread-safe initialisation of a function-local static and only read afterwards.
///
/// Filter strings use the wildcard syntax of a file dialog: "description|pattern" entries joined
/// by "|", several patterns of one entry joined by ";".
class FileDescriptor {
public:
    /// Empty description and extension, kind `UNKNOWN`.
    FileDescriptor() = default;
    FileDescriptor(const wxString& description, const wxString& extension, DescriptorEnum kind);

    /// The table of all 38 kinds, built on the first call.
    static const std::map<DescriptorEnum, FileDescriptor>& getDescriptorMap();
    /// The kind's row, valid until the program ends; an empty descriptor for a number outside
    /// the table.
    static const FileDescriptor& getDescriptor(DescriptorEnum kind);
    /// The kind of a path by its extension, compared without regard to letter case; `UNKNOWN`
    /// when no row has it or the file name has none (no dot, or its only dot leads the name).
    /// A ".zip" path yields one of the ZIP kinds.
    static DescriptorEnum getDescriptorEnum(const wxString& path);
    static const FileDescriptor& getDescriptor(const wxString& path);

    /// One filter entry per kind, in list order; empty for an empty list.
    static wxString buildWildcardFilters(const std::vector<FileDescriptor>& kinds);
    /// One entry labelled `label` matching all the kinds; the label alone for an empty list.
    static wxString buildCombinedWildcardFilter(const wxString& label,
                                                const std::vector<FileDescriptor>& kinds);
    /// The combined entry, "|", then the single entries.
    static wxString buildCombinedAndWildcardFilters(const wxString& label,
                                                    const std::vector<FileDescriptor>& kinds);
    /// Every letter of `pattern` (as the C library classifies letters) becomes "[xX]".
    static wxString makeCaseInsensitive(const wxString& pattern);
    /// `filters` as a chooser that opens files shows them: every pattern matches its
    /// extension in any letter case ("ZOOM0001.WAV" under "*.wav"), and an entry "All files"
    /// (`allFilesLabel`) that matches every file comes last. The descriptions stay as they are.
    static wxString forOpening(const wxString& filters, const wxString& allFilesLabel);

    wxString getDescription() const { return m_description; }
    wxString getExtension() const { return m_extension; }
    DescriptorEnum getEnum() const { return m_kind; }

    /// This kind's filter entry: "description (*.ext)|*.ext".
    wxString buildWildcardFilter() const;
    /// The path with this kind's extension appended unless it already ends with it (letter case
    /// counts); unchanged for an empty extension.
    wxString withExtension(const wxString& path) const;

    /// Descriptors compare by their extensions alone, letter case counting.
    bool operator==(const FileDescriptor& other) const;
    bool operator!=(const FileDescriptor& other) const;
    bool operator<(const FileDescriptor& other) const;
    bool operator>(const FileDescriptor& other) const;
    bool operator<=(const FileDescriptor& other) const;
    bool operator>=(const FileDescriptor& other) const;

private:
    wxString m_extension;
    wxString m_description;
    DescriptorEnum m_kind = UNKNOWN;
};
