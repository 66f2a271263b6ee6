/*
 * Groups the file kinds by use, tests paths against the groups and builds the filters, start
 * folder and name proposals for file dialogs. The groups are copied from the descriptor table on
 * first use, and both path tests and filters draw on them, so a kind added to a group reaches
 * both. Even a plain path test builds the descriptor table and thereby fixes its translated texts,
 * so the language table must be ready before the first call. The filters are cached as well,
 * whereas the start folder is worked out anew on each call.
 */
#include "files/FileKinds.h"

#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <initializer_list>

namespace {

// Copies the rows in the order given, which becomes the order of the entries in the filters.
std::vector<FileDescriptor> rowsOf(std::initializer_list<DescriptorEnum> kinds)
{
    std::vector<FileDescriptor> rows;
    rows.reserve(kinds.size());
    for (const DescriptorEnum kind : kinds) {
        rows.push_back(FileDescriptor::getDescriptor(kind));
    }
    return rows;
}

// Takes pointers because an initializer list cannot hold references. The lists are joined in
// argument order, and duplicates are kept.
std::vector<FileDescriptor> concat(std::initializer_list<const std::vector<FileDescriptor>*> lists)
{
    std::vector<FileDescriptor> all;
    for (const auto* list : lists) {
        all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

}  // namespace

const std::vector<FileDescriptor>& FileKinds::getProjectFileDescriptors()
{
    static const std::vector<FileDescriptor> supportedFormats =
        rowsOf({Q7_PROJECT, Q7A2_PROJECT, Q7A3_PROJECT});
    return supportedFormats;
}

const std::vector<FileDescriptor>& FileKinds::getRefiFileDescriptors()
{
    static const std::vector<FileDescriptor> supportedFormats =
        rowsOf({REFI_QDC, REFI_QDPX, REFI_QDE, REFI_ZIP});
    return supportedFormats;
}

const std::vector<FileDescriptor>& FileKinds::getImportDocumentFileDescriptors()
{
    static const std::vector<FileDescriptor> supportedFormats = rowsOf({DOCX, RTF, TXT});
    return supportedFormats;
}

const std::vector<FileDescriptor>& FileKinds::getMediaFileDescriptors()
{
    static const std::vector<FileDescriptor> supportedFormats =
        rowsOf({AAC, AIF,  AIFF, AVI,  FLAC, FLV,  M4A, M4V, MKV,  MOV, MP3,
                MP4, MPGA, MPG,  MPEG, MTS,  OPUS, OGG, WAV, WEBM, WMA, WMV});
    return supportedFormats;
}

// Compares extensions and not kind numbers. FileDescriptor::getDescriptorEnum answers ZIP_DOCX for
// any ".zip" path, which is not in the REFI-QDA group, so a test by number would miss the archives
// that REFI_ZIP stands for.
bool FileKinds::hasExtensionOf(const wxString& path, const std::vector<FileDescriptor>& kinds)
{
    const wxString extension = wxFileName(path, wxPATH_NATIVE).GetExt();
    if (extension.empty()) {
        return false;
    }
    const wxString target = "." + extension.Lower();
    for (const FileDescriptor& kind : kinds) {
        if (kind.getExtension().Lower() == target) {
            return true;
        }
    }
    return false;
}

bool FileKinds::hasPathOneOfFileDescriptors(const wxString& path,
                                            std::function<std::vector<FileDescriptor>()> kinds)
{
    // An empty function yields false here; calling it would throw. Otherwise it is called anew for
    // each test.
    return kinds && hasExtensionOf(path, kinds());
}

bool FileKinds::isProjectFile(const wxString& path)
{
    return hasExtensionOf(path, getProjectFileDescriptors());
}

bool FileKinds::isRefiFile(const wxString& path)
{
    return hasExtensionOf(path, getRefiFileDescriptors());
}

bool FileKinds::isImportDocumentFile(const wxString& path)
{
    return hasExtensionOf(path, getImportDocumentFileDescriptors());
}

bool FileKinds::isMediaFile(const wxString& path)
{
    return hasExtensionOf(path, getMediaFileDescriptors());
}

bool FileKinds::isOnlyOneProjectFile(const wxArrayString& paths)
{
    return paths.size() == 1 && isProjectFile(paths[0]);
}

bool FileKinds::isOnlyOneRefiFile(const wxArrayString& paths)
{
    return paths.size() == 1 && isRefiFile(paths[0]);
}

bool FileKinds::isOnlyMediaFiles(const wxArrayString& paths)
{
    // Without this check an empty selection would pass, since the loop would find nothing to
    // reject.
    if (paths.empty()) {
        return false;
    }
    for (const wxString& path : paths) {
        if (!isMediaFile(path)) {
            return false;
        }
    }
    return true;
}

bool FileKinds::isOnlyImportDocumentFiles(const wxArrayString& paths)
{
    if (paths.empty()) {
        return false;
    }
    for (const wxString& path : paths) {
        if (!isImportDocumentFile(path)) {
            return false;
        }
    }
    return true;
}

// Groups cannot be mixed: "a.mp3" with "b.wav" is accepted, "a.mp3" with "b.txt" is not, and
// neither are two project files. An empty selection fails all four tests.
bool FileKinds::isValidOpenFileSelection(const wxArrayString& paths)
{
    return isOnlyOneProjectFile(paths) || isOnlyMediaFiles(paths) ||
           isOnlyImportDocumentFiles(paths) || isOnlyOneRefiFile(paths);
}

wxString FileKinds::buildMediaFilter()
{
    // The label is looked up on the first call and stays in the cached string.
    static const wxString filter = FileDescriptor::buildCombinedAndWildcardFilters(
        languageString("FILE_DESCRIPTION_MEDIA_FILES"), getMediaFileDescriptors());
    return filter;
}

wxString FileKinds::buildDocumentImportFilter()
{
    static const wxString filter = FileDescriptor::buildCombinedAndWildcardFilters(
        languageString("FILE_DESCRIPTION_TEXTS"), getImportDocumentFileDescriptors());
    return filter;
}

wxString FileKinds::buildFusionFilter()
{
    // Built once by the lambda. The filter has eight entries: one matching all project and
    // REFI-QDA kinds, then three single project entries and four single REFI-QDA ones.
    static const wxString filter = [] {
        const auto combinedDescriptors =
            concat({&getProjectFileDescriptors(), &getRefiFileDescriptors()});
        return FileDescriptor::buildCombinedWildcardFilter(
                   languageString("FILE_DESCRIPTION_PROJECTS"), combinedDescriptors) +
               "|" + FileDescriptor::buildWildcardFilters(getProjectFileDescriptors()) + "|" +
               FileDescriptor::buildWildcardFilters(getRefiFileDescriptors());
    }();
    return filter;
}

wxString FileKinds::buildOpenFilter()
{
    // Ten entries: one for everything that can be opened, three project kinds, one for all
    // documents, one for all media and four REFI-QDA kinds. Documents and media stay combined, as
    // the 22 media kinds alone would swamp the list.
    static const wxString filter = [] {
        const auto combinedDescriptors =
            concat({&getProjectFileDescriptors(), &getImportDocumentFileDescriptors(),
                    &getRefiFileDescriptors(), &getMediaFileDescriptors()});
        return FileDescriptor::buildCombinedWildcardFilter(
                   languageString("FILE_DESCRIPTION_ALL_FOR_OPEN"), combinedDescriptors) +
               "|" + FileDescriptor::buildWildcardFilters(getProjectFileDescriptors()) + "|" +
               FileDescriptor::buildCombinedWildcardFilter(languageString("FILE_DESCRIPTION_TEXTS"),
                                                           getImportDocumentFileDescriptors()) +
               "|" +
               FileDescriptor::buildCombinedWildcardFilter(
                   languageString("FILE_DESCRIPTION_MEDIA_FILES"), getMediaFileDescriptors()) +
               "|" + FileDescriptor::buildWildcardFilters(getRefiFileDescriptors());
    }();
    return filter;
}

wxString FileKinds::getValidatedLastPath()
{
    // Without a preference store the path counts as empty and the fallback below applies.
    const wxString lastPath = mainPrefs ? mainPrefs->GetPref(PREFID_LAST_PATH) : wxString();
    // Checked on each call, because the stored folder may have been deleted or be on a drive that
    // is no longer connected.
    if (!lastPath.empty() && wxFileName::DirExists(lastPath)) {
        return lastPath;
    }
    // The standard paths need the application object; without one the home folder stands in.
    return wxAppConsole::GetInstance() != nullptr ? wxStandardPaths::Get().GetDocumentsDir()
                                                  : wxGetHomeDir();
}

// Removes one extension at most: "talk.final.docx" gives "talk.final".
wxString FileKinds::stem(const wxString& path)
{
    return Converter::boostPath2wxstr(Converter::wxstr2BoostPath(path).stem());
}

wxString FileKinds::buildProjectFileNameProposal(const wxString& projectPath,
                                                 const wxString& suffix)
{
    wxString name;
    if (!projectPath.empty()) {
        name = stem(projectPath);
    }
    if (!suffix.empty()) {
        // The project "Study.q7project" with the suffix "Codes" gives "Study - Codes". The
        // separator is left out when there is no project name, and two empty arguments give an
        // empty proposal.
        name = name.empty() ? suffix : name + " - " + suffix;
    }
    return name;
}
