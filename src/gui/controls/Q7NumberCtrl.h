#pragma once

#include "gui/controls/Q7TextCtrl.h"

class wxFocusEvent;

/// A text field for a whole number in a range, right-aligned and shown through a printf format
/// ("%02d" by default). While typing, numbers above the range (and below the smaller of the
/// lower bound and 0) are replaced at once; the lower bound itself is enforced when the field
/// loses the focus, so that a number can be typed digit by digit. Main thread only.
class Q7NumberCtrl : public Q7TextCtrl {
public:
    Q7NumberCtrl(wxWindow* parent, int id, int number);

    /// Shows the number through the format, without a text event; not clamped.
    void setNumber(int number);
    /// The text read as a decimal integer (leading sign and digits; 0 without any).
    int getNumber() const;
    /// Sets both bounds; the shown number is not clamped again.
    void setNumberRange(int min, int max);
    int getMin() const { return m_minNumber; }
    int getMax() const { return m_maxNumber; }
    /// A printf format with one int argument; the number is shown again through it.
    void setFormat(const wxString& format);

protected:
    using Q7TextCtrl::onFocusLost;
    virtual void onFocusLost(wxFocusEvent& event);
    void onInput(wxCommandEvent& event) override;

private:
    int m_minNumber = 0;
    int m_maxNumber = 100;
    wxString m_format = "%02d";
};
