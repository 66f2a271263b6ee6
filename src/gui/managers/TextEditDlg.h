#pragma once

#include "data/DocumentRegistryObserver.h"
#include "gui/managers/EntityEditDlg.h"

#include <wx/string.h>

#include <memory>

class AutomaticFunctionsInfos;
class Text;
class wxEraseEvent;
class wxPanel;
class wxSysColourChangedEvent;

/// The edit dialog of a text: its name, memos, time offset and media file. The name is
/// committed on OK or the name field's text-enter event, the time offset only on OK (a value
/// that does not parse shows "✗ " and the reason under the field and makes OK refuse), a chosen
/// or deleted media file at once. Closes as Cancel before any document of the active project is
/// deleted. The media row follows the system's light or dark appearance. Main thread only.
class TextEditDlg : public EntityEditDlg, public DocumentRegistryObserver {
public:
    static constexpr int FRAME_ID = 340;
    static constexpr int TIME_OFFSET_ID = 341;
    static constexpr int NAME_ID = 342;
    static constexpr int CHOOSE_MEDIA_ID = 289;
    static constexpr int DELETE_MEDIA_ID = 351;

    /// Built hidden.
    explicit TextEditDlg(wxTopLevelWindow* parent);
    ~TextEditDlg() override;

    /// Fills the dialog from the text and focuses the name field.
    void setText(const std::shared_ptr<Text>& text);
    const std::shared_ptr<Text>& getText() const { return m_text; }
    void clear() override;

    /// OK when the name is not empty and the time offset parses; otherwise the message of the
    /// first failure and the focus in its field.
    void validateAndOk() override;
    /// Sets the error line for the time offset field's value; whether it parses.
    bool validateTimeOffset();
    /// "✗ " and the message, or one blank (so the line keeps its height).
    void setTimeOffsetErrorText(const wxString& message);
    /// The time offset as one command when it parses and differs from the text's.
    void updateTimeOffset();
    /// The file name of `path` (after its last path separator; all of it without one).
    static wxString updateMedia(const wxString& path);
    /// Chooses a media file and assigns it to the text.
    void openFileDialog();
    /// Colours of the media row and the button images for the system's appearance.
    void updateMode();
    void updateSizes() override;

    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;

    Q7TextCtrl* getTimeOffsetCtrl() const { return m_timeOffset; }
    Q7ExtendedLabel* getTimeOffsetErrorLabel() const { return m_timeOffsetError; }
    Q7ExtendedLabel* getMediaLabel() const { return m_mediaLabel; }
    Q7Button* getDeleteMediaButton() const { return m_deleteMedia; }
    Q7Button* getChooseMediaButton() const { return m_chooseMedia; }
    Q7Button* getInfoButton() const { return m_infoButton; }
    wxPanel* getMediaRow() const { return m_mediaRow; }
    const wxString& getMediaString() const { return m_mediaString; }

protected:
    void beforeOk() override;
    void onButton(wxCommandEvent& event) override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;

private:
    void createComponents();
    void layoutComponents();
    void connectComponents();
    /// Shows `path` (none when empty) in the media row.
    void showMediaPath(const wxString& path);
    void deleteMedia();
    void onTimeOffsetChange(wxCommandEvent& event);
    void onSysColourChanged(wxSysColourChangedEvent& event);
    void onErase(wxEraseEvent& event);

    std::shared_ptr<Text> m_text;
    wxString m_mediaString;
    Q7ExtendedLabel* m_timeOffsetCaption = nullptr;
    wxPanel* m_timeOffsetRow = nullptr;
    Q7TextCtrl* m_timeOffset = nullptr;
    Q7Button* m_infoButton = nullptr;
    AutomaticFunctionsInfos* m_infoPopup = nullptr;
    Q7ExtendedLabel* m_timeOffsetError = nullptr;
    Q7ExtendedLabel* m_mediaCaption = nullptr;
    wxPanel* m_mediaRow = nullptr;
    Q7ExtendedLabel* m_mediaLabel = nullptr;
    Q7Button* m_deleteMedia = nullptr;
    Q7Button* m_chooseMedia = nullptr;
};
