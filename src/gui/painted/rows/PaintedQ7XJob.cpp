#include "gui/painted/rows/PaintedQ7XJob.h"

#include "data/LanguageText.h"
#include "data/Q7XJob.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "services/transcription/DateUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

namespace {

wxString text(const char* key)
{
    return wxString(languageText(key));
}

std::string interfaceLanguage()
{
    return mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_LANGUAGE).utf8_string() : std::string();
}

constexpr int STRAIGHT_LEFT = 16;
constexpr int STRAIGHT_RIGHT = 32;

/// A changed label needs a new layout of the button (the button does not mark itself); whether
/// it changed.
bool showTakeOver(PaintedButton& button, const char* labelKey, const char* toolTipKey, int sides)
{
    const wxString label = text(labelKey);
    const bool changed = button.getLabel() != label;
    if (changed) {
        button.setLabel(label);
        button.markDirty();
    }
    button.setToolTip(text(toolTipKey));
    button.setStraightSides(sides);
    return changed;
}

}  // namespace

PaintedQ7XJob::PaintedQ7XJob(PaintedPanel* parent, Styles* areaStyles, Styles* rowStyles,
                             Styles* fileStyles, Styles* buttonStyles,
                             const std::shared_ptr<Q7XJob>& job)
    : PaintedPanel(parent), m_job(job)
{
    setTag(pgfTypeBit(PGF_BIT_Q7X_JOB), pgfRowSet(PGF_SET_PANEL, PGF_BIT_Q7X_JOB));
    m_outerSizer = PaintedExpandableSizer::create(2);
    setSizer(m_outerSizer);

    areaStyles->setExpand(true);
    m_area = new PaintedArea(areaStyles);
    m_outerSizer->add(m_area);

    m_lineSizer = PaintedBoxSizer::create(2, wxVERTICAL);
    m_lineSizer->getStyles()->setExpand(true);
    m_outerSizer->add(m_lineSizer);
    m_rowSizer = new PaintedBoxSizer(rowStyles, 2, wxHORIZONTAL);
    m_lineSizer->add(m_rowSizer);
    m_fileRow =
        new PaintedQ7XFile(fileStyles, false, job ? wxString(job->getFilePath()) : wxString());
    m_fileRow->setTagAlignment(wxALIGN_RIGHT);
    m_rowSizer->add(m_fileRow);

    m_buttonSizer = PaintedBoxSizer::create(2, wxHORIZONTAL);
    // Under the name the buttons keep to the row's right edge, as beside it.
    m_buttonSizer->getStyles()->setLayoutAlignment(wxALIGN_RIGHT);
    m_rowSizer->add(m_buttonSizer);
    m_takeOverButton = new PaintedButton(buttonStyles, JOB_SCOPE_TAKE_OVER, text("Q7X_TAKE_OVER"),
                                         text("Q7X_TAKE_OVER_LONG"));
    m_buttonSizer->add(m_takeOverButton);
    m_deleteButton = new PaintedButton(buttonStyles, JOB_SCOPE_DELETE, "", text("DELETE"));
    m_deleteButton->setImage(ImageResources::DELETE_WHITE, Q7X_JOB_ACTION_IMAGE_SIZE_BASE);
    m_deleteButton->setStraightSides(STRAIGHT_LEFT);
    m_buttonSizer->add(m_deleteButton);

    updateState(job);
}

PaintedQ7XJob::~PaintedQ7XJob() = default;

bool PaintedQ7XJob::updateState()
{
    const auto job = m_job.lock();
    return job && !m_gone ? updateState(job) : false;
}

