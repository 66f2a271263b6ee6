/*
 * Drives the bookings page against a scripted service that builds its JSON answer from the
 * requested page number and records the query. A test first chooses the number of pages with
 * serveBookings, logs in, creates the page and loads it, then compares the recorded queries with
 * what the table and the paging bar show. Loads finish later than the call that starts them, so
 * the helpers wait for the page before anything is read.
 */
#include "gui/accountprefs/BookingsPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "utils/Definitions.h"

#include <jansson.h>
#include <wx/sizer.h>

#include <map>

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;

/// The value of `key` in a query "a=1&b=2".
std::string queryValue(const std::string& query, const std::string& key)
{
    std::size_t start = 0;
    while (start <= query.size()) {
        // Without a further "&" the part ends at the end of the query, and the next start lies
        // beyond it, which ends the loop. In "a=1&b=2" the parts are 0 to 3 and 4 to 7.
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        // The "=" belongs to the comparison, so "page" does not match "pageSize=10".
        if (part.rfind(key + "=", 0) == 0) {
            return part.substr(key.size() + 1);
        }
        start = end + 1;
    }
    return std::string();
}

class BookingsPreferencePanelTest : public AccountPagesTest {
protected:
    /// Bookings in `pages` pages of two; page p holds amounts -p*30 and p*90.
    void serveBookings(int pages, int total)
    {
        // Also called in the middle of a test to replace the earlier answers; the recorded queries
        // are kept.
        service.setRoute(
            "GET", Q7XAccountService::path("myuser/bookings"),
            [this, pages, total](const LoggedRequest& request) {
                queries.push_back(request.query);
                // The leading zero keeps std::stoi from throwing when the query has no page: ""
                // becomes 0, while "3" becomes "03" and still 3.
                const int page = std::stoi("0" + queryValue(request.query, "page"));
                json_t* list = json_array();
                // A page gets two bookings whatever the total is; only a total of zero leaves the
                // list empty.
                for (int i = 0; total > 0 && i < 2; ++i) {
                    const std::string text =
                        "Booking " + std::to_string(page) + "." + std::to_string(i + 1);
                    // The page number is the day, so it must stay a single digit. Page 2 gives
                    // 10:10 and 10:11 on 2026-03-02.
                    const std::string date =
                        "2026-03-0" + std::to_string(page) + "T10:1" + std::to_string(i) + ":00Z";
                    // The array takes over the reference to the new object, so it is not released
                    // here.
                    json_array_append_new(list,
                                          json_pack("{s:s,s:s,s:s,s:s,s:i}", "type", "JOB",
                                                    "bookingDate", date.c_str(), "text",
                                                    text.c_str(), "createdBy", "ada@example.org",
                                                    "amount", i == 0 ? -page * 30 : page * 90));
                }
                // The "o" format hands the list over to the body, so releasing the body frees
                // both. The cast is needed because "I" reads a json_int_t from the variable
                // arguments.
                json_t* body = json_pack("{s:{s:o},s:{s:{s:I,s:i,s:i,s:b}}}", "_embedded",
                                         "bookings", list, "_pageInfo", "bookings", "totalSize",
                                         static_cast<json_int_t>(total), "pageNumber", page,
                                         "maxPageNumber", pages, "hasNext", page < pages ? 1 : 0);
                char* text = json_dumps(body, 0);
                std::string answer(text);
                // json_dumps returns an allocated buffer owned by the caller; the text has been
                // copied by now.
                std::free(text);
                json_decref(body);
                return ScriptedFault::answer(200, answer);
            });
    }
    BookingsPreferencePanel* makePage()
    {
        return showInFrame([this](wxWindow* frame) {
            return BookingsPreferencePanel::create(frame, client.get());
        });
    }
    // Cells count from the header, three to a row: the first booking has 3 to 5, the second 6 to
    // 8. The index must exist; a cell that is no label gives an empty text.
    static wxString cellText(BookingsPreferencePanel* page, std::size_t index)
    {
        auto* label =
            dynamic_cast<Q7ExtendedLabel*>(page->getTableSizer()->GetItem(index)->GetWindow());
        return label != nullptr ? label->getLabelText() : wxString();
    }
    /// Waits for the page's load; whether it shows the service's answer.
    static bool loaded(BookingsPreferencePanel* page)
    {
        // Waiting alone does not tell success: after a failed request loading has ended too, but
        // the page stays dirty, and the result is false.
        return waitFor([page] { return !page->isLoading(); }) && page->hasClientDataLoaded() &&
               !page->isClientDataDirty();
    }
    /// Runs the page's cycle (a fresh one with `fresh`) and waits for its answer.
    static bool load(BookingsPreferencePanel* page, bool fresh = false)
    {
        // The answer comes later: the request runs on a worker.
        fresh ? page->reloadData() : page->requestAndApplyClientData();
        return loaded(page);
    }
    // The page must already be loading when the click returns, or the wait ends at once. The
    // outcome is left to the caller's checks.
    static void clickAndWait(BookingsPreferencePanel* page, wxWindow* button)
    {
        click(button);
        loaded(page);
    }
    static std::size_t rows(BookingsPreferencePanel* page)
    {
        // One row is subtracted for the header, which must be present: with an empty sizer the
        // unsigned result would wrap around.
        return page->getTableSizer()->GetItemCount() / 3 - 1;
    }

