#pragma once

#include "data/Q7XJobOptions.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "utils/SafeCallAfter.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

class DropDownCtrl;
class DropDownOption;
class Editor;
class PaintedBoxSizer;
class Project;
class Q7Canvas;
class Q7CanvasPanel;
class Styles;
class Text;
class wxPGFComponent;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;
struct Q7XEventSlotData;
template <typename T> class TypedDropDownOption;

/// The dialog in which the user prepares transcription jobs of the online service: media files,
/// language model, timestamp placement, pause marking and an optional word list. It makes no
/// service call; the job panel owns its one instance, opens it with `chooseFilesAndOpen` and
/// reads the getters after close action 197 (upload). It follows the transcription client:
/// the models are refilled at login and when the client's list changes, and a logout empties
/// the dialog and cancels it when shown. The word list is typed into an editor on a temporary
/// project that exists only while the dialog is open and never reaches the user's project.
///
/// The timestamp and pause choices are stored as their option values (`TsPosition` and
/// `PauseType` numbers) and selected by value at the next start. Main thread only.
class Q7XUploadDlg : public wxDialog, public Q7DialogBase {
public:
    /// The window id and close action of the upload button.
    static constexpr int UPLOAD_ACTION = 197;
    /// The window id of the close button.
    static constexpr int CLOSE_BUTTON_ID = 5001;

    /// The dialog, hidden; the caller owns it and ends it with `Destroy()`.
    static Q7XUploadDlg* create(wxTopLevelWindow* parent);
    ~Q7XUploadDlg() override;

    /// Empties the dialog, lets the user pick media files and, when any were picked, opens the
    /// dialog; its close action (197 upload, 5101 cancelled or nothing picked).
    int chooseFilesAndOpen();

    /// The chosen paths in the order added, without duplicates.
    const wxArrayString& getFiles() const { return m_files; }
    /// The locale of the selected model; empty when none is selected.
    wxString getLanguage() const;
    /// `END_OF_PARAGRAPH` when no option is selected.
    Q7XJobOptions::TsPosition getTimestampPosition() const;
    /// `FIX` when no option is selected.
    Q7XJobOptions::PauseType getPauseType() const;
    /// While open, the editor's text; afterwards the text kept at the last close (UTF-8, as
    /// typed).
    std::string getWordList() const;

    /// The logout reset: empties files, word list and models; cancels the dialog when shown.
    void reset();
    /// Empties the file list, the rows, the kept word list and the editor's text.
    void clear();
    void relayout() override;

    DropDownCtrl* getModelDropDown() const { return m_modelDropDown; }
    DropDownCtrl* getTimestampDropDown() const { return m_timestampDropDown; }
    DropDownCtrl* getPauseDropDown() const { return m_pauseDropDown; }
    Editor* getWordListEditor() const { return m_wordListEditor; }
    Q7Button* getUploadButton() const { return m_uploadButton; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    wxPGFComponent* getAddFilesLink() const { return m_addFilesLink; }
    Q7CanvasPanel* getFileListPanel() const { return m_fileListPanel; }
    /// The part between the headline and the Upload button.
    wxWindow* getMiddle() const { return m_middle; }
    Q7Canvas* getFileCanvas() const { return m_fileCanvas; }
    const std::shared_ptr<Project>& getWordListProject() const { return m_wordListProject; }

protected:
    void beforeOpen() override;
    void beforeClose() override;

private:
    explicit Q7XUploadDlg(wxTopLevelWindow* parent);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    bool addFiles();
    void updateUploadButton();
    void prepareWordListEditor();
    void cleanupWordListEditor();
    void fillModels();
    void clearEditorText();

    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onLanguageModelsChanged(Q7XEventSlotData data);
    SlotResult onAddFiles(Q7CanvasActionSlotData data);
    SlotResult onRemoveFile(Q7CanvasActionSlotData data);
    SlotResult onCloseButton(Q7ButtonActionSlotData data);
    SlotResult onUploadButton(Q7ButtonActionSlotData data);

    Q7Button* m_closeButton = nullptr;
    wxWindow* m_middle = nullptr;
    Q7CanvasPanel* m_fileListPanel = nullptr;
    Q7Canvas* m_fileCanvas = nullptr;
    PaintedBoxSizer* m_fileSizer = nullptr;
    Styles* m_fileRowStyles = nullptr;
    wxPGFComponent* m_addFilesLink = nullptr;
    DropDownCtrl* m_modelDropDown = nullptr;
    DropDownCtrl* m_timestampDropDown = nullptr;
    DropDownCtrl* m_pauseDropDown = nullptr;
    Editor* m_wordListEditor = nullptr;
    Q7Button* m_uploadButton = nullptr;
    std::shared_ptr<Project> m_wordListProject;
    std::shared_ptr<Text> m_wordListText;
    std::string m_keptWordList;
    wxArrayString m_files;

    std::vector<std::unique_ptr<TypedDropDownOption<wxString>>> m_modelOptions;
    /// Options a refill replaced; the drop-down's popup may still point to them until the next
    /// refill.
    std::vector<std::unique_ptr<TypedDropDownOption<wxString>>> m_retiredModelOptions;
    std::vector<std::unique_ptr<TypedDropDownOption<Q7XJobOptions::TsPosition>>> m_timestampOptions;
    std::vector<std::unique_ptr<TypedDropDownOption<Q7XJobOptions::PauseType>>> m_pauseOptions;
    bool m_connected = false;
    std::vector<boost::signals2::scoped_connection> m_connections;
    SafeCallGuard m_guard;
};
