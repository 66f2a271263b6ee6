/*
 * Runs the password rules panel and its live check against a fake two-rule policy on a real worker
 * thread. A check starts from a typing pause, from leaving the field or from a direct call; the
 * worker answers, and the main loop hands the result back, which updates the panel and raises
 * `applied`. That counter is what the tests wait on, so those that expect an answer run inside the
 * main loop. To prove that an answer was dropped, they hold the policy, change the state, release
 * it and drain the worker before looking at the counter.
 */
#include "gui/account/PasswordPolicyPanel.h"

#include "AccountTestSupport.h"
#include "gui/account/PasswordPolicyLiveCheck.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/styles/Colours.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

using accounttest::BULLET;
using accounttest::CHECK;
using accounttest::CROSS;
using accounttest::FakePolicy;
using accounttest::FakePolicyWorker;
using dialogtest::settle;
using dialogtest::waitFor;

TEST(PasswordPolicyPanelLines, EachLineGetsThePrefixAndABlank)
{
    struct Case {
        std::vector<wxString> lines;
        wxString expected;
    };
    // An empty list gives an empty text, but an empty line still gets its mark and blank. Line
    // breaks stand between lines only, with none after the last.
    const Case cases[] = {
        {{}, ""},
        {{"A"}, CHECK + " A"},
        {{"A", "B"}, CHECK + " A\n" + CHECK + " B"},
        {{"", "B"}, CHECK + " \n" + CHECK + " B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PasswordPolicyPanel::toLines(c.lines, CHECK), c.expected);
    }
}

// A shown frame with the password field, the panel and a second field that exists to take the
// focus away. The fixture forwards the field's events to the live check itself, as the owning form
// would.
class PasswordPolicyPanelTest : public dialogtest::DialogTest {
protected:
    PasswordPolicyPanelTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "policy", wxPoint(40, 40), wxSize(420, 360)))
    {
        frame->SetBackgroundColour(wxColour(40, 44, 52));
        field = new Q7TextCtrl(frame, 201, wxString(), wxTE_PASSWORD | wxTE_PROCESS_ENTER);
        other = new Q7TextCtrl(frame, 202);
        panel = new PasswordPolicyPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field, 0, wxEXPAND | wxALL, 8);
        sizer->Add(panel, 0, wxEXPAND | wxALL, 8);
        sizer->Add(other, 0, wxEXPAND | wxALL, 8);
        frame->SetSizer(sizer);
        check = std::make_unique<PasswordPolicyLiveCheck>(
            panel, field,
            [this] {
                // Counts the results that got through. The new layout is needed because the panel
                // changes its size or visibility with each of them.
                ++applied;
                frame->Layout();
            },
            &fake.worker);
        field->getTextCtrl()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            // A test may destroy the check while the field lives on and still sends events.
            if (check) {
                check->onPasswordChanged();
            }
            event.Skip();
        });
        field->getTextCtrl()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            if (check) {
                check->onPasswordFocusLost();
            }
            event.Skip();
        });
        controlstest::showAndActivate(frame);
    }
    ~PasswordPolicyPanelTest() override
    {
        // The check was given plain pointers to the panel and the field, so it has to go before
        // the frame that owns them.
        check.reset();
        frame->Destroy();
    }

    // Asks a fresh policy on the calling thread, so nothing is held back and
    // `fake.policy.tested()` stays as it was. For "abc1" the digit rule is matched and the length
    // rule is missing, as it has only four characters.
    PasswordPolicyValidationResult answer(const wxString& password)
    {
        return FakePolicy().check(password);
    }
    bool focusField() { return controlstest::focusAndWait(field->getTextCtrl()); }

    FakePolicyWorker fake;
    wxFrame* frame;
    Q7TextCtrl* field;
    Q7TextCtrl* other;
    PasswordPolicyPanel* panel;
    std::unique_ptr<PasswordPolicyLiveCheck> check;
    int applied = 0;
};

