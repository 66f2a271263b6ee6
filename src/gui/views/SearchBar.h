#pragma once

#include "gui/component/DataTransceiver.h"
#include "gui/ppi/PPISupport.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/panel.h>

#include <string>
#include <vector>

class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class SearchActionObserveable;
class wxCommandEvent;
class wxKeyEvent;
class wxSizerItem;

/// The term the editors highlight and how it is matched (the bar itself always sets mode 0).
struct SearchBarData {
    std::wstring term;
    int mode = 0;
    bool operator==(const SearchBarData&) const = default;
};

struct SearchBarState {
    /// Stepping past the last hit of a single editor continues at the first.
    bool wrapAround = true;
    /// The bar the tool bars and hotkeys act on.
    bool active = false;
};

struct SearchActionSlotData {
    SearchActionObserveable* source = nullptr;
};

/// The search bar's announcements, one signal per `SearchAction`.
class SearchActionObserveable
    : public RegistryActionObserveable<SearchAction, SearchActionSlotData> {
public:
    SearchActionObserveable() : RegistryActionObserveable<SearchAction, SearchActionSlotData>(10) {}
    virtual void notifySearchAction(SearchAction action)
    {
        notify(action, SearchActionSlotData{this});
    }
    template <typename T>
    boost::signals2::connection
    connectSearchAction(SearchAction action, SlotResult (T::*slot)(SearchActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectSearchAction(SearchAction action, SlotResult (T::*slot)(SearchActionSlotData),
                                T* object)
    {
        disconnect(action, slot, object);
    }
};

/// The find-and-replace bar above a view's editors: the term field with previous and next
/// buttons, the replacement field with replace and replace-all buttons, and a close button. It
/// announces every change of its term and every step or replacement; the view's editor
/// controller does the work. Typing fewer than two characters searches for nothing. Main
/// thread only.
class SearchBar : public wxPanel,
                  public SearchActionObserveable,
                  public DataTransceiver<SearchBarData, SearchBarState>,
                  public PreferenceObserver,
                  public PPISupport {
public:
    static constexpr int NEXT_ID = 167;
    static constexpr int PREV_ID = 169;
    static constexpr int TERM_ID = 172;
    static constexpr int REPLACE_ID = 313;
    static constexpr int REPLACE_ALL_ID = 314;
    static constexpr int CLOSE_ID = 5001;

    explicit SearchBar(wxWindow* parent);
    ~SearchBar() override;

    SearchBarData getData() override { return data; }
    /// Stores term and mode; sends VALUE_CHANGED when the field did not show the term yet (the
    /// field then shows it, without a text event).
    void setData(SearchBarData newData) override;

    /// Shows or hides the bar with its visibility items. A disabled hidden bar refuses to show.
    bool Show(bool show = true) override;
    /// Hides a visible bar while disabled and shows it again when enabled.
    bool Enable(bool enable = true) override;

    void setActive(bool active);
    bool isActive() const { return state.active; }
    /// Labels replace-all with the number of hits.
    void setSearchResults(unsigned count);
    void setReplaceEnabled(bool enabled);
    void setReplaceAllEnabled(bool enabled);
    wxString getReplacement() const;
    void setReplaceFocus();
    /// Empties field and term without a notification.
    virtual void reset();
    virtual bool isWrapAround() const { return state.wrapAround; }
    virtual void setWrapAround(bool wrapAround) { state.wrapAround = wrapAround; }
    void hideLabel();
    /// A sizer item of the host that is shown and hidden with the bar.
    virtual void addToVisibility(wxSizerItem* item) { m_visibilityItems.push_back(item); }

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void updateSizes() override;
    void createComponents() override;
    void connectComponents() override;

    Q7TextCtrl* getTermField() const { return m_termField; }
    Q7TextCtrl* getReplacementField() const { return m_replacementField; }
    Q7Button* getReplaceButton() const { return m_replaceButton; }
    Q7Button* getReplaceAllButton() const { return m_replaceAllButton; }
    Q7Button* getNextButton() const { return m_nextButton; }
    Q7Button* getPrevButton() const { return m_prevButton; }
    Q7Button* getCloseButton() const { return m_closeButton; }

protected:
    virtual void onButtonClick(wxCommandEvent& event);
    virtual void onKey(wxKeyEvent& event);
    virtual void onSearchFieldTextChange(wxCommandEvent& event);
    void onReplacementKey(wxKeyEvent& event);

private:
    void layoutComponents();
    void setTooltips();
    /// HIDDEN, then hides the bar (the close button and the hiding keys).
    void hideByUser();

    Q7ExtendedLabel* m_label = nullptr;
    Q7Button* m_prevButton = nullptr;
    Q7Button* m_nextButton = nullptr;
    wxPanel* m_fieldPanel = nullptr;
    Q7TextCtrl* m_termField = nullptr;
    Q7Button* m_magnifier = nullptr;
    Q7TextCtrl* m_replacementField = nullptr;
    Q7Button* m_replaceButton = nullptr;
    Q7Button* m_replaceAllButton = nullptr;
    Q7Button* m_closeButton = nullptr;
    std::vector<wxSizerItem*> m_visibilityItems;
    bool m_hiddenByDisable = false;
};
