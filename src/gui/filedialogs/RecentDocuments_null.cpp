/*
 * Gives platforms without GTK a list that ignores additions and clearing, so callers need no
 * platform test; a list in a file is answered with null.
 */
#include "gui/filedialogs/RecentDocuments.h"

#if !defined(__WXGTK__)

namespace {

class NoRecentDocuments : public RecentDocuments {
public:
    void add(const wxString&) override {}
    void clear() override {}
};

}  // namespace

std::unique_ptr<RecentDocuments> RecentDocuments::createPlatformList()
{
    return std::make_unique<NoRecentDocuments>();
}

std::unique_ptr<RecentDocuments> RecentDocuments::createListInFile(const wxString&)
{
    return nullptr;
}

#endif
