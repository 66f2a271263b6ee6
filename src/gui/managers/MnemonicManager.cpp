#include "gui/managers/MnemonicManager.h"

#include "commands/MnemonicCommand.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/dnd/MnemonicManagerDropPositionFinder.h"
#include "gui/filedialogs/Files.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/MnemonicPresets.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

wxString mnemonicText(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : key;
}

wxTopLevelWindow* mnemonicDialogParent(wxWindow* window)
{
    return Q7DialogBase::resolveDialogParent(window);
}

MnemonicManager::UserDialogs standardMnemonicDialogs(wxWindow* panel)
{
    MnemonicManager::UserDialogs dialogs;
    dialogs.ask = [panel](const wxString& text) {
        return MessageDlg::askIfYes(mnemonicDialogParent(panel), text);
    };
    dialogs.tell = [panel](const wxString& text) {
        MessageDlg::notify(mnemonicDialogParent(panel), text, wxString());
    };
    return dialogs;
}

}  // namespace

MnemonicManager* MnemonicManager::create(wxWindow* parent)
{
    auto* manager = new MnemonicManager(parent);
    manager->setAlignment(wxALIGN_RIGHT);
    manager->setDlgAlignment(0);
    manager->SetBackgroundColour(MNEMONICS_MANAGER_BG_CLR);
    manager->runCreationSteps();
    manager->updatePPI();
    manager->layoutCanvas();
    return manager;
}

MnemonicManager::MnemonicManager(wxWindow* parent)
    : Manager(parent, wxID_ANY, DropSourceId(4), wxString(), wxDefaultPosition, wxDefaultSize,
              mnemonicText("MNEMONICS")),
      m_dialogs(standardMnemonicDialogs(this))
{
    setClearForNewProject(false);
}

MnemonicManager::~MnemonicManager()
{
    m_listConnections.clear();
}

void MnemonicManager::createComponents()
{
    createManagerComponents();
    m_headButton->setStandardImg(ImageResources::DOTS_WHITE);
}

void MnemonicManager::useCreateToolBars()
{
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(), m_toolBarStyles->clone(),
                                   m_toolBarButtonStyles);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    m_toolBar->setDisposable(false);
    m_toolBar->addToolBarButton(EDIT_SCOPE_ID, ImageResources::PENCIL_DARK, mnemonicText("EDIT"),
                                m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(DELETE_SCOPE_ID, ImageResources::DELETE_DARK,
                                mnemonicText("DELETE"), m_toolBarButtonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
    m_toolBar->setEnabled(false);
    m_canvas->updateOverlay();
}

void MnemonicManager::useCreateEditDlg()
{
    m_editDlg = MnemonicEditDlg::create(mnemonicDialogParent(this));
}

MnemonicEditDlg* MnemonicManager::getMnemonicEditDlg()
{
    return static_cast<MnemonicEditDlg*>(editDlg());
}

void MnemonicManager::useCreateMenuPopup()
{
    m_menuPopup = new Q7MenuPopup(mnemonicDialogParent(this), this);
    m_newMenuItem = m_menuPopup->addMenuItem(mnemonicText("MNEMONIC_NEW"), MENU_NEW);
    m_menuPopup->addMenuItem(mnemonicText("MNEMONIC_IMPORT"), MENU_IMPORT);
    m_menuPopup->addMenuItem(mnemonicText("MNEMONIC_EXPORT"), MENU_EXPORT);
    m_menuPopup->addSeparator();
    m_menuPopup->addMenuItem(mnemonicText("MNEMONICS_PRESET_AUTOCORRECTION_DE"),
                             MENU_PRESET_AUTOCORRECTION_DE);
    m_menuPopup->addMenuItem(mnemonicText("MNEMONICS_PRESET_MARVIK_TOSH"), MENU_PRESET_MARVIK_TOSH);
    m_menuPopup->addMenuItem(mnemonicText("MNEMONICS_PRESET_ZEDIDAZOZ"), MENU_PRESET_ZEDIDAZOZ);
    m_menuPopup->addSeparator();
    if (PaintedOption* clearItem =
            m_menuPopup->addMenuItem(mnemonicText("MNEMONICS_CLEAR"), MENU_CLEAR)) {
        clearItem->setTheme(THEME_MENU_DELETE_OPTION);
    }
    m_menuPopup->setTrigger(m_headButton, true, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxDOWN);
}

void MnemonicManager::useCreateDropTarget()
{
    m_dropTarget = new DropTarget(m_canvas, new MnemonicManagerDropPositionFinder(m_canvas));
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    m_dropTarget->addAllowedInternalDropData<int>();
    m_dropTarget->setDropIndicator(new MnemonicManagerDropIndicator(m_canvas));
    m_dropTarget->setAutoScrollBar(m_canvasPanel->getVScrollBar());
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &MnemonicManager::onDropFinished, this);
    m_canvas->SetDropTarget(m_dropTarget);
}

