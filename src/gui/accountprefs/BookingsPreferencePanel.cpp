#include "gui/accountprefs/BookingsPreferencePanel.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "services/account/dto/BookingDto.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>

#include <wx/sizer.h>

#include <regex>

namespace {

constexpr int COLUMNS = 3;
constexpr int DATE_WIDTH = 160;
constexpr int QUOTA_WIDTH = 160;
constexpr FontName HEADER_FONT = FONT_23;
constexpr FontName CELL_FONT = FONT_22;
constexpr Theme PAGE_BUTTON_THEME = 4;
constexpr int FALLBACK_PAGE_SIZE = 5;

}  // namespace

BookingsPreferencePanel::BookingsPreferencePanel(wxWindow* parent, Q7XClient* client)
    : ServerBackedPreferencePanel(parent, client),
      m_requests(*this, "BookingsPreferencePanel::load", [this](bool busy) {
          if (busy && m_prevButton != nullptr && m_nextButton != nullptr) {
              m_prevButton->Disable();
              m_nextButton->Disable();
          }
      })
{
}

BookingsPreferencePanel* BookingsPreferencePanel::create(wxWindow* parent, Q7XClient* client)
{
    auto* page = new BookingsPreferencePanel(parent, client);
    page->buildUi();
    page->connectFormEvents();
    return page;
}

BookingsPreferencePanel::~BookingsPreferencePanel()
{
    disconnectFormEvents();
}

void BookingsPreferencePanel::buildUi()
{
    addCategory(-1, "PREF_BOOKINGS_TITLE", wxNullColour);
    buildTable();
    buildPaginationBar();
}

void BookingsPreferencePanel::buildTable()
{
    wxBoxSizer* row = addPanel(-1, true);
    m_tablePanel = row->GetContainingWindow();
    m_tableSizer = new wxFlexGridSizer(COLUMNS, 4, 16);
    m_tableSizer->AddGrowableCol(1, 1);
    row->Add(m_tableSizer, 0, wxEXPAND);
    appendHeaderRow();
}

namespace {

Q7ExtendedLabel* makeLabel(wxWindow* parent, const wxString& text, FontName font, int alignment)
{
    auto* label = new Q7ExtendedLabel(parent, text);
    label->getStyles()->setFont(font);
    label->getStyles()->setContentAlignment(alignment);
    label->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    return label;
}

}  // namespace

