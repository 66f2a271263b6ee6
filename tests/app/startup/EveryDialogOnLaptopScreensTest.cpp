// Every dialog of the program on laptop screens (1366 × 768 and 1024 × 700), each filled with
// as much as it holds in use: the whole dialog lies in the screen's work area, each of its
// buttons outside a scrolling part lies in the screen, uncut by the windows it is shown in, and a
// click of the real pointer on its Cancel, OK or close button closes it. Each screen is a virtual
// display of that size started for the test; the test program runs again on it as a child.
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "commands/MnemonicCommand.h"
#include "commands/PersonCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Mnemonic.h"
#include "data/Mnemonics.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XMessage.h"
#include "data/Text.h"
#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/account/Q7XMessageDlg.h"
#include "gui/account/Q7XPasswordLossDlg.h"
#include "gui/account/Q7XRegisterDlg.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/accountprefs/AvvDetailsDlg.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/ColourDlg.h"
#include "gui/dialogs/LanguageDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/AIImpulsePromptDlg.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/jobs/Q7XFailuresDlg.h"
#include "gui/managers/AIDialogEditDlg.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/player/MediaSettingsDlg.h"
#include "gui/popups/FusionProjectDifferenceDlg.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/styles/BaseSizes.h"
#include "services/account/dto/AvvDto.h"
#include "services/transport/Q7Error.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/EventWaits.h"
#include "support/LaptopScreens.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Written into the environment of each child run by RunOnTheirScreens and read back in SetUp. Both
// use this one constant, since a differing name would leave the fixture without a screen and its
// test would skip.
constexpr const char* SCREEN_VARIABLE = "Q7_EVERY_DIALOG_SCREEN";

/// The id of the close button in the corner of the service's dialogs.
constexpr int CORNER_CLOSE_ID = 5001;

// The empty line goes before each paragraph but the first, so count 2 and "A" give "1. A", an
// empty line and "2. A", with nothing trailing. A count of 0 gives an empty text.
wxString paragraphs(int count, const char* what)
{
    wxString text;
    for (int i = 1; i <= count; ++i) {
        text += wxString::Format("%s%d. %s", i > 1 ? "\n\n" : "", i, what);
    }
    return text;
}

// `what` goes into the markup as it stands, so it must not contain characters such as < or &. A
// count of 0 leaves the heading alone.
wxString htmlParagraphs(int count, const char* what)
{
    wxString html = "<html><body><h3>Terms</h3>";
    for (int i = 1; i <= count; ++i) {
        html += wxString::Format("<p>%d. %s</p>", i, what);
    }
    return html + "</body></html>";
}

// Only the title depends on `number`; date and body are the same in each message.
Q7XMessage news(int number)
{
    Q7XMessage made;
    made.setDate("05.03.2026");
    made.setTitle(wxString::Format("News %d", number).ToStdString());
    made.setMessage("Recordings of up to two hours are now transcribed within the hour, and the "
                    "transcripts name who spoke.");
    return made;
}

void openPlainly(wxWindow* window)
{
    // Fits dialogs whose open() needs no arguments; a case whose dialog needs some brings its own
    // function. The test has called setModal(false) before, so that this call returns while the
    // dialog is still shown.
    Q7DialogBase::fromWindow(window)->open();
}

using ButtonOf = std::function<Q7Button*(wxWindow* dialog)>;

// Declared ahead because labelled() calls it, while its definition needs collectButtons further
// down.
Q7Button* closeButtonOf(wxWindow* dialog, const wxString& label);

/// The shown button with `label`.
ButtonOf labelled(const wxString& label)
{
    // The label is captured by copy, because the returned function lives on in the static list of
    // cases. The search runs when that function is called, which must be after the dialog has
    // opened: hidden buttons are not found.
    return [label](wxWindow* dialog) { return closeButtonOf(dialog, label); };
}

/// The close button in the dialog's corner.
ButtonOf corner()
{
    // An empty label makes closeButtonOf compare ids with CORNER_CLOSE_ID instead of label texts.
    return labelled(wxString());
}

