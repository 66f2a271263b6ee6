/*
 * Shows the dialog in which the user picks media files, a language model, the place of timestamps,
 * the writing of pauses and a word list before an upload. An opening through chooseFilesAndOpen
 * starts with the file selection; the beforeOpen hook then sets up a fresh word list text, the
 * models and the layout. The getters hand the choices out, and the word list is copied at closing
 * so that it can still be read afterwards. Option objects belong to the dialog while the
 * drop-downs work with plain pointers to them, so options must outlive their use there. Client
 * events refill the models or, at logout, empty and cancel the dialog.
 */
#include "gui/jobs/Q7XUploadDlg.h"

#include "data/DocumentRegistry.h"
#include "data/LanguageText.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr int EDITOR_STYLE = 2084;
// Caps the height of the file list, not the number of files: further rows are reached by
// scrolling.
constexpr int MAX_VISIBLE_FILES = 5;

wxString uploadText(const char* key)
{
    return wxString(languageText(key));
}

// Pairs a language key with its value. The text is looked up when the options are made, which lets
// the tables below be compile-time constants.
template <typename T> struct FixedOption {
    const char* key;
    T value;
};

// The timestamp list does not follow the enumeration: the default comes first.
constexpr std::array<FixedOption<Q7XJobOptions::TsPosition>, 4> TIMESTAMP_OPTIONS{{
    {"Q7X_TIMESTAMP_POSITION_END_OF_PARAGRAPH", Q7XJobOptions::END_OF_PARAGRAPH},
    {"Q7X_TIMESTAMP_POSITION_BEGIN_OF_PARAGRAPH", Q7XJobOptions::BEGIN_OF_PARAGRAPH},
    {"Q7X_TIMESTAMP_POSITION_BEGIN_AND_END_OF_PARAGRAPH",
     Q7XJobOptions::BEGIN_AND_END_OF_PARAGRAPH},
    {"Q7X_TIMESTAMP_POSITION_NOWHERE", Q7XJobOptions::NOWHERE},
}};
// The first entry is preselected in createComponents and equals the fallback of getPauseType, so
// the two must change together. The same holds for the timestamp table and getTimestampPosition.
constexpr std::array<FixedOption<Q7XJobOptions::PauseType>, 4> PAUSE_OPTIONS{{
    {"Q7X_PAUSE_TYPE_FIX", Q7XJobOptions::FIX},
    {"Q7X_PAUSE_TYPE_DOTS_PER_SECOND", Q7XJobOptions::DOTS_PER_SECOND},
    {"Q7X_PAUSE_TYPE_NUMBER_PER_SECOND", Q7XJobOptions::NUMBER_PER_SECOND},
    {"Q7X_PAUSE_TYPE_NONE", Q7XJobOptions::NONE},
}};

// Gives the drop-downs the base pointers they take, in the same order. Ownership stays with the
// passed vector, which has to live as long as a control uses the result.
template <typename T>
std::vector<DropDownOption*> plainOptions(const std::vector<std::unique_ptr<T>>& options)
{
    std::vector<DropDownOption*> plain;
    plain.reserve(options.size());
    for (const auto& option : options) {
        plain.push_back(option.get());
    }
    return plain;
}

// Makes one option per table entry in table order. The callers take front() of the result as the
// default, so a table must not be empty.
template <typename T, std::size_t N>
std::vector<std::unique_ptr<TypedDropDownOption<T>>>
makeFixedOptions(const std::array<FixedOption<T>, N>& table)
{
    std::vector<std::unique_ptr<TypedDropDownOption<T>>> options;
    for (const FixedOption<T>& entry : table) {
        options.push_back(
            std::make_unique<TypedDropDownOption<T>>(uploadText(entry.key), entry.value));
    }
    return options;
}

// Builds a drop-down completely, its three set-up steps included. The options stay the caller's;
// an empty list with a null selection is used for the models, which arrive later.
DropDownCtrl* makeDropDown(wxWindow* parent, const std::vector<DropDownOption*>& options,
                           DropDownOption* selected)
{
    auto* control = new DropDownCtrl(parent, wxID_ANY, options, selected, ITEM_HEIGHT_BASE);
    control->createComponents();
    control->connectComponents();
    control->initComponents();
    return control;
}

