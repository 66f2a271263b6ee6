/*
 * Turns a fixed list of file kinds into descriptors and derives from them path lookups, dialog
 * filter strings and file names. Lookups by number or by path go through one shared table, which
 * is built on first use and takes its translated descriptions at that moment. A lookup by path
 * first finds the kind number from the extension and then fetches that row. The filter builders
 * work on whatever descriptors they are given, and forOpening rewrites finished filter strings for
 * a chooser that opens files.
 */
#include "files/FileDescriptor.h"

#include "settings/PreferenceManager.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include <cwctype>

namespace {

// The map sorts by kind number, so the order of the rows below has no effect on lookups. A second
// row for the same kind would be ignored, since emplace keeps the first.
std::map<DescriptorEnum, FileDescriptor> buildTable()
{
    // `description` is a key for languageString when `keyed` is set, and the display text itself
    // otherwise.
    struct Row {
        DescriptorEnum kind;
        const char* description;
        bool keyed;
        const char* extension;
    };
    static const Row rows[] = {
        {UNKNOWN, "Unknown file", false, ""},
        {Q7_PROJECT, "FILE_DESCRIPTION_Q7_PROJECT", true, ".q7project"},
        {Q7A2_PROJECT, "FILE_DESCRIPTION_Q7A2_PROJECT", true, ".q7"},
        {Q7A3_PROJECT, "FILE_DESCRIPTION_Q7A3_PROJECT", true, ".q7a3"},
        {REFI_QDC, "REFI-QDA Codebook", false, ".qdc"},
        {REFI_QDPX, "REFI-QDA Project", false, ".qdpx"},
        {RTF, "FILE_DESCRIPTION_RTF", true, ".rtf"},
        {DOCX, "FILE_DESCRIPTION_DOCX", true, ".docx"},
        {TXT, "FILE_DESCRIPTION_TXT", true, ".txt"},
        {SRT, "FILE_DESCRIPTION_SRT", true, ".srt"},
        {XLSX, "Excel", false, ".xlsx"},
        {ZIP_DOCX, "FILE_DESCRIPTION_ZIP_DOCX", true, ".zip"},
        {ZIP_RTF, "FILE_DESCRIPTION_ZIP_RTF", true, ".zip"},
        {ZIP_SRT, "FILE_DESCRIPTION_ZIP_SRT", true, ".zip"},
        {AAC, "Advanced Audio Coding", false, ".aac"},
        {AIF, "Audio Interchange File Format", false, ".aif"},
        {AIFF, "Audio Interchange File Format", false, ".aiff"},
        {AVI, "Audio Video Interleave", false, ".avi"},
        {FLV, "Flash Video", false, ".flv"},
        {FLAC, "Free Lossless Audio Codec", false, ".flac"},
        {M4A, "MPEG-4 Audio", false, ".m4a"},
        {M4V, "MPEG-4 Video", false, ".m4v"},
        {MP3, "MP3", false, ".mp3"},
        {MP4, "MPEG-4", false, ".mp4"},
        {MPGA, "MPGA", false, ".mpga"},
        {MPG, "Moving Picture Experts Group", false, ".mpg"},
        {MPEG, "Moving Picture Experts Group", false, ".mpeg"},
        {MKV, "Matroska Video", false, ".mkv"},
        {MOV, "QuickTime Movie", false, ".mov"},
        {MTS, "MPEG Transport Stream", false, ".mts"},
        {OPUS, "Opus", false, ".opus"},
        {OGG, "Ogg Vorbis/Opus Audio", false, ".ogg"},
        {WAV, "Waveform Audio File Format", false, ".wav"},
        {WEBM, "WebM", false, ".webm"},
        {WMA, "Windows Media Audio", false, ".wma"},
        {WMV, "Windows Media Video", false, ".wmv"},
        {REFI_QDE, "REFI-QDA Project", false, ".qde"},
        {REFI_ZIP, "REFI-QDA Project", false, ".zip"},
    };
    std::map<DescriptorEnum, FileDescriptor> table;
    for (const Row& row : rows) {
        const wxString description =
            row.keyed ? languageString(row.description) : wxString(row.description);
        table.emplace(row.kind, FileDescriptor(description, row.extension, row.kind));
    }
    return table;
}

}  // namespace

FileDescriptor::FileDescriptor(const wxString& description, const wxString& extension,
                               DescriptorEnum kind)
    : m_extension(extension), m_description(description), m_kind(kind)
{
}

const std::map<DescriptorEnum, FileDescriptor>& FileDescriptor::getDescriptorMap()
{
    // The first call fixes the texts: a later change of language does not reach descriptors
    // already built.
    static const std::map<DescriptorEnum, FileDescriptor> descriptorMap = buildTable();
    return descriptorMap;
}

const FileDescriptor& FileDescriptor::getDescriptor(DescriptorEnum kind)
{
    // Static because a reference to it is returned; a local object would be gone before the caller
    // could use it.
    static const FileDescriptor empty;
    const auto& table = getDescriptorMap();
    const auto found = table.find(kind);
    return found == table.end() ? empty : found->second;
}

