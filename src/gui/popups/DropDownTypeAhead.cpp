/*
 * Collects typed characters into a search text and finds the first option title that begins with
 * it.
 */
#include "gui/popups/DropDownTypeAhead.h"

#include "gui/painted/DropDownOption.h"

const wxString& DropDownTypeAhead::type(wxChar c, long timestamp)
{
    // A gap of exactly 500 still extends the text: "b" at 1000 and "e" at 1500 give "be", but "e"
    // at 1501 starts again.
    if (timestamp - m_lastKeyTime > RESET_AFTER_MS) {
        m_typedText.clear();
    }
    m_lastKeyTime = timestamp;
    m_typedText += c;
    return m_typedText;
}

void DropDownTypeAhead::reset()
{
    m_lastKeyTime = 0;
    m_typedText.clear();
}

DropDownOption* DropDownTypeAhead::findMatch(const std::vector<DropDownOption*>& options,
                                             const wxString& typed)
{
    if (typed.empty()) {
        return nullptr;
    }
    const wxString prefix = typed.Lower();
    for (DropDownOption* option : options) {
        if (option != nullptr && option->getTitle().Lower().StartsWith(prefix)) {
            return option;
        }
    }
    return nullptr;
}