/// Selects the option whose value was stored under `key`; the number is the option's value, not
/// its serial id, so it names the same choice whatever order options were created in.
template <typename T>
void selectStored(DropDownCtrl* control,
                  const std::vector<std::unique_ptr<TypedDropDownOption<T>>>& options,
                  const wxString& key)
{
    // An absent key is no choice: it must not read as the value 0.
    if (mainPrefs == nullptr || mainPrefs->GetPref(key).empty()) {
        return;
    }
    // A stored number that matches no option ends the loop without a choice, and the current
    // selection stays.
    const int stored = mainPrefs->GetPrefInt(key);
    for (const auto& option : options) {
        if (static_cast<int>(option->getValue()) == stored) {
            control->setSelection(option.get(), false);
            return;
        }
    }
}

// Null stands for a missing control, for no selection and for an option of another value type
// alike; the getters turn it into their fallback values.
template <typename T> const TypedDropDownOption<T>* selectedOf(const DropDownCtrl* control)
{
    return control != nullptr
               ? dynamic_cast<const TypedDropDownOption<T>*>(control->getSelectedOption())
               : nullptr;
}

}  // namespace

// The order matters: the layout puts the created controls into sizers, and the connections attach
// to these same controls.
Q7XUploadDlg* Q7XUploadDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new Q7XUploadDlg(parent);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

Q7XUploadDlg::Q7XUploadDlg(wxTopLevelWindow* parent)
    : wxDialog(parent, wxID_ANY, uploadText("Q7X_JOB_OVERVIEW"), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxSTAY_ON_TOP | wxDIALOG_NO_PARENT, "dialog"),
      Q7DialogBase(this)
{
    // Modal through the own nested loop: a native modal dialog holds the toolkit's grab, which
    // keeps clicks and keys from the lists of its own drop-downs.
    forcePseudoModal();
    setCenterAlways(true);
    setCloseOnEscape(true);
    setMoveable(true);
}

Q7XUploadDlg::~Q7XUploadDlg()
{
    // The refill queued by onLanguageModelsChanged reaches the dialog through this guard, so it is
    // released before the members that the refill would use are taken down.
    m_guard.release();
    disconnectComponents();
    cleanupWordListEditor();
    // The editor goes before the temporary project it showed.
    if (m_wordListEditor != nullptr) {
        m_wordListEditor->Destroy();
        m_wordListEditor = nullptr;
    }
}

void Q7XUploadDlg::createComponents()
{
    wxPanel* content = getContentPanel();
    m_closeButton = Q7Button::createImageButton(
        content, CLOSE_BUTTON_ID, ImageResources::CLOSE_WHITE, DIALOG_CLOSE_BUTTON_IMAGE_SIZE);
    m_closeButton->SetToolTip(uploadText("CANCEL"));

    // Between the headline and the Upload button: scrolls on a screen too low for it.
    m_middle = createScrollingMiddle(content, ScalingSizes<int>::scale(ITEM_HEIGHT_BASE) * 3);
    m_fileListPanel = new Q7CanvasPanel(m_middle, wxID_ANY);
    m_fileListPanel->getVScrollBar()->setReserveSpace(true);
    m_fileListPanel->getVScrollBar()->Show();
    m_fileListPanel->getHScrollBar()->setReserveSpace(false);
    m_fileCanvas = m_fileListPanel->getCanvas();
    m_fileCanvas->setVirtualToClientWidth(true);
    m_fileCanvas->setMaxClickCount(1);

    m_fileSizer = PaintedBoxSizer::create(100, wxVERTICAL);
    // relayout clears the canvas and then fills this same sizer again, so the sizer has to survive
    // the clearing.
    m_fileSizer->setDisposable(false);
    m_fileCanvas->setSizer(m_fileSizer);

    m_addFilesLink = wxPGFComponent::create(m_middle, wxID_ANY,
                                            new PaintedLabel(uploadText("Q7X_ADD_FILES"), ""));

    // Starts without options, because the models come from the client; fillModels supplies them at
    // opening, at login and when they change.
    m_modelDropDown = makeDropDown(m_middle, {}, nullptr);

    m_timestampOptions = makeFixedOptions(TIMESTAMP_OPTIONS);
    m_timestampDropDown =
        makeDropDown(m_middle, plainOptions(m_timestampOptions), m_timestampOptions.front().get());
    m_pauseOptions = makeFixedOptions(PAUSE_OPTIONS);
    m_pauseDropDown =
        makeDropDown(m_middle, plainOptions(m_pauseOptions), m_pauseOptions.front().get());

    m_wordListEditor = new Editor(m_middle, wxID_ANY, THEME_UPLOAD_EDITOR);
    m_wordListEditor->setEditorStyle(EDITOR_STYLE);
    m_wordListEditor->setPlaceholder(uploadText("Q7X_WORD_LIST_HINT"));
    m_wordListEditor->resetZoomToQ7TextCtrl();
    m_wordListEditor->getScrollBar()->setVerticalPadding(0);
    m_wordListEditor->SetMinSize(wxSize(-1, ScalingSizes<int>::scale(ITEM_HEIGHT_BASE) * 2));

    m_uploadButton =
        createButton(UPLOAD_ACTION, uploadText("Q7X_UPLOAD"), THEME_SERVICE_FILLED_BUTTON);

    // Runs once both drop-downs hold their options. Without a stored choice the first table
    // entries stay selected.
    selectStored(m_timestampDropDown, m_timestampOptions, PREFID_JOBOPT_TS_POS);
    selectStored(m_pauseDropDown, m_pauseOptions, PREFID_JOBOPT_PAUSE_TYPE);
}

