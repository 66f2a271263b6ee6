#include "gui/jobs/Q7XJobManager.h"

#include "data/LanguageText.h"
#include "data/Q7XJob.h"
#include "data/Q7XJobOptions.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/CursorManager.h"
#include "gui/images/ImageResources.h"
#include "gui/jobs/Q7XFailuresDlg.h"
#include "gui/jobs/Q7XUploadDlg.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/PressGesture.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/pgf/painted/theming/ButtonStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/TakeOverBatch.h"
#include "utils/Definitions.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int MAIN_WINDOW = 100;
/// How often the panel looks whether the login's job files are read.
constexpr int READING_WATCH_MS = 200;
const BaseSize<int> Q7X_RELATED_CONTENT_SPACE_BASE = BaseSize<int>(16).xsmall(10);

wxString jobText(const char* key)
{
    return wxString(languageText(key));
}

wxTopLevelWindow* mainWindow()
{
    return dynamic_cast<wxTopLevelWindow*>(wxWindow::FindWindowById(MAIN_WINDOW));
}

/// The narrow form by the C library's multibyte conversion; empty when it fails.
std::string narrow(const wxString& wide)
{
    const std::wstring source = wide.ToStdWstring();
    std::mbstate_t state{};
    const wchar_t* from = source.c_str();
    const std::size_t length = std::wcsrtombs(nullptr, &from, 0, &state);
    if (length == static_cast<std::size_t>(-1)) {
        return std::string();
    }
    std::string result(length, '\0');
    from = source.c_str();
    state = std::mbstate_t{};
    std::wcsrtombs(result.data(), &from, length, &state);
    return result;
}

bool isReady(const std::shared_ptr<Q7XJob>& job)
{
    return job && job->getState() == Q7XJob::TRANSCRIPT_PROVIDED;
}

}  // namespace

Q7XJobManager* Q7XJobManager::create(wxWindow* parent)
{
    auto* manager = new Q7XJobManager(parent);
    manager->SetBackgroundColour(MANAGER_BG_CLR);
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

Q7XJobManager::Q7XJobManager(wxWindow* parent)
    : Manager(parent, wxID_ANY, DropSourceId(-1000), wxString(), wxDefaultPosition, wxDefaultSize,
              jobText("Q7X_SPEECH_RECOGNITION"))
{
}

Q7XJobManager::~Q7XJobManager()
{
    if (m_serviceWaits > 0) {
        CursorManager::getInstance()->reset(this);
    }
    disconnectComponents();
    if (m_uploadDlg != nullptr) {
        m_uploadDlg->Destroy();
        m_uploadDlg = nullptr;
    }
    m_jobRows.clear();
}

Q7XUploadDlg* Q7XJobManager::getUploadDlg()
{
    if (m_uploadDlg == nullptr) {
        m_uploadDlg = Q7XUploadDlg::create(mainWindow());
    }
    return m_uploadDlg;
}

void Q7XJobManager::createComponents()
{
    createManagerComponents();
    // Recordings differ in their parts' numbers at their ends, where the hover bar stands.
    setToolBarLeavesNameInSight(true);
    m_canvas->setMaxClickCount(1);
    layoutCanvas();
    update();
}

void Q7XJobManager::initComponents()
{
    m_headButton->SetId(UPLOAD_ID);
    setHeadHotkeyToolTip(jobText("Q7X_TRANSCRIBE_TEXTS"));
}

void Q7XJobManager::connectComponents()
{
    Bind(wxEVT_BUTTON, &Q7XJobManager::onCommandEvent, this, UPLOAD_ID);
    Bind(wxEVT_BUTTON, &Q7XJobManager::onCommandEvent, this, TAKE_OVER_ALL_ID);
    Q7XClient* client = Q7XClient::getInstance();
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XJobManager::onLoggedIn, this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XJobManager::onLoggedOut, this);
    client->connectQ7XEvent(Q7XEvent::MEDIA_VANISHED, &Q7XJobManager::onMediaVanished, this);
    client->connectQ7XEvent(Q7XEvent::CREATE_JOB_FAILED, &Q7XJobManager::onCreateJobFailed, this);
    client->connectQ7XEvent(Q7XEvent::BULK_CREATED, &Q7XJobManager::onJobListUpdate, this);
    client->connectQ7XEvent(Q7XEvent::JOB_DELETED, &Q7XJobManager::onJobListUpdate, this);
    client->connectQ7XEvent(Q7XEvent::JOB_VANISHED, &Q7XJobManager::onJobListUpdate, this);
    client->connectQ7XEvent(Q7XEvent::JOB_STATE_CHANGED, &Q7XJobManager::onJobStateChanged, this);
    m_canvasConnection = m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                                         &Q7XJobManager::onClickOnEntity, this);
    m_canvas->Bind(wxEVT_LEAVE_WINDOW, &Q7XJobManager::onCanvasLeave, this);
    m_readingWatch.SetOwner(this);
    Bind(wxEVT_TIMER, &Q7XJobManager::onReadingWatch, this, m_readingWatch.GetId());
    m_connected = true;
}