DescriptorEnum FileDescriptor::getDescriptorEnum(const wxString& path)
{
    const wxString extension = wxFileName(path, wxPATH_NATIVE).GetExt();
    if (extension.empty()) {
        return UNKNOWN;
    }
    // GetExt leaves out the dot, while the table keeps it: "ZOOM0001.WAV" gives "WAV" and then
    // ".wav".
    const wxString target = "." + extension.Lower();
    // The map runs in ascending kind number and the first match wins. So "data.zip" gives ZIP_DOCX
    // (11), not ZIP_RTF, ZIP_SRT or REFI_ZIP, which share the extension; renumbering these kinds
    // could change the answer.
    for (const auto& [kind, descriptor] : getDescriptorMap()) {
        if (descriptor.m_extension.Lower() == target) {
            return kind;
        }
    }
    return UNKNOWN;
}

const FileDescriptor& FileDescriptor::getDescriptor(const wxString& path)
{
    return getDescriptor(getDescriptorEnum(path));
}

wxString FileDescriptor::buildWildcardFilter() const
{
    wxString entry = m_description;
    // For XLSX the result is "Excel (*.xlsx)|*.xlsx". Without a description the entry starts at
    // the bracket, with no leading space.
    if (!m_description.empty()) {
        entry += " ";
    }
    entry += "(*" + m_extension + ")|*" + m_extension;
    return entry;
}

wxString FileDescriptor::buildWildcardFilters(const std::vector<FileDescriptor>& kinds)
{
    wxString filters;
    for (const FileDescriptor& kind : kinds) {
        filters += kind.buildWildcardFilter() + "|";
    }
    if (!filters.empty()) {
        // Drops the "|" after the last entry, so that callers can join the result with further
        // entries themselves.
        filters.RemoveLast();
    }
    return filters;
}

wxString FileDescriptor::buildCombinedWildcardFilter(const wxString& label,
                                                     const std::vector<FileDescriptor>& kinds)
{
    wxString filter = label + "|";
    for (const FileDescriptor& kind : kinds) {
        filter += "*" + kind.m_extension + ";";
    }
    // Removes the last ";", or for an empty list the "|" after the label. The label "Texts" with
    // DOCX and RTF gives "Texts|*.docx;*.rtf".
    filter.RemoveLast();
    return filter;
}

wxString FileDescriptor::buildCombinedAndWildcardFilters(const wxString& label,
                                                         const std::vector<FileDescriptor>& kinds)
{
    return buildCombinedWildcardFilter(label, kinds) + "|" + buildWildcardFilters(kinds);
}

// "*.mp3" becomes "*.[mM][pP]3"; digits and punctuation pass through. Apply it once per pattern,
// because letters already inside brackets would be bracketed again.
wxString FileDescriptor::makeCaseInsensitive(const wxString& pattern)
{
    wxString result;
    for (const wxUniChar c : pattern) {
        const wxChar ch = c;
        if (std::iswalpha(static_cast<wint_t>(ch))) {
            result += wxString::Format("[%c%c]", static_cast<wxChar>(std::towlower(ch)),
                                       static_cast<wxChar>(std::towupper(ch)));
        } else {
            result += c;
        }
    }
    return result;
}

wxString FileDescriptor::forOpening(const wxString& filters, const wxString& allFilesLabel)
{
    wxString result;
    // The '\0' switches off wxSplit's escape character, so a backslash in a description or pattern
    // is kept as it is.
    const wxArrayString parts = wxSplit(filters, '|', '\0');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Descriptions sit at even positions and their patterns at odd ones. A stray "|" inside a
        // description would shift this pairing and get descriptions rewritten as patterns.
        if (i % 2 == 0) {
            result += parts[i] + "|";
            continue;
        }
        wxString patterns;
        for (const wxString& pattern : wxSplit(parts[i], ';', '\0')) {
            patterns += makeCaseInsensitive(pattern) + ";";
        }
        // An empty pattern part has no trailing ";" to remove.
        result += patterns.empty() ? patterns : patterns.RemoveLast();
        result += "|";
    }
    // Each part above ended in "|", so the last entry can be appended directly; empty filters
    // leave it as the sole entry.
    return result + allFilesLabel + " (*)|*";
}

wxString FileDescriptor::withExtension(const wxString& path) const
{
    if (m_extension.empty() || path.EndsWith(m_extension)) {
        return path;
    }
    // Appends and does not replace: for TXT, "notes.rtf" becomes "notes.rtf.txt".
    return path + m_extension;
}

// Kinds that share an extension are equal here, such as ZIP_DOCX and REFI_ZIP. Compare getEnum
// where the kind itself matters.
bool FileDescriptor::operator==(const FileDescriptor& other) const
{
    return m_extension.ToStdWstring() == other.m_extension.ToStdWstring();
}

bool FileDescriptor::operator!=(const FileDescriptor& other) const
{
    return !(*this == other);
}

// Consistent with equality, so a set ordered by it would keep one descriptor for all the ".zip"
// kinds.
bool FileDescriptor::operator<(const FileDescriptor& other) const
{
    return m_extension.ToStdWstring() < other.m_extension.ToStdWstring();
}

bool FileDescriptor::operator>(const FileDescriptor& other) const
{
    return !(*this < other) && !(*this == other);
}

bool FileDescriptor::operator<=(const FileDescriptor& other) const
{
    return *this < other || *this == other;
}

bool FileDescriptor::operator>=(const FileDescriptor& other) const
{
    return !(*this < other);
}
