#pragma once

// Stand-ins for the side-panel managers, the account panels and the media bar until their own
// libraries land: the texts panel lists the active project's texts; every other panel is empty
// and only holds its default size. Each class keeps the name and the operations the main window
// calls, so the real panel replaces it without changes to the main window.

#include "data/DocumentRegistryObserver.h"
#include "gui/managers/CodeManager.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

class Text;
class wxListBox;
class wxCommandEvent;

/// The texts panel: a list of the active project's texts in project order. Selecting a text
/// (by click or from code) tells the selection listener, which shows it in the text view.
class TextManager : public wxPanel, public DocumentRegistryObserver {
public:
    /// The panel, its list filled from the active project.
    static TextManager* create(wxWindow* parent, int id, const wxPoint& position,
                               const wxSize& size);
    ~TextManager() override;

    /// Rebuilds the list from the active project and lays the panel out; the selection is kept
    /// when its text is still listed.
    void initManager();
    /// Selects the first text; nothing when there is none.
    void selectFirst();
    /// Selects `text`; nothing when it is not listed.
    void select(const std::shared_ptr<Text>& text);
    /// The selected texts (one at most here).
    std::vector<std::weak_ptr<Text>> getSelections() const;
    /// The text selected last by a click or from code; null when none or when it is gone.
    std::shared_ptr<Text> getLastClickedText() const;
    /// Creates a text in the active project, titled after the media file's name or, without a
    /// path, from "UNNAMED_TEXT" made unique; selects it when `select`. The edit dialog is not
    /// offered yet. Returns the text.
    std::shared_ptr<Text> newText(bool select, bool editDialog, const wxString& mediaPath);

    /// `listener` is told the newly selected text (null when the selection was cleared).
    void setSelectionListener(std::function<void(const std::shared_ptr<Text>&)> listener);

    /// The list window (for tests).
    wxListBox* getList() const { return m_list; }

    void afterCreateDocument(Document* document) override;
    void afterDeleteDocument(Document* document) override;
    void afterMoveDocument(Document* document) override;

private:
    TextManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    void onListSelection(wxCommandEvent& event);
    void selectIndex(int index);

    wxListBox* m_list;
    std::vector<std::weak_ptr<Text>> m_texts;
    std::weak_ptr<Text> m_selected;
    std::function<void(const std::shared_ptr<Text>&)> m_selectionListener;
};

/// An empty panel of the default size of a manager that has not landed yet.
class EmptyManagerPanel : public wxPanel {
public:
    EmptyManagerPanel(wxWindow* parent, int id, const wxSize& minSize, const wxString& name);
};

/// The groups panel (left column, analysis pages).
class GroupManager : public EmptyManagerPanel {
public:
    static GroupManager* create(wxWindow* parent, int id, const wxPoint& position,
                                const wxSize& size);
    void initManager() {}
    void newGroup() {}

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

/// The AI dialogs panel (left column, page with AI).
class AIDialogManager : public EmptyManagerPanel {
public:
    static AIDialogManager* create(wxWindow* parent, int id, const wxPoint& position,
                                   const wxSize& size);
    void initManager() {}

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

/// The text substitutions panel (right column, transcription).
class MnemonicManager : public EmptyManagerPanel {
public:
    static MnemonicManager* create(wxWindow* parent);

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

/// The automatic-function switches (right column, transcription).
class AutomaticFunctionsManager : public EmptyManagerPanel {
public:
    static AutomaticFunctionsManager* create(wxWindow* parent);

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

/// The service account panel (left column).
class Q7XAccountManager : public EmptyManagerPanel {
public:
    static Q7XAccountManager* create(wxWindow* parent);

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

/// The transcription job list (left column, automatic transcription).
class Q7XJobManager : public EmptyManagerPanel {
public:
    static Q7XJobManager* create(wxWindow* parent);

private:
    using EmptyManagerPanel::EmptyManagerPanel;
};

