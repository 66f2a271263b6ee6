/*
 * Converts text between UTF-8 byte strings, wide strings, wxString and the two path types, and
 * holds a few text filters. UTF-8 in a std::string is the middle form: wide text becomes a
 * wxString or a path by way of it, and wxString becomes wide text the same way. The q7str variants
 * only forward to the others. Path builders run pathBytes inside buildPath, so a text is checked
 * before a path exists and a failure is logged once and rethrown. The filters work on copies and
 * share only constant tables.
 */
#include "utils/Converter.h"

#include <utf8.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <array>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace {

/// Encodes a wxString to UTF-8 for a path. Fails where the plain conversion would give a
/// different path: a text that does not encode, bytes that are not UTF-8 (a lone surrogate is
/// passed through by wx), or an embedded NUL, which would cut the path short.
std::string pathBytes(const wxString& text)
{
    // An empty text is a valid empty path. It has to leave here, because further down an empty
    // result counts as a failed conversion.
    if (text.empty()) {
        return {};
    }
    const wxScopedCharBuffer buffer = text.utf8_str();
    // Copied with its length, so that a NUL inside the text survives the copy and can be found
    // below instead of silently ending the string.
    const std::string bytes(buffer.data() != nullptr ? buffer.data() : "", buffer.length());
    // The text was not empty, so no bytes can only mean that the conversion failed.
    if (bytes.empty()) {
        throw std::runtime_error("Text has no UTF-8 form");
    }
    if (bytes.find('\0') != std::string::npos) {
        throw std::runtime_error("Embedded NUL character");
    }
    if (!utf8::is_valid(bytes.begin(), bytes.end())) {
        throw std::runtime_error("Invalid code point");
    }
    return bytes;
}

// The wide form needs no validity check afterwards: wstr2str throws by itself for surrogates and
// values above U+10FFFF. A NUL is a legal code point to it and is therefore looked for first.
std::string pathBytes(const std::wstring& text)
{
    if (text.find(L'\0') != std::wstring::npos) {
        throw std::runtime_error("Embedded NUL character");
    }
    return Converter::wstr2str(text);
}

/// Runs a path builder; a failure is logged as a warning and rethrown with the logged text.
template <class Build> auto buildPath(const char* what, Build build)
{
    // Both handlers only fill in the text; logging and throwing happen once, after them. The first
    // exception's type is lost, and callers get a std::runtime_error such as "Error creating
    // std::filesystem::path from wstring: Embedded NUL character".
    std::string message;
    try {
        return build();
    } catch (const std::exception& e) {
        message = std::string("Error ") + what + ": " + e.what();
    } catch (...) {
        message = std::string("Unknown error ") + what;
    }
    // Passed as an argument to "%s", so that a percent sign in the message is not read as a
    // format.
    wxLogWarning("%s", wxString::FromUTF8(message));
    throw std::runtime_error(message);
}

}  // namespace

std::wstring Converter::str2wstr(const std::string& text)
{
    std::wstring result;
    // The byte count is an upper bound: every code point takes at least one byte, so the loop
    // never reallocates.
    result.reserve(text.size());
    auto it = text.begin();
    while (it != text.end()) {
        // Moves the iterator past the whole sequence, one to four bytes, and throws on a malformed
        // one, which discards the partial result.
        result.push_back(static_cast<wchar_t>(utf8::next(it, text.end())));
    }
    return result;
}

std::wstring Converter::str2wstrReplacing(const std::string& text)
{
    if (utf8::is_valid(text.begin(), text.end())) {
        return str2wstr(text);
    }
    std::string valid;
    // Only a capacity hint: a single bad byte grows to the three bytes of U+FFFD, so 8 spare bytes
    // cover four of them.
    valid.reserve(text.size() + 8);
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), 0xFFFD);
    return str2wstr(valid);
}

std::wstring Converter::str2q7str(const std::string& text)
{
    return str2wstr(text);
}

std::string Converter::wstr2str(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    auto out = std::back_inserter(result);
    for (wchar_t c : text) {
        out = utf8::append(static_cast<std::uint32_t>(c), out);
    }
    return result;
}

std::string Converter::q7str2str(const std::wstring& text)
{
    return wstr2str(text);
}

// An element without UTF-8 form throws in wstr2str, before the wxString is made; it does not give
// an empty string.
wxString Converter::wstr2wxstr(const std::wstring& text)
{
    return str2wxstr(wstr2str(text));
}

wxString Converter::q7str2wxstr(const std::wstring& text)
{
    return wstr2wxstr(text);
}

