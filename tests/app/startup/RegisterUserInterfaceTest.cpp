/*
 * Calls the hooks that registerUserInterface() installs and checks what reaches the user: message
 * dialogs, the language choice, the crash notice, the main window, the status line and the media
 * keys. The hooks are shared by the whole program, so the fixture takes the present ones out,
 * registers, and puts them back at the end. A dialog's answer has to be arranged with WhenShown
 * before the call that opens it, because that call returns only with the answer. Tests that create
 * a main window destroy it and then process idle events, so that it is gone before the next test.
 */
#include "app/startup/RegisterUserInterface.h"

#include "app/AppHooks.h"
#include "app/MainWindowLink.h"
#include "app/QuitRequest.h"
#include "app/mainframe/MainFrame.h"
#include "commands/CommandRegistry.h"
#include "commands/TimestampReplaceQuestion.h"
#include "crash/CrashRecovery.h"
#include "data/ProjectRegistry.h"
#include "files/FileQuestions.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/LanguageDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/WindowCapture.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/utils/MessageNotifier.h"
#include "gui/wiring/HotkeyPlayerController.h"
#include "import/ProjectLoadHooks.h"
#include "import/RefiImportHooks.h"
#include "import/TextImportQuestions.h"
#include "import/TextImporter.h"
#include "media/MprisService.h"
#include "media/PrivateSessionBus.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <optional>
#include <string>

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

namespace {

/// Saves the client area of the shown `window` as "build/screenshots/<name>.png" of the source
/// tree, with the pointer out of the way.
void saveScreenshot(wxWindow* window, const char* name)
{
    // Without the variable the folder is made below the current directory.
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const std::string folder = std::string(root != nullptr ? root : ".") + "/build/screenshots";
    // The full flag creates missing parent folders and accepts a folder that already exists.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Saving as PNG needs its image handler to be registered first.
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
    // A failed ASSERT leaves only this function. The caller goes on and still clicks its dialog
    // away.
    ASSERT_TRUE(picture.IsOk()) << name;
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

/// Registers the user interface and puts every hook it fills back afterwards.
class RegisterUserInterfaceTest : public DialogTest {
protected:
    RegisterUserInterfaceTest()
        : m_appHooks(AppHooks::get()), m_notifier(MessageNotifier::setHandler({})),
          m_fileQuestions(FileQuestions::set(nullptr)),
          m_textImport(TextImportQuestions::set(nullptr)),
          m_timestamps(TimestampReplaceQuestion::set(nullptr)),
          m_refi(RefiImportHooks::set(nullptr)), m_loadHooks(ProjectLoadHooks::set(nullptr))
    {
        // Runs after the initialisers have stored the earlier hooks. In the other order the
        // registered ones would be saved and "restored".
        registerUserInterface();
    }
    ~RegisterUserInterfaceTest() override
    {
        // AppHooks is a plain copy, while the question and import hooks are owned here during the
        // test and have to be moved back.
        AppHooks::set(m_appHooks);
        MessageNotifier::setHandler(m_notifier);
        FileQuestions::set(std::move(m_fileQuestions));
        TextImportQuestions::set(std::move(m_textImport));
        TimestampReplaceQuestion::set(std::move(m_timestamps));
        RefiImportHooks::set(std::move(m_refi));
        ProjectLoadHooks::set(std::move(m_loadHooks));
    }

    AppHooks m_appHooks;
    MessageNotifier::Handler m_notifier;
    std::unique_ptr<FileQuestions> m_fileQuestions;
    std::unique_ptr<TextImportQuestions> m_textImport;
    std::unique_ptr<TimestampReplaceQuestion> m_timestamps;
    std::unique_ptr<RefiImportHooks> m_refi;
    std::unique_ptr<ProjectLoadHooks> m_loadHooks;
};

}  // namespace

TEST_F(RegisterUserInterfaceTest, RememberedTimestampAnswerComesWithoutDialog)
{
    struct Case {
        const char* name;
        int storedAction;
        bool expected;
    };
    const Case cases[] = {{"remembered yes", wxID_YES, true}, {"remembered no", wxID_NO, false}};
    // A dialog would be answered the other way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first preference says that the question is already settled, the second holds the
        // button id that settled it: a stored wxID_NO gives false.
        mainPrefs->ChangePref("REPLACE_TIMESTAMPS_HINT", true);
        mainPrefs->ChangePref("REPLACE_TIMESTAMPS_HINT_ACTION", c.storedAction);
        WhenShown<MessageDlg> guard(
            [&](MessageDlg* dialog) { dialog->close(c.expected ? wxID_NO : wxID_YES); });
        EXPECT_EQ(TimestampReplaceQuestion::askForReplace(L"HH:MM:SS"), c.expected);
        EXPECT_FALSE(guard.sawDialog());
    }
}

