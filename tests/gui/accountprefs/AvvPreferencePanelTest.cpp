/*
 * Drives the agreements page against a scripted service that keeps its own list of agreements. The
 * routes set up by the fixture read and change that list, so concluding or cancelling through the
 * page shows up in the next answer. A test logs in, builds a filled page, then acts by click or
 * keyboard and waits for the banner or the rows to follow. Address formatting is checked
 * separately through a static method, without a service or a window.
 */
#include "gui/accountprefs/AvvPreferencePanel.h"
#include "AccountPagesTestSupport.h"
#include "gui/accountprefs/AvvDetailsDlg.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/painted/wxPGFComponent.h"

#include <wx/sizer.h>

#include <mutex>
#include <vector>

namespace {

using accountpagestest::AccountPagesTest;
using accountpagestest::click;
using accountpagestest::waitFor;

/// Agreements kept by the test: a valid and a cancelled one at the start.
struct Agreement {
    // A letter followed by one digit: body uses the digit as the month of the contract date, and
    // the routes are registered by this id.
    std::string id;
    std::string status;
    std::string title;
};

// The constructor registers the routes before any test body runs, so a test that needs another
// answer replaces the route or resource before it logs in or makes the page.
class AvvPreferencePanelTest : public AccountPagesTest {
protected:
    AvvPreferencePanelTest()
    {
        // One complete address, which lets the page offer the form for a new agreement.
        service.setResource(
            Q7XAccountService::path("myuser/addresses"),
            TestService::halBody(
                {{"self", Q7XAccountService::path("myuser/addresses")}},
                R"("_embedded": {"addresses": [{"street1": "Main Street 1", "zipCode": "12345",
                   "city": "London", "country": "UK", "organization": "Lab", "_links": {"self":
                   {"href": ")" +
                    Q7XAccountService::path("myuser/addresses/1") + R"("}}}]})"));
        // No lock is taken here because list takes it itself; std::mutex is not recursive, so
        // locking twice on one thread would be undefined.
        service.setRoute(
            "GET", Q7XAccountService::path("myuser/advs"),
            [this](const LoggedRequest&) { return ScriptedFault::answer(200, list()); });
        service.setRoute("POST", Q7XAccountService::path("myuser/advs"),
                         [this](const LoggedRequest&) {
                             std::lock_guard lock(m_mutex);
                             // Agreements are not removed, not even by cancelling, so the size
                             // plus one is an unused id: with two at the start the first POST
                             // creates "A3".
                             const std::string id = "A" + std::to_string(m_agreements.size() + 1);
                             m_agreements.push_back({id, "valid", "Valid"});
                             return ScriptedFault::answer(201, body(m_agreements.back(), false));
                         });
        // Covers the two agreements at the start and one created by a test. A test that concludes
        // a second one must add "A4" here, or that agreement has no routes of its own.
        for (const char* id : {"A1", "A2", "A3"}) {
            const std::string self = Q7XAccountService::path(std::string("myuser/advs/") + id);
            // The captured id is a pointer to a string literal, so it stays valid for as long as
            // the handler is kept.
            service.setRoute("POST", self + "/cancel", [this, id](const LoggedRequest&) {
                std::lock_guard lock(m_mutex);
                for (Agreement& agreement : m_agreements) {
                    if (agreement.id == id) {
                        // Changed in place, so the agreement keeps its position in the list and
                        // the page can be checked at the same row index.
                        agreement.status = "cancelled";
                        agreement.title = "Cancelled";
                        return ScriptedFault::answer(200, body(agreement, false));
                    }
                }
                return ScriptedFault::answer(404, "{}");
            });
            service.setRoute("POST", self + "/resend",
                             [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });
            // Answers with the full form; the list and the replies to POST carry the short one.
            service.setRoute("GET", self, [this, id](const LoggedRequest&) {
                std::lock_guard lock(m_mutex);
                for (const Agreement& agreement : m_agreements) {
                    if (agreement.id == id) {
                        return ScriptedFault::answer(200, body(agreement, true));
                    }
                }
                return ScriptedFault::answer(404, "{}");
            });
        }
    }

    // Takes no lock, so a caller that passes an element of m_agreements must already hold m_mutex.
    // The short form has the fields for a row; full adds the person, the address, the data
    // descriptions and the HTML.
    std::string body(const Agreement& agreement, bool full) const
    {
        const std::string self = Q7XAccountService::path("myuser/advs/" + agreement.id);
        // The date is built from the id: "A2" gives "2026-02-15T10:00:00Z". That yields a valid
        // month only for "A1" to "A9".
        std::string fields = R"("technicalId": ")" + agreement.id + R"(", "status": ")" +
                             agreement.status + R"(", "extendedStatus": ")" + agreement.status +
                             R"(", "extendedStatusTitle": ")" + agreement.title +
                             R"(", "dateContract": "2026-0)" + agreement.id.substr(1) +
                             R"(-15T10:00:00Z")";
        if (full) {
            fields += R"(, "firstName": "Ada", "lastName": "Lovelace", "street1": "Main Street 1",
                         "zipCode": "12345", "city": "London", "country": "UK",
                         "dataSubjects": "Interviewees", "dataNature": "Names",
                         "html": "<p>Agreement )" +
                      agreement.id + R"(</p>")";
        }
        return TestService::halBody({{"self", self}}, fields);
    }
    // Holds the lock during the whole loop, so an answer never mixes the states before and after a
    // change.
    std::string list() const
    {
        std::lock_guard lock(m_mutex);
        std::string members;
        for (const Agreement& agreement : m_agreements) {
            // The separator is chosen while members is still without the new entry, so the first
            // agreement gets no comma in front.
            members += (members.empty() ? "" : ", ") + body(agreement, false);
        }
        // The titles and details carry markup on purpose: the tests expect the page to drop the
        // paragraph tags and turn the break into a line feed.
        return TestService::halBody(
            {{"self", Q7XAccountService::path("myuser/advs")}},
            R"("advStatus": "valid", "extendedAdvStatus": "valid", "extendedAdvStatusTitle":
               "<p>Your contract is valid</p>", "extendedAdvStatusDetail":
               "You concluded it online.<br>You can conclude a new one below.",
               "_embedded": {"advs": [)" +
                members + "]}");
    }

    // Call it after login. It starts the page's request and returns once the data is loaded and
    // pending input is handled, so rows and form can be read right away. A timeout is recorded as
    // a failure but still returns the page.
    AvvPreferencePanel* makeFilledPage()
    {
        AvvPreferencePanel* page = showInFrame(
            [this](wxWindow* frame) {
                return AvvPreferencePanel::create(
                    frame, [this] { ++navigations; }, client.get());
            },
            wxSize(760, 1000));
        page->requestAndApplyClientData();
        EXPECT_TRUE(waitFor([page] { return page->hasClientDataLoaded(); }));
        testsupport::waitForInputHandled();
        return page;
    }
    // Returns void because the ASSERT macros need that. The focus is confirmed first, since the
    // simulated key goes to whichever control has it.
    static void pressSpaceOn(wxWindow* button)
    {
        ASSERT_TRUE(controlstest::focusAndWait(button));
        wxUIActionSimulator().Char(WXK_SPACE);
        testsupport::waitForInputHandled();
    }
    // The grid holds four items for an agreement and no header, so eight items are two rows.
    static std::size_t rows(AvvPreferencePanel* page)
    {
        return page->getListGrid()->GetItemCount() / 4;
    }
    // A hidden banner reads as empty text, which lets a test wait for feedback without mistaking a
    // leftover label for it.
    static wxString banner(AvvPreferencePanel* page)
    {
        FeedbackBanner* banner = page->getFeedbackBanner();
        return banner->IsShown() ? banner->getLabel()->getLabelText() : wxString();
    }

    // Guards m_agreements, which the route handlers read and change. It is mutable so that the
    // const list can lock it.
    mutable std::mutex m_mutex;
    std::vector<Agreement> m_agreements{{"A1", "valid", "Valid"}, {"A2", "cancelled", "Cancelled"}};
    // Counts the calls of the callback given to the page, which the address link is expected to
    // trigger once per click.
    int navigations = 0;
};

