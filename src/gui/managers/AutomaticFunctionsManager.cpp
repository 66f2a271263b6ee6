/*
 * Fills a panel with rows of a label and an on/off switch, each bound to one boolean preference. A
 * single static table drives the layout, the info texts, the observers and the way back from a
 * clicked element to its key. A click only flips the preference; the switch follows when the
 * change comes back through onPreferenceEvent. After a change of width, fitRowsToWidth checks
 * whether labels still fit beside their switches and rebuilds the rows side by side or stacked.
 * m_labels and m_switches hold the current rows by table index and are refilled by each rebuild.
 */
#include "gui/managers/AutomaticFunctionsManager.h"

#include "gui/controls/Q7Button.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/DrawingSupport.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace {

// Ties a row's id to its texts and its preference. prefKey is a reference, so the string it names
// must live as long as the table.
struct AutomaticFunctionRow {
    int id;
    const char* labelKey;
    const wxString& prefKey;
};

// The order of the entries is the order on screen and also the index into m_labels and m_switches.
const std::array<AutomaticFunctionRow, AutomaticFunctionsManager::ROW_COUNT>&
automaticFunctionRows()
{
    static const std::array<AutomaticFunctionRow, AutomaticFunctionsManager::ROW_COUNT> rows{{
        {AutomaticFunctionsManager::ROW_PERSON_ON_ENTER, "PERSON_ON_ENTER", PREFID_PERSON_ON_ENTER},
        {AutomaticFunctionsManager::ROW_TIMESTAMP_ON_ENTER, "TIMESTAMP_ON_ENTER",
         PREFID_TIMESTAMP_ON_ENTER},
        {AutomaticFunctionsManager::ROW_CORRECTION_MODE, "CORRECTION_MODE", PREFID_CORRECTION_MODE},
        {AutomaticFunctionsManager::ROW_PLAYPAUSE_MODE, "AUTOPLAYPAUSE_MODE",
         PREFID_PLAYPAUSE_MODE},
        {AutomaticFunctionsManager::ROW_PERSON_DETECTION, "PERSON_DETECTION_ON_COLON",
         PREFID_PERSON_DETECTION_ON_COLON},
    }};
    return rows;
}

// Must match the place of ROW_CORRECTION_MODE in the table, counted from 0; moving that entry
// means changing this too.
constexpr int kCorrectionModeRowIndex = 2;

wxString automaticFunctionsText(const wxString& key)
{
    // Without language preferences the key itself is shown, so a label is not left blank.
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : key;
}

}  // namespace

