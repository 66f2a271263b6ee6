#include "lang/TextLookup.h"

#include "utils/LogManager.h"

#include <mutex>
#include <string>
#include <unordered_set>

wxString lookupText(const preferenceMap& table, const wxString& key)
{
    auto it = table.find(key);
    if (it == table.end()) {
        reportMissingTextKey(key);
        return wxString();
    }
    return it->second;
}

bool reportMissingTextKey(const wxString& key)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> reported;
    const std::string utf8 = key.utf8_string();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(utf8).second) {
            return false;
        }
    }
    LogManager::getInstance()->log("Text key not found: " + utf8);
    return true;
}