/// One dialog: how it is made (hidden, over `parent`), how it opens, and the button whose click
/// closes it (none: the dialog has no such button and Escape closes it).
struct DialogCase {
    // Names the case in the trace of a failure and in the file name of its picture: "code" becomes
    // dialog-code-1024x700.
    const char* name;
    // Runs when the test reaches the case, not when the list is built, so shownProject() is
    // already set by then. The test destroys the returned window at the end of the case.
    std::function<wxWindow*(wxFrame* parent)> make;
    // An empty function means Escape. A function that is set but returns null is a failure of the
    // case, not a request for Escape.
    ButtonOf closer;
    // The cases are filled by position, so one that sets `picture` has to write out openPlainly
    // too, although it is the default.
    std::function<void(wxWindow*)> open = openPlainly;
    /// Pictured at 1024 × 700 (build/screenshots/dialog-<name>-1024x700.png).
    bool picture = false;
};

/// The project whose texts, codes and groups the edit dialogs show.
std::shared_ptr<Project>& shownProject()
{
    // Returned by reference so that SetUp can assign it and TearDown can reset it. The functions
    // in the static list of cases ask for it anew at each call and so never hold on to a project
    // of an earlier test.
    static std::shared_ptr<Project> project;
    return project;
}

/// A memo of `count` paragraphs for `memoable`, as the user writes one.
void addMemo(const std::shared_ptr<Memoable>& memoable, int count)
{
    std::vector<int> starts;
    std::wstring content;
    for (int i = 0; i < count; ++i) {
        // The offset is taken before the paragraph is appended, so it marks where that paragraph
        // begins. The sentence has 57 characters with its closing space, which gives 0, 57, 114
        // and so on.
        starts.push_back(static_cast<int>(content.size()));
        content += L"What the interviewees say about their first day at work. ";
    }
    DocumentCommand::createNewMemoCommand(memoable, content, starts)->execute();
}

// Each call asks for a text of its own in the shown project, so a memo or coding added for one
// case does not sit on the text of another. It needs shownProject() to be set.
std::shared_ptr<Text> longText()
{
    std::vector<std::wstring> paragraphs;
    for (int i = 1; i <= 200; ++i) {
        paragraphs.push_back(L"I was nervous on the first day, then it got better.");
    }
    return DocumentRegistry::createText(L"Interview with the night nurse", paragraphs,
                                        shownProject());
}