TEST_F(AvvPreferencePanelTest, ShowsStatusRowsAndTheNewAgreementForm)
{
    login();
    AvvPreferencePanel* page = makeFilledPage();
    EXPECT_EQ(page->getStatusHeading()->getLabelText(), "Your contract is valid");
    EXPECT_EQ(page->getStatusDetail()->getLabelText(),
              "You concluded it online.\nYou can conclude a new one below.");
    ASSERT_EQ(rows(page), 2U);
    // The third link cancels an agreement. Row 0 is valid and has it; row 1 is already cancelled,
    // so the slot is kept but holds null.
    EXPECT_NE(page->getRowLinks(0)[2], nullptr);
    EXPECT_EQ(page->getRowLinks(1)[2], nullptr);
    EXPECT_TRUE(page->getExistingSection()->IsShown());
    EXPECT_TRUE(page->getFormPanel()->IsShown());
    // The page puts the last name first and ends the block with the user's login, unlike the
    // details dialog, which starts with the first name and shows no such line.
    EXPECT_EQ(page->getAddressLabel()->getLabelText(),
              wxString::FromUTF8(client->getUser().lastName + " " + client->getUser().firstName) +
                  "\nLab\nMain Street 1\n12345 London UK\n" + wxString::FromUTF8(service.user()));
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    saveScreenshot(page, "accountprefs_agreements.png");

    click(page->getAddressLink());
    EXPECT_EQ(navigations, 1);
}