void Q7XJobManager::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    m_connected = false;
    Unbind(wxEVT_BUTTON, &Q7XJobManager::onCommandEvent, this, UPLOAD_ID);
    Unbind(wxEVT_BUTTON, &Q7XJobManager::onCommandEvent, this, TAKE_OVER_ALL_ID);
    Q7XClient* client = Q7XClient::getInstance();
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XJobManager::onLoggedIn, this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XJobManager::onLoggedOut, this);
    client->disconnectQ7XEvent(Q7XEvent::MEDIA_VANISHED, &Q7XJobManager::onMediaVanished, this);
    client->disconnectQ7XEvent(Q7XEvent::CREATE_JOB_FAILED, &Q7XJobManager::onCreateJobFailed,
                               this);
    client->disconnectQ7XEvent(Q7XEvent::BULK_CREATED, &Q7XJobManager::onJobListUpdate, this);
    client->disconnectQ7XEvent(Q7XEvent::JOB_DELETED, &Q7XJobManager::onJobListUpdate, this);
    client->disconnectQ7XEvent(Q7XEvent::JOB_VANISHED, &Q7XJobManager::onJobListUpdate, this);
    client->disconnectQ7XEvent(Q7XEvent::JOB_STATE_CHANGED, &Q7XJobManager::onJobStateChanged,
                               this);
    m_canvasConnection.disconnect();
    m_canvas->Unbind(wxEVT_LEAVE_WINDOW, &Q7XJobManager::onCanvasLeave, this);
    m_readingWatch.Stop();
    Unbind(wxEVT_TIMER, &Q7XJobManager::onReadingWatch, this, m_readingWatch.GetId());
}

void Q7XJobManager::onReadingWatch(wxTimerEvent&)
{
    if (m_readingLabel == nullptr || !Q7XClient::getInstance()->isReadingJobFiles()) {
        m_readingWatch.Stop();
        if (m_readingLabel != nullptr) {
            layoutCanvas();
        }
    }
}

void Q7XJobManager::defineStyles()
{
    Manager::defineStyles();
    getStyles()->setScaledPaddingBottom(Q7X_RELATED_CONTENT_SPACE_BASE);

    m_entityStyles->setProportion(1);
    m_entityStyles->setScaledPaddingRight(BaseSize<int>(0));
    m_entityStyles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
    m_entityStyles->setForegroundColorDisabled(TEXT_MANAGER_PERSONLABEL_DISABLED_TEXT_CLR);
    m_entityStyles->setDragHandleType(0);

    for (Styles* styles : {m_toolBarStyles, m_toolBarButtonStyles}) {
        styles->setBackgroundColor(TEXT_MANAGER_BG_CLR);
        styles->setBackgroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_BG_CLR);
        styles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
        styles->setForegroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR);
        styles->setForegroundColorDisabled(TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR);
    }
    m_toolBarSizerStyles->setScaledMarginLeft(BaseSize<int>(90));

    m_jobAreaStyles = addStyles(new Styles());
    m_jobAreaStyles->setBackgroundColor(TEXT_MANAGER_BG_CLR);

    m_jobSizerStyles = addStyles(new Styles());
    m_jobSizerStyles->setScaledSpace(MANAGER_ENTITY_PADDING_LEFT_RIGHT + BUTTON_SPACE_BASE);
    m_jobSizerStyles->setExpand(true);

    m_jobButtonStyles = addStyles(new ButtonStyles(THEME_JOB_ROW_BUTTON));
    const BaseSize<int> buttonMargin = (ITEM_HEIGHT_BASE - SWITCH_BASED_BUTTON_HEIGHT) / 2;
    m_jobButtonStyles->setScaledMarginTop(buttonMargin);
    m_jobButtonStyles->setScaledMarginBottom(buttonMargin);
    m_jobButtonStyles->applyTheme();

    m_readingStyles = addStyles(new Styles());
    m_readingStyles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
    m_readingStyles->setFont(m_entityStyles->getFont());
    m_readingStyles->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_readingStyles->setScaledPaddingLeft(MANAGER_ENTITY_PADDING_LEFT_RIGHT);
    m_readingStyles->setContentAlignment(wxALIGN_CENTER_VERTICAL);
}

