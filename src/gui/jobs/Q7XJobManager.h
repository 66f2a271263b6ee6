#pragma once

#include "gui/component/Component.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/managers/Manager.h"
#include "utils/EnumNames.h"

#include <boost/signals2/connection.hpp>
#include <wx/timer.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class PaintedLabel;
class PaintedQ7XJob;
class Q7XJob;
class TakeOverBatch;
class Q7XUploadDlg;
class wxCommandEvent;
class wxMouseEvent;
struct Q7XEventSlotData;

/// The data and state records of the job panel (nothing the panel uses).
struct Q7XJobManagerData {};
struct Q7XJobManagerState {};

/// The side panel of automatic transcription: one row per job that the transcription client
/// holds, in the client's order. The head button opens the upload dialog and creates jobs from
/// its choices; a ready job is taken over into the project from its row, or all ready jobs at
/// once with the button below the list (shown from two ready jobs on); failed and uploading
/// jobs are deleted from the hover tool bar, delivered ones from their row. While nobody is
/// logged in the head button is disabled and the list empty. The panel follows the client only
/// through its events and acts only through it. Main thread only.
class Q7XJobManager : public Manager, public Component<Q7XJobManagerData, Q7XJobManagerState> {
public:
    /// The window id of the head button, which opens the upload dialog.
    static constexpr int UPLOAD_ID = 280;
    /// The window id of the take-over-all button.
    static constexpr int TAKE_OVER_ALL_ID = 196;

    /// The panel in `parent`, built and scaled.
    static Q7XJobManager* create(wxWindow* parent);
    ~Q7XJobManager() override;

    /// The login-dependent state of head button, list and take-over-all button.
    void update();
    void layoutCanvas() override;
    PaintedQ7XJob* addEntityLabel(const std::shared_ptr<Q7XJob>& job);
    /// Creates jobs from the upload dialog's choices.
    void upload();
    /// Takes over every ready job in list order; stops at the first failed transfer.
    void transferReadyForDownloadJobs();
    void updateTakeOverAllButton();
    int countReadyForDownloadJobs() const;
    wxString getTakeOverAllButtonLabel(int count) const;

    void clear() override {}
    void updateModelAndLayout() override {}
    bool updateSelectInLayout() override { return false; }
    bool doDeselectAll() override { return false; }

    /// The upload dialog, built at its first use: most sessions never upload, and building it
    /// with the panel took a tenth of the main window's construction.
    Q7XUploadDlg* getUploadDlg();
    Q7Button* getTakeOverAllButton() const { return m_takeOverAllButton; }
    const std::map<int, PaintedQ7XJob*>& getJobRows() const { return m_jobRows; }
    /// The line that says that the login's jobs are being read; null when none shows.
    PaintedLabel* getReadingLabel() const { return m_readingLabel; }
    /// How often the rows were laid out again for changed states.
    int getStateLayouts() const { return m_stateLayouts; }
    /// Whether job states arrived that the rows show only after the events queued so far.
    bool areStatesPending() const { return m_statesPending; }

protected:
    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    void useAddContentBelowCanvas(wxBoxSizer* content) override;
    void defineStyles() override;
    bool useOnPaintedEntered(const PaintedScope& scope) override;

private:
    explicit Q7XJobManager(wxWindow* parent);

    void disconnectComponents();
    /// The row's job, or null when the index names no row or the job has gone.
    std::shared_ptr<Q7XJob> jobOfRow(int index) const;
    /// Whether the rows show the client's jobs, one each, in its order (the rows of deleted
    /// jobs that keep their places aside).
    bool rowsShowTheJobs() const;
    /// While the pointer rests on the list, the rows of jobs gone from the client's list keep
    /// their places (disabled) and new jobs get rows after them; false, changing nothing, when
    /// the pointer is elsewhere or the jobs changed their order: the list is laid out anew.
    bool keepRowsInPlace();
    /// The places in which each shown name differs from the others, on its row.
    void showDistinctPlaces();
    void onCanvasLeave(wxMouseEvent& event);

    void onCommandEvent(wxCommandEvent& event);
    void onReadingWatch(wxTimerEvent& event);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onMediaVanished(Q7XEventSlotData data);
    SlotResult onCreateJobFailed(Q7XEventSlotData data);
    SlotResult onJobListUpdate(Q7XEventSlotData data);
    SlotResult onJobStateChanged(Q7XEventSlotData data);
    /// The jobs' states on their rows; the canvas is laid out again only when a row looks
    /// otherwise than before.
    void showJobStates();
    SlotResult onClickOnEntity(Q7CanvasActionSlotData data);
    /// Takes the jobs over one after the other, from the back, each downloaded on a worker. A
    /// job that belongs to a running turn is left out: a second click (a double click, or a
    /// button that moved under the pointer) never makes a second text.
    void startTakeOvers(std::vector<std::shared_ptr<Q7XJob>> jobs);
    /// The next of `pending`; the jobs of `turn` are released when it ends. The turn's
    /// take-overs share `batch`: one undo step, and a quit that stops one takes back the others.
    void takeOverInTurn(std::vector<std::shared_ptr<Q7XJob>> pending,
                        std::shared_ptr<const std::vector<std::shared_ptr<Q7XJob>>> turn,
                        std::shared_ptr<TakeOverBatch> batch);
    /// The busy cursor while a take-over or an upload's start waits for the service.
    void setWaitingForService(bool waiting);
    /// The oldest or the newest error stored under `event`, in an information dialog.
    void showStoredError(Q7XEvent event, bool oldest);

    Q7XUploadDlg* m_uploadDlg = nullptr;
    std::map<int, PaintedQ7XJob*> m_jobRows;
    Q7Button* m_takeOverAllButton = nullptr;
    Styles* m_jobAreaStyles = nullptr;
    Styles* m_jobSizerStyles = nullptr;
    Styles* m_jobButtonStyles = nullptr;
    Styles* m_readingStyles = nullptr;
    /// The line that says that the login's jobs are being read; null when they are not.
    PaintedLabel* m_readingLabel = nullptr;
    /// Runs while that line shows: the list is laid out anew once the reading ended.
    wxTimer m_readingWatch;
    bool m_connected = false;
    bool m_showingError = false;
    int m_serviceWaits = 0;
    /// A `showJobStates` is queued behind the state changes announced so far.
    bool m_statesPending = false;
    /// The layouts of the whole list that state changes made, for the tests that bound them.
    int m_stateLayouts = 0;
    /// The jobs of the running take-over turns.
    std::set<std::shared_ptr<Q7XJob>> m_takingOver;
    /// The running turns of several jobs. Each text a turn makes is shown, and an automatic
    /// transcript shown asks whether to switch the correction mode on: the user asked for the
    /// texts at once and answers once, not once per text.
    int m_severalJobTurns = 0;
    std::unique_ptr<MessageDlg::AnswerOnce> m_correctionModeAnswer;
    boost::signals2::scoped_connection m_canvasConnection;
};