TEST_F(AvvPreferencePanelTest, ConcludingResendingAndCancellingAnAgreement)
{
    login();
    AvvPreferencePanel* page = makeFilledPage();
    // The form lies below the visible part of the page: the keyboard reaches it.
    ASSERT_TRUE(controlstest::focusAndWait(page->getDataSubjectsField().input->getTextCtrl()));
    type("Interviewees");
    // One filled field is not enough: the second field and the accepted check box are still
    // missing.
    EXPECT_FALSE(page->getSubmitButton()->IsEnabled());
    ASSERT_TRUE(controlstest::focusAndWait(page->getDataNatureField().input->getTextCtrl()));
    // The surrounding spaces test trimming: the posted body is searched for Names directly between
    // its quotes.
    type("  Names  ");
    pressSpaceOn(page->getAcceptCheckBox());
    ASSERT_TRUE(page->getAcceptCheckBox()->isSelected());
    ASSERT_TRUE(page->getSubmitButton()->IsEnabled());
    pressSpaceOn(page->getSubmitButton());
    ASSERT_TRUE(waitFor([page] { return !banner(page).empty(); }));
    EXPECT_EQ(banner(page), PreferencePanel::text("AVV_FEEDBACK_CREATED"));
    ASSERT_EQ(sent("POST", "myuser/advs"), 1U);
    const std::string posted = account.bodiesOf("POST", "myuser/advs")[0];
    EXPECT_NE(posted.find("\"Names\""), std::string::npos);
    EXPECT_NE(posted.find("\"Interviewees\""), std::string::npos);
    // Awaited apart from the banner, so the test does not depend on the list being refreshed by
    // the time the feedback shows.
    ASSERT_TRUE(waitFor([page] { return rows(page) == 3U; }));
    EXPECT_TRUE(page->getDataSubjectsField().input->getTextCtrl()->GetValue().empty());
    EXPECT_FALSE(page->getAcceptCheckBox()->isSelected());

    // The second link sends the agreement again. Row 0 is still "A1" after the new one was added,
    // as the request count below confirms.
    click(page->getRowLinks(0)[1]);
    ASSERT_TRUE(
        waitFor([page] { return banner(page) == PreferencePanel::text("AVV_FEEDBACK_RESENT"); }));
    EXPECT_EQ(sent("POST", "myuser/advs/A1/resend"), 1U);

    click(page->getRowLinks(0)[2]);
    ASSERT_TRUE(waitFor(
        [page] { return banner(page) == PreferencePanel::text("AVV_FEEDBACK_CANCELLED"); }));
    EXPECT_EQ(sent("POST", "myuser/advs/A1/cancel"), 1U);
    // The size is compared before the third link is read, so a row caught without its links during
    // a refresh means another try and not an access past the end.
    ASSERT_TRUE(waitFor(
        [page] { return page->getRowLinks(0).size() == 3 && page->getRowLinks(0)[2] == nullptr; }));
}

TEST_F(AvvPreferencePanelTest, DetailsLinkOpensTheFullAgreement)
{
    login();
    AvvPreferencePanel* page = makeFilledPage();
    wxString heading;
    // Registered before the click, so it is ready when the dialog appears. The text is copied out
    // before OK is clicked, while the dialog surely exists.
    dialogtest::WhenShown<AvvDetailsDlg> close([&heading](AvvDetailsDlg* dialog) {
        heading = dialog->formatAddressBlock();
        click(dialog->getOkButton());
    });
    click(page->getRowLinks(1)[0]);
    ASSERT_TRUE(waitFor([&close] { return close.sawDialog(); }));
    testsupport::waitForInputHandled();
    // The list answer has no name or address, so this text can only come from the request for the
    // single agreement.
    EXPECT_EQ(heading, "Ada Lovelace\nMain Street 1\n12345 London UK");
    EXPECT_GE(service.requestsFor(Q7XAccountService::path("myuser/advs/A2")).size(), 1U);
}

