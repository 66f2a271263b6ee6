/*
 * Edits a number that is stored only as the text of the field: setNumber() formats it and
 * getNumber() parses it back. Limits work by writing a corrected number over the text, loosely on
 * input and strictly on focus loss.
 */
#include "gui/controls/Q7NumberCtrl.h"

#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

Q7NumberCtrl::Q7NumberCtrl(wxWindow* parent, int id, int number)
    : Q7TextCtrl(parent, id, "0", wxNO_BORDER | wxTE_PROCESS_ENTER)
{
    getTextCtrl()->SetWindowStyleFlag(getTextCtrl()->GetWindowStyleFlag() | wxTE_RIGHT);
    setNumber(number);
    getTextCtrl()->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    getTextCtrl()->Bind(wxEVT_KILL_FOCUS, &Q7NumberCtrl::onFocusLost, this);
}

void Q7NumberCtrl::setNumber(int number)
{
    changeFieldText(getTextCtrl(), wxString::Format(m_format, number));
}

int Q7NumberCtrl::getNumber() const
{
    return wxAtoi(GetValue());
}

void Q7NumberCtrl::setNumberRange(int min, int max)
{
    m_minNumber = min;
    m_maxNumber = max;
}

void Q7NumberCtrl::setFormat(const wxString& format)
{
    m_format = format;
    // The text is parsed and written anew: under "%03d" a shown 07 becomes 007.
    setNumber(getNumber());
}

void Q7NumberCtrl::onInput(wxCommandEvent& event)
{
    if (!IsThisEnabled()) {
        return;
    }
    Q7TextCtrl::onInput(event);
    int number = getNumber();
    // With a range of 10 to 50, a 3 must survive on the way to 35, so the limit here is 0; with -5
    // to 5 it is -5.
    const int lowest = std::min(m_minNumber, 0);
    if (number < lowest) {
        number = lowest;
        setNumber(number);
    }
    if (number > m_maxNumber) {
        setNumber(m_maxNumber);
    }
}

void Q7NumberCtrl::onFocusLost(wxFocusEvent& event)
{
    const int number = getNumber();
    if (number < m_minNumber) {
        setNumber(m_minNumber);
    } else if (number > m_maxNumber) {
        setNumber(m_maxNumber);
    }
    onFocusLost();
    // The native field finishes its own focus handling (input methods, selection).
    event.Skip();
}
