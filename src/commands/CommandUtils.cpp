#include "commands/CommandUtils.h"

#include "utils/Definitions.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace {

/// Case mapping follows the Unicode tables of a UTF-8 locale, independent of the process's
/// LC_CTYPE (which may be "C").
locale_t unicodeLocale()
{
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return made != static_cast<locale_t>(nullptr)
                   ? made
                   : newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

/// Lower case, and every line feed as a paragraph separator.
void lowerWithBreaksAlike(std::wstring& text)
{
    const locale_t locale = unicodeLocale();
    for (wchar_t& c : text) {
        c = CommandUtils::withBreaksAlike(c);
        c = locale != static_cast<locale_t>(nullptr)
                ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale))
                : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

}  // namespace

wchar_t CommandUtils::withBreaksAlike(wchar_t c)
{
    return c == L'\n' ? PAR_CHAR : c;
}

bool CommandUtils::equalWithBreaksAlike(const std::wstring& a, const std::wstring& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return withBreaksAlike(x) == withBreaksAlike(y);
    });
}

int CommandUtils::find(const std::wstring& text, const std::wstring& pattern)
{
    // Most often the pattern opens the text (a merge of a text into its own copy): that is
    // seen without lowering both, which for a long transcript means copying megabytes.
    if (pattern.size() <= text.size()) {
        const locale_t locale = unicodeLocale();
        const auto lower = [locale](wchar_t c) {
            c = withBreaksAlike(c);
            return locale != static_cast<locale_t>(nullptr)
                       ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale))
                       : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        };
        if (std::equal(pattern.begin(), pattern.end(), text.begin(),
                       [&](wchar_t a, wchar_t b) { return a == b || lower(a) == lower(b); })) {
            return 0;
        }
    }
    std::wstring lowerText = text;
    std::wstring lowerPattern = pattern;
    lowerWithBreaksAlike(lowerText);
    lowerWithBreaksAlike(lowerPattern);
    const std::wstring::size_type at = lowerText.find(lowerPattern);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

bool CommandUtils::contains(const std::wstring& text, const std::wstring& pattern)
{
    return find(text, pattern) != -1;
}