// The cases run in this order in one process and on one project: the codes, groups and texts that
// one case adds are still there for the later ones, until TearDown removes the project. A new case
// must not count on an empty project, and its `make` must return a window that is not yet shown.
const std::vector<DialogCase>& dialogCases()
{
    static const std::vector<DialogCase> cases = {
        {"message of 201 paragraphs",
         [](wxFrame* parent) {
             return new MessageDlg(parent, paragraphs(201, "A value could not be read."),
                                   MessageDlg::INFO);
         },
         labelled("OK"), openPlainly, true},
        {"question below 60 paragraphs",
         [](wxFrame* parent) {
             return new MessageDlg(parent, paragraphs(60, "A text will be replaced."),
                                   MessageDlg::QUESTION);
         },
         labelled("Cancel")},
        {"merge differences of 80 texts",
         [](wxFrame* parent) {
             // The dialog shows the lists for as long as it lives.
             static const auto project = ProjectRegistry::create();
             static FusionProjectDifferenceDlg::TextDifferences texts;
             static const FusionProjectDifferenceDlg::DialogDifferences dialogs;
             // The list is static and keeps its entries between calls; without this a second call
             // would show 160 texts instead of 80.
             texts.clear();
             for (int i = 1; i <= 80; ++i) {
                 texts.emplace_back(
                     std::make_shared<Text>(wxString::Format("Interview %d", i).ToStdWstring(),
                                            project),
                     "From paragraph 4");
             }
             return new FusionProjectDifferenceDlg(parent, texts, dialogs);
         },
         labelled("Cancel")},
        {"failures of 80 recordings",
         [](wxFrame* parent) {
             Q7Error error("Upload failed", "These recordings could not be sent:");
             wxString details;
             for (int i = 1; i <= 80; ++i) {
                 // The line break goes before each line but the first, so 80 recordings give
                 // exactly 80 lines and no empty one at the end.
                 details += wxString::Format("%sInterview %d.wav: the file is empty",
                                             i > 1 ? "\n" : "", i);
             }
             error.setDetails(details);
             return new Q7XFailuresDlg(parent, error);
         },
         labelled("OK"), openPlainly, true},
        {"preferences", [](wxFrame* parent) { return new PreferenceDlg(parent); }, nullptr},
        {"media settings", [](wxFrame* parent) { return MediaSettingsDlg::create(parent); },
         nullptr},
        {"colour", [](wxFrame* parent) { return new ColourDlg(parent, wxPoint(40, 40), *wxRED); },
         [](wxWindow* dialog) { return static_cast<ColourDlg*>(dialog)->getSwatches().front(); }},
        {"language", [](wxFrame*) { return new LanguageDlg(); }, labelled("English")},
        {"login", [](wxFrame* parent) { return Q7XLoginDlg::create(parent); }, corner()},
        {"registration", [](wxFrame* parent) { return Q7XRegisterDlg::create(parent); }, corner()},
        {"password loss", [](wxFrame* parent) { return Q7XPasswordLossDlg::create(parent); },
         corner()},
        {"verification", [](wxFrame* parent) { return Q7XVerificationDlg::create(parent); },
         corner(),
         [](wxWindow* window) {
             // This dialog is opened with arguments, which openPlainly cannot pass, hence the cast
             // to its real class.
             static_cast<Q7XVerificationDlg*>(window)->open("anna@example.org", 6,
                                                            "Confirm your account");
         }},
        {"terms of 60 paragraphs",
         [](wxFrame* parent) {
             return Q7XAcceptAgbDlg::create(
                 parent,
                 htmlParagraphs(60, "The service deletes the recordings after delivery.")
                     .ToStdString(),
                 true);
         },
         corner(), openPlainly, true},
        {"news of 30 messages",
         [](wxFrame* parent) {
             std::list<Q7XMessage> messages;
             for (int i = 1; i <= 30; ++i) {
                 messages.push_back(news(i));
             }
             return Q7XMessageDlg::create(parent, messages);
         },
         labelled("OK"), openPlainly, true},
        {"data processing agreement",
         [](wxFrame* parent) {
             // The long fields are what matters here: two of 12 paragraphs each and a contract of
             // 80, so that the dialog has far more to show than fits on the screen.
             AvvDto avv;
             avv.dateContract = "2026-03-07T10:00:00Z";
             avv.dataSubjects = paragraphs(12, "Interviewees and their relatives").ToStdString();
             avv.dataNature = paragraphs(12, "Names, living circumstances").ToStdString();
             avv.html = htmlParagraphs(80, "The processor processes the data only on instruction.")
                            .ToStdString();
             return AvvDetailsDlg::create(parent, avv);
         },
         labelled("OK"), openPlainly, true},
        {"code",
         [](wxFrame* parent) {
             CodeRegistry::create(shownProject()->getRootCode(), L"Coping", -1, true);
             // Takes the code that the line above has just created; creating another one in
             // between would hand the dialog the wrong code.
             const auto code = CodeRegistry::getRecent();
             // Added before setCode(), so that the dialog receives a code that already has its
             // long memo.
             addMemo(code, 40);
             auto* dialog = new CodeEditDlg(*wxRED, parent);
             dialog->setCode(code);
             return dialog;
         },
         labelled("OK"), openPlainly, true},
        {"text",
         [](wxFrame* parent) {
             const auto text = longText();
             addMemo(text, 40);
             auto* dialog = new TextEditDlg(parent);
             dialog->setText(text);
             return dialog;
         },
         labelled("OK")},
        {"group",
         [](wxFrame* parent) {
             const auto create =
                 GroupCommand::createNewGroupCommand(L"Night shift", shownProject(), -1);
             // The command has to run before getGroup() is asked for the group, which then gets
             // the memo and goes to the dialog.
             create->execute();
             addMemo(create->getGroup(), 40);
             auto* dialog = GroupEditDlg::create(parent);
             dialog->setGroup(create->getGroup());
             return dialog;
         },
         labelled("OK")},
        {"person",
         [](wxFrame* parent) {
             const auto create = PersonCommand::createNewPersonCommand(L"Bert", longText());
             create->execute();
             auto* dialog = new PersonEditDlg(parent);
             dialog->setPerson(create->getPerson());
             return dialog;
         },
         labelled("OK")},
        {"text substitution",
         [](wxFrame* parent) {
             // The substitutions are shared by the whole program. Emptying them first makes the
             // one added next the only one, so that front() below is sure to be it.
             Mnemonics::getInstance().setMnemonics({});
             MnemonicCommand::createAddMnemonicCommand(Mnemonic("int", "interview"))->execute();
             auto* dialog = MnemonicEditDlg::create(parent);
             dialog->setMnemonicId(Mnemonics::getInstance().getMnemonics().front().getId());
             return dialog;
         },
         labelled("OK")},
        {"AI dialogue",
         [](wxFrame* parent) {
             const auto made = AIDialogRegistry::create(L"Summary of the first interview",
                                                        shownProject(), -1, true);
             auto* dialog = AIDialogEditDlg::create(parent);
             dialog->setDialog(made);
             return dialog;
         },
         labelled("OK")},
        {"codings of 60 codes at one place",
         [](wxFrame* parent) {
             const auto text = longText();
             std::vector<std::shared_ptr<Coding>> codings;
             std::list<std::shared_ptr<Passage>> passages;
             for (int i = 1; i <= 60; ++i) {
                 CodeRegistry::create(wxString::Format("Code %d", i).ToStdWstring(), shownProject(),
                                      false);
                 // All 60 codings cover the same range of the same text, which makes them meet at
                 // one place. Each takes the code created just before it.
                 codings.push_back(
                     std::make_shared<Coding>(text, Range(0, 9), CodeRegistry::getRecent()));
                 // The same coding goes into both containers: the registry takes a vector of
                 // codings, the popup a list of passages.
                 passages.push_back(codings.back());
             }
             PassageRegistry::bulkInsert(codings);
             CodeAssignmentDlg* popup = CodeAssignmentDlg::create(parent);
             popup->setPassages(passages);
             return popup;
         },
         nullptr, openPlainly, true},
        {"pin board", [](wxFrame* parent) { return new PinBoard(parent); },
         [](wxWindow* board) { return static_cast<PinBoard*>(board)->getCloseButton(); }},
        {"AI impulse of a long passage",
         [](wxFrame* parent) {
             const auto text = longText();
             // The range runs from 0 to the content's length, so the passage is the whole text of
             // 200 paragraphs.
             return AIImpulsePromptDlg::create(parent, text, Range(0, text->getContentLength()));
         },
         labelled("Cancel")},
    };
    return cases;
}

