#pragma once

#include "files/FileDescriptor.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

/// The GUI-free half of `Files`: which groups of file kinds the program opens, tests of paths
/// against them, the filter strings of the file dialogs, the start folder of the dialogs and
/// proposed file names. `Files` (the file dialogs) derives from it, so every operation here is
/// also reachable as `Files::...`.
///
/// The kind lists and filters are built once, on first use, with the texts of `languagePrefs`
/// at that moment, and handed out afterwards (lists by reference, filters by copy). All
/// operations are static; the caches are built under thread-safe static initialisation and only
/// read afterwards.
class FileKinds {
public:
    FileKinds() = delete;

    /// ".q7project", ".q7", ".q7a3".
    static const std::vector<FileDescriptor>& getProjectFileDescriptors();
    /// ".qdc", ".qdpx", and as other programs give REFI-QDA projects: ".qde" (the project
    /// document beside its sources) and ".zip" (the archive). The reader tells the kind from
    /// the content.
    static const std::vector<FileDescriptor>& getRefiFileDescriptors();
    /// ".docx", ".rtf", ".txt".
    static const std::vector<FileDescriptor>& getImportDocumentFileDescriptors();
    /// The 22 media kinds in the order of the dialog filters.
    static const std::vector<FileDescriptor>& getMediaFileDescriptors();

    /// Whether the path's extension (letter case ignored) is that of one of the kinds.
    static bool hasPathOneOfFileDescriptors(const wxString& path,
                                            std::function<std::vector<FileDescriptor>()> kinds);
    static bool isProjectFile(const wxString& path);
    static bool isRefiFile(const wxString& path);
    static bool isImportDocumentFile(const wxString& path);
    static bool isMediaFile(const wxString& path);
    /// Exactly one path, of the group.
    static bool isOnlyOneProjectFile(const wxArrayString& paths);
    static bool isOnlyOneRefiFile(const wxArrayString& paths);
    /// At least one path, all of the group.
    static bool isOnlyMediaFiles(const wxArrayString& paths);
    static bool isOnlyImportDocumentFiles(const wxArrayString& paths);
    /// One project, one REFI-QDA file, or one or more media files, or one or more documents.
    static bool isValidOpenFileSelection(const wxArrayString& paths);

    static wxString buildOpenFilter();
    static wxString buildFusionFilter();
    static wxString buildDocumentImportFilter();
    static wxString buildMediaFilter();

    /// The folder held in "LAST_PATH" when it names an existing folder, else the user's
    /// documents folder.
    static wxString getValidatedLastPath();
    /// The file name without its last extension (the whole name when it has none, empty when its
    /// only dot leads it).
    static wxString stem(const wxString& path);
    /// The project's file stem, " - " and the suffix; either part alone when the other is empty.
    static wxString buildProjectFileNameProposal(const wxString& projectPath,
                                                 const wxString& suffix);

private:
    static bool hasExtensionOf(const wxString& path, const std::vector<FileDescriptor>& kinds);
};
