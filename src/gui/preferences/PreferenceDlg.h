#pragma once

#include "gui/account/PreferencePageSelector.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/frame/Q7Book.h"
#include "gui/preferences/PreferenceNavigation.h"
#include "gui/preferences/PreferencePage.h"
#include "utils/EnumNames.h"

#include <wx/dialog.h>

#include <functional>
#include <map>

class Q7Button;
class Q7ExtendedLabel;
class Q7XClient;
class TranscriptionPreferencePanel;
class wxCommandEvent;
class wxTopLevelWindow;
struct FeatureActionSlotData;
struct Q7XEventSlotData;

/// The preferences window (window id 305): the navigation column on the left and a book of one
/// panel per `PreferencePage` on the right. The program settings (pages 0 to 7) are always
/// there, the AI entry only while an AI create feature is available. The account group (its
/// labels, the entries of pages 8 to 13 and the logout entry) is shown only while a user is
/// logged in to the online service and the service or an AI create feature is enabled; the
/// login button below the navigation while nobody is logged in and such a feature is enabled.
/// The account pages themselves are registered by the service's dialogs; until they are, the
/// account entries lead to no page of the book.
///
/// The main window creates the one dialog hidden and keeps it; it keeps its page between
/// openings. While it is open the global media hotkeys are suspended. Main thread only.
class PreferenceDlg : public wxDialog, public Q7DialogBase, public PreferencePageSelector {
public:
    static constexpr int WINDOW_ID = 305;
    static constexpr int LOGIN_BUTTON_ID = 200;
    static constexpr int LOGOUT_ENTRY_ID = 190;

    /// `client` is the transcription service's client (the process-wide one when null).
    explicit PreferenceDlg(wxTopLevelWindow* parent, Q7XClient* client = nullptr);
    ~PreferenceDlg() override;

    /// Activates the page's entry, selects the page and sets the title; the entry's visibility
    /// is not checked.
    void setActivePage(PreferencePage page);
    /// `setActivePage`, for the account flows.
    void selectPreferencePage(int page) override
    {
        setActivePage(static_cast<PreferencePage>(page));
    }
    PreferencePage getCurrentPage() const { return m_book->getCurrentPage(); }

    Q7ExtendedLabel* registerSection(const wxString& label, int level);
    /// Adds `panel` (may be null: an entry without a page yet) and its toggle entry.
    Q7Button* registerPage(PreferencePage page, const wxString& label, wxPanel* panel, int indent);
    /// As `registerPage`; `shown` runs each time the page becomes the current one.
    Q7Button* registerPageAware(PreferencePage page, const wxString& label, wxPanel* panel,
                                std::function<void()> shown, int indent);
    /// "PREF_NAV_ACCOUNT" for the account pages, else "PREF_NAV_PROGRAM_SETTINGS".
    void updateTitleForPage(PreferencePage page);
    void applyAccountVisibility();
    void applyAIVisibility();

    static bool hasAnyAccountFeature();
    static bool hasQ7XFeature();
    static bool isAccountPage(PreferencePage page);
    static bool isQ7XOnlyAccountPage(PreferencePage page);

    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);

    void updateSizes() override;

    PreferenceNavigation<PreferencePage>* getNavigation() const { return m_navigation; }
    Q7Book<PreferencePage>* getBook() const { return m_book; }
    /// The entry of a page (null when it has none).
    Q7Button* getEntry(PreferencePage page) const;
    Q7Button* getLogoutEntry() const { return m_logoutButton; }
    Q7Button* getLoginButton() const { return m_loginButton; }
    wxPanel* getLoginPanel() const { return m_loginPanel; }
    wxPanel* getLeftPanel() const { return m_leftPanel; }
    Q7ExtendedLabel* getAccountLabel() const { return m_accountLabel; }
    Q7ExtendedLabel* getQ7XLabel() const { return m_q7xLabel; }
    TranscriptionPreferencePanel* getTranscriptionPage() const { return m_transcriptionPage; }
    /// The window that shows an entry: its row, else the button itself.
    wxWindow* getEntryWindow(Q7Button* button) const;

protected:
    void beforeOpen() override;
    void beforeClose() override;

private:
    void registerPages();
    void showPage(PreferencePage page);
    void showEntry(Q7Button* button, bool show);
    void onLogin(wxCommandEvent& event);

    Q7XClient* m_client;
    PreferenceNavigation<PreferencePage>* m_navigation = nullptr;
    Q7Book<PreferencePage>* m_book = nullptr;
    TranscriptionPreferencePanel* m_transcriptionPage = nullptr;
    wxPanel* m_leftPanel = nullptr;
    wxPanel* m_loginPanel = nullptr;
    Q7Button* m_loginButton = nullptr;
    Q7ExtendedLabel* m_accountLabel = nullptr;
    Q7ExtendedLabel* m_q7xLabel = nullptr;
    std::map<PreferencePage, Q7Button*> m_entries;
    Q7Button* m_logoutButton = nullptr;
    int* m_initialWidth = nullptr;
    int* m_minWidth = nullptr;
    int* m_leftWidth = nullptr;
};