void Q7XUploadDlg::layoutComponents()
{
    m_fileSizer->getStyles()->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    m_fileSizer->getStyles()->setExpand(true);
    // One style object serves all file rows that relayout creates, so a change here shows on the
    // whole list.
    m_fileRowStyles = addStyles(new EntityStyles(THEME_DARK_ENTITY));
    m_fileRowStyles->applyTheme();
    m_fileRowStyles->setExpand(true);
    m_fileRowStyles->setScaledStandardHeight(ITEM_HEIGHT_BASE);

    getStyles()->setScaledWidth(BaseSize<int>(560).xsmall(460));
    getStyles()->setScaledHeight(BaseSize<int>(420).xsmall(320));

    wxPanel* content = getContentPanel();
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    // Adds a caption with its scaled bottom margin to the scrolling middle; the control it names
    // has to be added right after it.
    const auto captionRow = [&](const char* key) {
        Q7ExtendedLabel* caption = createCaptionLabel(uploadText(key), m_middle);
        addScalableBorderItem(middle->Add(caption, 0, wxEXPAND | wxBOTTOM),
                              DIALOG_LABEL_MARGIN_BOTTOM_BASE);
        return caption;
    };
    // Gives a control the right margin that the outer sizer leaves out, so that scroll bars can
    // stand in that margin.
    const auto rightBordered = [&](wxWindow* window, int flags) {
        addScalableBorderItem(middle->Add(window, 0, flags | wxRIGHT), ITEM_HEIGHT_BASE);
    };

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    auto* headline = new Q7ExtendedLabel(content, uploadText("Q7X_JOB_OVERVIEW"));
    headline->setFont(FONT_2);
    headline->setTextColor(DIALOG_TEXT_CLR);
    addToDragArea(headline);
    header->Add(headline, 0, wxALIGN_CENTER_VERTICAL);
    header->AddStretchSpacer();
    header->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(header, ITEM_HEIGHT_BASE);
    addScalableBorderItem(inner->Add(header, 0, wxEXPAND | wxBOTTOM), ITEM_HEIGHT_BASE);

    captionRow("Q7X_FILES");
    // The right border is narrower by the width of a scroll bar. The list's reserved bar fills the
    // difference, and the rows end at the same edge as the controls below.
    addScalableBorderItem(middle->Add(m_fileListPanel, 1, wxEXPAND | wxRIGHT),
                          ITEM_HEIGHT_BASE - SCROLLBAR_DEFAULT_WIDTH);
    rightBordered(m_addFilesLink, 0);
    addScalableSpacer(middle, DIALOG_ROW_SPACE_BASE);
    captionRow("LANGUAGE");
    rightBordered(m_modelDropDown, wxEXPAND);
    addScalableSpacer(middle, DIALOG_ROW_SPACE_BASE);
    captionRow("Q7X_TIMESTAMP");
    rightBordered(m_timestampDropDown, wxEXPAND);
    addScalableSpacer(middle, DIALOG_ROW_SPACE_BASE);
    captionRow("Q7X_PAUSES");
    rightBordered(m_pauseDropDown, wxEXPAND);
    addScalableSpacer(middle, DIALOG_ROW_SPACE_BASE);
    captionRow("Q7X_WORD_LIST");
    auto* wordListRow = new wxBoxSizer(wxHORIZONTAL);
    wordListRow->Add(m_wordListEditor, 1, wxEXPAND);
    // The editor's scroll bar stands in the right margin.
    addScalableSpacer(wordListRow,
                      ITEM_HEIGHT_BASE - m_wordListEditor->getScrollBar()->getBarWidth());
    middle->Add(wordListRow, 0, wxEXPAND);
    addScalableSpacer(middle, ITEM_HEIGHT_BASE);
    Q7ExtendedLabel* hint = createCaptionLabel(uploadText("Q7X_UPLOAD_HINT"), m_middle);
    hint->setMultiline(true);
    hint->setExpandedBySizer(true);
    rightBordered(hint, wxEXPAND);
    m_middle->SetSizer(middle);
    // The middle is the one stretching item here, so a lack of height falls on it while the
    // headline and the Upload button keep their places.
    inner->Add(m_middle, 1, wxEXPAND);
    addScalableSpacer(inner, ITEM_HEIGHT_BASE);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(m_uploadButton, 1, wxEXPAND);
    addScalableBorderItem(inner->Add(buttonRow, 0, wxEXPAND | wxRIGHT), ITEM_HEIGHT_BASE);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    // There is no right border on purpose: the rows inside bring their own, some of them reduced
    // for a scroll bar.
    addScalableBorderItem(outer->Add(inner, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM),
                          ITEM_HEIGHT_BASE);
    content->SetSizer(outer);

    Styles* link = m_addFilesLink->getStyles();
    link->setFont(FONT_4);
    link->setForegroundColor(Q7X_LINK_ON_DARK_BG_CLR);
    link->setForegroundColorHovered(Q7X_LINK_HOVER_ON_DARK_BG_CLR);
    link->setScaledHeight(BaseSize<int>(28));
    link->setCursor(wxCursor(wxCURSOR_HAND));
    updatePPI();
}