TEST_F(RegisterUserInterfaceTest, QuestionsAndNotificationsOpenMessageDialogs)
{
    {
        // Each question has a block of its own, so its WhenShown is gone before the next one waits
        // for the same dialog class.
        WhenShown<MessageDlg> yes([](MessageDlg* dialog) {
            EXPECT_EQ(dialog->getType(), MessageDlg::YES_NO);
            click(dialog->findButton(wxID_YES));
        });
        EXPECT_TRUE(FileQuestions::get().askIfYes(nullptr, "Choose another media file?"));
        EXPECT_TRUE(yes.sawDialog());
    }
    {
        WhenShown<MessageDlg> no([](MessageDlg* dialog) { click(dialog->findButton(wxID_NO)); });
        EXPECT_FALSE(RefiImportHooks::get().allowAbsolutePaths({L"/data/interview.txt"}));
        EXPECT_TRUE(no.sawDialog());
    }
    {
        WhenShown<MessageDlg> ok([](MessageDlg* dialog) {
            EXPECT_EQ(dialog->getType(), MessageDlg::INFO);
            click(dialog->findButton(wxID_OK));
        });
        // The second argument names the preference that can switch the message off. It is empty
        // here, so the dialog opens; "SOME_HINT" below is set to true and keeps both hints away.
        MessageNotifier::notify("The file could not be read.", wxString());
        EXPECT_TRUE(ok.sawDialog());
    }
    // A hint switched off shows nothing.
    mainPrefs->ChangePref("SOME_HINT", true);
    // Closes a dialog that opens against expectation, so that the test fails instead of waiting
    // for a click.
    WhenShown<MessageDlg> guard([](MessageDlg* dialog) { dialog->close(wxID_OK); });
    AppHooks::get().notifyHint(nullptr, "A hint", "SOME_HINT");
    MessageNotifier::notify("Another hint", "SOME_HINT");
    EXPECT_FALSE(guard.sawDialog());
}

// What a text import had to change reaches the user as a message dialog, from a real import.
TEST_F(RegisterUserInterfaceTest, ChangesOfATextImportOpenOneMessageDialog)
{
    TempDir dir;
    // Six bytes: a valid two-byte letter, a NUL, "b", a space and 0x96, which cannot start a UTF-8
    // character. The length is given because the text would otherwise end at the NUL after two
    // bytes.
    const auto file = dir.writeFile("notes.txt", std::string("\xC3\xA9\0b \x96", 6));
    const auto project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(project);
    wxString shown;
    {
        WhenShown<MessageDlg> ok([&shown](MessageDlg* dialog) {
            EXPECT_EQ(dialog->getType(), MessageDlg::INFO);
            for (Q7ExtendedLabel* label : dialog->getLabels()) {
                // The dialog gives each paragraph a label of its own.
                shown += (shown.empty() ? "" : "\n\n") + label->getLabelText();
            }
            saveScreenshot(dialog, "text-import-changes");
            click(dialog->findButton(wxID_OK));
        });
        TextImporter importer(project, nullptr);
        EXPECT_TRUE(importer.import(file));
        EXPECT_TRUE(ok.sawDialog());
    }
    // One NUL and one invalid byte give a count of 1 in each sentence, and both sentences share
    // one dialog. The expected text comes from the language preferences, so the test holds in
    // whatever language is loaded.
    EXPECT_EQ(
        shown.utf8_string(),
        (wxString::Format(languagePrefs->GetPref("IMPORT_TXT_NULS_LEFT_OUT"), "notes.txt", "1") +
         "\n\n" +
         wxString::Format(languagePrefs->GetPref("IMPORT_TXT_BYTES_NOT_UTF8"), "notes.txt", "1"))
            .utf8_string());
    ProjectRegistry::remove(project);
}

