/*
 * Drives a view for service-supplied HTML in a real frame and checks that its content reaches
 * neither the network nor the local disk, and that a clicked link goes to the launcher or nowhere.
 * The fixture swaps the static launcher for a recorder, so a click leaves its address in
 * `launched` instead of starting a browser. The window tests fill the view with SetPage(), let the
 * events settle and then click or read results. That nothing was fetched is judged from outside,
 * by the request log of a local service and by a watch on the temporary folder.
 */
#include "gui/account/Q7XServiceHtmlView.h"

#include "AccountDialogTestSupport.h"
#include "gui/account/ServiceBrowser.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/Q7HtmlContent.h"
#include "support/service/TestService.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <fstream>
#include <vector>

namespace {

using accounttest::FolderWatch;
using dialogtest::DialogTest;
using dialogtest::WhenShown;

TEST(ServiceBrowserTest, OnlyWebAddressesLeaveThePage)
{
    // The rule is stricter than a look at the scheme: letter case and surrounding blanks don't
    // matter, but "https:relative" fails although it starts with "https:", and a bare path, an
    // anchor or an empty address is no web address either.
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://q7.example/terms", true},
        {"http://q7.example", true},
        {"HTTPS://Q7.EXAMPLE/x?y=1", true},
        {"  https://q7.example/padded  ", true},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:info@q7.example", false},
        {"ftp://q7.example/file", false},
        {"https:relative", false},
        {"#anchor", false},
        {"", false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ServiceBrowser::isWebAddress(entry.url), entry.web) << entry.url;
    }
}