void Q7XJobManager::useCreateToolBars()
{
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), m_toolBarStyles->clone(),
                                   m_toolBarButtonStyles);
    m_toolBar->setDisposable(false);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    m_toolBar->addToolBarButton(JOB_SCOPE_DELETE, ImageResources::DELETE_WHITE, jobText("DELETE"),
                                m_toolBarButtonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
    m_toolBar->setEnabled(false);
    m_canvas->updateOverlay();
}

void Q7XJobManager::useAddContentBelowCanvas(wxBoxSizer* content)
{
    if (m_takeOverAllButton != nullptr) {
        return;
    }
    m_takeOverAllButton =
        Q7Button::createImageLabelButton(this, TAKE_OVER_ALL_ID, wxString(), THEME_JOB_LIST_BUTTON,
                                         ImageResources::DOWNLOAD_PINK, BUTTON_DEFAULT_IMAGE_SIZE);
    m_takeOverAllButton->Hide();
    m_takeOverAllButton->setBestSizeAsMinSize(true);
    m_takeOverAllButton->SetToolTip(jobText("Q7X_TAKE_OVER_ALL_LONG"));
    // Rows move into its place and it into theirs under a resting pointer.
    PressGesture::watchPresses(*m_takeOverAllButton);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_takeOverAllButton, 1, wxEXPAND);
    addScalableSpacer(row, SCROLLBAR_DEFAULT_WIDTH);
    addScalableBorderItem(content->Add(row, 0, wxEXPAND | wxTOP, 5),
                          Q7X_RELATED_CONTENT_SPACE_BASE);
}

void Q7XJobManager::update()
{
    wxWindowUpdateLocker frozen(this);
    const bool loggedIn = Q7XClient::getInstance()->isLoggedIn();
    m_headButton->Enable(loggedIn);
    if (!loggedIn) {
        // The canvas drops its rows: no index may keep pointing at one.
        m_canvas->clear();
        m_jobRows.clear();
        m_readingLabel = nullptr;
        m_readingWatch.Stop();
    }
    updateTakeOverAllButton();
    Layout();
}

void Q7XJobManager::layoutCanvas()
{
    wxWindowUpdateLocker frozen(m_canvasPanel);
    disableToolBars();
    m_canvas->clear();
    m_jobRows.clear();
    int index = 0;
    for (const std::shared_ptr<Q7XJob>& job : Q7XClient::getInstance()->getJobs()) {
        PaintedQ7XJob* row = addEntityLabel(job);
        row->setBusinessId(index);
        m_jobRows.emplace(index, row);
        ++index;
    }
    showDistinctPlaces();
    m_readingLabel = nullptr;
    if (Q7XClient::getInstance()->isLoggedIn() && Q7XClient::getInstance()->isReadingJobFiles()) {
        // A login reads the job files of its earlier sessions (a key each, seconds for many):
        // the list says that more come meanwhile.
        m_readingLabel = new PaintedLabel(m_readingStyles, jobText("Q7X_JOBS_BEING_READ"), "");
        m_readingLabel->setMaxLines(2);
        m_rootSizer->addPainted(m_readingLabel);
        // The reading announces its end only with the jobs it found.
        m_readingWatch.Start(READING_WATCH_MS);
    } else {
        m_readingWatch.Stop();
    }
    m_canvas->layout(false, LayoutMode::Force);
    m_canvas->pushMouseMotionEvent();
    updateTakeOverAllButton();
    Refresh();
}

PaintedQ7XJob* Q7XJobManager::addEntityLabel(const std::shared_ptr<Q7XJob>& job)
{
    auto* row = new PaintedQ7XJob(&m_canvas->getPaintedPanel(), m_jobAreaStyles, m_jobSizerStyles,
                                  m_entityStyles, m_jobButtonStyles, job);
    row->getStyles()->setExpand(true);
    PaintedQ7XFile* file = row->getJobEntity();
    file->setWithLevelIndent(true);
    file->setLevel(1);
    file->setMaxLines(static_cast<unsigned>(getMaxLines()));
    m_rootSizer->addPanel(row);
    return row;
}

