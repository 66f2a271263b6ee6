#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class Q7ExtendedLabel;
struct PasswordPolicyValidationResult;

/// Shows the outcome of a password-policy check under a form's password field: a title and,
/// for the empty password, all rules with bullets (neutral); else the rules not met (or the
/// service's hints) with crosses and the rules met with check marks. Hidden at construction and
/// after an unanswered check. The rule texts come from the service and are shown as received.
/// Main thread only.
class PasswordPolicyPanel : public wxPanel {
public:
    /// Built hidden, on the background colour of `parent`.
    explicit PasswordPolicyPanel(wxWindow* parent);

    /// The lines, each as `prefix`, a blank and the line, joined by "\n" (none at the end).
    static wxString toLines(const std::vector<wxString>& lines, const wxString& prefix);
    /// Applies one check's result; `emptyFlag` tells that the empty password was tested.
    void updateView(const PasswordPolicyValidationResult& result, bool emptyFlag);

    Q7ExtendedLabel* getTitleLabel() const { return m_titleLabel; }
    Q7ExtendedLabel* getMissingLabel() const { return m_missingLabel; }
    Q7ExtendedLabel* getMatchedLabel() const { return m_matchedLabel; }
    Q7ExtendedLabel* getNeutralLabel() const { return m_neutralLabel; }

private:
    Q7ExtendedLabel* createLabel(const wxString& text, const wxColour& colour, bool list);

    Q7ExtendedLabel* m_titleLabel = nullptr;
    Q7ExtendedLabel* m_missingLabel = nullptr;
    Q7ExtendedLabel* m_matchedLabel = nullptr;
    Q7ExtendedLabel* m_neutralLabel = nullptr;
};