TEST_F(PasswordPolicyPanelTest, ViewShowsNeutralTestedAndHiddenStates)
{
    // The empty text fails both rules, yet the flag puts them into the neutral list instead of the
    // missing one.
    panel->updateView(answer(""), true);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->getNeutralLabel()->IsShown());
    EXPECT_FALSE(panel->getMissingLabel()->IsShown());
    EXPECT_FALSE(panel->getMatchedLabel()->IsShown());
    EXPECT_EQ(panel->getNeutralLabel()->getLabelText(),
              BULLET + " At least 8 characters\n" + BULLET + " At least one digit");
    EXPECT_EQ(panel->getNeutralLabel()->getTextColour(), PASSWORD_POLICY_NEUTRAL_CLR);

    panel->updateView(answer("abc1"), false);
    EXPECT_FALSE(panel->getNeutralLabel()->IsShown());
    EXPECT_EQ(panel->getMissingLabel()->getLabelText(), CROSS + " At least 8 characters");
    EXPECT_EQ(panel->getMatchedLabel()->getLabelText(), CHECK + " At least one digit");
    EXPECT_EQ(panel->getMissingLabel()->getTextColour(), DIALOG_VALIDATION_ERROR_CLR);
    EXPECT_EQ(panel->getMatchedLabel()->getTextColour(), PASSWORD_POLICY_MATCHED_CLR);

    // Every rule met but not valid: the hints stand in the missing list.
    PasswordPolicyValidationResult hinted;
    hinted.answered = true;
    hinted.rules = hinted.matchedRules = {"R"};
    hinted.missingRules = {"Too common"};
    panel->updateView(hinted, false);
    EXPECT_EQ(panel->getMissingLabel()->getLabelText(), CROSS + " Too common");
    EXPECT_EQ(panel->getMatchedLabel()->getLabelText(), CHECK + " R");

    // Empty lists leave the title with empty labels.
    PasswordPolicyValidationResult empty;
    // An answer without rules keeps the panel visible, unlike the result without an answer below,
    // which hides it.
    empty.answered = true;
    panel->updateView(empty, false);
    EXPECT_TRUE(panel->getTitleLabel()->IsShown());
    EXPECT_TRUE(panel->getMissingLabel()->getLabelText().empty());
    EXPECT_TRUE(panel->getMatchedLabel()->getLabelText().empty());

    panel->updateView(PasswordPolicyValidationResult(), false);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(PasswordPolicyPanelTest, TypingChecksOnceAfterThePauseAndShowsTheResult)
{
    accounttest::inMainLoop([&] {
        ASSERT_TRUE(focusField());
        wxUIActionSimulator simulator;
        simulator.Text("abc1");
        // Simulated keys arrive through the display, so the text has to be complete before the
        // timer and the answer are judged.
        ASSERT_TRUE(waitFor([&] { return field->GetValue() == "abc1"; }));
        EXPECT_TRUE(check->isTimerRunning());
        ASSERT_TRUE(waitFor([&] { return applied == 1; }));
        // Four keys changed the text, but only the finished text was tested.
        EXPECT_EQ(fake.policy.tested(), std::vector<wxString>{"abc1"});
        EXPECT_TRUE(panel->IsShown());
        EXPECT_EQ(panel->getMissingLabel()->getLabelText(), CROSS + " At least 8 characters");
        EXPECT_TRUE(check->isPolicyChecked());
        EXPECT_FALSE(check->isPolicyValid());
        EXPECT_FALSE(check->allowsSubmit());

        // Appended to "abc1" this makes eight characters with digits, which meets both rules.
        simulator.Text("2345");
        ASSERT_TRUE(waitFor([&] { return field->GetValue() == "abc12345"; }));
        // The old answer no longer counts while the new text waits.
        EXPECT_FALSE(check->allowsSubmit());
        ASSERT_TRUE(waitFor([&] { return applied == 2; }));
        EXPECT_TRUE(check->isPolicyValid());
        EXPECT_TRUE(check->allowsSubmit());
        EXPECT_EQ(fake.policy.tested().size(), 2U);
        accounttest::screenshot(frame, "password_policy_panel.png");
    });
}

