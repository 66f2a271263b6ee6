#include "commands/CommandUtils.h"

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

void lower(std::wstring& text)
{
    const locale_t locale = unicodeLocale();
    for (wchar_t& c : text) {
        c = locale != static_cast<locale_t>(nullptr)
                ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale))
                : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

}  // namespace

int CommandUtils::find(std::wstring text, std::wstring pattern)
{
    lower(text);
    lower(pattern);
    const std::wstring::size_type at = text.find(pattern);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

bool CommandUtils::contains(std::wstring text, std::wstring pattern)
{
    return find(std::move(text), std::move(pattern)) != -1;
}