TEST_F(RegisterUserInterfaceTest, LanguageQuestionOpensTheLanguageDialog)
{
    struct Case {
        const char* name;
        // Empty stands for closing the dialog without pressing a language button.
        std::optional<int> buttonId;
        wxString expected;
    };
    const Case cases[] = {{"German chosen", 159, "de"}, {"closed without a choice", {}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown<LanguageDlg> answer([&](LanguageDlg* dialog) {
            if (c.buttonId) {
                // The number is looked up as a window id inside the dialog.
                click(dialog->FindWindow(*c.buttonId));
            } else {
                Q7DialogBase::cancelAllDialogs();
            }
        });
        // An empty string tells the caller that nothing was chosen.
        EXPECT_EQ(AppHooks::get().chooseLanguage(), c.expected);
        EXPECT_TRUE(answer.sawDialog());
    }
}

TEST_F(RegisterUserInterfaceTest, CrashDialogReportsTheDeclinedMail)
{
    struct Case {
        const char* name;
        bool tick;
        bool quit;
        bool declined;
    };
    // A quit request answers with what changes nothing: no mail.
    for (const Case& c :
         {Case{"mail wanted", false, false, false}, Case{"mail declined", true, false, true},
          Case{"a quit request ends it", false, true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new object, so no tick is carried over from the case before.
        const std::unique_ptr<CrashRecoveryUi> ui = AppHooks::get().crashRecoveryUi(nullptr);
        WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
            // Shows that the dialog about to be answered is the crash notice and not some other
            // message.
            EXPECT_EQ(dialog->getLabels().front()->getLabelText(),
                      languagePrefs->GetPref("CRASH_INTRO"));
            if (c.quit) {
                // Ends the dialog without any button, so the handler returns before the click on
                // OK.
                QuitRequest::cancelModalDialogs();
                return;
            }
            if (c.tick) {
                Q7CheckBox* box = nullptr;
                for (wxWindow* child : dialog->getControlPanel()->GetChildren()) {
                    // Keeps the first check box found; the cast gives null for children of other
                    // classes.
                    box = box != nullptr ? box : dynamic_cast<Q7CheckBox*>(child);
                }
                ASSERT_NE(box, nullptr);
                click(box->getBox());
            }
            click(dialog->findButton(wxID_OK));
        });
        // The result is true when the mail is declined: OK without the tick gives false, OK with
        // it gives true.
        EXPECT_EQ(ui->showCrashDialog(true), c.declined);
        EXPECT_TRUE(answer.sawDialog());
    }
}

TEST_F(RegisterUserInterfaceTest, TheCrashNoticeFitsAnyMainWindowAlsoAfterAResize)
{
    MainWindowLink* link = AppHooks::get().createMainWindow(wxPoint(0, 0), wxSize(1200, 800));
    auto* frame = dynamic_cast<MainFrame*>(link);
    ASSERT_NE(frame, nullptr);
    // A screen lower or narrower than the window's least size makes it smaller still.
    frame->SetMinSize(wxSize(300, 300));
    controlstest::showAndActivate(frame);
    const auto resize = [frame](const wxSize& size) {
        frame->SetSize(size);
        // The window manager may apply the new size later, so the next step waits until the frame
        // reports it.
        controlstest::waitFor([&] { return frame->GetSize() == size; }, 2000);
        testsupport::waitForInputHandled();
    };
    // The notice lies inside the window, and every line of its texts shows.
    const auto fits = [frame](MessageDlg* dialog) {
        // Returns false instead of recording a failure, because waitFor() calls this repeatedly
        // while the layout is still moving. Screen coordinates make the rectangles of different
        // windows comparable.
        if (!frame->GetScreenRect().Contains(dialog->GetScreenRect())) {
            return false;
        }
        const wxRect inner = dialog->GetScreenRect();
        for (Q7ExtendedLabel* label : dialog->getLabels()) {
            // A label lower than its best height has lines cut off. That happens when a narrower
            // dialog wraps the text into more lines but the label keeps its old height.
            if (!inner.Contains(label->GetScreenRect()) ||
                label->GetSize().y < label->GetBestSize().y) {
                return false;
            }
        }
        // The button has to stay inside too, or the user could not close the notice.
        return inner.Contains(dialog->findButton(wxID_OK)->GetScreenRect());
    };
    struct Case {
        const char* name;
        wxSize before;
        wxSize after;
    };
    // Both directions are needed: growing from 560 to 1200 and shrinking from 1200 to 520, where
    // the texts need more lines than before.
    const Case cases[] = {
        {"a narrow window made wide", wxSize(560, 600), wxSize(1200, 800)},
        {"a wide window made narrow", wxSize(1200, 800), wxSize(520, 560)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resize(c.before);
        const std::unique_ptr<CrashRecoveryUi> ui = AppHooks::get().crashRecoveryUi(link);
        WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
            EXPECT_TRUE(controlstest::waitFor([&] { return fits(dialog); }, 2000))
                << "over a window of " << c.before.x << "x" << c.before.y;
            // The handler runs while the notice is open, so this resizes the window under a dialog
            // that is already laid out.
            resize(c.after);
            EXPECT_TRUE(controlstest::waitFor([&] { return fits(dialog); }, 2000))
                << "once the window is " << c.after.x << "x" << c.after.y;
            // Both cases use the same file name, so the picture that remains is the one of the
            // window made narrow.
            saveScreenshot(frame, "crash-notice-after-resize");
            click(dialog->findButton(wxID_OK));
        });
        // Only the layout matters here, so the answer is not looked at.
        ui->showCrashDialog(true);
        EXPECT_TRUE(answer.sawDialog());
    }
    // Destroy() only marks a top-level window for deletion; processing idle events deletes it now.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(RegisterUserInterfaceTest, MainWindowIsTheMainFrameWithTheLockStack)
{
    MainWindowLink* link = AppHooks::get().createMainWindow(wxPoint(10, 10), wxSize(400, 300));
    ASSERT_NE(nullptr, link);
    // The hook returns just the interface, and the cast shows that the main frame stands behind
    // it.
    auto* frame = dynamic_cast<MainFrame*>(link);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(MAIN_WINDOW_ID, frame->GetId());
    EXPECT_EQ(frame, MainLockStack::find());

    // The application's questions are answered from the lock stack.
    auto* dialog = new wxFrame(frame, wxID_ANY, "dialog");
    // The lock lives on the stack and the frame gets its address, so it has to be removed before
    // this test ends. The window it names is the one that stays usable.
    MainFrame::MainLocker lock{dialog};
    frame->addLock(&lock);
    EXPECT_TRUE(link->isLocked());
    EXPECT_EQ(dialog, link->getLockException());
    // While locked, even the main frame gets no events; the exception does. Once the lock is
    // removed the frame is free again.
    EXPECT_TRUE(link->blockEventsFor(frame));
    EXPECT_FALSE(link->blockEventsFor(dialog));
    frame->removeLock(&lock);
    EXPECT_FALSE(link->isLocked());
    EXPECT_FALSE(link->blockEventsFor(frame));
    frame->Destroy();
    // The window and its dialogs go now, while the preferences they observe still exist.
    wxTheApp->ProcessIdle();
}

TEST_F(RegisterUserInterfaceTest, FileStatusTextsAndReaderProgressReachTheStatusLine)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status");
    auto* status = new StatusCtrl(frame, wxID_ANY, -1);
    // The hooks know nothing of this control. Their texts reach it through the controller, so it
    // has to be added first.
    StatusController::getInstance()->addStatusCtrl(status);

    FileQuestions::get().setStatusText("Media file set");
    EXPECT_EQ("Media file set", status->getText());

    // Progress carries a text and a value, and one call has to update both.
    ProjectLoadHooks::get().showProgress("Reading", 30);
    EXPECT_EQ("Reading", status->getText());
    EXPECT_EQ(30, status->getValue());

    // Taken out before the frame goes, so that the controller is not left with a destroyed
    // control.
    StatusController::getInstance()->removeStatusCtrl(status);
    frame->Destroy();
}

