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

int CommandUtils::find(std::wstring text, std::wstring pattern)
{
    lowerWithBreaksAlike(text);
    lowerWithBreaksAlike(pattern);
    const std::wstring::size_type at = text.find(pattern);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

bool CommandUtils::contains(std::wstring text, std::wstring pattern)
{
    return find(std::move(text), std::move(pattern)) != -1;
}