AutomaticFunctionsManager* AutomaticFunctionsManager::create(wxWindow* parent)
{
    auto* manager = new AutomaticFunctionsManager(parent);
    // Set before the creation steps, because layoutCanvas hands the background colour on to the
    // switches.
    manager->SetBackgroundColour(MANAGER_BG_CLR);
    manager->setAlignment(wxALIGN_RIGHT);
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

AutomaticFunctionsManager::AutomaticFunctionsManager(wxWindow* parent)
    : Manager(parent, wxID_ANY, DropSourceId(-1000), wxString(), wxDefaultPosition, wxDefaultSize,
              automaticFunctionsText("FUNCTIONS"))
{
}

AutomaticFunctionsManager::~AutomaticFunctionsManager() = default;

// An id that belongs to no row gives an empty string, which onClickOnFunction takes as a click to
// ignore.
wxString AutomaticFunctionsManager::prefKeyOfRow(int rowId)
{
    for (const AutomaticFunctionRow& row : automaticFunctionRows()) {
        if (row.id == rowId) {
            return row.prefKey;
        }
    }
    return wxString();
}

void AutomaticFunctionsManager::createComponents()
{
    createManagerComponents();
    m_canvas->setMaxClickCount(1);
    // The rows are built with the label and switch styles, so defineStyles must have run by now.
    layoutCanvas();
    m_headButton->setStandardImg(ImageResources::INFO_WHITE);
}

void AutomaticFunctionsManager::useCreateMenuPopup()
{
    m_infoPopup = new AutomaticFunctionsInfos(Q7DialogBase::resolveDialogParent(this));
    for (const AutomaticFunctionRow& row : automaticFunctionRows()) {
        // Each row needs two language entries, for example CORRECTION_MODE for the title and
        // CORRECTION_MODE_INFO for the explanation.
        m_infoPopup->addInfo(automaticFunctionsText(row.labelKey),
                             automaticFunctionsText(wxString(row.labelKey) + "_INFO"));
    }
    m_infoPopup->setTrigger(m_headButton, true, wxALIGN_RIGHT, wxUP);
}

void AutomaticFunctionsManager::defineStyles()
{
    m_rootSizer->getStyles()->setScaledSpace(FILTER_ITEM_SPACE_BASE);

    m_labelStyles = addStyles(new Styles());
    m_labelStyles->setForegroundColor(AUTOMATIC_FUNCTIONS_LABEL_CLR);
    m_labelStyles->setFont(FONT_10);
    // The label takes the width its switch leaves over. needsStackedRows counts on this when it
    // reads the label's width as the available room.
    m_labelStyles->setProportion(1);
    m_labelStyles->setScaledStandardHeight(BaseSize<int>(36).xsmall(26));
    m_labelStyles->setContentAlignment(wxALIGN_CENTER_VERTICAL);

    const wxColour disabled(47, 50, 53);
    m_switchStyles = addStyles(new Styles());
    m_switchStyles->setFont(FONT_27);
    m_switchStyles->setScaledSpace(SWITCH_SPACE_BASE);
    m_switchStyles->setScaledHeight(SWITCH_HEIGHT_BASE);
    m_switchStyles->setBackgroundColor(GLOBAL_SWITCH_BG);
    m_switchStyles->setBackgroundColorDisabled(disabled);

    // A local pattern for both halves of the switch; each half gets its own clone, so one can be
    // changed without the other.
    Styles side;
    side.setFont(FONT_27);
    // Alpha 0 makes an unselected half transparent, so the background of the switch shows through.
    side.setBackgroundColor(wxColour(0, 0, 0, 0));
    side.setBackgroundColorSelected(Q7_ORANGE);
    side.setBackgroundColorDisabled(disabled);
    side.setBackgroundColorDisabledAndSelected(wxColour(71, 71, 71));
    side.setForegroundColor(SWITCH_UNCHOSEN_TEXT_CLR);
    side.setForegroundColorDisabled(wxColour(65, 65, 65));
    side.setForegroundColorSelected(TEXT_ON_ACCENT_CLR);
    m_switchLeftStyles = addStyles(side.clone());
    m_switchRightStyles = addStyles(side.clone());
}

// Only appends rows, so a rebuild has to clear the canvas first. The new switches do not show
// their preferences yet; initComponents must follow.
void AutomaticFunctionsManager::layoutCanvas()
{
    std::size_t index = 0;
    for (const AutomaticFunctionRow& row : automaticFunctionRows()) {
        PaintedBoxSizer* rowSizer =
            PaintedBoxSizer::create(2, m_stacked ? wxVERTICAL : wxHORIZONTAL);
        rowSizer->getStyles()->setScaledSpace(BaseSize<int>(4));
        auto* label =
            new PaintedLabel(m_labelStyles, automaticFunctionsText(row.labelKey), wxString());
        // Label and switch share the row id, so a click on either leads to the same preference.
        label->setBusinessId(row.id);
        auto* toggle = new PaintedSwitch(m_switchStyles, m_switchLeftStyles, m_switchRightStyles);
        toggle->setLeftText(automaticFunctionsText("ON"));
        toggle->setRightText(automaticFunctionsText("OFF"));
        toggle->setParentColour(GetBackgroundColour());
        toggle->setBusinessId(row.id);
        if (index == kCorrectionModeRowIndex) {
            label->setEnabled(false);
            // Read from the member, so a rebuild keeps what enableCorrectionMode last set.
            toggle->setEnabled(m_correctionModeEnabled);
            toggle->setDisabledToolTip(automaticFunctionsText("CORRECTION_MODE_DISABLED_MSG"));
        }
        rowSizer->addPainted(label);
        rowSizer->addPainted(toggle);
        m_rootSizer->addSizer(rowSizer);
        m_labels[index] = label;
        m_switches[index] = toggle;
        ++index;
    }
}

void AutomaticFunctionsManager::connectComponents()
{
    // After the canvas has laid its rows out for a new width.
    m_canvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the canvas handle the size event as well. Without it the deferred check would
        // measure rectangles of the old width.
        event.Skip();
        CallAfter([this] { fitRowsToWidth(); });
    });
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                    &AutomaticFunctionsManager::onClickOnFunction, this);
    if (mainPrefs != nullptr) {
        for (const AutomaticFunctionRow& row : automaticFunctionRows()) {
            mainPrefs->registerObserver(this, row.prefKey);
        }
    }
}