/// The shown buttons among the window's descendants, those inside a scrolling part left out.
void collectButtons(wxWindow* window, std::vector<Q7Button*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        // A top-level child is a window of its own and not part of this dialog's surface. A
        // scrolling part is left out with everything below it, since its buttons may rightly lie
        // out of view.
        if (child->IsTopLevel() || dynamic_cast<wxScrolledWindow*>(child) != nullptr) {
            continue;
        }
        // IsShownOnScreen() also asks for shown ancestors, so nothing is collected from a dialog
        // that has not opened yet.
        if (auto* button = dynamic_cast<Q7Button*>(child);
            button != nullptr && child->IsShownOnScreen()) {
            out.push_back(button);
        }
        collectButtons(child, out);
    }
}

// Gives the first match in the order of the window tree, or null. Buttons in scrolling parts are
// never found, because the search uses the same collection as the test's check of positions.
Q7Button* closeButtonOf(wxWindow* dialog, const wxString& label)
{
    std::vector<Q7Button*> buttons;
    collectButtons(dialog, buttons);
    for (Q7Button* button : buttons) {
        // Only one of the two comparisons applies: "OK" matches by text whatever the id, an empty
        // label by id whatever the text.
        if (label.empty() ? button->GetId() == CORNER_CLOSE_ID : button->getLabelText() == label) {
            return button;
        }
    }
    return nullptr;
}

class EveryDialogScreenTest : public dialogtest::DialogTest {
protected:
    void SetUp() override
    {
        // Fills width and height from the variable. The skip leaves SetUp at once, but TearDown
        // still runs, with `parent` and the project null.
        if (!testsupport::laptopScreenOf(SCREEN_VARIABLE, width, height)) {
            GTEST_SKIP() << "runs only as the child of EveryDialogOnLaptopScreens.*";
        }
        // The active project and the default command stack belong to the whole process, so
        // TearDown takes these steps back in reverse order.
        shownProject() = ProjectRegistry::create();
        Project::setActiveProject(shownProject());
        CommandRegistry::setDefaultStackFor(shownProject());
        parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(width, height));
        parent->Show();
    }
    void TearDown() override
    {
        if (parent != nullptr) {
            parent->Destroy();
        }
        // wxWidgets puts off deleting a top-level window until events are handled, so this comes
        // before the project shown in its dialogs is taken away.
        testsupport::waitForInputHandled();
        if (shownProject() != nullptr) {
            Mnemonics::getInstance().setMnemonics({});
            CommandRegistry::unsetDefaultStack();
            Project::setActiveProject(nullptr);
            ProjectRegistry::remove(shownProject());
            // The static pointer would otherwise keep the project alive until the program ends.
            shownProject().reset();
        }
    }

    int width = 0;
    int height = 0;
    // Owned by wxWidgets once created, so it is given up with Destroy() and never deleted here.
    // Null when SetUp skipped.
    wxFrame* parent = nullptr;
};

}  // namespace