// Uses two kinds of connection. Those to the client are undone by name in disconnectComponents, so
// an event added here needs its counterpart there; those to the dialog's own controls are kept in
// m_connections and dropped together.
void Q7XUploadDlg::connectComponents()
{
    Q7XClient* client = Q7XClient::getInstance();
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XUploadDlg::onLoggedIn, this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XUploadDlg::onLoggedOut, this);
    client->connectQ7XEvent(Q7XEvent::LANGUAGE_MODELS_CHANGED,
                            &Q7XUploadDlg::onLanguageModelsChanged, this);
    m_connections.emplace_back(m_addFilesLink->connectQ7CanvasAction(
        Q7CanvasAction::LEFT_CLICK, &Q7XUploadDlg::onAddFiles, this));
    m_connections.emplace_back(m_fileCanvas->connectQ7CanvasAction(
        Q7CanvasAction::LEFT_CLICK, &Q7XUploadDlg::onRemoveFile, this));
    m_connections.emplace_back(m_closeButton->connectQ7ButtonAction(
        Q7ButtonAction::PRESSED, &Q7XUploadDlg::onCloseButton, this));
    m_connections.emplace_back(m_uploadButton->connectQ7ButtonAction(
        Q7ButtonAction::PRESSED, &Q7XUploadDlg::onUploadButton, this));
    m_connected = true;
}

// The client is a shared instance that the dialog does not own, so it must not keep slots of a
// destroyed dialog. The flag makes a second call, or one before connectComponents, do nothing.
void Q7XUploadDlg::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    m_connected = false;
    Q7XClient* client = Q7XClient::getInstance();
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XUploadDlg::onLoggedIn, this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XUploadDlg::onLoggedOut, this);
    client->disconnectQ7XEvent(Q7XEvent::LANGUAGE_MODELS_CHANGED,
                               &Q7XUploadDlg::onLanguageModelsChanged, this);
    m_connections.clear();
}

// Begins a new upload: files and word list of the previous one are dropped first. If the user
// chooses no file, the dialog is not opened at all, and the lists stay empty.
int Q7XUploadDlg::chooseFilesAndOpen()
{
    clear();
    if (!addFiles()) {
        return 5101;
    }
    // The list was empty before and addFiles has just reported paths, so there is a file to upload
    // and the button needs no check.
    m_uploadButton->Enable(true);
    return open(wxDefaultPosition);
}