bool Q7XJobManager::useOnPaintedEntered(const PaintedScope& scope)
{
    if (dynamic_cast<PaintedQ7XFile*>(scope.getPainted()) == nullptr) {
        return false;
    }
    const std::shared_ptr<Q7XJob> job = jobOfRow(scope.getPainted()->getBusinessId());
    if (!job) {
        return false;
    }
    const int state = job->getState();
    if (state == Q7XJob::ERROR || state == 2 || state == Q7XJob::IN_UPLOAD) {
        return Manager::useOnPaintedEntered(scope);
    }
    return false;
}

std::shared_ptr<Q7XJob> Q7XJobManager::jobOfRow(int index) const
{
    const auto found = m_jobRows.find(index);
    return found != m_jobRows.end() && !found->second->isGone() ? found->second->getJob().lock()
                                                                : nullptr;
}

void Q7XJobManager::updateTakeOverAllButton()
{
    if (m_takeOverAllButton == nullptr) {
        return;
    }
    const int ready = countReadyForDownloadJobs();
    m_takeOverAllButton->setLabel(getTakeOverAllButtonLabel(ready), FONT_3, wxNullColour);
    // A single ready job is taken over from its row.
    m_takeOverAllButton->Show(ready >= 2 && Q7XClient::getInstance()->isLoggedIn());
    Layout();
}

int Q7XJobManager::countReadyForDownloadJobs() const
{
    int count = 0;
    for (const std::shared_ptr<Q7XJob>& job : Q7XClient::getInstance()->getJobs()) {
        count += isReady(job) ? 1 : 0;
    }
    return count;
}

wxString Q7XJobManager::getTakeOverAllButtonLabel(int count) const
{
    return wxString::Format(jobText("Q7X_TAKE_OVER_ALL"), count);
}

void Q7XJobManager::onCommandEvent(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case TAKE_OVER_ALL_ID:
        // Not the button that came under the rest of a double click whose first press acted on
        // a row, nor the rest of a double click on it.
        if (!PressGesture::shared().takeContinued()) {
            PressGesture::shared().setActed();
            transferReadyForDownloadJobs();
        }
        break;
    case UPLOAD_ID:
        Q7DialogBase::cancelAllDialogs();
        if (getUploadDlg()->chooseFilesAndOpen() == Q7XUploadDlg::UPLOAD_ACTION) {
            upload();
        }
        break;
    default:
        event.Skip();
        break;
    }
}

void Q7XJobManager::upload()
{
    const wxArrayString files = m_uploadDlg->getFiles();
    std::vector<std::wstring> paths;
    paths.reserve(files.size());
    for (const wxString& file : files) {
        paths.push_back(file.ToStdWstring());
    }
    Q7XJobOptions options;
    options.setTsPlacement(m_uploadDlg->getTimestampPosition());
    options.setPauseType(m_uploadDlg->getPauseType());
    // The job is created and its upload started on a worker; the panel shows the busy cursor
    // until that is done.
    setWaitingForService(true);
    Q7XClient::getInstance()->createNewJobsAsync(
        std::move(paths), narrow(m_uploadDlg->getLanguage()), options, m_uploadDlg->getWordList(),
        [weak = wxWeakRef<Q7XJobManager>(this)] {
            if (weak) {
                weak->setWaitingForService(false);
            }
        });
}

void Q7XJobManager::transferReadyForDownloadJobs()
{
    std::vector<std::shared_ptr<Q7XJob>> ready;
    for (const std::shared_ptr<Q7XJob>& job : Q7XClient::getInstance()->getJobs()) {
        if (isReady(job)) {
            ready.push_back(job);
        }
    }
    std::reverse(ready.begin(), ready.end());
    startTakeOvers(std::move(ready));
}