    std::vector<std::string> queries;
};

TEST_F(BookingsPreferencePanelTest, PagesThroughWithPreviousAndNext)
{
    serveBookings(3, 6);
    login();
    BookingsPreferencePanel* page = makePage();
    ASSERT_TRUE(load(page));
    ASSERT_EQ(queries.size(), 1U);
    EXPECT_EQ(queryValue(queries[0], "page"), "1");
    EXPECT_EQ(queryValue(queries[0], "pageSize"), "10");
    EXPECT_EQ(queryValue(queries[0], "sortField"), "bookingDate");
    EXPECT_EQ(queryValue(queries[0], "sortOrder"), "DESC");
    // The encoded ">" after the field name would be a condition on the date; the request must
    // carry none.
    EXPECT_EQ(queries[0].find("bookingDate%3E"), std::string::npos);
    EXPECT_EQ(rows(page), 2U);
    // Page 1 holds -30 and 90 minutes, shown in the third column as "- 0h 30m" and "+ 1h 30m".
    EXPECT_EQ(cellText(page, 3), "01.03.2026 10:10");
    EXPECT_EQ(cellText(page, 5), "- 0h 30m");
    EXPECT_EQ(cellText(page, 8), "+ 1h 30m");
    EXPECT_TRUE(page->getPaginationPanel()->IsShown());
    EXPECT_TRUE(page->getStickyFooterParent()->IsShown());
    EXPECT_EQ(page->getPageLabel()->getLabelText(), "Page 1 of 3");
    EXPECT_FALSE(page->getPrevButton()->IsEnabled());
    EXPECT_TRUE(page->getNextButton()->IsEnabled());
    saveScreenshot(page, "accountprefs_bookings.png");

    clickAndWait(page, page->getNextButton());
    clickAndWait(page, page->getNextButton());
    ASSERT_EQ(queries.size(), 3U);
    EXPECT_EQ(queryValue(queries[2], "page"), "3");
    EXPECT_EQ(page->getPageLabel()->getLabelText(), "Page 3 of 3");
    EXPECT_FALSE(page->getNextButton()->IsEnabled());
    // The first amount on page 3 is -3 * 30 = -90 minutes, which also proves that the table was
    // filled anew.
    EXPECT_EQ(cellText(page, 5), "- 1h 30m");

    clickAndWait(page, page->getPrevButton());
    ASSERT_EQ(queries.size(), 4U);
    EXPECT_EQ(queryValue(queries[3], "page"), "2");
    EXPECT_EQ(page->getCurrentPage(), 2);
    EXPECT_TRUE(page->getPrevButton()->IsEnabled());
}

