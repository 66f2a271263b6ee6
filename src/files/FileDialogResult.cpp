/*
 * Packs the outcome of a file dialog into a status, a path list and a file kind. The factories
 * choose the kind, and hasPaths and hasOnePath read it back: they need opposite kinds, so both
 * can't be true of one result.
 */
#include "files/FileDialogResult.h"

#include "utils/Converter.h"

FileDialogResult::FileDialogResult(FileDialogResultStatus status, const wxString& path,
                                   const FileDescriptor& descriptor)
    : m_status(status), m_descriptor(descriptor)
{
    m_paths.Add(path);
}

FileDialogResult::FileDialogResult(FileDialogResultStatus status, const wxArrayString& paths,
                                   const FileDescriptor& descriptor)
    : m_status(status), m_paths(paths), m_descriptor(descriptor)
{
}

FileDialogResult FileDialogResult::createOk(const wxString& path, const FileDescriptor& descriptor)
{
    return {OK, path, descriptor};
}

// An extension outside the table gives UNKNOWN, so such a result answers hasPaths and not
// hasOnePath, although it holds one path.
FileDialogResult FileDialogResult::createOk(const wxString& path)
{
    return {OK, path, FileDescriptor::getDescriptor(path)};
}

FileDialogResult FileDialogResult::createOk(const wxArrayString& paths)
{
    return {OK, paths, FileDescriptor::getDescriptor(UNKNOWN)};
}

// The empty path is still added as an element, which keeps index 0 valid for the getters below.
FileDialogResult FileDialogResult::createCancelled()
{
    return {CANCELLED, wxString(), FileDescriptor::getDescriptor(UNKNOWN)};
}

FileDialogResult FileDialogResult::createError()
{
    return {ERROR, wxString(), FileDescriptor::getDescriptor(UNKNOWN)};
}

bool FileDialogResult::hasPaths() const
{
    return m_status == OK && !m_paths.empty() && m_descriptor.getEnum() == UNKNOWN;
}

bool FileDialogResult::hasOnePath() const
{
    return m_status == OK && m_paths.size() == 1 && m_descriptor.getEnum() != UNKNOWN;
}

wxString FileDialogResult::getFirstWxPath() const
{
    return m_paths[0];
}

boost::filesystem::path FileDialogResult::getFirstPath() const
{
    return Converter::wxstr2BoostPath(m_paths[0]);
}