wxString Converter::str2wxstr(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

std::string Converter::wxstr2str(const wxString& text)
{
    // With its length: an embedded NUL stays in the result instead of ending it.
    const wxScopedCharBuffer buffer = text.utf8_str();
    return buffer.data() != nullptr ? std::string(buffer.data(), buffer.length()) : std::string();
}

// Two outcomes for bad text: one that wx cannot encode gives an empty result, while a lone
// surrogate that wx passes through makes str2wstr throw.
std::wstring Converter::wxstr2wstr(const wxString& text)
{
    return str2wstr(wxstr2str(text));
}

std::string Converter::boostPath2str(const boost::filesystem::path& path)
{
    return path.native();
}

wxString Converter::boostPath2wxstr(const boost::filesystem::path& path)
{
    return str2wxstr(path.native());
}

std::wstring Converter::boostPath2q7str(const boost::filesystem::path& path)
{
    try {
        // Only decoding errors are translated; others, such as running out of memory, pass through
        // unchanged.
        return str2wstr(path.native());
    } catch (const utf8::exception&) {
        throw std::range_error("Path is not valid UTF-8");
    }
}

boost::filesystem::path Converter::wxstr2BoostPath(const wxString& text)
{
    return buildPath("creating boost::filesystem::path from wxString",
                     [&] { return boost::filesystem::path(pathBytes(text)); });
}

boost::filesystem::path Converter::wstr2BoostPath(const std::wstring& text)
{
    return buildPath("creating boost::filesystem::path from wstring",
                     [&] { return boost::filesystem::path(pathBytes(text)); });
}

boost::filesystem::path Converter::q7str2BoostPath(const std::wstring& text)
{
    return wstr2BoostPath(text);
}

std::filesystem::path Converter::wxstr2StdPath(const wxString& text)
{
    return buildPath("creating std::filesystem::path from wxString",
                     [&] { return std::filesystem::path(pathBytes(text)); });
}

std::filesystem::path Converter::wstr2StdPath(const std::wstring& text)
{
    return buildPath("creating std::filesystem::path from wstring",
                     [&] { return std::filesystem::path(pathBytes(text)); });
}

wxString Converter::stdPath2wxstr(const std::filesystem::path& path)
{
    try {
        // Bytes that are not UTF-8 do not reach the handlers: str2wxstr returns an empty string
        // for them, without a warning.
        return str2wxstr(path.native());
    } catch (const std::exception& e) {
        wxLogWarning("Error converting std::filesystem::path to wxString: %s", e.what());
    } catch (...) {
        wxLogWarning("Unknown error converting std::filesystem::path to wxString");
    }
    return wxString();
}

std::wstring Converter::int2wstr(int value)
{
    return std::to_wstring(value);
}

std::wstring Converter::int2q7str(int value)
{
    return int2wstr(value);
}

std::wstring Converter::escape2wstr(const std::wstring& text)
{
    static const std::unordered_set<wchar_t> special = {
        L'\\', L'^', L'$', L'.', L'|', L'?', L'*', L'+', L'(', L')', L'[', L'{', L']', L'}', L' '};
    std::wstring result;
    // Room for the worst case, in which every character gets a backslash.
    result.reserve(text.size() * 2);
    for (wchar_t c : text) {
        if (special.count(c) != 0) {
            result.push_back(L'\\');
        }
        result.push_back(c);
    }
    return result;
}

wxString Converter::removeMailLink(const wxString& text)
{
    // Group 1 is the address. The pattern wants href as the first attribute and a link text that
    // is not empty and holds no nested tag; other links stay as written.
    wxRegEx mailLink("<a\\s+href=\"mailto:([^\"]+)\"[^>]*>[^<]+</a>", wxRE_ADVANCED | wxRE_ICASE);
    wxString result = text;
    if (mailLink.Matches(result)) {
        mailLink.ReplaceAll(&result, "\\1");
    }
    return result;
}

wxString Converter::removeSimpleHtml(const wxString& text)
{
    struct Entity {
        std::wstring_view name;
        wchar_t character;
    };
    static const std::array<Entity, 6> entities = {{{L"&amp;", L'&'},
                                                    {L"&lt;", L'<'},
                                                    {L"&gt;", L'>'},
                                                    {L"&quot;", L'"'},
                                                    {L"&apos;", L'\''},
                                                    {L"&#39;", L'\''}}};

    wxRegEx tag("<[^>]+>", wxRE_ADVANCED);
    wxString stripped = text;
    // Tags go before entities are decoded. In the other order "&lt;b&gt;" would turn into a tag
    // and be removed; this way it ends as the visible text "<b>".
    tag.ReplaceAll(&stripped, wxString());

    const std::wstring source = stripped.ToStdWstring();
    const std::wstring_view rest(source);
    std::wstring result;
    result.reserve(source.size());
    // The body advances the index, by an entity's length or by one. For "a&gt;b", index 0 copies
    // "a", index 1 decodes four characters, and index 5 copies "b".
    for (size_t i = 0; i < source.size();) {
        bool decoded = false;
        if (source[i] == L'&') {
            for (const Entity& entity : entities) {
                // Near the end substr gives a shorter piece, so a cut-off "&am" matches nothing
                // and is copied as it stands.
                if (rest.substr(i, entity.name.size()) == entity.name) {
                    result.push_back(entity.character);
                    i += entity.name.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            result.push_back(source[i]);
            ++i;
        }
    }
    return wxString(result);
}

wxString Converter::nonBreakingToNormalHyphen(const wxString& text)
{
    wxString result = text;
    result.Replace(wxUniChar(0x2011), wxUniChar('-'));
    return result;
}
