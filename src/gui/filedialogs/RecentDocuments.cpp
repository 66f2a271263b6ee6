/*
 * Holds the one recent list in use, created on first access, and forwards the free functions to
 * it. A null replacement becomes a fresh platform list, so forwarding needs no null test.
 */
#include "gui/filedialogs/RecentDocuments.h"

namespace {

std::unique_ptr<RecentDocuments>& current()
{
    static std::unique_ptr<RecentDocuments> list = RecentDocuments::createPlatformList();
    return list;
}

}  // namespace

RecentDocuments::~RecentDocuments() = default;

bool RecentDocuments::contains(const wxString&) const
{
    return false;
}

void AddToSystemRecentDocuments(const wxString& path)
{
    current()->add(path);
}

void ClearSystemRecentDocuments()
{
    current()->clear();
}

void setSystemRecentDocuments(std::unique_ptr<RecentDocuments> list)
{
    current() = list ? std::move(list) : RecentDocuments::createPlatformList();
}
