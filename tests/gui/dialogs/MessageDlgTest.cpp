/*
 * Exercises the message dialog from the question to the stored answer, and its layout. Most tests
 * arm a WhenShown or MessageAnswers helper first, because the static calls such as askIfYes()
 * return only once the dialog is answered. Whether a dialog came up at all is checked through
 * sawDialog() or the number of recorded messages. Answers can outlive a dialog in two ways: in the
 * preferences, under the hint key and the key with "_ACTION" added, or in an AnswerOnce scope,
 * which writes nothing to the preferences.
 */
#include "gui/dialogs/MessageDlg.h"

#include "gui/TextContrast.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageAnswers.h"
#include "gui/draw/WindowCapture.h"
#include "gui/styles/BaseSizes.h"
#include "services/transport/Q7Error.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::findShown;
using dialogtest::pressKey;
using dialogtest::WhenShown;

namespace {

class MessageDlgTest : public DialogTest {};

// Searches depth first and returns the first check box found, or null when the window holds none;
// the box may sit several panels deep.
Q7CheckBox* findCheckBox(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = dynamic_cast<Q7CheckBox*>(child)) {
            return box;
        }
        if (Q7CheckBox* inner = findCheckBox(child)) {
            return inner;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(MessageDlgTest, NeverShowAgainWithNoIsStoredAndAnswersWithoutDialog)
{
    {
        WhenShown<MessageDlg> answer([](MessageDlg* dialog) {
            Q7CheckBox* neverAgain = findCheckBox(dialog);
            ASSERT_NE(neverAgain, nullptr);
            // The click goes to the inner box, the part returned by getBox().
            click(neverAgain->getBox());
            EXPECT_TRUE(neverAgain->isChecked());
            click(dialog->findButton(wxID_NO));
        });
        EXPECT_FALSE(MessageDlg::askIfYes(nullptr, "Replace?", "TEST_HINT"));
        EXPECT_TRUE(answer.sawDialog());
    }
    const std::string file = prefsText();
    // Two entries are written: the hint key itself, and the chosen button's id, where 5104 is
    // wxID_NO.
    EXPECT_NE(file.find("TEST_HINT=1"), std::string::npos) << file;
    EXPECT_NE(file.find("TEST_HINT_ACTION=5104"), std::string::npos) << file;

    // From now on the stored answer comes back without a dialog; a dialog would be answered Yes.
    WhenShown<MessageDlg> yes([](MessageDlg* dialog) { click(dialog->findButton(wxID_YES)); });
    EXPECT_FALSE(MessageDlg::askIfYes(nullptr, "Replace?", "TEST_HINT"));
    EXPECT_EQ(MessageDlg::getSuppressedAnswer("TEST_HINT", MessageDlg::YES_NO), wxID_NO);
    EXPECT_FALSE(yes.sawDialog());
}

TEST_F(MessageDlgTest, SetKeyWithoutActionAnswersWithTheTypesDefault)
{
    // Sets the hint key alone, without a stored action, so each type has to fall back on its own
    // default.
    mainPrefs->ChangePref("SET_HINT", true);
    struct Case {
        const char* name;
        MessageDlg::Type type;
        int expected;
    };
    const Case cases[] = {
        {"info", MessageDlg::INFO, wxID_OK},
        {"question", MessageDlg::QUESTION, wxID_CANCEL},
        {"yes/no", MessageDlg::YES_NO, wxID_NO},
        {"custom", MessageDlg::CUSTOM, wxID_CANCEL},
    };
    // Would answer Yes, which is no case's expected value, so a dialog shown by mistake also fails
    // the comparison.
    WhenShown<MessageDlg> guard([](MessageDlg* dialog) { dialog->close(wxID_YES); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDlg dialog(nullptr, "Message", c.type);
        EXPECT_EQ(dialog.open("SET_HINT"), c.expected);
        EXPECT_EQ(MessageDlg::getSuppressedAnswer("SET_HINT", c.type), c.expected);
    }
    EXPECT_FALSE(MessageDlg::askIfYes(nullptr, "Question", "SET_HINT"));
    MessageDlg::notify("Shown?", "SET_HINT");
    EXPECT_FALSE(guard.sawDialog());
    // A key that was never set gives no answer at all, which is distinct from a default such as
    // wxID_OK.
    EXPECT_EQ(MessageDlg::getSuppressedAnswer("UNSET_HINT", MessageDlg::INFO), std::nullopt);
}

TEST_F(MessageDlgTest, EscapeAnswersNoAndIsNotRememberedWithoutTheBox)
{
    WhenShown<MessageDlg> escape([](MessageDlg* dialog) { pressKey(dialog, WXK_ESCAPE); });
    EXPECT_FALSE(MessageDlg::askIfYes(nullptr, "Replace?", "ESC_HINT"));
    EXPECT_TRUE(escape.sawDialog());
    // Only a ticked box stores an answer, so neither entry may exist.
    EXPECT_FALSE(mainPrefs->keyExists("ESC_HINT"));
    EXPECT_FALSE(mainPrefs->keyExists("ESC_HINT_ACTION"));
}

// Inside an answer scope the question of its key is shown once and every later one takes that
// answer; a question of another key is asked each time, and after the scope the key is asked
// again. A scope opened inside an answered one of the same key asks nothing either, and the
// question asked again while its dialog is open shows no second one.
TEST_F(MessageDlgTest, AnAnswerScopeAsksItsQuestionOnce)
{
    for (const int answer : {wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        const bool yes = answer == wxID_YES;
        // The first dialog's modal loop meets the question again before the user answers.
        std::optional<bool> askedWhileOpen;
        dialogtest::MessageAnswers user([&](const MessageDlg&, const wxString&) {
            // This handler runs for each dialog, but only the first one repeats the question. The
            // result is false in both rounds, even when the user is about to say Yes, because no
            // answer exists yet.
            if (!askedWhileOpen.has_value()) {
                askedWhileOpen = MessageDlg::askIfYes(nullptr, "Switch on?", "ONCE_HINT");
            }
            return answer;
        });
        {
            const MessageDlg::AnswerOnce scope("ONCE_HINT");
            EXPECT_EQ(scope.getAnswer(), std::nullopt);
            // Three calls and one dialog: the first call asks, the other two take the scope's
            // answer.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(MessageDlg::askIfYes(nullptr, "Switch on?", "ONCE_HINT"), yes);
            }
            EXPECT_EQ(scope.getAnswer(), std::optional<bool>(yes));
            EXPECT_EQ(askedWhileOpen, std::optional<bool>(false)) << "no second dialog over it";
            EXPECT_EQ(user.messages.size(), 1U);
            {
                // The inner scope takes over the outer answer, so the message count stays at one.
                const MessageDlg::AnswerOnce inner("ONCE_HINT");
                EXPECT_EQ(MessageDlg::askIfYes(nullptr, "Switch on?", "ONCE_HINT"), yes);
            }
            EXPECT_EQ(user.messages.size(), 1U);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(MessageDlg::askIfYes(nullptr, "Other?", "OTHER_HINT"), yes);
                EXPECT_EQ(MessageDlg::askIfYes(nullptr, "Unkeyed?"), yes);
            }
            // One dialog for the scoped key plus two rounds of two questions, one with another key
            // and one without a key: 1 + 2 * 2 = 5.
            EXPECT_EQ(user.messages.size(), 5U);
        }
        // The scope has ended, so its answer is gone and the same key brings up the sixth dialog.
        EXPECT_EQ(MessageDlg::askIfYes(nullptr, "Switch on?", "ONCE_HINT"), yes);
        EXPECT_EQ(user.messages.size(), 6U);
        EXPECT_FALSE(mainPrefs->keyExists("ONCE_HINT"));
    }
}

TEST_F(MessageDlgTest, ParagraphsBecomeLabelsWithSpacersBetween)
{
    MessageDlg dialog(nullptr, "First line\n\nSecond <em>word</em> <b>bold</b>\n",
                      MessageDlg::INFO);
    // The blank line and the trailing break add no labels of their own.
    ASSERT_EQ(dialog.getLabels().size(), 2u);
    EXPECT_EQ(dialog.getLabels()[0]->getLabelText(), "First line");
    EXPECT_EQ(dialog.getLabels()[1]->getLabelText(), "Second <em>word</em> bold");

    // Top margin, first line, spacer of 10, second line; the control margin and the buttons
    // lie below them, outside the part that scrolls on a low screen.
    wxSizer* sizer = dialog.getControlPanel()->GetSizer();
    ASSERT_EQ(sizer->GetItemCount(), 4u);
    EXPECT_TRUE(sizer->GetItem(2)->IsSpacer());
    EXPECT_EQ(sizer->GetItem(2)->GetSize().y, 10);
    // New content goes after the four existing items, at index 4.
    EXPECT_EQ(dialog.getInsertIndex(), 4);

    dialog.addLabel("A bullet line", ZERO_BASE, true);
    EXPECT_EQ(dialog.getLabels().size(), 3u);
    // One more label adds two sizer items, 4 + 2 = 6.
    EXPECT_EQ(sizer->GetItemCount(), 6u);
}

TEST_F(MessageDlgTest, CustomButtonRowAndEscapeCloseWithCancel)
{
    MessageDlg dialog(nullptr,
                      "Save the changes to the project before it closes? Otherwise the "
                      "changes since the last save are lost.",
                      MessageDlg::CUSTOM);
    Q7Button* save = dialog.addSaveButton();
    // The space between the two calls is what pushes the cancel button away from the save button
    // to the right end.
    dialog.addButtonSpace();
    Q7Button* cancel = dialog.addCancelButton();
    EXPECT_EQ(dialog.findButton(wxID_SAVE), save);
    // An id without a button gives null, as this CUSTOM dialog was given no OK button.
    EXPECT_EQ(dialog.findButton(wxID_OK), nullptr);

    WhenShown<MessageDlg> check([&](MessageDlg* shown) {
        const wxRect row = save->GetParent()->GetClientRect();
        EXPECT_EQ(save->GetPosition().x, 0);
        // The cancel button sits at the right end, before its own right border.
        EXPECT_GT(cancel->GetPosition().x, save->GetRect().GetRight() + 20);
        EXPECT_LE(cancel->GetRect().GetRight(), row.GetRight());
        // Together with the line above, this allows a gap of at most 12 pixels at the right end.
        EXPECT_GE(cancel->GetRect().GetRight(), row.GetRight() - 12);
        pressKey(shown, WXK_ESCAPE);
    });
    EXPECT_EQ(dialog.open(wxString()), wxID_CANCEL);
    EXPECT_TRUE(check.sawDialog());
}

TEST_F(MessageDlgTest, LongTextIsWiderThanHighAndErrorsShowTitleAndMessage)
{
    // One paragraph of 40 * 33 = 1320 characters without a line break, so the dialog alone decides
    // where it wraps.
    wxString text;
    for (int i = 0; i < 40; ++i) {
        text += "Several words of a long message. ";
    }
    WhenShown<MessageDlg> measure([](MessageDlg* dialog) {
        const wxSize label = dialog->getLabels()[0]->GetSize();
        // The cast avoids integer division: a label of 500 x 200 gives 2.5, inside the limits of
        // 1.5 and 4.
        const double ratio = static_cast<double>(label.x) / label.y;
        EXPECT_GT(ratio, 1.5) << label.x << "x" << label.y;
        EXPECT_LT(ratio, 4.0) << label.x << "x" << label.y;
        click(dialog->findButton(wxID_OK));
    });
    MessageDlg::notify(text, wxString());
    EXPECT_TRUE(measure.sawDialog());

    WhenShown<MessageDlg> error([](MessageDlg* dialog) {
        // The error's title and message arrive as two separate labels, in that order.
        ASSERT_EQ(dialog->getLabels().size(), 2u);
        EXPECT_EQ(dialog->getLabels()[0]->getLabelText(), "Upload failed");
        EXPECT_EQ(dialog->getLabels()[1]->getLabelText(), "The server did not answer.");
        click(dialog->findButton(wxID_OK));
    });
    MessageDlg::notifyQ7Error(Q7Error("Upload failed", "The server did not answer."));
    EXPECT_TRUE(error.sawDialog());
}

TEST_F(MessageDlgTest, TheWebLinkOfANoticeReadsOnTheDarkDialog)
{
    textcontrast::Measured seen;
    WhenShown<MessageDlg> notice([&seen](MessageDlg* dialog) {
        // The native link draws into its dialog: its place in a picture of the dialog.
        if (wxWindow* link = dialog->FindWindowByName("hyperlink", dialog)) {
            // A pointer resting on the link would show its hovered colour in the picture.
            WindowCapture::movePointerAway();
            const wxImage picture = WindowCapture::captureWhenSettled(dialog, 3000);
            // The picture starts at the dialog's client origin, so the link's screen position is
            // converted to that origin before it is cut out.
            const wxRect place(dialog->ScreenToClient(link->GetScreenPosition()), link->GetSize());
            // GetSubImage() needs a rectangle that lies wholly inside the image. Otherwise `seen`
            // keeps its initial state and the `found` check below reports it.
            if (picture.IsOk() && wxRect(picture.GetSize()).Contains(place)) {
                seen = textcontrast::measure(picture.GetSubImage(place));
            }
        }
        // Stands outside the search for the link so that the dialog closes even when no link was
        // found.
        click(dialog->findButton(wxID_OK));
    });
    MessageDlg::notifyWithLink(nullptr, "Read more about the exchange format.",
                               "https://example.org/exchange", wxString());
    ASSERT_TRUE(notice.sawDialog());
    ASSERT_TRUE(seen.found) << "no picture of the link";
    EXPECT_GE(seen.ratio, Contrast::MINIMUM_RATIO) << seen.describe();
    // The link's colour, not the white of its hovered form, is what was measured.
    EXPECT_NE(seen.text, *wxWHITE) << seen.describe();
}