void Q7XJobManager::startTakeOvers(std::vector<std::shared_ptr<Q7XJob>> jobs)
{
    std::erase_if(jobs, [this](const std::shared_ptr<Q7XJob>& job) {
        return !job || m_takingOver.contains(job);
    });
    if (jobs.empty()) {
        return;
    }
    // The turn's jobs stay claimed until the turn ends: a click on a row whose text was just
    // made ("Take over again" under the pointer) while the others still come is no new request.
    m_takingOver.insert(jobs.begin(), jobs.end());
    if (jobs.size() >= 2 && m_severalJobTurns++ == 0) {
        m_correctionModeAnswer =
            std::make_unique<MessageDlg::AnswerOnce>(PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION);
    }
    auto turn = std::make_shared<const std::vector<std::shared_ptr<Q7XJob>>>(jobs);
    takeOverInTurn(std::move(jobs), std::move(turn), std::make_shared<TakeOverBatch>());
}

void Q7XJobManager::takeOverInTurn(std::vector<std::shared_ptr<Q7XJob>> pending,
                                   std::shared_ptr<const std::vector<std::shared_ptr<Q7XJob>>> turn,
                                   std::shared_ptr<TakeOverBatch> batch)
{
    if (pending.empty()) {
        for (const std::shared_ptr<Q7XJob>& job : *turn) {
            m_takingOver.erase(job);
        }
        if (turn->size() >= 2 && --m_severalJobTurns == 0) {
            m_correctionModeAnswer.reset();
        }
        updateTakeOverAllButton();
        return;
    }
    const std::shared_ptr<Q7XJob> job = std::move(pending.back());
    pending.pop_back();
    // The download waits on a worker; the panel shows the busy cursor until the text is made.
    // One failure ends the turn, as the client reported it already.
    setWaitingForService(true);
    Q7XClient::getInstance()->transferJobAsync(
        job,
        [weak = wxWeakRef<Q7XJobManager>(this), pending = std::move(pending),
         turn = std::move(turn), batch](bool taken) {
            if (weak) {
                weak->setWaitingForService(false);
                weak->takeOverInTurn(taken ? pending : std::vector<std::shared_ptr<Q7XJob>>{}, turn,
                                     batch);
            }
        },
        batch);
}

void Q7XJobManager::setWaitingForService(bool waiting)
{
    if (waiting && m_serviceWaits++ == 0) {
        CursorManager::getInstance()->busy(this, this);
    } else if (!waiting && m_serviceWaits > 0 && --m_serviceWaits == 0) {
        CursorManager::getInstance()->reset(this);
    }
}

