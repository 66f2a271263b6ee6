/*
 * Covers form fields on a frame that is never shown: a number field with limits, a captioned text
 * field with an error line, two validators and a panel the keyboard skips. With no real input,
 * typing and focus loss are imitated by calls on the native text control. Text events bubble up to
 * the frame, where the fixture counts them to tell silent changes from reported ones.
 */
#include "gui/controls/EmailValidator.h"
#include "gui/controls/NoKeyPanel.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "gui/controls/Q7NumberCtrl.h"

#include "ControlsTestSupport.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

class FormControlsTest : public ::testing::Test {
protected:
    FormControlsTest()
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, wxID_ANY, "forms", wxDefaultPosition, {400, 300});
        frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            ++texts;
            event.Skip();
        });
    }
    ~FormControlsTest() override { frame->Destroy(); }

    /// What typing does to the field: the native field reports the new text.
    static void typeText(Q7NumberCtrl& field, const wxString& text)
    {
        // `SetValue()` sends a text event as typing would; `ChangeValue()` would not, and the
        // limits would go untested.
        field.getTextCtrl()->SetValue(text);
    }

    /// The native field losing the keyboard focus.
    static void loseFocus(Q7NumberCtrl& field)
    {
        // The frame is not on screen, so the focus event is built by hand and handled before the
        // call returns.
        wxFocusEvent event(wxEVT_KILL_FOCUS, field.getTextCtrl()->GetId());
        event.SetEventObject(field.getTextCtrl());
        field.getTextCtrl()->HandleWindowEvent(event);
    }

    wxFrame* frame;
    int texts = 0;
};