void MnemonicManager::useSetDropSourceFactory()
{
    m_canvas->setDropSourceFactory(new MnemonicDropSourceFactory(getDropSourceId()));
}

void MnemonicManager::defineStyles()
{
    Manager::defineStyles();
    const std::array<wxColour, 2> backgrounds{MNEMONICCTRL_WHITE, MNEMONICCTRL_GRAY};
    for (std::size_t i = 0; i < m_rowStyles.size(); ++i) {
        Styles* styles = m_entityStyles->clone();
        styles->setShared(false);
        styles->setBackgroundColor(backgrounds[i]);
        styles->setScaledSpace(BaseSize<int>(5));
        styles->setForegroundColor(*wxBLACK);
        m_rowStyles[i] = addStyles(styles);
    }
    m_rootSizer->getStyles()->setScaledSpace(BaseSize<int>(0));
}

void MnemonicManager::connectComponents()
{
    Bind(wxEVT_BUTTON, &MnemonicManager::onMenuButton, this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &MnemonicManager::onMnemonicClick,
                                    this);
    Mnemonics& list = Mnemonics::getInstance();
    for (const MnemonicsAction action :
         {MnemonicsAction::MNEMONICS_SET, MnemonicsAction::MNEMONICS_CLEARED,
          MnemonicsAction::MNEMONIC_REMOVED, MnemonicsAction::MNEMONIC_MOVED}) {
        m_listConnections.emplace_back(
            list.connectMnemonicsAction(action, &MnemonicManager::onListRebuilt, this));
    }
    m_listConnections.emplace_back(list.connectMnemonicsAction(
        MnemonicsAction::MNEMONIC_ADDED, &MnemonicManager::onListAdded, this));
    m_listConnections.emplace_back(list.connectMnemonicsAction(
        MnemonicsAction::MNEMONIC_CHANGED, &MnemonicManager::onListChanged, this));
}

void MnemonicManager::initComponents()
{
    setHeadHotkey(KEYID_NEW_MNEMONIC);
    setHeadHotkeyToolTip(mnemonicText("MNEMONIC_NEW"));
}

void MnemonicManager::updateHeadHotkey()
{
    if (m_newMenuItem == nullptr || m_headHotkeyToolTip.empty()) {
        return;
    }
    m_newMenuItem->setToolTip(m_headHotkeyId.empty()
                                  ? m_headHotkeyToolTip
                                  : HotkeyManager::getInstance()->addLabelWithBrackets(
                                        m_headHotkeyToolTip, m_headHotkeyId));
}

bool MnemonicManager::isEntity(Painted* painted) const
{
    return dynamic_cast<PaintedMnemonic*>(painted) != nullptr;
}

void MnemonicManager::clear()
{
    disableToolBars();
    m_canvas->clear();
    m_canvas->refresh();
}

void MnemonicManager::updateModelAndLayout()
{
    m_canvasPanel->Freeze();
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    m_canvasPanel->Thaw();
}

void MnemonicManager::layoutCanvas()
{
    m_canvasPanel->Freeze();
    disableToolBars();
    m_canvas->clear();
    for (const Mnemonic& entry : Mnemonics::getInstance().getMnemonics()) {
        addEntityLabel(new PaintedMnemonic(m_rowStyles[0], entry.getId()));
    }
    updateStyles();
    m_canvas->layout(false, LayoutMode::Force);
    m_canvas->pushMouseMotionEvent();
    Refresh();
    m_canvasPanel->Thaw();
}

void MnemonicManager::updateStyles()
{
    std::size_t index = 0;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedMnemonic*>(item.getReference().getPainted())) {
            row->setSharedStyles(m_rowStyles[index % 2]);
            ++index;
        }
    }
    m_canvas->refresh();
}

