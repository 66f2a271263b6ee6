#pragma once

#include <wx/string.h>

#include <memory>

/// The desktop's list of recently used documents. On GTK it is the recently-used list of the
/// desktop (GtkRecentManager), reached at run time through the toolkit the GUI library already
/// loaded; where that is missing, and on other platforms, the list does nothing. Main thread
/// only, with the GUI library up.
class RecentDocuments {
public:
    virtual ~RecentDocuments();

    /// Registers the file for this program when it exists and is readable; otherwise nothing.
    virtual void add(const wxString& path) = 0;
    /// Removes the entries that only this program registered; entries that other programs
    /// registered too stay.
    virtual void clear() = 0;

    /// The platform's list (on GTK the desktop's default list).
    static std::unique_ptr<RecentDocuments> createPlatformList();
    /// On GTK a list kept in the file `storeFile` instead of the desktop's; null elsewhere or
    /// when the toolkit lacks the list. For tests.
    static std::unique_ptr<RecentDocuments> createListInFile(const wxString& storeFile);
    /// Whether `path` is in the list; false where that cannot be told. For tests.
    virtual bool contains(const wxString& path) const;
};

/// Adds the path to the list the program uses (see `setSystemRecentDocuments`).
void AddToSystemRecentDocuments(const wxString& path);
/// Clears this program's entries from the list the program uses.
void ClearSystemRecentDocuments();
/// Replaces the list the program uses; null goes back to the platform's list, which is also the
/// default. Tests use it to keep the desktop's list untouched.
void setSystemRecentDocuments(std::unique_ptr<RecentDocuments> list);
