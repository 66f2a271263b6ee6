/*
 * Tests the news dialog at three levels: the HTML page made from a list of messages, the dialog
 * with its tick box and its ways of closing, and the whole path from a login to the read marks. In
 * that last part the client logs in to a test service and fetches the messages, the coordinator
 * shows them, and the box decides whether marks are sent back. It also checks that displaying a
 * message loads neither pictures from the service nor local files.
 */
#include "gui/account/Q7XMessageDlg.h"

#include "AccountServiceFixture.h"
#include "data/Q7XMessage.h"
#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/Q7HtmlContent.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <fstream>

namespace {

using accounttest::FolderWatch;
using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::pressKey;
using dialogtest::waitFor;
using dialogtest::WhenShown;

// The date is ready-made text that goes into the page as it stands, so the tests can pass
// "05.03.2024" as well as "1".
Q7XMessage message(const std::string& date, const std::string& title, const std::string& text)
{
    Q7XMessage made;
    made.setDate(date);
    made.setTitle(title);
    made.setMessage(text);
    return made;
}

TEST(Q7XMessageDlgPageTest, EachMessageIsOneBlockInListOrder)
{
    // An empty list still gives a complete page with an empty body, not an empty string.
    EXPECT_EQ(Q7XMessageDlg::pageOf({}), "<html><body></body></html>");
    EXPECT_EQ(Q7XMessageDlg::pageOf({message("05.03.2024", "Hello", "Text")}),
              "<html><body><div><p><strong>05.03.2024</strong></p><h3>Hello</h3><p>Text</p>"
              "</div></body></html>");
    const std::string two = Q7XMessageDlg::pageOf(
        {message("1", "First", "<em>marked</em> up"), message("2", "Second", "b")});
    // Comparing positions checks the order without repeating the whole page.
    EXPECT_LT(two.find("First"), two.find("Second"));
    EXPECT_NE(two.find("<p><em>marked</em> up</p>"), std::string::npos) << "markup stays markup";
}

class Q7XMessageDlgTest : public DialogTest {
protected:
    Q7XMessageDlgTest()
        : mainWindow(new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(900, 800)))
    {
        mainWindow->Show();
    }
    ~Q7XMessageDlgTest() override { mainWindow->Destroy(); }

    struct Answer {
        int code = -1;
        bool markAsRead = false;
    };
    Answer run(const std::list<Q7XMessage>& messages,
               const std::function<void(Q7XMessageDlg*)>& action)
    {
        // The action has to close the dialog, because open() returns only then. The box is read
        // after that but before Destroy(), while the dialog still exists.
        Q7XMessageDlg* dialog = Q7XMessageDlg::create(mainWindow, messages);
        WhenShown<Q7XMessageDlg> when(action);
        Answer answer;
        answer.code = dialog->open(wxDefaultPosition);
        answer.markAsRead = dialog->isMarkAsRead();
        EXPECT_TRUE(when.sawDialog());
        dialog->Destroy();
        // Destroy() merely schedules the deletion of a dialog; handling events here lets it happen
        // before the next run creates another one.
        testsupport::waitForInputHandled();
        return answer;
    }
    static std::list<Q7XMessage> news()
    {
        // The first text carries markup and the second is plain, so both kinds are on the page.
        return {message("03/05/2024", "New languages",
                        "Transcripts can now be made in <strong>Portuguese</strong> and "
                        "Turkish as well."),
                message("02/28/2024", "Maintenance",
                        "On Sunday from 2 to 4 am the service is not available. Jobs that "
                        "were sent before go on afterwards.")};
    }

    wxFrame* mainWindow;
};

TEST_F(Q7XMessageDlgTest, TwoMessagesAreShownAndConfirmedWithTheBoxTicked)
{
    const Answer answer = run(news(), [](Q7XMessageDlg* dialog) {
        const int side = dialog->getStyles()->getWidth();
        // The client area is a square whose side is the style's width, whatever the messages
        // contain; the test with long news expects the same size.
        EXPECT_EQ(dialog->GetClientSize(), wxSize(side, side));
        EXPECT_FALSE(dialog->isMarkAsRead());
        accounttest::saveScreenshot(dialog, "news-dialog-two-messages");
        click(dialog->getMarkAsReadCheckBox());
        click(dialog->getOkButton());
    });
    EXPECT_EQ(answer.code, Q7XMessageDlg::CONFIRMED);
    EXPECT_TRUE(answer.markAsRead);
}

TEST_F(Q7XMessageDlgTest, OkWithoutTheBoxMarksNothing)
{
    const Answer answer = run(news(), [](Q7XMessageDlg* dialog) { click(dialog->getOkButton()); });
    // OK confirms with or without the tick; the box alone tells whether the messages are to be
    // marked.
    EXPECT_EQ(answer.code, Q7XMessageDlg::CONFIRMED);
    EXPECT_FALSE(answer.markAsRead);
}

