#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/accountprefs/ServerBackedPreferencePanel.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

class BookingDto;
class BookingsPageDto;
class PageInfoDto;
class Q7Button;
class Q7ExtendedLabel;
class wxFlexGridSizer;
struct Q7ButtonActionSlotData;
struct Q7XEventSlotData;

/// The bookings of the logged-in user's transcription quota, newest first, one page at a time:
/// a table of date and time, what was booked and by whom, and the amount in hours and minutes,
/// with a bar of previous button, page indicator and next button in the sticky footer when the
/// account has two pages or more. Each load asks the client on a worker, the page buttons
/// disabled meanwhile; the page keeps no copy of the bookings beyond the table's windows once
/// they are shown. Main thread only.
class BookingsPreferencePanel : public ServerBackedPreferencePanel {
public:
    static BookingsPreferencePanel* create(wxWindow* parent, Q7XClient* client = nullptr);
    ~BookingsPreferencePanel() override;

    /// A fresh load of the current page.
    bool reloadData() { return requestAndApplyFreshClientData(); }

    /// "%d.%m.%Y %H:%M" of the written time; empty for an empty text, the text itself when it is
    /// not a service date-time.
    static wxString formatBookingDate(const std::string& dateTime);
    /// "+ 1h 30m", "- 0h 5m": hours and minutes of an amount of minutes, the sign always shown.
    static wxString formatAmount(int minutes);
    /// "BOOKING_PAGE_SIZE"; a value that is not a positive number gives 5.
    int effectivePageSize() const;

    /// Whether a load waits for the service.
    bool isLoading() const { return m_requests.isBusy(); }
    int getCurrentPage() const { return m_currentPage; }
    wxWindow* getTablePanel() const { return m_tablePanel; }
    wxFlexGridSizer* getTableSizer() const { return m_tableSizer; }
    wxPanel* getPaginationPanel() const { return m_paginationPanel; }
    Q7Button* getPrevButton() const { return m_prevButton; }
    Q7Button* getNextButton() const { return m_nextButton; }
    Q7ExtendedLabel* getPageLabel() const { return m_pageLabel; }

protected:
    bool requestClientData() override;
    /// Shows the page that arrived; true once the last request's page is shown.
    bool applyClientData() override;
    void clearClientView() override;

private:
    BookingsPreferencePanel(wxWindow* parent, Q7XClient* client);

    void buildUi();
    void buildTable();
    void buildPaginationBar();
    void appendHeaderRow();
    void appendBookingRow(const BookingDto& booking);
    void applyBookingsPage(const BookingsPageDto& page);
    void updatePaginationBar(const PageInfoDto& info);
    /// Removes every row below the header.
    void clearDataRows();
    void hideTableAndPagination();
    void connectFormEvents();
    void disconnectFormEvents();
    void onBookingsArrived(std::optional<BookingsPageDto> page);

    SlotResult onPrevButton(Q7ButtonActionSlotData data);
    SlotResult onNextButton(Q7ButtonActionSlotData data);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);

    wxWindow* m_tablePanel = nullptr;
    wxFlexGridSizer* m_tableSizer = nullptr;
    wxPanel* m_paginationPanel = nullptr;
    Q7Button* m_prevButton = nullptr;
    Q7Button* m_nextButton = nullptr;
    Q7ExtendedLabel* m_pageLabel = nullptr;
    int m_currentPage = 1;
    /// The page the last request brought, until it is shown.
    std::unique_ptr<BookingsPageDto> m_arrived;
    bool m_pageShown = false;
    AccountPageRequests m_requests;
};
