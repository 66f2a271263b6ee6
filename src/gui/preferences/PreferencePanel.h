#pragma once

#include "gui/component/Component.h"
#include "gui/ppi/PPISupport.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"

#include <boost/signals2/connection.hpp>

#include <wx/colour.h>
#include <wx/panel.h>

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class DropDownOption;
class DropDownPrefCtrl;
class FeedbackBanner;
class Q7Button;
class Q7ExtendedLabel;
class Q7ScrollPanel;
class ScrollBar;
class SliderPrefCtrl;
class wxBoxSizer;
class wxCommandEvent;
struct GlobalSwitchActionSlotData;

/// What a preference page shows and how; the pages keep no data of their own.
struct PreferencePanelData {};
struct PreferencePanelState {};

/// The base of every page of the preference dialog: a white panel of a fixed header (the
/// page's heading and, on request, a feedback banner), a scrolled area of rows, and a footer
/// below it that stays hidden until a page shows it. A page's static `create` constructs the
/// base and calls the builder operations in display order; each preference row binds its
/// control to a key of `mainPrefs`, which must be declared with its default already, so the row
/// shows the stored value and writes every change at once. Windows given to `addToAnalysisOnly`
/// are shown only while the analysis mode is enabled and not left for transcription. A page that
/// registers itself for a key with `mainPrefs` shows the restart hint on each change of that key.
/// Main thread only.
class PreferencePanel : public wxPanel,
                        public PreferenceObserver,
                        public Component<PreferencePanelData, PreferencePanelState>,
                        public PPISupport {
public:
    /// The window id of the content's scroll bar.
    static constexpr int SCROLL_BAR_ID = 319;
    /// Opens an address in the desktop's default browser (`xdg-open` behind wx).
    using UrlLauncher = std::function<bool(const wxString& url)>;
    /// Replaces the launcher (tests); an empty function restores the desktop's. Returns the
    /// launcher it replaced.
    static UrlLauncher setUrlLauncher(UrlLauncher launcher);
    static bool openUrl(const wxString& url);

    /// Drop-down options: (title, stored value) pairs.
    using Options = std::vector<std::pair<wxString, wxString>>;
    /// The text of a language-table key; empty while no table is loaded.
    static wxString text(const wxString& key);
    /// Options whose stored value is also the text key of the title.
    static Options keyOptions(std::initializer_list<wxString> values);
    /// Options whose title and stored value are the same decimal text.
    static Options numberOptions(std::initializer_list<int> values);

    explicit PreferencePanel(wxWindow* parent);
    ~PreferencePanel() override;
    PreferencePanel(const PreferencePanel&) = delete;
    PreferencePanel& operator=(const PreferencePanel&) = delete;

    /// The restart hint for every change (type 4) of a key the page registered for.
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    /// The info rows' name labels get the row height.
    void updateSizes() override;
    void createComponents() override;
    void connectComponents() override;
    /// Reacts to the buttons made by `addButton`; the base does nothing.
    virtual void onButton(wxCommandEvent& event);

    // Rows, appended below the last one.
    /// A row window (a panel that takes no keyboard focus with `noKeyPanel`); its sizer starts
    /// with the row spacing.
    wxBoxSizer* addPanel(int id, bool noKeyPanel);
    /// A section heading; a gap above it unless it is the page's first row.
    Q7ExtendedLabel* addSubCategory(int id, const wxString& textKey);
    /// A check box bound to `prefKey`; `question` (may be empty) is asked before it is ticked.
    /// The row window.
    wxWindow* addCheckBox(int id, const wxString& labelKey, const wxString& prefKey,
                          const wxString& question, bool inverted);
    /// A drop-down of (title, stored value) options bound to `prefKey`.
    DropDownPrefCtrl* addCombo(int id, const wxString& labelKey, const wxString& prefKey,
                               const std::vector<std::pair<wxString, wxString>>& options);
    SliderPrefCtrl* addSlider(int id, const wxString& labelKey, const wxString& prefKey,
                              long minValue, long maxValue);
    /// A directory bound to `prefKey` with a change button.
    void addFile(int id, const wxString& labelKey, const wxString& prefKey);
    /// A button over the right half of a row (the row itself has id -1); its clicks reach
    /// `onButton`.
    Q7Button* addButton(int id, const wxString& textKey);
    /// The key-capture row of `hotkeyId`, labelled with its table label; `allowedKeyCodes` are
    /// accepted without modifiers. The row window.
    wxWindow* addHotkey(int id, const wxString& hotkeyId, const std::vector<int>& allowedKeyCodes);
    /// A name and a value side by side; the value label (with window id `id`).
    Q7ExtendedLabel* addInfo(int id, const wxString& labelKey, const wxString& valueText);

    // Header, footer and page.
    /// The heading with its separator line; "<em>" parts drawn in `emphasisColour` (the text
    /// colour for `wxNullColour`). The header panel.
    wxPanel* addCategory(int id, const wxString& textKey, const wxColour& emphasisColour);
    /// A hidden banner below the heading; the page relayouts whenever it shows or hides.
    FeedbackBanner* addFeedbackBanner();
    wxPanel* getStickyFooterParent() const { return m_stickyFooterParent; }
    wxBoxSizer* getStickyFooterSizer() const { return m_stickyFooterSizer; }
    void showStickyFooter(bool show);
    /// Shown only while the analysis mode is enabled and the program is not in transcription
    /// mode: the modes of the moment at once, each change of them from then on.
    void addToAnalysisOnly(wxWindow* window);
    const std::list<wxWindow*>& getAnalysisOnlyWindows() const { return m_analysisOnlyWindows; }
    /// The number of rows added so far.
    long getElementIndex() const;
    void refresh();
    void reset() { refresh(); }
    void scrollTo(int position, int flags);
    void scrollToFocus(bool includeHeight);
    bool SetBackgroundColour(const wxColour& colour) override;

    Q7ScrollPanel* getScrollPanel() const { return m_scrollPanel; }
    wxWindow* getContentPanel() const { return m_contentPanel; }
    wxPanel* getHeaderPanel() const { return m_headerPanel; }
    wxBoxSizer* getRowSizer() const { return m_rowSizer; }

protected:
    SlotResult onGlobalModeEnabled(GlobalSwitchActionSlotData data);
    /// Whether the current modes show the windows given to `addToAnalysisOnly`.
    static bool showsAnalysisOnlyRows();

private:
    void onButtonEvent(wxCommandEvent& event);
    /// A panel of the page's background whose `innerSizer` keeps the page padding left and right.
    wxPanel* createPaddedPanel(wxBoxSizer*& innerSizer);

    std::list<wxWindow*> m_analysisOnlyWindows;
    wxBoxSizer* m_contentSizer = nullptr;
    wxBoxSizer* m_rowSizer = nullptr;
    Q7ScrollPanel* m_scrollPanel = nullptr;
    ScrollBar* m_scrollBar = nullptr;
    wxWindow* m_contentPanel = nullptr;
    wxPanel* m_headerPanel = nullptr;
    wxPanel* m_stickyFooterParent = nullptr;
    wxBoxSizer* m_headerSizer = nullptr;
    wxBoxSizer* m_stickyFooterSizer = nullptr;
    wxColour m_backgroundColour;
    wxColour m_categoryTextColour;
    wxColour m_subCategoryTextColour;
    std::list<Q7ExtendedLabel*> m_infoLabels;
    int* m_rowHeight = nullptr;
    /// The options of the drop-downs, which the controls do not own.
    std::vector<std::unique_ptr<DropDownOption>> m_options;
    std::vector<boost::signals2::scoped_connection> m_modeConnections;
};