TEST_F(Q7XMessageDlgTest, ClosingOrEscapeCancelsEvenWithTheBoxTicked)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        const Answer answer = run(news(), [escape](Q7XMessageDlg* dialog) {
            click(dialog->getMarkAsReadCheckBox());
            if (escape) {
                // The key goes to a child control, so the dialog has to catch Escape from there
                // too.
                pressKey(dialog->getOkButton(), WXK_ESCAPE);
            } else {
                click(dialog->getCloseButton());
            }
        });
        // A ticked box does not turn a cancel into a confirmation, so the code has to be looked at
        // as well as the box.
        EXPECT_EQ(answer.code, Q7XMessageDlg::CANCELLED);
    }
}

TEST_F(Q7XMessageDlgTest, LongNewsScrollInsideTheFixedSize)
{
    std::list<Q7XMessage> many;
    // Forty messages with wrapping texts are far higher than the view.
    for (int i = 0; i < 40; ++i) {
        many.push_back(message("01/01/2024", "Message " + std::to_string(i),
                               "A text long enough to wrap over more than one line of the view."));
    }
    run(many, [](Q7XMessageDlg* dialog) {
        const int side = dialog->getStyles()->getWidth();
        EXPECT_EQ(dialog->GetClientSize(), wxSize(side, side));
        Q7HtmlContent* view = dialog->getHtmlView()->getHtmlWindow();
        // The whole page is higher than its visible part, so the surplus is scrolled and the
        // dialog does not grow.
        EXPECT_GT(view->getScrollSize().y, view->getScrollViewSize().y);
        dialog->cancel();
    });
}

using Q7XAccountCoordinatorNewsTest = accounttest::AccountServiceTest;

TEST_F(Q7XAccountCoordinatorNewsTest, NewsAfterLoginAreMarkedReadAndFetchNothing)
{
    // The resource set further down answers the message request with the same two titles, but puts
    // the pictures into the second text.
    session.setMessages({"First", "Second"});
    const std::string picture = m_dir.path().string() + "/picture.png";
    // The file has to exist so that an attempt to load it would really open it. Its content does
    // not matter.
    std::ofstream(picture) << "not really a picture";
    // The second message names a picture of the service and one of a local file.
    const std::string images = "<img src='" + service.url("/q7recognition/pictures/news.png") +
                               "'><img src='file://" + picture + "'>";
    // The picture tags use single quotes because they are inserted into a JSON string that is
    // delimited by double quotes.
    service.setResource(Q7XService::path("myuser/messages"),
                        R"({"_embedded": {"messages": [)" +
                            TestService::halBody({{"self", Q7XService::path("myuser/messages/0")}},
                                                 R"("title": "First", "message": "Text", )"
                                                 R"("date": "2024-03-05T14:07:09")") +
                            "," +
                            TestService::halBody({{"self", Q7XService::path("myuser/messages/1")}},
                                                 R"("title": "Second", "message": "Pictures )" +
                                                     images +
                                                     R"(", "date": "2024-03-06T09:00:00")") +
                            "]}}");
    // Set up after the file was written, so that the test's own access is not reported, and before
    // the login that brings the page up.
    const FolderWatch watch(m_dir.path().string());
    // A watch that failed to start would report no access either and make the later check
    // worthless.
    ASSERT_TRUE(watch.isValid());

    int refused = 0;
    WhenShown<Q7XMessageDlg> shown([&](Q7XMessageDlg* dialog) {
        // Lets the page ask for its pictures first. The count has to be read before the click on
        // OK, while the view still exists.
        testsupport::waitForInputHandled();
        refused = dialog->getHtmlView()->getRefusedCount();
        click(dialog->getMarkAsReadCheckBox());
        click(dialog->getOkButton());
    });
    // Returns before the login is done; the dialog then appears while waitFor() handles events.
    client->loginAsync(credentials());
    // One mark per message. They are the last link of the chain, so their arrival shows that
    // login, fetch and dialog are through.
    ASSERT_TRUE(waitFor([&] { return session.readMarks().size() == 2; }, 20000));
    EXPECT_TRUE(shown.sawDialog());
    // One refusal for the picture of the service and one for the local file.
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(service.requestsFor("/q7recognition/pictures/news.png").empty());
    EXPECT_FALSE(watch.sawAccess()) << "the page read a local file";
    EXPECT_TRUE(client->getPendingMessages().empty());
}

TEST_F(Q7XAccountCoordinatorNewsTest, NewsClosedWithoutTheBoxStayUnread)
{
    session.setMessages({"First", "Second"});
    WhenShown<Q7XMessageDlg> shown([&](Q7XMessageDlg* dialog) { click(dialog->getOkButton()); });
    client->loginAsync(credentials());
    ASSERT_TRUE(waitFor([&] { return shown.sawDialog(); }, 20000));
    // A mark would be sent in the background after the dialog closes, so an empty list proves
    // something only once the client has nothing left to do.
    waitUntilTheClientRests();
    EXPECT_TRUE(session.readMarks().empty());
    // The pending list is emptied without the tick too; what differs is that the service gets no
    // mark.
    EXPECT_TRUE(client->getPendingMessages().empty());
}

}  // namespace