PaintedMnemonic* MnemonicManager::findRow(int id) const
{
    const int index = findIndexInLayout(id);
    if (index < 0) {
        return nullptr;
    }
    return dynamic_cast<PaintedMnemonic*>(
        m_rootSizer->getSizerItems()[static_cast<std::size_t>(index)].getReference().getPainted());
}

void MnemonicManager::scrollToMnemonic(int id)
{
    PaintedMnemonic* row = findRow(id);
    if (row == nullptr) {
        return;
    }
    const auto scope =
        m_canvas->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
    if (!scope) {
        return;
    }
    const wxRect rect = scope->getRect();
    const int visible = m_canvas->GetClientSize().GetHeight();
    const int top = m_canvasPanel->getScrollPos().y;
    if (rect.y < top) {
        m_canvasPanel->vscroll(rect.y);
    } else if (rect.y + rect.height > top + visible) {
        m_canvasPanel->vscroll(rect.y + rect.height - visible);
    }
}

bool MnemonicManager::useOnPaintedEntered(const PaintedScope& scope)
{
    if (m_toolBar == nullptr || !scope.hasPainted()) {
        return false;
    }
    const wxColour background = scope.getPainted()->getStyles()->getBackgroundColor();
    m_toolBar->getStyles()->setBackgroundColor(background);
    m_toolBarButtonStyles->setBackgroundColor(background);
    return enableToolBar(scope, m_toolBar, nullptr);
}