// Appends the chosen paths and skips those already listed, comparing with case: with a.mp3 listed,
// choosing a.mp3 and b.mp3 adds b.mp3, while A.mp3 would count as another file. The result tells
// whether paths were chosen, not whether the list grew, so it is true for duplicates alone.
bool Q7XUploadDlg::addFiles()
{
    const FileDialogResult result =
        Files::choseMediaFiles(getContentPanel(), uploadText("Q7X_SELECT_MEDIA_FILES"));
    if (!result.hasPaths()) {
        return false;
    }
    for (const wxString& path : result.getWxPaths()) {
        if (m_files.Index(path, true) == wxNOT_FOUND) {
            m_files.Add(path);
        }
    }
    return true;
}

void Q7XUploadDlg::updateUploadButton()
{
    m_uploadButton->Enable(!m_files.empty());
}

// The value is the locale of the model, such as "de-DE", not the language name shown in the list.
// It is empty while no model is selected.
wxString Q7XUploadDlg::getLanguage() const
{
    const auto* option = selectedOf<wxString>(m_modelDropDown);
    return option != nullptr ? option->getValue() : wxString();
}

Q7XJobOptions::TsPosition Q7XUploadDlg::getTimestampPosition() const
{
    const auto* option = selectedOf<Q7XJobOptions::TsPosition>(m_timestampDropDown);
    return option != nullptr ? option->getValue() : Q7XJobOptions::END_OF_PARAGRAPH;
}

Q7XJobOptions::PauseType Q7XUploadDlg::getPauseType() const
{
    const auto* option = selectedOf<Q7XJobOptions::PauseType>(m_pauseDropDown);
    return option != nullptr ? option->getValue() : Q7XJobOptions::FIX;
}

// While the word list text exists, its present content is returned; after closing it is gone and
// the copy made by beforeClose answers. The caller can therefore ask after the dialog has closed.
std::string Q7XUploadDlg::getWordList() const
{
    return m_wordListText ? Converter::wstr2str(m_wordListText->getContent()) : m_keptWordList;
}

// Empties the document and then adds it to the editor again, so that the editor shows the new
// content. Without a text, as after beforeClose, there is nothing to do.
void Q7XUploadDlg::clearEditorText()
{
    if (!m_wordListText) {
        return;
    }
    m_wordListText->setContent(std::vector<std::wstring>{});
    m_wordListEditor->clear();
    m_wordListEditor->addText(m_wordListText, 0, 0, false, nullptr);
    m_wordListEditor->renderAll(true, "");
}

// Drops what belongs to a single upload. Model, timestamp and pause choices are left alone. The
// kept word list goes too, or getWordList would return the previous one.
void Q7XUploadDlg::clear()
{
    m_files.Clear();
    m_fileCanvas->clear();
    m_keptWordList.clear();
    clearEditorText();
}

// Used at logout: beyond clear, it takes the models out of the drop-down and cancels a dialog that
// is still showing. The contents are emptied before the cancel, so the old files and words are not
// there for whoever runs after it.
void Q7XUploadDlg::reset()
{
    clear();
    m_modelDropDown->clear();
    if (IsShown()) {
        cancel();
    }
}

// The word list starts empty at each opening, since prepareWordListEditor makes a new text and the
// kept copy is not put back. relayout comes last, so that the window is sized for the current
// files.
void Q7XUploadDlg::beforeOpen()
{
    m_wordListEditor->resetZoomToQ7TextCtrl();
    prepareWordListEditor();
    fillModels();
    setFocusWindowAfterShow(m_uploadButton);
    relayout();
}

void Q7XUploadDlg::beforeClose()
{
    if (m_wordListText) {
        // Letters typed just before the close still wait in the editor's typing buffer.
        m_wordListEditor->writeBuffer();
        // Copied before the clean-up below, which releases the text; from then on getWordList
        // depends on this copy.
        m_keptWordList = Converter::wstr2str(m_wordListText->getContent());
    }
    cleanupWordListEditor();
}

