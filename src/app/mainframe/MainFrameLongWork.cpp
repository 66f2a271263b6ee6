// Long work through the main window (`LongWork`): what the window does between the steps of a
// search, a save, an export or a merge, their text in the status line, and a quit that comes
// while one runs.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/MainFrameHooks.h"
#include "app/mainframe/MainTexts.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/QueuedInput.h"
#include "utils/LongWork.h"
#include "utils/MainWindowId.h"
#include "utils/QuitState.h"

#include <wx/app.h>

#include <utility>

namespace {

MainFrame* findMainFrame()
{
    return dynamic_cast<MainFrame*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
}

class MainFrameLongWorkHooks : public LongWork::Hooks {
public:
    void begin(LongWork&) override
    {
        // The quit key pressed into a save chooser the user had answered: the work that follows
        // the answer takes it.
        if (Files::takeQuitAfterAnswer()) {
            if (MainFrame* main = findMainFrame()) {
                main->handQuitToLongWork(false);
            }
        }
    }
    void answer(LongWork& work) override
    {
        if (work.getAnswer() == LongWork::Answer::ALL) {
            if (wxTheApp != nullptr) {
                wxTheApp->Yield(true);
            }
            return;
        }
        if (paintPendingWindows()) {
            // A quit that the opening took (its key, the window's close, a quit signal) stops
            // it; other works take theirs from `takeInputDuringLongWork` and the close.
            MainFrame* main = findMainFrame();
            if (main != nullptr && main->isOpening()) {
                LongWork::takeQuit();
            }
        }
    }
    void showProgress(LongWork& work, int percent) override
    {
        StatusController::getInstance()->showProgress(work.getText(), percent);
    }
    void end(LongWork& work) override
    {
        if (!work.getText().empty() && !work.isStopped()) {
            // As a progress message ends: the full bar, gone after half a second.
            StatusController::getInstance()->setStatusText(work.getText(), 500, 100, wxNullColour);
        }
        if (work.getOuter() == nullptr) {
            if (MainFrame* main = findMainFrame()) {
                // Input that came after the last step's answer is still queued: the main loop
                // would hand it to the windows now, as if typed into the changed project.
                main->takeInputDuringLongWork();
                main->endLongWork();
            }
        }
    }
};

}  // namespace

std::unique_ptr<LongWork::Hooks> createMainFrameLongWorkHooks()
{
    return std::make_unique<MainFrameLongWorkHooks>();
}

bool MainFrame::handQuitToLongWork(bool forced)
{
    if (!LongWork::takeQuit()) {
        return false;
    }
    if (m_opening.work != nullptr && LongWork::current() == m_opening.work) {
        // The opening ends at its next step and the quit goes its own way from there, as it
        // does for a quit taken while the opening lets the window paint.
        return false;
    }
    m_afterLongWork.quit = true;
    m_afterLongWork.forced = m_afterLongWork.forced || forced;
    return true;
}

bool MainFrame::takeInputDuringLongWork()
{
    const LongWork* work = LongWork::current();
    if (work == nullptr || work->getAnswer() != LongWork::Answer::PAINT || m_opening.active ||
        work == m_opening.work) {
        return false;
    }
    bool quit = false;
    QueuedInput::takeInput(this, [this, &quit](const QueuedInput::Event& input) {
        using Kind = QueuedInput::Event::Kind;
        if ((input.kind == Kind::CLOSE_REQUEST && input.inWindow) ||
            (input.kind == Kind::KEY_PRESS && isQuitKey(input.character, input.modifiers))) {
            quit = true;
        } else if (input.kind == Kind::KEY_PRESS && !input.modifierKey) {
            m_afterLongWork.keysRefused = true;
        }
    });
    if (quit) {
        // The quit begins now, as the window's close begins it: no notice of the work (or of
        // what follows it) opens before the close asks its own questions.
        QuitState::begin();
        handQuitToLongWork(false);
    }
    return quit;
}

void MainFrame::endLongWork()
{
    const AfterLongWork after = std::exchange(m_afterLongWork, AfterLongWork{});
    if (after.quit) {
        // The quit's own way, once the work has left the stack, from the main loop: a quit from
        // outside writes the recovery copy that it left to the work's end, as the project was
        // half changed then.
        CallAfter([this, forced = after.forced] {
            if (forced) {
                writeRecoveryCopy();
            }
            Close(forced);
        });
        wxWakeUpIdle();
        return;
    }
    if (after.keysRefused) {
        // After what the work's caller reports as it returns (an export's "finished"), which
        // would otherwise replace the word at once: the user must learn that the keys were lost.
        CallAfter([] {
            StatusController::getInstance()->addErrorText(mainText("LONG_WORK_KEYS_NOT_TAKEN"));
        });
    }
}

bool MainFrame::blockEventsFor(wxWindow* window) const
{
    // While a long work holds the busy lock of a panel of this window (a search), the window's
    // own close still reaches the close handler, which hands the quit to the work. A dialog's
    // lock keeps it as it is.
    if (window == this && LongWork::current() != nullptr) {
        const wxWindow* exception = getLockException();
        if (exception == nullptr || GuiUtils::isChildOf(this, exception)) {
            return false;
        }
    }
    return MainLockStack::blockEventsFor(window);
}
