#pragma once

// Checks shared by the tests of the text tables: the markup a text carries and how a caller
// formats it.

#include "utils/PreferenceMap.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Shows wxString values as text in failure messages.
inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}

inline std::string utf8(const wxString& s)
{
    return s.utf8_string();
}

inline std::set<std::string> keysOf(const preferenceMap& table)
{
    std::set<std::string> keys;
    for (const auto& entry : table) {
        keys.insert(entry.first.utf8_string());
    }
    return keys;
}

/// The keys of `a` that `b` lacks, for a readable failure.
inline std::string keysMissingIn(const preferenceMap& b, const preferenceMap& a)
{
    std::string missing;
    for (const auto& entry : a) {
        if (b.find(entry.first) == b.end()) {
            missing += entry.first.utf8_string() + " ";
        }
    }
    return missing;
}

inline const wxString kNamedPlaceholder = "%[a-z0-9]+%";

/// The printf conversions of a text in their order ("%d", "%ls", ...), named placeholders left
/// out. A lone "%" counts as a conversion of its own, so that it cannot go unnoticed.
inline std::vector<wxString> printfConversions(wxString text)
{
    wxRegEx named(kNamedPlaceholder);
    named.ReplaceAll(&text, "");
    wxRegEx conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|L|z|j|t)?[a-zA-Z%]?");
    std::vector<wxString> found;
    while (conversion.Matches(text)) {
        size_t start = 0;
        size_t length = 0;
        conversion.GetMatch(&start, &length);
        found.push_back(text.Mid(start, length));
        text = text.Mid(start + length);
    }
    return found;
}

/// Named placeholders ("%code%", ...), sorted: their order may differ between languages.
inline std::vector<wxString> namedPlaceholders(wxString text)
{
    wxRegEx named(kNamedPlaceholder);
    std::vector<wxString> found;
    while (named.Matches(text)) {
        size_t start = 0;
        size_t length = 0;
        named.GetMatch(&start, &length);
        found.push_back(text.Mid(start, length));
        text = text.Mid(start + length);
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// The "<em>" and "</em>" marks in their order.
inline std::vector<wxString> marks(wxString text)
{
    wxRegEx mark("</?em>");
    std::vector<wxString> found;
    while (mark.Matches(text)) {
        size_t start = 0;
        size_t length = 0;
        mark.GetMatch(&start, &length);
        found.push_back(text.Mid(start, length));
        text = text.Mid(start + length);
    }
    return found;
}

inline wxString textOf(const preferenceMap& table, const wxString& key)
{
    auto it = table.find(key);
    return it == table.end() ? wxString("<missing " + key + ">") : it->second;
}

inline std::string joined(const std::vector<wxString>& parts)
{
    std::string result;
    for (const wxString& part : parts) {
        result += part.utf8_string() + " ";
    }
    return result;
}

/// Formats `text` the way a caller fills its printf conversions, with "ARG" for a string and
/// 4711 for a number. `conversions` is `joined(printfConversions(text))`; a pattern without a
/// case fails the test, so that a new one gets a case here.
inline wxString formatAsCallersDo(const std::string& conversions, const wxString& text)
{
    if (conversions == "%d " || conversions == "%i ") {
        return wxString::Format(text, 4711);
    }
    if (conversions == "%d %d ") {
        return wxString::Format(text, 4711, 4711);
    }
    if (conversions == "%s ") {
        return wxString::Format(text, "ARG");
    }
    if (conversions == "%s %s ") {
        return wxString::Format(text, "ARG", "ARG");
    }
    if (conversions == "%s %s %s ") {
        return wxString::Format(text, "ARG", "ARG", "ARG");
    }
    if (conversions == "%s %s %s %s ") {
        return wxString::Format(text, "ARG", "ARG", "ARG", "ARG");
    }
    if (conversions == "%s %s %s %s %s ") {
        return wxString::Format(text, "ARG", "ARG", "ARG", "ARG", "ARG");
    }
    if (conversions == "%ls ") {
        return wxString::Format(text, L"ARG");
    }
    if (conversions == "%s %ls ") {
        return wxString::Format(text, "ARG", L"ARG");
    }
    ADD_FAILURE() << "no case for the conversions " << conversions;
    return text;
}