TEST_F(PasswordPolicyPanelTest, LeavingTheFieldChecksAtOnceAlsoWithoutAChange)
{
    accounttest::inMainLoop([&] {
        ASSERT_TRUE(focusField());
        field->changeValue("abc");
        ASSERT_TRUE(controlstest::focusAndWait(other->getTextCtrl()));
        ASSERT_TRUE(waitFor([&] { return applied == 1; }, 300));
        EXPECT_EQ(fake.policy.tested(), std::vector<wxString>{"abc"});

        ASSERT_TRUE(focusField());
        // Puts the caret behind "abc", so that the key appends and the tested text becomes "abcd".
        field->getTextCtrl()->SetInsertionPointEnd();
        wxUIActionSimulator().Text("d");
        // The pause must be running when the focus leaves, or stopping it would prove nothing.
        ASSERT_TRUE(waitFor([&] { return check->isTimerRunning(); }));
        ASSERT_TRUE(controlstest::focusAndWait(other->getTextCtrl()));
        EXPECT_FALSE(check->isTimerRunning());
        ASSERT_TRUE(waitFor([&] { return applied == 2; }));
        // The stopped timer must not check again within its delay: a check that does not come
        // cannot be awaited.
        settle(PasswordPolicyLiveCheck::DELAY_MS + 100);
        EXPECT_EQ(fake.policy.tested(), (std::vector<wxString>{"abc", "abcd"}));
    });
}

TEST_F(PasswordPolicyPanelTest, StaleResultsAreDropped)
{
    accounttest::inMainLoop([&] {
        // A result for a text that has changed since.
        fake.policy.hold(true);
        field->changeValue("abc");
        check->validatePasswordPolicyNow();
        // The policy records a text before it blocks, so from here on the check is known to be in
        // flight.
        ASSERT_TRUE(waitFor([&] { return fake.policy.tested().size() == 1; }));
        field->changeValue("abcd");
        fake.policy.hold(false);
        // Once drained, the result has been delivered, so a count of zero means dropped and not
        // merely late.
        fake.drain();
        EXPECT_EQ(applied, 0);
        EXPECT_FALSE(panel->IsShown());

        // The same text typed again before the answer: its number is no longer the newest.
        fake.policy.hold(true);
        field->changeValue("abc");
        check->validatePasswordPolicyNow();
        // The list still holds the text of the first part, hence two.
        ASSERT_TRUE(waitFor([&] { return fake.policy.tested().size() == 2; }));
        field->changeValue("abcd");
        check->validatePasswordPolicyNow();
        // The field matches the first request again, so comparing texts alone would accept its
        // answer. The second answer, for "abcd", fails on the text.
        field->changeValue("abc");
        fake.policy.hold(false);
        fake.drain();
        EXPECT_EQ(applied, 0);

        // A check in flight when the form closes changes nothing.
        fake.policy.hold(true);
        check->validatePasswordPolicyNow();
        // The text is unchanged and the request is the newest, so only the stop can keep this
        // answer out.
        check->stop();
        fake.policy.hold(false);
        fake.drain();
        EXPECT_EQ(applied, 0);
        EXPECT_FALSE(check->isPolicyChecked());
    });
}

TEST_F(PasswordPolicyPanelTest, ResultAfterTheOwnerIsGoneIsNeverApplied)
{
    accounttest::inMainLoop([&] {
        fake.policy.hold(true);
        field->changeValue("abc");
        check->validatePasswordPolicyNow();
        ASSERT_TRUE(waitFor([&] { return fake.policy.tested().size() == 1; }));
        // Only the check goes; the panel stays, so the test can see that the late answer leaves it
        // hidden.
        check.reset();
        fake.policy.hold(false);
        fake.drain();
        EXPECT_EQ(applied, 0);
        EXPECT_FALSE(panel->IsShown());
    });
}

TEST_F(PasswordPolicyPanelTest, UnreachableServiceHidesThePanelAndHoldsNothingBack)
{
    accounttest::inMainLoop([&] {
        // The empty field gives an answered, neutral state first, so the next step shows that a
        // missing answer clears it.
        check->validatePasswordPolicyNow();
        ASSERT_TRUE(waitFor([&] { return applied == 1; }));
        EXPECT_TRUE(panel->getNeutralLabel()->IsShown());

        fake.policy.setAnswering(false);
        field->changeValue("abc");
        check->validatePasswordPolicyNow();
        // A result without an answer is applied too, which is how the panel gets hidden.
        ASSERT_TRUE(waitFor([&] { return applied == 2; }));
        EXPECT_FALSE(panel->IsShown());
        EXPECT_FALSE(check->isPolicyChecked());
        // Without an answer there is no verdict, and the form must stay usable.
        EXPECT_TRUE(check->allowsSubmit());
    });
}

}  // namespace