SlotResult MnemonicManager::onMnemonicClick(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (!scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    const int id = scope.getPainted()->getBusinessId();
    if (scope.getId() == EDIT_SCOPE_ID && editDlg() != nullptr) {
        const wxRect& rect = scope.getRect();
        const wxPoint middle =
            m_canvas->virtualToScreenPos(wxPoint(rect.x, rect.y + rect.height / 2));
        editDlg()->Hide();
        getMnemonicEditDlg()->setMnemonicId(id);
        showEditDlg(
            wxPoint(getEditDialogX(editDlg()), middle.y - editDlg()->getDefaultPositionOffset()));
    } else if (scope.getId() == DELETE_SCOPE_ID) {
        MnemonicCommand::createRemoveMnemonicCommand(id)->execute();
    }
    return SlotResult::NEXT_SLOT;
}

void MnemonicManager::newMnemonic(const wxString& text, const wxPoint& at)
{
    MnemonicCommand::createAddMnemonicCommand(Mnemonic(wxString(), text))->execute();
    const int id = Mnemonics::getInstance().getLastMnemonicId();
    if (editDlg() == nullptr) {
        return;
    }
    editDlg()->Hide();
    getMnemonicEditDlg()->setMnemonicId(id);
    showEditDlg(at);
}

bool MnemonicManager::handleDrop(int draggedId, int neighbourId, RelativePosition position)
{
    if (neighbourId == 0 || neighbourId == draggedId || findRow(neighbourId) == nullptr) {
        return false;
    }
    MnemonicCommand::createMoveMnemonicCommand(draggedId, neighbourId, position)->execute();
    return true;
}

SlotResult MnemonicManager::onDropFinished(DropTargetActionSlotData)
{
    const int* dragged = boost::any_cast<int>(&m_dropTarget->getInternalData());
    const DropPosition& position = m_dropTarget->getDropPosition();
    if (dragged != nullptr && position.isValid() && position.getNeighbor().hasPainted()) {
        handleDrop(*dragged, position.getNeighbor().getPainted()->getBusinessId(),
                   position.getRelativeToNeighbor());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MnemonicManager::onListRebuilt(MnemonicsActionSlotData)
{
    updateModelAndLayout();
    return SlotResult::NEXT_SLOT;
}

SlotResult MnemonicManager::onListAdded(MnemonicsActionSlotData)
{
    updateModelAndLayout();
    scrollToMnemonic(Mnemonics::getInstance().getLastMnemonicId());
    return SlotResult::NEXT_SLOT;
}

SlotResult MnemonicManager::onListChanged(MnemonicsActionSlotData)
{
    if (PaintedMnemonic* row = findRow(Mnemonics::getInstance().getLastChangedId())) {
        row->resetValues();
        m_canvas->reLayout(LayoutMode::Force);
    }
    return SlotResult::NEXT_SLOT;
}

// Menu commands.

void MnemonicManager::onMenuButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case MENU_CLEAR:
        offerExportOfChanges();
        MnemonicCommand::createClearMnemonicsCommand()->execute();
        break;
    case MENU_PRESET_AUTOCORRECTION_DE:
        importPreset(MnemonicPresets::autocorrectionDe());
        break;
    case MENU_PRESET_MARVIK_TOSH:
        importPreset(MnemonicPresets::marvikTosh());
        break;
    case MENU_PRESET_ZEDIDAZOZ:
        importPreset(MnemonicPresets::zedidazoz());
        break;
    case MENU_EXPORT:
        exportMnemonics();
        break;
    case MENU_IMPORT:
        offerExportOfChanges();
        if (const auto path = chooseFile(false)) {
            importMnemonics(*path);
            setLastPath(*path);
        }
        break;
    case MENU_NEW:
        newMnemonic(m_replacement ? m_replacement() : wxString(), wxDefaultPosition);
        break;
    default:
        event.Skip();
        break;
    }
}

std::optional<wxString> MnemonicManager::chooseFile(bool save)
{
    const wxString wildcard =
        save ? wxGetTranslation("dorvane Presets (*.qSubstitutions)|*.qSubstitutions")
             : Files::openingFilters(wxGetTranslation(
                   "dorvane Presets (*.pre) und (*.qSubstitutions)|*.pre;*.qSubstitutions"));
    const long style =
        save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(this, mnemonicText(save ? "MNEMONIC_EXPORT" : "MNEMONIC_IMPORT"),
                        getLastPath(), wxString(), wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    const Files::DialogOutcome outcome = Files::run(dialog);
    if (outcome.endCode != wxID_OK || outcome.paths.empty()) {
        return std::nullopt;
    }
    return outcome.paths[0];
}

bool MnemonicManager::offerExportOfChanges()
{
    if (mainPrefs == nullptr || !mainPrefs->GetPrefBool(PREFID_MNEMONICS_DIRTY)) {
        return true;
    }
    if (!m_dialogs.ask(mnemonicText("MNEMONICS_DIRTY_HINT"))) {
        return true;
    }
    return exportMnemonics();
}

bool MnemonicManager::importPreset(const std::string& presetJson)
{
    if (!offerExportOfChanges()) {
        return false;
    }
    Mnemonics::MnemonicList list;
    if (!Mnemonics::importJsonPresetFromString(presetJson, list)) {
        return false;
    }
    MnemonicCommand::createSetMnemonicsCommand(list)->execute();
    return true;
}

bool MnemonicManager::importMnemonics(const wxString& path)
{
    const wxString extension = path.AfterLast('.');
    if (path.Find('.') == wxNOT_FOUND || extension.Lower() != wxString(FILE_EXTENSION).Lower()) {
        return false;
    }
    Mnemonics::MnemonicList list;
    if (!Mnemonics::importJsonPresetFromFile(Converter::wxstr2BoostPath(path), list)) {
        return false;
    }
    MnemonicCommand::createSetMnemonicsCommand(list)->execute();
    return true;
}

bool MnemonicManager::exportMnemonics()
{
    const auto chosen = chooseFile(true);
    if (!chosen) {
        return false;
    }
    wxString path = *chosen;
    if (wxFileName(path).GetExt() != FILE_EXTENSION) {
        path += wxString(".") + FILE_EXTENSION;
    }
    if (!Mnemonics::getInstance().exportPreset(Converter::wxstr2BoostPath(path))) {
        m_dialogs.tell(wxString::Format(mnemonicText("MNEMONICS_EXPORT_FAILED"), path));
        return false;
    }
    setLastPath(*chosen);
    return true;
}

wxString MnemonicManager::getLastPath() const
{
    return mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_LAST_PATH_MNEMONICS) : wxString();
}

void MnemonicManager::setLastPath(const wxString& chosenPath)
{
    const wxString folder = wxFileName(chosenPath).GetPath();
    if (!folder.empty() && mainPrefs != nullptr) {
        mainPrefs->ChangePref(PREFID_LAST_PATH_MNEMONICS, folder);
    }
}

MnemonicManager::UserDialogs MnemonicManager::setUserDialogs(UserDialogs dialogs)
{
    UserDialogs previous = std::move(m_dialogs);
    m_dialogs = std::move(dialogs);
    return previous;
}

std::function<wxString()>
MnemonicManager::setReplacementProvider(std::function<wxString()> provider)
{
    std::function<wxString()> previous = std::move(m_replacement);
    m_replacement = std::move(provider);
    return previous;
}
