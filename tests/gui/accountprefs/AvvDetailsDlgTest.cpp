/*
 * Checks the texts the details dialog derives from an AvvDto and how the open dialog behaves. A
 * test fills a DTO, hands it to make, which creates the dialog on a shown frame, and compares the
 * formatter results. Since a later state is tested by changing the DTO and making another dialog,
 * the tests walk through several states without touching an existing one. The address cases run
 * through a parameterised fixture, and the last test opens the dialog and ends it with a key
 * press.
 */
#include "gui/accountprefs/AvvDetailsDlg.h"
#include "AccountPagesTestSupport.h"
#include "gui/account/Q7XServiceHtmlView.h"

namespace {

using accountpagestest::click;
using accountpagestest::settle;
using accountpagestest::waitFor;

// One DTO and the block expected from it. The name becomes part of the test's name, so it must be
// unique and hold only characters that GoogleTest accepts there.
struct AddressCase {
    const char* name;
    const char* firstName;
    const char* lastName;
    const char* organization;
    const char* street1;
    const char* street2;
    const char* zipCode;
    const char* city;
    const char* country;
    const char* expected;
};

class AvvDetailsDlgTest : public preferencestest::PreferencesTest {
protected:
    // The dialog is put in front of the frame that parents it, so a walk through m_windows from
    // the start meets the child before its parent.
    AvvDetailsDlg* make(const AvvDto& avv)
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(20, 20), wxSize(300, 200));
        m_windows.push_back(frame);
        frame->Show();
        AvvDetailsDlg* dialog = AvvDetailsDlg::create(frame, avv);
        m_windows.insert(m_windows.begin(), dialog);
        return dialog;
    }
};

class AvvAddressBlockTest : public AvvDetailsDlgTest,
                            public testing::WithParamInterface<AddressCase> {};

TEST_P(AvvAddressBlockTest, JoinsTheLinesThatHoldText)
{
    const AddressCase& c = GetParam();
    AvvDto avv;
    avv.firstName = c.firstName;
    avv.lastName = c.lastName;
    avv.organization = c.organization;
    avv.street1 = c.street1;
    avv.street2 = c.street2;
    avv.zipCode = c.zipCode;
    avv.city = c.city;
    avv.country = c.country;
    // Filled in for all cases and expected in none, so a block that took up the state would fail.
    avv.state = "Never shown";
    EXPECT_EQ(make(avv)->formatAddressBlock(), wxString::FromUTF8(c.expected));
}

// Parts on one line are joined by a space only where both hold text: zip "123" and country "UK"
// without a city give "123 UK". Without any place the line feed after the street stays, while a
// DTO with no address text gives an empty block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, AvvAddressBlockTest,
    testing::Values(AddressCase{"Full", "Ada", "Lovelace", "Lab", "Main St 1", "Rear", "123",
                                "London", "UK", "Ada Lovelace\nLab\nMain St 1 Rear\n123 London UK"},
                    AddressCase{"ZipAndCountryOnly", "", "", "", "", "", "123", "", "UK", "123 UK"},
                    AddressCase{"NoPlaceEndsInLineFeed", "Ada", "", "", "Main St 1", "", "", "", "",
                                "Ada\nMain St 1\n"},
                    AddressCase{"Street2WithoutStreet1", "", "Lovelace", "", "", "Rear", "",
                                "Leeds", "", "Lovelace\nRear\nLeeds"},
                    AddressCase{"Empty", "", "", "", "", "", "", "", "", ""}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(AvvDetailsDlgTest, HeadingAndStatusFollowWhatIsThere)
{
    AvvDto avv;
    const wxString prefix = PreferencePanel::text("AVV_DATE_PREFIX");
    EXPECT_EQ(make(avv)->formatHeading(), prefix);
    avv.dateContract = "2026-03-07T10:00:00Z";
    EXPECT_EQ(make(avv)->formatHeading(), prefix + " 03/07/2026");
    // Changed before the next make, so the new dialog formats the same date in day, month, year
    // order.
    mainPrefs->ChangePref("LANGUAGE", wxString("de"));
    EXPECT_EQ(make(avv)->formatHeading(), prefix + " 07.03.2026");

    EXPECT_EQ(make(avv)->formatStatus(), "");
    avv.extendedStatusTitle = "<b>Valid</b>";
    EXPECT_EQ(make(avv)->formatStatus(), "Valid");
    // The end of one paragraph and the start of the next become one blank line. The colon appears
    // only when both title and detail hold text.
    avv.extendedStatusDetail = "<p>Since March</p><p>until further notice</p>";
    EXPECT_EQ(make(avv)->formatStatus(), "Valid: Since March\n\nuntil further notice");
    avv.extendedStatusTitle.clear();
    EXPECT_EQ(make(avv)->formatStatus(), "Since March\n\nuntil further notice");
}

TEST_F(AvvDetailsDlgTest, ShowsTheAgreementAndEscapeCloses)
{
    AvvDto avv;
    avv.dateContract = "2026-03-07T10:00:00Z";
    avv.extendedStatusTitle = "Valid";
    avv.extendedStatusDetail = "Concluded online";
    avv.firstName = "Ada";
    avv.lastName = "Lovelace";
    avv.street1 = "Main Street 1";
    avv.zipCode = "12345";
    avv.city = "London";
    avv.country = "UK";
    avv.dataSubjects = "Interviewees";
    avv.dataNature = "Names, living circumstances";
    avv.html = "<h3>Agreement</h3><p>The processor processes the data only on instruction."
               "</p><img src=\"https://example.org/track.png\">";
    AvvDetailsDlg* dialog = make(avv);
    ASSERT_NE(dialog->getHtmlView(), nullptr);
    int result = 0;
    // Set up before open, because open returns its result only once the dialog has been closed
    // from in here.
    dialogtest::WhenShown<AvvDetailsDlg> act([this, &result](AvvDetailsDlg* shown) {
        saveScreenshot(shown, "accountprefs_avv_details.png");
        dialogtest::pressKey(shown->getOkButton(), WXK_ESCAPE);
        (void)result;
    });
    result = dialog->open();
    EXPECT_TRUE(act.sawDialog());
    EXPECT_EQ(result, 5101);
    // The agreement's remote image must be refused at least once; the lower bound tolerates
    // repeated requests.
    EXPECT_GE(dialog->getHtmlView()->getRefusedCount(), 1);

    avv.html.clear();
    EXPECT_EQ(make(avv)->getHtmlView(), nullptr);
}

}  // namespace