class Q7XServiceHtmlViewTest : public DialogTest {
protected:
    Q7XServiceHtmlViewTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "News", wxPoint(60, 60), wxSize(420, 300)))
    {
        // setLauncher() hands back the launcher it replaces, which the destructor needs. The
        // lambda records the address before it answers, so a launch that fails is counted too.
        previousLauncher = ServiceBrowser::setLauncher([this](const wxString& url) {
            launched.push_back(url);
            return browserWorks;
        });
    }
    ~Q7XServiceHtmlViewTest() override
    {
        // The recorder captures `this`, so it has to be taken out before `launched` and
        // `browserWorks` go away with the fixture.
        ServiceBrowser::setLauncher(previousLauncher);
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Shows `view` filling the frame.
    template <typename View> View* show(View* view)
    {
        // Proportion 1 with wxEXPAND makes the view cover the frame's client area, which the fixed
        // click point of clickFirstLine() relies on. The wait matters for the same reason: the
        // pointer needs a window that is really on screen.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        controlstest::waitUntilShown(frame);
        return view;
    }

    /// A page whose first line is one big link to `href`.
    static wxString linkPage(const wxString& href)
    {
        // `href` goes in without escaping, so it must not contain a double quote. The largest HTML
        // font size makes the line tall enough to be hit at a fixed point.
        return "<html><body><p><a href=\"" + href +
               "\"><font size=\"7\">Open the link here</font></a></p></body></html>";
    }

    void clickFirstLine(Q7HtmlWindow* view)
    {
        // The simulator works in screen coordinates, so the point is converted from the inner
        // window's client area. (40, 22) lies on the link only for a page like linkPage() that
        // isn't scrolled.
        wxUIActionSimulator simulator;
        controlstest::movePointerAndWait(simulator,
                                         view->getHtmlWindow()->ClientToScreen(wxPoint(40, 22)));
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    wxFrame* frame;
    std::vector<wxString> launched;
    // The recorder's answer to the view; false plays a system on which no browser starts.
    bool browserWorks = true;
    ServiceBrowser::Launcher previousLauncher;
};

TEST_F(Q7XServiceHtmlViewTest, ImagesOfTheServiceAndOfLocalFilesAreNeverFetched)
{
    // With TLS off, no certificate check can stand between a stray fetch and the request log.
    TestService service(TestService::Options{.tls = false});
    const std::string picture = m_dir.path().string() + "/picture.png";
    // The temporary stream closes at the end of the statement. The file is therefore complete
    // before the watch starts, and writing it doesn't count as an access.
    std::ofstream(picture) << "not really a picture";
    const FolderWatch watch(m_dir.path().string());
    ASSERT_TRUE(watch.isValid());

    auto* view = show(new Q7XServiceHtmlView(frame, wxID_ANY));
    const wxString page = wxString::FromUTF8(
        "<html><body style=\"background: url(" + service.url("/style.png") + ")\" background=\"" +
        service.url("/back.png") + "\"><p>News</p><img src=\"" + service.url("/remote.png") +
        "\"><img src=\"file://" + picture + "\"><img src=\"" + picture +
        "\"><link rel=\"stylesheet\" href=\"" + service.url("/sheet.css") + "\"></body></html>");
    view->SetPage(page);
    testsupport::waitForInputHandled();

    // A lower bound, because which of the six addresses the HTML library asks for isn't fixed
    // here. The two checks below are the strict ones.
    EXPECT_GE(view->getRefusedCount(), 4);
    EXPECT_TRUE(service.requests().empty());
    EXPECT_FALSE(watch.sawAccess()) << "the page read a local file";
}

TEST_F(Q7XServiceHtmlViewTest, APlainHtmlWindowWouldReadTheLocalFile)
{
    // The counter-check of the test above: the watch sees the library's own loading.
    const std::string picture = m_dir.path().string() + "/picture.png";
    std::ofstream(picture) << "not really a picture";
    const FolderWatch watch(m_dir.path().string());
    ASSERT_TRUE(watch.isValid());
    auto* view = show(new Q7HtmlWindow(frame, wxID_ANY));
    view->SetPage(
        wxString::FromUTF8("<html><body><img src=\"file://" + picture + "\"></body></html>"));
    // Once `seen` is true the watch isn't asked again, so a hit can't be lost to a later look that
    // finds nothing new.
    bool seen = false;  // each look takes the events it saw
    EXPECT_TRUE(dialogtest::waitFor([&] { return seen = seen || watch.sawAccess(); }));
}

TEST_F(Q7XServiceHtmlViewTest, AClickedFileLinkOpensNothing)
{
    auto* view = show(new Q7XServiceHtmlView(frame, wxID_ANY));
    const std::string target = m_dir.path().string() + "/notes.html";
    std::ofstream(target) << "<html><body>local notes</body></html>";
    // Started only after the target was written, so that an access can come from nothing but the
    // click.
    const FolderWatch watch(m_dir.path().string());
    view->SetPage(linkPage(wxString::FromUTF8("file://" + target)));
    testsupport::waitForInputHandled();
    clickFirstLine(view);
    EXPECT_TRUE(launched.empty());
    // wxHtmlWindow names an opened page only after LoadPage(), not after SetPage(), so an empty
    // name shows that the click didn't replace the content.
    EXPECT_TRUE(view->getHtmlWindow()->GetOpenedPage().empty()) << "loaded into the view";
    EXPECT_FALSE(watch.sawAccess());
}

TEST_F(Q7XServiceHtmlViewTest, AClickedWebLinkGoesToTheBrowserOnly)
{
    auto* view = show(new Q7XServiceHtmlView(frame, wxID_ANY));
    view->SetPage(linkPage("https://q7.example/news"));
    testsupport::waitForInputHandled();
    clickFirstLine(view);
    // Stops the test here on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], "https://q7.example/news");
    EXPECT_TRUE(view->getHtmlWindow()->GetOpenedPage().empty());
}

TEST_F(Q7XServiceHtmlViewTest, AMissingBrowserIsToldAndTheViewStays)
{
    browserWorks = false;
    auto* view = show(new Q7XServiceHtmlView(frame, wxID_ANY));
    view->SetPage(linkPage("https://q7.example/news"));
    testsupport::waitForInputHandled();
    wxString text;
    // Armed before the click, because the message can open while the click is still waiting for
    // its events.
    WhenShown<MessageDlg> message([&](MessageDlg* dialog) {
        // Without labels `text` stays empty and the comparison at the end reports it, instead of
        // an index past the end.
        if (!dialog->getLabels().empty()) {
            text = dialog->getLabels()[0]->getLabelText();
        }
        dialog->close(wxID_OK);
    });
    clickFirstLine(view);
    // The result is dropped on purpose; the check of sawDialog() below reports a message that
    // never came.
    dialogtest::waitFor([&] { return message.sawDialog(); }, 3000);
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_TRUE(message.sawDialog());
    EXPECT_EQ(text, languagePrefs->GetPref("BROWSER_MISSING"));
}

}  // namespace
