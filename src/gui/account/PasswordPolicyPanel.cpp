/*
 * Builds a column of one title and three list labels and fills them from a policy result. The
 * labels are created once and reused: `updateView` switches between the neutral list and the
 * missing and matched lists by showing and hiding them, and `toLines` turns each rule list into
 * the text of a single label.
 */
#include "gui/account/PasswordPolicyPanel.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/styles/Colours.h"
#include "gui/styles/FontName.h"
#include "services/account/PasswordPolicyService.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

namespace {

const wxString POLICY_BULLET = wxString::FromUTF8("\u2022");
const wxString POLICY_CROSS = wxString::FromUTF8("\u2717");
const wxString POLICY_CHECK_MARK = wxString::FromUTF8("\u2713");
constexpr int POLICY_LABEL_GAP = 2;

}  // namespace

PasswordPolicyPanel::PasswordPolicyPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    SetBackgroundColour(parent->GetBackgroundColour());
    m_titleLabel =
        createLabel(languageStringOrKey("Q7_PASSWORD_POLICY_TITLE"), DIALOG_TEXT_CLR, false);
    m_missingLabel = createLabel(wxString(), DIALOG_VALIDATION_ERROR_CLR, true);
    m_matchedLabel = createLabel(wxString(), PASSWORD_POLICY_MATCHED_CLR, true);
    m_neutralLabel = createLabel(wxString(), PASSWORD_POLICY_NEUTRAL_CLR, true);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_titleLabel, 0, wxEXPAND | wxBOTTOM, POLICY_LABEL_GAP);
    sizer->Add(m_missingLabel, 0, wxEXPAND | wxBOTTOM, POLICY_LABEL_GAP);
    sizer->Add(m_matchedLabel, 0, wxEXPAND | wxBOTTOM, POLICY_LABEL_GAP);
    sizer->Add(m_neutralLabel, 0, wxEXPAND);
    SetSizer(sizer);
    Hide();
}

Q7ExtendedLabel* PasswordPolicyPanel::createLabel(const wxString& text, const wxColour& colour,
                                                  bool list)
{
    auto* label = new Q7ExtendedLabel(this, text);
    label->setFont(FONT_4);
    label->setTextColor(colour);
    // The list labels receive text with line breaks from `toLines`, so they must accept several
    // lines; the title is a single line.
    if (list) {
        label->setMultiline(true);
        label->setExpandedBySizer(true);
    }
    return label;
}

wxString PasswordPolicyPanel::toLines(const std::vector<wxString>& lines, const wxString& prefix)
{
    wxString text;
    for (const wxString& line : lines) {
        // The break goes before each line but the first, so none trails. With the prefix "-", the
        // lines "a" and "b" become "- a\n- b"; an empty list gives an empty text.
        if (!text.empty()) {
            text += "\n";
        }
        text += prefix + " " + line;
    }
    return text;
}

void PasswordPolicyPanel::updateView(const PasswordPolicyValidationResult& result, bool emptyFlag)
{
    // Without an answer there are no rules to show, so the whole panel goes and the labels keep
    // their old texts unseen.
    if (!result.answered) {
        Hide();
        return;
    }
    Show();
    m_titleLabel->Show();
    // The labels keep their visibility from the previous result, so each branch must hide what the
    // other one shows. The empty password lists `rules` as a whole instead of marking every rule
    // as missed.
    if (emptyFlag) {
        m_missingLabel->Hide();
        m_matchedLabel->Hide();
        m_neutralLabel->Show();
        m_neutralLabel->setLabel(toLines(result.rules, POLICY_BULLET), true);
        return;
    }
    m_neutralLabel->Hide();
    m_missingLabel->Show();
    m_matchedLabel->Show();
    m_missingLabel->setLabel(toLines(result.missingRules, POLICY_CROSS));
    m_matchedLabel->setLabel(toLines(result.matchedRules, POLICY_CHECK_MARK));
    Layout();
}