TEST_F(BookingsPreferencePanelTest, OnePageShowsNoBarAndNoBookingsOnlyTheHeader)
{
    serveBookings(1, 2);
    login();
    BookingsPreferencePanel* page = makePage();
    ASSERT_TRUE(load(page));
    EXPECT_EQ(rows(page), 2U);
    EXPECT_FALSE(page->getPaginationPanel()->IsShown());
    EXPECT_FALSE(page->getStickyFooterParent()->IsShown());

    serveBookings(0, 0);
    // An empty answer still counts as a successful load: the table stays visible with its header
    // alone.
    ASSERT_TRUE(load(page, true));
    EXPECT_EQ(rows(page), 0U);
    EXPECT_TRUE(page->getTablePanel()->IsShown());
    EXPECT_FALSE(page->getPaginationPanel()->IsShown());
}

TEST_F(BookingsPreferencePanelTest, PageSizePreferenceFallsBackToFive)
{
    serveBookings(1, 2);
    login();
    BookingsPreferencePanel* page = makePage();
    // Zero, a negative number and text that is no number are all refused as a size.
    for (const char* value : {"0", "-3", "abc"}) {
        mainPrefs->ChangePref(PREFID_BOOKING_PAGE_SIZE, wxString(value));
        EXPECT_EQ(page->effectivePageSize(), 5) << value;
    }
    mainPrefs->ChangePref(PREFID_BOOKING_PAGE_SIZE, wxString("25"));
    // A fresh load is needed for the changed size to reach the service.
    ASSERT_TRUE(load(page, true));
    EXPECT_EQ(queryValue(queries.back(), "pageSize"), "25");
}

TEST_F(BookingsPreferencePanelTest, FailedRequestKeepsThePageAndLogoutStartsAgain)
{
    serveBookings(3, 6);
    login();
    BookingsPreferencePanel* page = makePage();
    ASSERT_TRUE(load(page));
    clickAndWait(page, page->getNextButton());
    ASSERT_EQ(page->getCurrentPage(), 2);

    // Only the answer is replaced, so the page still stands on page 2 when its reload fails.
    service.setRoute("GET", Q7XAccountService::path("myuser/bookings"),
                     [](const LoggedRequest&) { return ScriptedFault::answer(500, "{}"); });
    EXPECT_FALSE(load(page, true));
    EXPECT_FALSE(page->getTablePanel()->IsShown());
    EXPECT_FALSE(page->getStickyFooterParent()->IsShown());
    // The failure hides the table but keeps the page number; only the logout below sets it back to
    // 1.
    EXPECT_EQ(page->getCurrentPage(), 2);
    EXPECT_TRUE(page->isClientDataDirty());

    client->logout();
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return !client->isLoggedIn(); }));
    testsupport::waitForInputHandled();
    EXPECT_EQ(page->getCurrentPage(), 1);
    EXPECT_FALSE(page->getTablePanel()->IsShown());
    saveScreenshot(page, "accountprefs_bookings_logged_out.png");
}

TEST_F(BookingsPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    serveBookings(3, 6);
    login();
    BookingsPreferencePanel* page = makePage();
    ASSERT_TRUE(load(page));
    // Set after the first load, so the stall hits the request for the next page.
    service.addFault("GET", Q7XAccountService::path("myuser/bookings"), ScriptedFault::stall());
    // On page 1 of 3 the next button would be enabled, so finding it disabled shows that the page
    // locks it while loading.
    expectFreeWhileStalled(
        page, [page] { click(page->getNextButton()); },
        [page] {
            return page->isLoading() && !page->getNextButton()->IsEnabled() &&
                   !page->getPrevButton()->IsEnabled();
        });
}

}  // namespace