// Gives the editor a text in a project of its own. The clean-up at the start removes a project
// left from an earlier preparation, so that no second one stays registered. The editor gets the
// project before the text that belongs to it.
void Q7XUploadDlg::prepareWordListEditor()
{
    cleanupWordListEditor();
    m_wordListProject = ProjectRegistry::create();
    // Nothing typed here may reach the user's project.
    m_wordListProject->setProjectType(ProjectType::TEMP);
    m_wordListText = DocumentRegistry::createText(L"", m_wordListProject);
    DocumentRegistry::insert(m_wordListText, 1, m_wordListProject, false);
    m_wordListEditor->setCustomProject(m_wordListProject);
    m_wordListEditor->clear();
    m_wordListEditor->addText(m_wordListText, 0, 0, false, nullptr);
    m_wordListEditor->renderAll(true, "");
}

// Undoes prepareWordListEditor in reverse: the editor lets go of text and project first, then the
// text is released, and last the project leaves the registry. It may be called repeatedly or with
// nothing prepared, as the destructor and prepareWordListEditor do.
void Q7XUploadDlg::cleanupWordListEditor()
{
    if (m_wordListEditor != nullptr) {
        m_wordListEditor->clear();
        m_wordListEditor->setCustomProject(nullptr);
    }
    m_wordListText.reset();
    if (m_wordListProject) {
        ProjectRegistry::remove(m_wordListProject);
        m_wordListProject.reset();
    }
}

void Q7XUploadDlg::fillModels()
{
    const std::vector<Q7XModel> models = Q7XClient::getInstance()->getLanguageModels();
    // An empty answer changes nothing: options already in the drop-down stay, with their
    // selection.
    if (models.empty()) {
        return;
    }
    std::vector<std::unique_ptr<TypedDropDownOption<wxString>>> options;
    // One pass per category puts the primary models first and keeps the client's order within each
    // group. From en (secondary), de (primary), fr (primary) the list becomes de, fr, en. A model
    // of neither category would not be listed.
    for (const auto category :
         {Q7XModel::ModelCategory::PRIMARY, Q7XModel::ModelCategory::SECONDARY}) {
        for (const Q7XModel& model : models) {
            if (model.getModelCategory() == category) {
                options.push_back(std::make_unique<TypedDropDownOption<wxString>>(
                    wxString(model.getLanguage()), wxString(model.getLocale())));
            }
        }
    }
    // The control changes over to the new options while the old ones are still alive in
    // m_modelOptions, so it does not hold pointers to freed options in between.
    m_modelDropDown->setOptions(plainOptions(options));
    // The service writes its locales as "de-DE"; "de_DE" is accepted as well.
    const wxString language =
        mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_LANGUAGE) : wxString();
    // The first option is the default when the language preference is empty or matches no locale.
    // A refill chooses anew and does not carry over the user's earlier selection.
    DropDownOption* selected = options.empty() ? nullptr : options.front().get();
    for (const auto& option : options) {
        const wxString& locale = option->getValue();
        // The separator belongs to the comparison, so that a short code does not match a longer
        // one that merely begins alike. With "de" and the options en-US, de-AT, de-DE the first
        // match, de-AT, is selected.
        if (!language.empty() &&
            (locale.StartsWith(language + "_") || locale.StartsWith(language + "-"))) {
            selected = option.get();
            break;
        }
    }
    m_modelDropDown->setSelection(selected, false);
    // The replaced options live on until the next refill, for code that may still hold a pointer
    // to one. After fills A, B and C, C is in use, B is retired and A is freed here.
    m_retiredModelOptions = std::move(m_modelOptions);
    m_modelOptions = std::move(options);
}