// Takes the cases one after the other through making, opening, measuring, closing and destroying.
// A dialog that does not fit or close is only noted, so the later ones are still tried; a window
// that is no dialog or never appears ends the test, as the next steps depend on it.
TEST_F(EveryDialogScreenTest, EachDialogFitsTheScreenAndItsCloseButtonWorks)
{
    const wxRect area = wxDisplay(0U).GetClientArea();
    // On a display of another size, or one with a panel taking room, the checks below would say
    // nothing about the intended screen.
    ASSERT_EQ(area.GetSize(), wxSize(width, height));
    for (const DialogCase& c : dialogCases()) {
        SCOPED_TRACE(c.name);
        wxWindow* window = c.make(parent);
        Q7DialogBase* dialog = Q7DialogBase::fromWindow(window);
        ASSERT_NE(dialog, nullptr);
        // Opened without a loop of its own, so that the test drives it from here.
        dialog->setModal(false);
        c.open(window);
        ASSERT_TRUE(dialogtest::waitFor([window] { return window->IsShownOnScreen(); }));
        // The window may still be moved or laid out just after it appears, so its rectangle is
        // read only once that has been handled.
        testsupport::waitForInputHandled();
        const wxRect shown = window->GetScreenRect();
        // The whole rectangle must lie inside: on the 1024 wide screen a dialog of width 1024
        // passes at x = 0 and fails at x = 1.
        EXPECT_TRUE(area.Contains(shown))
            << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
        std::vector<Q7Button*> buttons;
        collectButtons(window, buttons);
        for (Q7Button* button : buttons) {
            const wxRect rect = button->GetScreenRect();
            // Three separate demands: on the screen, within the dialog's own frame, and not
            // clipped by a window in between, which the two rectangles alone would not show.
            EXPECT_TRUE(area.Contains(rect) && shown.Contains(rect) && dialogtest::isUncut(button))
                << "\"" << button->getLabelText() << "\" at " << rect.x << "," << rect.y << " "
                << rect.width << "x" << rect.height;
        }
        // Limited to the smaller screen, so the run at width 1366 writes no pictures.
        if (width == 1024 && c.picture) {
            // The pointer stays: a popup closes when it leaves.
            managerscreens::saveManagerScreenshot(
                window, wxString::Format("dialog-%s-%dx%d", c.name, width, height), false);
        }
        if (!c.closer) {
            dialogtest::pressKey(window, WXK_ESCAPE);
            EXPECT_TRUE(dialogtest::waitFor([window] { return !window->IsShown(); }))
                << "Escape did not close it";
        } else if (Q7Button* close = c.closer(window); close != nullptr) {
            dialogtest::click(close);
            EXPECT_TRUE(dialogtest::waitFor([window] { return !window->IsShown(); }))
                << "the click on \"" << close->getLabelText() << "\" did not close it";
        } else {
            // Reached when a case names a button but none is found, for instance because it is
            // hidden or lies in a scrolling part.
            ADD_FAILURE() << "its closing button is not on the screen";
        }
        // A dialog that did not close has already been reported; it is closed here so that it does
        // not cover the next one and take its clicks.
        if (window->IsShown()) {
            dialog->close(wxID_CANCEL);
        }
        window->Destroy();
        // Lets the put-off deletion happen before the next dialog is made.
        testsupport::waitForInputHandled();
    }
}

TEST(EveryDialogOnLaptopScreens, RunOnTheirScreens)
{
    // The filter is the fixture's name as text: renaming the fixture without changing it would
    // leave the children with no test to run.
    testsupport::runOnLaptopScreens("EveryDialogScreenTest.*", SCREEN_VARIABLE);
}