TEST_F(AvvPreferencePanelTest, IncompleteAddressHidesTheFormButKeepsTheLink)
{
    // Replaces the fixture's address before login, so the page's first load already finds none.
    service.setResource(
        Q7XAccountService::path("myuser/addresses"),
        TestService::halBody({{"self", Q7XAccountService::path("myuser/addresses")}},
                             R"("_embedded": {"addresses": []})"));
    login();
    AvvPreferencePanel* page = makeFilledPage();
    EXPECT_TRUE(page->requirementsMissing());
    EXPECT_FALSE(page->getFormPanel()->IsShown());
    EXPECT_TRUE(page->getAddressLink()->IsShown());
    EXPECT_TRUE(page->getNewSection()->IsShown());

    // Logging out must clear what the page has loaded. The pending input is handled after the
    // client reports the new state, to give the page time to follow before it is read.
    client->logout();
    ASSERT_TRUE(waitFor([this] { return !client->isLoggedIn(); }));
    testsupport::waitForInputHandled();
    EXPECT_EQ(rows(page), 0U);
    EXPECT_FALSE(page->getNewSection()->IsShown());
    EXPECT_TRUE(page->getStatusHeading()->getLabelText().empty());
}

// Input and expected block for the page's formatter. It has an email besides the address fields,
// as the page takes that from outside the address.
struct PageAddressCase {
    const char* name;
    const char* firstName;
    const char* lastName;
    const char* organization;
    const char* street1;
    const char* street2;
    const char* zipCode;
    const char* city;
    const char* country;
    const char* email;
    const char* expected;
};

// Needs no fixture with a service, since the formatter is static and works from its arguments
// alone.
class AvvPageAddressBlockTest : public testing::TestWithParam<PageAddressCase> {};

TEST_P(AvvPageAddressBlockTest, LastNameFirstNoStreet2AndTheEmailLast)
{
    const PageAddressCase& c = GetParam();
    UserDto user;
    user.firstName = c.firstName;
    user.lastName = c.lastName;
    AddressDto address;
    address.organization = c.organization;
    address.street1 = c.street1;
    address.street2 = c.street2;
    address.zipCode = c.zipCode;
    address.city = c.city;
    address.country = c.country;
    // Like the second street line, the state is set but expected in no result.
    address.state = "Never shown";
    EXPECT_EQ(AvvPreferencePanel::formatAddressBlock(user, address, c.email),
              wxString::FromUTF8(c.expected));
}

// The line feed after the place stays even without an email: first name "Ada" and city "Leeds"
// give "Ada\nLeeds\n". With nothing filled in, the result is empty and not a lone line feed.
INSTANTIATE_TEST_SUITE_P(
    Blocks, AvvPageAddressBlockTest,
    testing::Values(PageAddressCase{"Full", "Ada", "Lovelace", "Lab", "Main St 1", "Rear", "123",
                                    "London", "UK", "ada@example.org",
                                    "Lovelace Ada\nLab\nMain St 1\n123 London UK\nada@example.org"},
                    PageAddressCase{"FirstNameOnly", "Ada", "", "", "", "", "", "Leeds", "", "",
                                    "Ada\nLeeds\n"},
                    PageAddressCase{"CityAndCountry", "", "", "", "", "", "", "Leeds", "UK",
                                    "a@b.org", "Leeds UK\na@b.org"},
                    PageAddressCase{"Empty", "", "", "", "", "", "", "", "", "", ""}),
    [](const testing::TestParamInfo<PageAddressCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AvvPreferencePanelTest, AStalledServiceLeavesTheWindowFree)
{
    login();
    AvvPreferencePanel* page = makeFilledPage();
    // Added once the page is filled, so only the request for the details stalls and not the
    // loading of the page.
    service.addFault("GET", Q7XAccountService::path("myuser/advs/A2"), ScriptedFault::stall());
    // While the answer is outstanding the page must report that it is working, have sent exactly
    // one request for "A2" and show no dialog yet.
    expectFreeWhileStalled(
        page, [page] { click(page->getRowLinks(1)[0]); },
        [this, page] {
            return page->isWorking() && !page->getSubmitButton()->IsEnabled() &&
                   service.requestsFor(Q7XAccountService::path("myuser/advs/A2")).size() == 1U &&
                   dialogtest::findShown<AvvDetailsDlg>() == nullptr;
        });
}

}  // namespace