SlotResult Q7XJobManager::onClickOnEntity(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& scope = m_canvas->getLeftClickScope();
    if (!scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    const std::shared_ptr<Q7XJob> job = jobOfRow(scope.getPainted()->getBusinessId());
    if (!job) {
        return SlotResult::NEXT_SLOT;
    }
    if (scope.getId() == JOB_SCOPE_TAKE_OVER) {
        // The client reports a failed transfer itself.
        startTakeOvers({job});
    } else if (scope.getId() == JOB_SCOPE_DELETE) {
        // The row goes when the service confirmed the deletion.
        Q7XClient::getInstance()->deleteJobAsync(job);
    }
    return SlotResult::NEXT_SLOT;
}

bool Q7XJobManager::rowsShowTheJobs() const
{
    const std::list<std::shared_ptr<Q7XJob>> jobs = Q7XClient::getInstance()->getJobs();
    auto job = jobs.begin();
    for (const auto& [index, row] : m_jobRows) {
        if (row->isGone()) {
            continue;
        }
        if (job == jobs.end() || row->getJob().lock() != *job) {
            return false;
        }
        ++job;
    }
    return job == jobs.end();
}

bool Q7XJobManager::keepRowsInPlace()
{
    if (m_jobRows.empty() || !m_canvas->IsShownOnScreen() ||
        !m_canvas->GetScreenRect().Contains(wxGetMousePosition())) {
        return false;
    }
    // The jobs still listed must keep their order; a job of a row gone from the list leaves
    // its row, and new jobs come after the rows.
    const std::list<std::shared_ptr<Q7XJob>> jobs = Q7XClient::getInstance()->getJobs();
    auto job = jobs.begin();
    std::vector<PaintedQ7XJob*> gone;
    for (const auto& [index, row] : m_jobRows) {
        const std::shared_ptr<Q7XJob> shown = row->isGone() ? nullptr : row->getJob().lock();
        if (shown != nullptr && job != jobs.end() && shown == *job) {
            ++job;
            continue;
        }
        if (shown != nullptr && std::find(job, jobs.end(), shown) != jobs.end()) {
            return false;
        }
        if (!row->isGone()) {
            gone.push_back(row);
        }
    }
    for (PaintedQ7XJob* row : gone) {
        row->setGone();
    }
    int next = m_jobRows.rbegin()->first + 1;
    for (; job != jobs.end(); ++job) {
        PaintedQ7XJob* row = addEntityLabel(*job);
        row->setBusinessId(next);
        m_jobRows.emplace(next, row);
        ++next;
    }
    showDistinctPlaces();
    disableToolBars();
    m_canvas->reLayout(LayoutMode::Force);
    m_canvas->pushMouseMotionEvent();
    return true;
}

void Q7XJobManager::showDistinctPlaces()
{
    // Names cut to the row keep in sight what tells them from the others.
    std::vector<PaintedQ7XFile*> rows;
    for (const auto& [index, row] : m_jobRows) {
        if (!row->isGone()) {
            rows.push_back(row->getJobEntity());
        }
    }
    PaintedQ7XFile::nameApart(rows);
}

void Q7XJobManager::onCanvasLeave(wxMouseEvent& event)
{
    event.Skip();
    // The rows of deleted jobs kept their places while the pointer was over the list.
    const bool anyGone = std::any_of(m_jobRows.begin(), m_jobRows.end(),
                                     [](const auto& entry) { return entry.second->isGone(); });
    if (anyGone) {
        CallAfter([this] {
            if (!m_canvas->GetScreenRect().Contains(wxGetMousePosition())) {
                layoutCanvas();
            }
        });
    }
}

SlotResult Q7XJobManager::onJobStateChanged(Q7XEventSlotData)
{
    // The changes of a poll or an upload come as a burst of events: the rows follow them once,
    // after the last one queued so far.
    if (!m_statesPending) {
        m_statesPending = true;
        CallAfter(&Q7XJobManager::showJobStates);
    }
    return SlotResult::NEXT_SLOT;
}

void Q7XJobManager::showJobStates()
{
    m_statesPending = false;
    if (Q7XClient::getInstance()->isLoggedIn() && !rowsShowTheJobs()) {
        // A job came or went without its own notice reaching the panel yet: the list is read
        // anew rather than rows updated that show another list.
        layoutCanvas();
        return;
    }
    bool relayout = false;
    for (const auto& [index, row] : m_jobRows) {
        relayout = row->updateState() || relayout;
    }
    if (relayout) {
        // Only the rows that look otherwise are measured again; the others move.
        disableToolBars();
        m_canvas->reLayout(LayoutMode::DirtyOnly);
        // The layout forgets the hovered row: a resting pointer gets its tool bar back.
        m_canvas->pushMouseMotionEvent();
        ++m_stateLayouts;
    } else {
        m_canvas->Refresh();
    }
    updateTakeOverAllButton();
}

SlotResult Q7XJobManager::onJobListUpdate(Q7XEventSlotData)
{
    // A job deleted under the resting pointer leaves its row's place empty until the pointer
    // leaves: the next row moving up would bring its own button under a further press.
    if (!keepRowsInPlace()) {
        layoutCanvas();
    }
    updateTakeOverAllButton();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XJobManager::onLoggedIn(Q7XEventSlotData)
{
    update();
    layoutCanvas();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XJobManager::onLoggedOut(Q7XEventSlotData)
{
    update();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XJobManager::onMediaVanished(Q7XEventSlotData)
{
    showStoredError(Q7XEvent::MEDIA_VANISHED, false);
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XJobManager::onCreateJobFailed(Q7XEventSlotData)
{
    showStoredError(Q7XEvent::CREATE_JOB_FAILED, true);
    return SlotResult::NEXT_SLOT;
}

void Q7XJobManager::showStoredError(Q7XEvent event, bool oldest)
{
    // Every stored error posts its own notification, and the client clears the errors only
    // after the first one has been handled: a notification that arrives while the dialog is
    // open would show the same errors again.
    if (m_showingError) {
        return;
    }
    const std::list<Q7RestError> errors = Q7XClient::getInstance()->getErrors(event);
    if (errors.empty()) {
        return;
    }
    m_showingError = true;
    try {
        Q7XFailuresDlg::notify(mainWindow(), oldest ? errors.front() : errors.back());
    } catch (...) {
        m_showingError = false;
        throw;
    }
    m_showingError = false;
}