void AutomaticFunctionsManager::initComponents()
{
    for (int row = 0; row < ROW_COUNT; ++row) {
        updateSwitch(row);
    }
}

// Without preferences the switch shows off. A row outside the table makes `at` throw.
void AutomaticFunctionsManager::updateSwitch(int row)
{
    const wxString& key = automaticFunctionRows().at(static_cast<std::size_t>(row)).prefKey;
    m_switches.at(static_cast<std::size_t>(row))
        ->setSelected(mainPrefs != nullptr && mainPrefs->GetPrefBool(key));
}

// Changes only whether the switch can be used, not the stored preference. The rows must exist
// already.
void AutomaticFunctionsManager::enableCorrectionMode(bool enable)
{
    m_correctionModeEnabled = enable;
    m_switches.at(kCorrectionModeRowIndex)->setEnabled(enable);
    m_canvas->refresh();
}

// Measures the rows as they are laid out now and answers whether they should be stacked. One label
// that does not fit is enough to stack all rows.
bool AutomaticFunctionsManager::needsStackedRows() const
{
    const PaintedPanel& panel = m_canvas->getPaintedPanel();
    const auto rectOf = [&panel](Painted* painted) {
        const auto scope = panel.findScope(PaintedScope(painted, wxRect(), SCOPE_FULL));
        return scope ? scope->getRect() : wxRect();
    };
    // Has to equal the space layoutCanvas gives the row sizer, or the computed room is wrong.
    const int space = ::scale(4, determineScale());
    wxClientDC dc(m_canvas);
    if (const wxFont* font = Fonts::getFont(m_labelStyles->getFont())) {
        // The text is measured through this device context, so it needs the font the labels are
        // drawn with.
        dc.SetFont(*font);
    }
    for (std::size_t row = 0; row < m_labels.size(); ++row) {
        const wxRect label = rectOf(m_labels[row]);
        const wxRect toggle = rectOf(m_switches[row]);
        // A row that has no layout yet cannot be measured, so the present arrangement stays.
        if (label.IsEmpty() || toggle.IsEmpty()) {
            return m_stacked;
        }
        // The room a label has beside its switch.
        const int room = m_stacked ? label.width - toggle.width - space : label.width;
        // Stacked, a label 200 wide with a switch 80 wide and a space of 4 has a room of 116,
        // about what it would get side by side. Both arrangements are thus judged by the same
        // measure and do not flip back and forth.
        if (room <= 0) {
            return true;
        }
        const DrawingSupport::TokenInfo lines =
            DrawingSupport().tokenizeText(&dc, m_labels[row]->getText(), room, 100);
        // Two lines are still accepted; a third line or a word split in the middle is not.
        if (lines.brokenWord || lines.lineCount > 2) {
            return true;
        }
    }
    return false;
}

void AutomaticFunctionsManager::fitRowsToWidth()
{
    const bool stacked = needsStackedRows();
    if (stacked == m_stacked) {
        return;
    }
    // Must be set before layoutCanvas, which reads it to choose the direction of each row.
    m_stacked = stacked;
    m_canvas->clear();
    layoutCanvas();
    initComponents();
    m_canvas->layout(true, LayoutMode::Force);
    m_canvas->refresh();
}

SlotResult AutomaticFunctionsManager::onClickOnFunction(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& scope = m_canvas->getLeftClickScope();
    if (!scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    Painted* element = scope.getPainted();
    const wxString key = prefKeyOfRow(element->getBusinessId());
    if (key.empty() || mainPrefs == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Inside a switch only its two halves or the whole element count; a hit on another part of it
    // is ignored.
    if (dynamic_cast<PaintedSwitch*>(element) != nullptr &&
        scope.getId() != PaintedSwitch::SCOPE_LEFT && scope.getId() != PaintedSwitch::SCOPE_RIGHT &&
        scope.getId() != SCOPE_FULL) {
        return SlotResult::NEXT_SLOT;
    }
    // Either half toggles: with the preference on, a click on the ON half turns it off. The switch
    // is not touched here, as the preference event updates it.
    mainPrefs->ChangePref(key, !mainPrefs->GetPrefBool(key));
    return SlotResult::NEXT_SLOT;
}

// The event type is not looked at; the switch reads the current value again. This also covers
// changes made outside the panel.
void AutomaticFunctionsManager::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    Manager::onPreferenceEvent(key, type);
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (automaticFunctionRows().at(static_cast<std::size_t>(row)).prefKey == key) {
            updateSwitch(row);
            m_canvas->refresh();
        }
    }
}