void PaintedQ7XJob::setGone()
{
    m_gone = true;
    m_fileRow->setEnabled(false);
    m_fileRow->setToolTip(wxString());
    m_takeOverButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

bool PaintedQ7XJob::updateState(const std::shared_ptr<Q7XJob>& job)
{
    const wxString previousTag = m_fileRow->getTag();
    m_fileRow->setTag(wxString());
    m_fileRow->setToolTip(wxString());
    if (!job) {
        return false;
    }
    // A transcript taken over into the project is shown as delivered, whatever the service
    // reports for it until its next poll.
    const int state =
        job->getState() == Q7XJob::TRANSCRIPT_PROVIDED && job->isTakenOverIntoOpenProject()
            ? Q7XJob::TRANSCRIPT_DELIVERED
            : job->getState();
    const wxString stateText(job->getStateText());
    bool buttons = false;
    bool labelChanged = false;
    switch (state) {
    case 2:  // shown like the upload state
    case Q7XJob::IN_UPLOAD:
        m_fileRow->setTag(stateText + " (" +
                          wxString::Format("%i", static_cast<int>(job->getProgressPercent())) +
                          "%)");
        break;
    case Q7XJob::IN_PROGRESS: {
        m_fileRow->setTag(stateText);
        const std::string finished = job->getIsoFinishedAroundDateTime();
        if (!finished.empty()) {
            m_fileRow->setToolTip(
                m_fileRow->getLabel() + " " + text("Q7X_APPROXIMATELY_FINISHED") + " " +
                wxString::FromUTF8(DateUtils::formatTime(finished, interfaceLanguage())));
        }
        break;
    }
    case Q7XJob::TRANSCRIPT_PROVIDED:
        labelChanged = showTakeOver(*m_takeOverButton, "Q7X_TAKE_OVER", "Q7X_TAKE_OVER_LONG", 0);
        buttons = true;
        break;
    case Q7XJob::TRANSCRIPT_DELIVERED:
        labelChanged = showTakeOver(*m_takeOverButton, "Q7X_TAKE_OVER_AGAIN",
                                    "Q7X_TAKE_OVER_AGAIN_LONG", STRAIGHT_RIGHT);
        buttons = true;
        break;
    default:
        m_fileRow->setTag(stateText);
        break;
    }
    bool shown = false;
    if (buttons) {
        shown = m_takeOverButton->setDisplay(true);
    }
    shown = m_deleteButton->setDisplay(state == Q7XJob::TRANSCRIPT_DELIVERED) || shown;
    shown = m_buttonSizer->setDisplay(buttons) || shown;
    // Whether the state stands beside the name or under it depends on the state's length.
    const bool tagChanged = m_fileRow->getTag() != previousTag;
    if (tagChanged) {
        m_fileRow->markDirty();
    }
    // A row that looks as before needs no layout: the events of a poll reach every row, and a
    // layout of the whole list for each of them stopped the window. One that looks otherwise is
    // laid out and hit-tested anew, whatever its parts noted.
    const bool changed = labelChanged || shown || tagChanged;
    if (changed) {
        markDirty();
    }
    return changed;
}

void PaintedQ7XJob::placeButtons(bool below)
{
    if (below == m_buttonsBelow) {
        return;
    }
    m_buttonsBelow = below;
    // The sizers forget their items without disposing them: the same elements are placed anew.
    m_rowSizer->clear();
    m_lineSizer->clear();
    m_rowSizer->add(m_fileRow);
    if (!below) {
        m_rowSizer->add(m_buttonSizer);
    }
    m_lineSizer->add(m_rowSizer);
    if (below) {
        m_lineSizer->add(m_buttonSizer);
    }
}

LayoutResult PaintedQ7XJob::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                      Boundaries& outer, Boundaries& inner, LayoutMode mode)
{
    // The buttons stand beside the name where the name stays whole, else on a line under it:
    // jobs are told apart by their names alone.
    const Boundaries givenOuter = outer;
    const Boundaries givenInner = inner;
    // A row laid out again is measured whole, as in a layout of the whole list: the list lays
    // out only the rows whose look changed, and the buttons may have moved since the last one.
    m_outerSizer->clearLayout(true);
    placeButtons(false);
    LayoutResult result =
        PaintedPanel::useLayout(scale, elementStyle, dc, outer, inner, LayoutMode::Force);
    (void)mode;
    if (!m_buttonSizer->isDisplayed() || m_fileRow->isNameWhole() || dc == nullptr) {
        return result;
    }
    placeButtons(true);
    outer = givenOuter;
    inner = givenInner;
    return PaintedPanel::useLayout(scale, elementStyle, dc, outer, inner, LayoutMode::Force);
}

void PaintedQ7XJob::useSetBusinessId(int id)
{
    m_area->setBusinessId(id);
    m_fileRow->setBusinessId(id);
    m_takeOverButton->setBusinessId(id);
    m_deleteButton->setBusinessId(id);
}
