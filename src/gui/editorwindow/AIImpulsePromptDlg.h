#pragma once

#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "utils/EnumNames.h"
#include "utils/Range.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class Document;
class Editor;
class Project;
class Q7Button;
class Q7ExtendedLabel;
class Q7InvisibleSplitter;
class Text;
class TextPassageCopy;
class wxCommandEvent;
class wxKeyEvent;
class wxPanel;
class wxTopLevelWindow;
struct EditorActionSlotData;
struct EditorInputLimitState;

/// The modal dialog of a new AI impulse: the passage, copied read-only with its speakers, above
/// a prompt editor for the user's own first interpretation, limited to the service's word limit
/// for impulse prompts ("aibImpulseMaxUserPromptWords", read once; 0 or less: no limit). Only a
/// send closes it with OK (5100): Enter, numpad Enter or the send button, and only while the
/// prompt has content within the limit. The caller reads `getPrompt` and `getSourceText`
/// before it destroys the dialog, which removes the prompt's temporary project and the copy.
/// Main thread only.
class AIImpulsePromptDlg : public wxDialog, public Q7DialogBase {
public:
    /// The dialog for `range` of `document`; the caller owns it and ends it with `Destroy()`.
    static AIImpulsePromptDlg*
    create(wxTopLevelWindow* parent, const std::shared_ptr<Document>& document, const Range& range);
    ~AIImpulsePromptDlg() override;

    /// The whole prompt; empty when there is none.
    std::wstring getPrompt() const;
    /// The copied passage; null without a copy.
    std::shared_ptr<Text> getSourceText() const;

    bool hasPromptContent() const;
    bool canSend() const;
    /// Writes the typing buffer into the prompt, then closes with OK when sending is allowed.
    void send();

    void updatePromptInputPolicy();
    void updatePromptStatusInfo();
    void updateSendState();
    static wxString formatPromptWordLimit(const EditorInputLimitState& state);

    Editor* getSourceEditor() const { return m_sourceEditor; }
    Editor* getPromptEditor() const { return m_promptEditor; }
    Q7ExtendedLabel* getStatusLabel() const { return m_statusLabel; }
    Q7Button* getSendButton() const { return m_sendButton; }
    Q7Button* getCancelButton() const { return m_cancelButton; }
    bool isInputBlocked() const { return m_inputBlocked; }

    /// The asker the editor calls for the prompt of an impulse (`EditorAIServices`).
    static std::shared_ptr<AIImpulsePromptAsker> createAsker();

protected:
    void onCharHook(wxKeyEvent& event) override;
    void beforeOpen() override;
    void beforeClose() override;

private:
    AIImpulsePromptDlg(wxTopLevelWindow* parent, const std::shared_ptr<Document>& document,
                       const Range& range);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    void onSendButton(wxCommandEvent& event);
    void onCancelButton(wxCommandEvent& event);
    SlotResult onPromptTyping(EditorActionSlotData data);
    SlotResult onPromptEnter(EditorActionSlotData data);
    SlotResult onPromptInputLimitChanged(EditorActionSlotData data);
    SlotResult onPromptInputBlocked(EditorActionSlotData data);

    std::unique_ptr<TextPassageCopy> m_sourceCopy;
    std::shared_ptr<Project> m_promptProject;
    std::shared_ptr<Text> m_promptText;
    bool m_inputBlocked = false;
    Q7ExtendedLabel* m_descriptionLabel = nullptr;
    Q7ExtendedLabel* m_statusLabel = nullptr;
    Editor* m_sourceEditor = nullptr;
    Editor* m_promptEditor = nullptr;
    Q7Button* m_sendButton = nullptr;
    Q7Button* m_cancelButton = nullptr;
    wxPanel* m_sourcePanel = nullptr;
    wxPanel* m_contentPanel = nullptr;
    wxPanel* m_promptPanel = nullptr;
    wxPanel* m_footerPanel = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
};
