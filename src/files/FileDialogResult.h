#pragma once

#include "files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>
#include <wx/arrstr.h>
#include <wx/string.h>

/// The outcome of a file dialog: accepted, cancelled or accepted with an unusable choice, the
/// chosen paths in the dialog's order and the file kind that goes with them (`UNKNOWN` when the
/// result does not stand for one kind). Made once by a factory and never changed.
///
/// Cancelled and error results carry one empty path, so `getFirstWxPath` is safe on them; only
/// `createOk` of an empty list has no path at all. Test `getStatus`, `hasPaths` or `hasOnePath`
/// before using the paths.
class FileDialogResult {
public:
    enum FileDialogResultStatus : int { CANCELLED = 0, ERROR = 1, OK = 3 };

    /// A list of exactly `path`, also when it is empty.
    FileDialogResult(FileDialogResultStatus status, const wxString& path,
                     const FileDescriptor& descriptor);
    FileDialogResult(FileDialogResultStatus status, const wxArrayString& paths,
                     const FileDescriptor& descriptor);

    /// A save target and the kind of the filter the user chose.
    static FileDialogResult createOk(const wxString& path, const FileDescriptor& descriptor);
    /// One path whose kind follows from its extension (`UNKNOWN` when none matches).
    static FileDialogResult createOk(const wxString& path);
    /// Several paths, kind `UNKNOWN`.
    static FileDialogResult createOk(const wxArrayString& paths);
    static FileDialogResult createCancelled();
    static FileDialogResult createError();

    FileDialogResultStatus getStatus() const { return m_status; }
    /// OK, at least one path and kind `UNKNOWN`: the result of a chooser of several files.
    bool hasPaths() const;
    /// OK, exactly one path and a known kind: the result of a save dialog.
    bool hasOnePath() const;
    DescriptorEnum getDescriptorEnum() const { return m_descriptor.getEnum(); }
    const FileDescriptor& getFileDescriptor() const { return m_descriptor; }
    const wxArrayString& getWxPaths() const { return m_paths; }
    /// The first path; the list must not be empty.
    wxString getFirstWxPath() const;
    /// The first path as a filesystem path; the list must not be empty.
    boost::filesystem::path getFirstPath() const;

private:
    FileDialogResultStatus m_status;
    wxArrayString m_paths;
    FileDescriptor m_descriptor;
};
