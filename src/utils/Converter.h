#pragma once

#include <boost/filesystem/path.hpp>
#include <wx/string.h>

#include <filesystem>
#include <string>

class wxColour;
struct json_t;

/// Conversions between the string kinds of the program and a few small text filters. All
/// operations are static, keep no mutable state and may be called from any thread.
///
/// Narrow strings are UTF-8 throughout; wide strings (`wstr`, and `q7str`, the form of document
/// content) and `wxString` hold one code point per element. Paths hold their native form, which
/// on this platform is the UTF-8 byte string.
class Converter {
public:
    Converter() = delete;

    /// Decodes UTF-8. Throws a `std::exception` ("Invalid UTF-8", "Not enough space" for a
    /// sequence cut off by the end, "Invalid code point" for surrogates and values above
    /// U+10FFFF); nothing partial is returned.
    static std::wstring str2wstr(const std::string& text);
    /// As `str2wstr`.
    static std::wstring str2q7str(const std::string& text);
    /// Decodes UTF-8 from outside the program: every invalid or cut-off sequence becomes the
    /// replacement character U+FFFD, so the result can always be encoded again. Never throws.
    static std::wstring str2wstrReplacing(const std::string& text);
    /// Encodes to UTF-8. Throws a `std::exception` ("Invalid code point") for an element that is
    /// a surrogate or above U+10FFFF.
    static std::string wstr2str(const std::wstring& text);
    /// As `wstr2str`.
    static std::string q7str2str(const std::wstring& text);
    /// Throws as `wstr2str`.
    static wxString wstr2wxstr(const std::wstring& text);
    /// As `wstr2wxstr`.
    static wxString q7str2wxstr(const std::wstring& text);
    /// Invalid UTF-8 gives an empty `wxString`; never throws.
    static wxString str2wxstr(const std::string& text);
    /// The UTF-8 form of the whole text, embedded NULs included; a text that cannot be encoded
    /// gives an empty string.
    static std::string wxstr2str(const wxString& text);
    /// `wxstr2str`, then decoded as `str2wstr` (and throws as it does).
    static std::wstring wxstr2wstr(const wxString& text);

    static std::string boostPath2str(const boost::filesystem::path& path);
    /// A path whose bytes are not valid UTF-8 gives an empty `wxString`.
    static wxString boostPath2wxstr(const boost::filesystem::path& path);
    /// Throws `std::range_error` when the path's bytes are not valid UTF-8.
    static std::wstring boostPath2q7str(const boost::filesystem::path& path);

    /// The path builders never hand back a path other than the one named: a text that cannot be
    /// converted (a code point without UTF-8 form, an embedded NUL) is logged as a warning
    /// through the wx log and reported as `std::runtime_error` carrying the same message.
    static boost::filesystem::path wxstr2BoostPath(const wxString& text);
    /// Fails as `wxstr2BoostPath`.
    static boost::filesystem::path wstr2BoostPath(const std::wstring& text);
    /// Fails as `wxstr2BoostPath`.
    static boost::filesystem::path q7str2BoostPath(const std::wstring& text);
    /// Fails as `wxstr2BoostPath`.
    static std::filesystem::path wxstr2StdPath(const wxString& text);
    /// Fails as `wxstr2BoostPath`. The path's own constructor from a wide string converts with
    /// the "C" locale and throws for every character outside ASCII; this one goes through UTF-8.
    static std::filesystem::path wstr2StdPath(const std::wstring& text);
    /// A path whose bytes are not valid UTF-8 gives an empty `wxString`; never throws.
    static wxString stdPath2wxstr(const std::filesystem::path& path);

    /// The JSON text of an object or an array on one line, ", " between elements and members,
    /// ": " after each key, non-ASCII characters as UTF-8. Anything else (a bare string, number,
    /// boolean or null, or no value) gives an empty string. Needs jansson at link time.
    static std::string json2str(const json_t* value);

    static std::wstring int2wstr(int value);
    static std::wstring int2q7str(int value);

    /// Six upper-case hexadecimal digits "RRGGBB", no prefix, no alpha. Defined by the GUI kit
    /// (gui/utils/ConverterColour.cpp): a colour is a window-library type.
    static std::string wxClrToHex(const wxColour& colour);

    /// Puts a backslash before every regular-expression special character (\ ^ $ . | ? * + ( )
    /// [ { ] } and the space), so that the result matches the text literally.
    static std::wstring escape2wstr(const std::wstring& text);
    /// Replaces every HTML mail link (<a href="mailto:...">text</a>, case-insensitive) with its
    /// address; the link text is dropped.
    static wxString removeMailLink(const wxString& text);
    /// Removes every tag and decodes the entities &amp; &lt; &gt; &quot; &apos; &#39; in a
    /// single pass, so decoded text is never decoded again ("&amp;lt;" gives "&lt;"). Other
    /// entities stay as written.
    static wxString removeSimpleHtml(const wxString& text);
    /// Replaces every non-breaking hyphen U+2011 with "-".
    static wxString nonBreakingToNormalHyphen(const wxString& text);
};