TEST_F(RegisterUserInterfaceTest, TheMediaKeysRegisterOnTheSessionBusOnceTheMainLoopRuns)
{
    // Declared first, so the private bus is there before the window and outlasts it; the keys are
    // not registered on the user's own session bus.
    bustest::PrivateSessionBus bus;
    MainWindowLink* link = AppHooks::get().createMainWindow(wxPoint(10, 10), wxSize(400, 300));
    ASSERT_NE(nullptr, link);
    link->initHotkeyPlayerController();
    // The start, up to the window's first frame, waits for no bus.
    EXPECT_EQ(HotkeyPlayerController::getExisting(), nullptr);

    // The controller is created later, from the event loop that waitFor() keeps running. ASSERT
    // guards the next line, which uses the pointer.
    ASSERT_TRUE(controlstest::waitFor([] { return HotkeyPlayerController::getExisting(); }));
    const MprisService* service = HotkeyPlayerController::getExisting()->getMediaKeyService();
    ASSERT_NE(service, nullptr);
    // A running service with a bus name shows that the registration has succeeded, not merely that
    // an object exists.
    EXPECT_TRUE(service->isRunning());
    EXPECT_FALSE(service->getBusName().empty());
    link->getWindow()->Destroy();
    wxTheApp->ProcessIdle();
}