TEST_F(FormControlsTest, NumberLimitsWhileTypingAndOnFocusLoss)
{
    // The default format pads to two digits, so 5 is shown as "05".
    auto* number = new Q7NumberCtrl(frame, wxID_ANY, 5);
    EXPECT_EQ(number->GetValue(), "05");
    EXPECT_EQ(number->getNumber(), 5);
    EXPECT_TRUE(number->getTextCtrl()->HasFlag(wxTE_RIGHT));

    struct Case {
        const char* name;
        int min;
        int max;
        const char* typed;
        const char* whileTyping;
        const char* afterLeaving;
    };
    // With 10 to 20, "1" may still become 15, so it is raised to "10" only on leaving. 250 is over
    // 100 and -9 is under -5, and more digits would only take them further out, so both are
    // replaced at once. An empty text counts as 0: it stays empty when 0 is allowed but becomes
    // "03" when the minimum is 3.
    const Case cases[] = {
        {"a positive lower bound waits for the focus loss", 10, 20, "1", "1", "10"},
        {"above the range is replaced at once", 0, 100, "250", "100", "100"},
        {"below a negative lower bound is replaced at once", -5, 5, "-9", "-5", "-5"},
        {"a number inside the range keeps its text", 0, 100, "7", "7", "7"},
        {"an empty text reads as 0", 0, 100, "", "", ""},
        {"an empty text is raised to a positive lower bound", 3, 9, "", "", "03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        number->setNumberRange(c.min, c.max);
        // Reset after the range is set, so that only events from the typing below are counted.
        texts = 0;
        typeText(*number, c.typed);
        EXPECT_EQ(number->GetValue(), c.whileTyping);
        EXPECT_EQ(texts, 1);  // the replacement sends no second event
        loseFocus(*number);
        EXPECT_EQ(number->GetValue(), c.afterLeaving);
    }
    EXPECT_EQ(number->getMin(), 3);
    EXPECT_EQ(number->getMax(), 9);

    // The last case left the value at 3, and a new format rewrites the shown text at once.
    number->setFormat("%03d");
    EXPECT_EQ(number->GetValue(), "003");
}

TEST_F(FormControlsTest, LabeledFieldShowsItsErrorLineWithoutMovingAnything)
{
    auto* row = new Q7LabeledTextCtrl(frame, "Caption", Q7LabeledTextCtrl::LABEL_LEFT);
    auto* wide = new Q7LabeledTextCtrl(frame, "Hidden caption", Q7LabeledTextCtrl::WIDE);
    ASSERT_NE(row->getCaption(), nullptr);
    EXPECT_EQ(row->getCaption()->getLabelText(), "Caption");
    EXPECT_EQ(wide->getCaption(), nullptr);
    EXPECT_TRUE(row->getInput()->getTextCtrl()->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(row->getInput()->getBorder(), wxLEFT | wxRIGHT | wxTOP | wxBOTTOM);

    texts = 0;
    row->setValue("value");
    EXPECT_EQ(row->getValue(), "value");
    EXPECT_EQ(texts, 0);

    // The height with no error is the reference: if a short or a 400-character message changed it,
    // the fields below would shift.
    const int emptyHeight = row->getErrorLabel()->GetEffectiveMinSize().y;
    row->setErrorText("wrong");
    EXPECT_EQ(row->getErrorLabel()->getLabelText(), wxString::FromUTF8("\u2717 wrong"));
    EXPECT_EQ(row->getErrorLabel()->GetEffectiveMinSize().y, emptyHeight);
    row->setErrorText(wxString(wxT('x'), 400));
    EXPECT_EQ(row->getErrorLabel()->GetEffectiveMinSize().y, emptyHeight);  // one line at most
    row->clearErrorText();
    EXPECT_EQ(row->getErrorLabel()->getLabelText(), " ");
}

TEST_F(FormControlsTest, EmailAndNonEmptyValidators)
{
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    // `SetValidator()` stores a clone, so passing a temporary is fine.
    field->SetValidator(EmailValidator());
    auto* required = new wxTextCtrl(frame, wxID_ANY);
    required->SetValidator(NonEmptyValidator());

    struct Case {
        const char* text;
        bool email;
        bool nonEmpty;
    };
    // The last part of the domain needs at least two letters: "co" passes, while "c", "c0m" and
    // "12" fail. Surrounding spaces are not trimmed, so they spoil an address, and for the same
    // reason three spaces count as non-empty.
    const Case cases[] = {
        {"anna@example.org", true, true},
        {"ANNA.SMITH@EXAMPLE.ORG", true, true},
        {"a-b_c@sub.example.co", true, true},
        {"anna@example.c", false, true},
        {"anna@example.c0m", false, true},
        {"anna@example.12", false, true},
        {" anna@example.org", false, true},
        {"anna@example.org ", false, true},
        {"anna example.org", false, true},
        {"@example.org", false, true},
        {"anna@.org", false, true},
        {"anna@mail.example.org", true, true},
        {"   ", false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field->ChangeValue(c.text);
        required->ChangeValue(c.text);
        EXPECT_EQ(field->Validate(), c.email);
        EXPECT_EQ(required->Validate(), c.nonEmpty);
    }

    // Bound to something other than a native text field, both always fail.
    auto* button = new wxButton(frame, wxID_ANY, "anna@example.org");
    // The button's label is a valid address, so the failure comes from the kind of window and not
    // from the text.
    button->SetValidator(EmailValidator());
    EXPECT_FALSE(button->GetValidator()->Validate(frame));
    button->SetValidator(NonEmptyValidator());
    EXPECT_FALSE(button->GetValidator()->Validate(frame));

    // A clone checks the same window.
    std::unique_ptr<wxObject> clone(field->GetValidator()->Clone());
    // `clone` keeps ownership; `copy` only gives typed access, and the cast also proves that
    // cloning kept the class.
    auto* copy = dynamic_cast<EmailValidator*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWindow(), field);
}

TEST_F(FormControlsTest, NoKeyPanelIsSkippedByTheKeyboard)
{
    auto* panel = new NoKeyPanel(frame);
    EXPECT_FALSE(panel->AcceptsFocusFromKeyboard());
    // The panel refuses keyboard focus for itself, yet keeps the flag that lets Tab move among its
    // children.
    EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
}

}  // namespace