// Rebuilds the file rows from m_files and fits the window to them. It has to run after each change
// of the file list, because rows are not updated one by one.
void Q7XUploadDlg::relayout()
{
    wxWindowUpdateLocker frozen(m_fileListPanel);
    // Fixes the least width and leaves the height open, so that Fit follows the content in height
    // without making the dialog narrower than its style.
    getContentPanel()->SetMinSize(wxSize(getStyles()->getScaledWidth(), -1));
    m_addFilesLink->updatePPI();
    m_fileListPanel->Show(!m_files.empty());
    // Read before the rows are cleared and restored once the new sizes are final, so that removing
    // a file far down does not send the list back to its top.
    const wxPoint scrolled = m_fileListPanel->getScrollPos();
    m_fileCanvas->clear();
    if (!m_files.empty()) {
        m_fileSizer->setExpectedItemCount(static_cast<int>(m_files.size()), false);
        std::vector<PaintedQ7XFile*> rows;
        for (const wxString& file : m_files) {
            rows.push_back(new PaintedQ7XFile(m_fileRowStyles, true, file));
            m_fileSizer->addPainted(rows.back());
        }
        // Telling the names apart needs the full set of rows, hence after the loop; it also
        // precedes the layout, which then works with the final names.
        PaintedQ7XFile::nameApart(rows);
        m_fileCanvas->layout(false, LayoutMode::Force);
        const int rowHeight = ScalingSizes<int>::scale(ITEM_HEIGHT_BASE + FILTER_ITEM_SPACE_BASE);
        // Three files give a height of three rows, eight files a height of five with the rest
        // scrolled.
        const int height =
            std::min(MAX_VISIBLE_FILES, static_cast<int>(m_files.size())) * rowHeight;
        // Equal minimum and maximum heights pin the canvas to the computed height, and the width
        // stays free.
        m_fileCanvas->SetMinSize(wxSize(-1, height));
        m_fileCanvas->SetMaxSize(wxSize(-1, height));
    }
    Layout();
    Fit();
    fitIntoWorkArea();
    m_fileListPanel->scroll(scrolled);
    Refresh();
}

// Fills the models at once, also while the dialog is hidden. Returning NEXT_SLOT here and in the
// other handlers lets further listeners receive the event.
SlotResult Q7XUploadDlg::onLoggedIn(Q7XEventSlotData)
{
    fillModels();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XUploadDlg::onLoggedOut(Q7XEventSlotData)
{
    reset();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XUploadDlg::onLanguageModelsChanged(Q7XEventSlotData)
{
    // The refill is queued, not done inside the client's event, so it replaces the options after
    // the running handler has returned. The guarded target stands in for a plain pointer because
    // the dialog may be destroyed before the call's turn comes.
    SafeCallAfter(m_guard.target(*this), [](Q7XUploadDlg& dialog) {
        try {
            dialog.fillModels();
        } catch (...) {
            // A refill that fails leaves the last options; the next refill tries again.
        }
    });
    return SlotResult::NEXT_SLOT;
}

// A cancelled file selection leaves list, layout and button as they were.
SlotResult Q7XUploadDlg::onAddFiles(Q7CanvasActionSlotData)
{
    if (addFiles()) {
        relayout();
        updateUploadButton();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XUploadDlg::onRemoveFile(Q7CanvasActionSlotData data)
{
    // The source is compared as the observable base of the canvas, since with several base classes
    // that address can differ from the canvas's own.
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_fileCanvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& scope = m_fileCanvas->getLeftClickScope();
    // Only the close area of a row removes its file; a click elsewhere on the row or on empty
    // canvas ends here.
    if (!scope.hasPainted() || scope.getId() != ENTITY_SCOPE_CLOSE) {
        return SlotResult::NEXT_SLOT;
    }
    const auto* row = dynamic_cast<PaintedQ7XFile*>(scope.getPainted());
    if (row == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The file is found by its path, not by the row's position. addFiles lets no path in twice, so
    // one removal is enough.
    const int index = m_files.Index(row->getFile(), true);
    if (index != wxNOT_FOUND) {
        m_files.RemoveAt(static_cast<std::size_t>(index));
    }
    // This clears the canvas and builds new rows, so neither the row nor the click scope may be
    // used from here on. Removing the last file hides the list and, with the next call, disables
    // the Upload button.
    relayout();
    updateUploadButton();
    return SlotResult::NEXT_SLOT;
}

// Cancelling does not store the timestamp and pause choices; that happens on upload alone.
SlotResult Q7XUploadDlg::onCloseButton(Q7ButtonActionSlotData)
{
    cancel();
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XUploadDlg::onUploadButton(Q7ButtonActionSlotData)
{
    if (mainPrefs != nullptr) {
        // The enumeration's number is stored and selectStored compares with it, so renumbering the
        // values would change what existing settings mean. The order of the option tables may
        // change freely in this respect.
        mainPrefs->ChangePref(PREFID_JOBOPT_TS_POS, static_cast<int>(getTimestampPosition()));
        mainPrefs->ChangePref(PREFID_JOBOPT_PAUSE_TYPE, static_cast<int>(getPauseType()));
    }
    // Closes with the action that marks an upload, after the settings are stored. The files and
    // options stay in the dialog for the getters until the next clear.
    close(UPLOAD_ACTION);
    return SlotResult::NEXT_SLOT;
}