void BookingsPreferencePanel::appendHeaderRow()
{
    auto* date = makeLabel(m_tablePanel, text("PREF_BOOKINGS_HEADER_DATE"), HEADER_FONT,
                           wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    date->SetMinSize(wxSize(DATE_WIDTH, -1));
    auto* booking = makeLabel(m_tablePanel, text("PREF_BOOKINGS_HEADER_BOOKING"), HEADER_FONT,
                              wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    auto* quota = makeLabel(m_tablePanel, text("PREF_BOOKINGS_HEADER_QUOTA"), HEADER_FONT,
                            wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    quota->setExpandedBySizer(true);
    quota->SetMinSize(wxSize(QUOTA_WIDTH, -1));
    for (wxWindow* cell : {static_cast<wxWindow*>(date), static_cast<wxWindow*>(booking),
                           static_cast<wxWindow*>(quota)}) {
        m_tableSizer->Add(cell, 0, wxEXPAND);
    }
}

void BookingsPreferencePanel::appendBookingRow(const BookingDto& booking)
{
    auto* date = makeLabel(m_tablePanel, formatBookingDate(booking.bookingDate), CELL_FONT,
                           wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    date->SetMinSize(wxSize(DATE_WIDTH, -1));
    m_tableSizer->Add(date, 0, wxEXPAND);

    auto* cell = new wxPanel(m_tablePanel, wxID_ANY);
    cell->SetBackgroundColour(m_tablePanel->GetBackgroundColour());
    auto* lines = new wxBoxSizer(wxVERTICAL);
    const wxString what = wxString::FromUTF8(booking.text);
    const wxString who = wxString::FromUTF8(booking.createdBy);
    for (const wxString& line : {what, who}) {
        auto* label = makeLabel(cell, line, CELL_FONT, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        label->setMultiline(false);
        label->setExpandedBySizer(true);
        label->SetToolTip(line);
        if (!lines->IsEmpty()) {
            lines->AddSpacer(2);
        }
        lines->Add(label, 0, wxEXPAND);
    }
    cell->SetSizer(lines);
    m_tableSizer->Add(cell, 0, wxEXPAND);

    auto* amount = makeLabel(m_tablePanel, formatAmount(booking.amount), CELL_FONT,
                             wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    amount->setExpandedBySizer(true);
    amount->SetMinSize(wxSize(QUOTA_WIDTH, -1));
    m_tableSizer->Add(amount, 0, wxEXPAND);
}

void BookingsPreferencePanel::buildPaginationBar()
{
    m_paginationPanel = new wxPanel(getStickyFooterParent(), wxID_ANY);
    m_paginationPanel->SetBackgroundColour(GetBackgroundColour());
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    m_prevButton = Q7Button::createLabelButton(
        m_paginationPanel, -1, text("PREF_BOOKINGS_BUTTON_PREV"), PAGE_BUTTON_THEME);
    m_nextButton = Q7Button::createLabelButton(
        m_paginationPanel, -1, text("PREF_BOOKINGS_BUTTON_NEXT"), PAGE_BUTTON_THEME);
    m_pageLabel = new Q7ExtendedLabel(m_paginationPanel, wxString());
    m_pageLabel->getStyles()->setFont(CELL_FONT);
    bar->Add(m_prevButton, 0, wxALIGN_CENTER_VERTICAL);
    bar->AddStretchSpacer(1);
    bar->Add(m_pageLabel, 0, wxALIGN_CENTER_VERTICAL);
    bar->AddStretchSpacer(1);
    bar->Add(m_nextButton, 0, wxALIGN_CENTER_VERTICAL);
    m_paginationPanel->SetSizer(bar);
    getStickyFooterSizer()->Add(m_paginationPanel, 0, wxEXPAND);
    addScalableSpacer(getStickyFooterSizer(), PREFERENCE_PANEL_VERTICAL_SPACE_BASE);
    showStickyFooter(false);
}

void BookingsPreferencePanel::connectFormEvents()
{
    if (m_prevButton != nullptr) {
        m_prevButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                            &BookingsPreferencePanel::onPrevButton, this);
    }
    if (m_nextButton != nullptr) {
        m_nextButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                            &BookingsPreferencePanel::onNextButton, this);
    }
    getClient()->connectQ7XEvent(Q7XEvent::LOGGED_IN, &BookingsPreferencePanel::onLoggedIn, this);
    getClient()->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &BookingsPreferencePanel::onLoggedOut, this);
}

void BookingsPreferencePanel::disconnectFormEvents()
{
    if (m_prevButton != nullptr) {
        m_prevButton->disconnect(Q7ButtonAction::PRESSED, &BookingsPreferencePanel::onPrevButton,
                                 this);
    }
    if (m_nextButton != nullptr) {
        m_nextButton->disconnect(Q7ButtonAction::PRESSED, &BookingsPreferencePanel::onNextButton,
                                 this);
    }
    getClient()->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &BookingsPreferencePanel::onLoggedIn,
                                    this);
    getClient()->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &BookingsPreferencePanel::onLoggedOut,
                                    this);
}

bool BookingsPreferencePanel::requestClientData()
{
    m_pageShown = false;
    m_arrived.reset();
    if (!getClient()->isLoggedIn()) {
        m_currentPage = 1;
        hideTableAndPagination();
        return false;
    }
    BookingsQuery query;
    query.page = m_currentPage;
    query.pageSize = effectivePageSize();
    query.sortField = "bookingDate";
    query.sortOrder = "DESC";
    Q7XClient* client = getClient();
    return m_requests.run<std::optional<BookingsPageDto>>(
        [client, query] { return client->getBookings(query); },
        [this](std::optional<BookingsPageDto> page, const CallErrors&) {
            onBookingsArrived(std::move(page));
        });
}

void BookingsPreferencePanel::onBookingsArrived(std::optional<BookingsPageDto> page)
{
    if (!page) {
        hideTableAndPagination();
        return;
    }
    m_arrived = std::make_unique<BookingsPageDto>(std::move(*page));
    applyAvailableClientData();
}

bool BookingsPreferencePanel::applyClientData()
{
    if (m_arrived) {
        applyBookingsPage(*m_arrived);
        m_arrived.reset();
        m_pageShown = true;
    }
    return m_pageShown;
}

void BookingsPreferencePanel::clearClientView()
{
    m_arrived.reset();
    m_pageShown = false;
    m_currentPage = 1;
    hideTableAndPagination();
}

void BookingsPreferencePanel::hideTableAndPagination()
{
    clearDataRows();
    if (m_tablePanel != nullptr) {
        m_tablePanel->Hide();
    }
    if (m_paginationPanel != nullptr) {
        m_paginationPanel->Hide();
    }
    showStickyFooter(false);
    Layout();
}

void BookingsPreferencePanel::clearDataRows()
{
    if (m_tableSizer == nullptr) {
        return;
    }
    while (m_tableSizer->GetItemCount() > COLUMNS) {
        const size_t last = m_tableSizer->GetItemCount() - 1;
        wxWindow* window = m_tableSizer->GetItem(last)->GetWindow();
        m_tableSizer->Detach(static_cast<int>(last));
        if (window != nullptr) {
            window->Destroy();
        }
    }
}

void BookingsPreferencePanel::applyBookingsPage(const BookingsPageDto& page)
{
    if (m_tablePanel == nullptr || m_tableSizer == nullptr) {
        return;
    }
    clearDataRows();
    bool visible = false;
    if (page.pageInfo.totalSize > 0) {
        for (const BookingDto& booking : page.bookings) {
            appendBookingRow(booking);
        }
        updatePaginationBar(page.pageInfo);
        visible = page.pageInfo.maxPageNumber >= 2;
    }
    m_tablePanel->Show();
    m_paginationPanel->Show(visible);
    showStickyFooter(visible);
    m_tablePanel->Layout();
    Layout();
    refresh();
}

void BookingsPreferencePanel::updatePaginationBar(const PageInfoDto& info)
{
    m_pageLabel->setLabel(
        wxString::Format(text("PREF_BOOKINGS_PAGE_INDICATOR"), info.pageNumber, info.maxPageNumber),
        true);
    m_prevButton->Enable(info.pageNumber >= 2);
    m_nextButton->Enable(info.hasNext);
}

int BookingsPreferencePanel::effectivePageSize() const
{
    long size = 0;
    if (mainPrefs == nullptr ||
        !mainPrefs->GetPref(PREFID_BOOKING_PAGE_SIZE).Trim().Trim(false).ToLong(&size)) {
        size = 0;
    }
    return size <= 0 ? FALLBACK_PAGE_SIZE : static_cast<int>(size);
}

wxString BookingsPreferencePanel::formatBookingDate(const std::string& dateTime)
{
    if (dateTime.empty()) {
        return wxString();
    }
    // The parser skips whatever is not a number and takes missing parts as zero, so a text
    // without the service's date-time at its start would show as a made-up date.
    static const std::regex serviceForm(R"(^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}:\d{2})");
    if (!std::regex_search(dateTime, serviceForm)) {
        return wxString::FromUTF8(dateTime);
    }
    try {
        Poco::DateTime parsed;
        int zone = 0;
        Poco::DateTimeParser::parse("%Y-%m-%dT%H:%M:%S", dateTime, parsed, zone);
        return wxString::FromUTF8(Poco::DateTimeFormatter::format(parsed, "%d.%m.%Y %H:%M"));
    } catch (const Poco::SyntaxException&) {
        return wxString::FromUTF8(dateTime);
    }
}

wxString BookingsPreferencePanel::formatAmount(int minutes)
{
    const long long value = minutes;
    const long long magnitude = value < 0 ? -value : value;
    return wxString::Format("%s%lldh %lldm", value < 0 ? "- " : "+ ", magnitude / 60,
                            magnitude % 60);
}

SlotResult BookingsPreferencePanel::onPrevButton(Q7ButtonActionSlotData)
{
    if (m_currentPage > 1) {
        --m_currentPage;
        requestAndApplyFreshClientData();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult BookingsPreferencePanel::onNextButton(Q7ButtonActionSlotData)
{
    ++m_currentPage;
    requestAndApplyFreshClientData();
    return SlotResult::NEXT_SLOT;
}

SlotResult BookingsPreferencePanel::onLoggedIn(Q7XEventSlotData)
{
    m_currentPage = 1;
    invalidateClientData(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult BookingsPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    clearClientData();
    return SlotResult::NEXT_SLOT;
}
