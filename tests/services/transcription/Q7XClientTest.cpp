/*
 * Checks the client's own bookkeeping without a test service: login notifications, the error
 * store, the category of a model and the session that the transport layer uses. Login changes
 * reach their slots within the call, whereas stored errors wait for the application's pending
 * events and are erased once the slots have seen them. The tests of the error store therefore call
 * `ProcessPendingEvents()` at the point where delivery is meant to happen. Some tests use the
 * shared client instance and have to leave it logged out, while the error store tests use a client
 * of their own.
 */
#include "services/transcription/Q7XClient.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <boost/signals2/trackable.hpp>

#include <future>
#include <map>
#include <thread>
#include <vector>

namespace {

// Collects the events it is connected to and passes each one on with `NEXT_SLOT`, so it does not
// keep other slots from running. `trackable` lets Boost.Signals2 end a connection when the
// recorder is destroyed.
struct LoginRecorder : boost::signals2::trackable {
    std::vector<Q7XEvent> events;
    SlotResult onEvent(Q7XEventSlotData data)
    {
        events.push_back(data.event);
        return SlotResult::NEXT_SLOT;
    }
};

TEST(Q7XClientTest, LoginChangesAreNotifiedOnce)
{
    auto* client = Q7XClient::getInstance();
    // The instance is shared by the whole program. Had an earlier test left it logged in, the
    // first `setLoggedIn(true)` would change nothing and the expected list would not fit.
    ASSERT_FALSE(client->isLoggedIn());
    LoginRecorder recorder;
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &LoginRecorder::onEvent, &recorder);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);

    client->setLoggedIn(true);
    // The state is true already, so this call must not notify.
    client->setLoggedIn(true);
    client->setLoggedIn(false);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &LoginRecorder::onEvent, &recorder);
    client->setLoggedIn(true);
    client->setLoggedIn(false);

    // The first login and both logouts are recorded. The repeated login changes nothing, and the
    // last login comes after its slot was disconnected.
    EXPECT_EQ(recorder.events, (std::vector<Q7XEvent>{Q7XEvent::LOGGED_IN, Q7XEvent::LOGGED_OUT,
                                                      Q7XEvent::LOGGED_OUT}));
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &LoginRecorder::onEvent, &recorder);
}

}  // namespace

namespace {

class Q7XErrorStoreTest : public testing::Test {
protected:
    // Works off what the client has queued while the client still exists: the fixture's members
    // are destroyed only after `TearDown`.
    void TearDown() override { wxAppConsole::GetInstance()->ProcessPendingEvents(); }

    Q7XClient client;
};

TEST_F(Q7XErrorStoreTest, ErrorsAreSeenByOnePassOfTheSlots)
{
    LoginRecorder recorder;
    std::vector<std::size_t> seen;
    client.connectQ7XEvent(Q7XEvent::Q7REC_ERROR, &LoginRecorder::onEvent, &recorder);
    EXPECT_TRUE(client.getErrors(Q7XEvent::Q7REC_ERROR).empty());

    client.addError(Q7XEvent::Q7REC_ERROR, Q7RestError(400, "One", "First", "Q7E99"));
    client.addError(Q7XEvent::Q7REC_ERROR, Q7RestError(400, "Two", "Second", "Q7E98"));
    // A copy of the stored errors: the delivery further down empties the store but not this list.
    const std::list<Q7RestError> stored = client.getErrors(Q7XEvent::Q7REC_ERROR);
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored.front().getTitle(), "One");
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    // One event for each error, even though both were queued before the slots ran. After this pass
    // the store is empty.
    EXPECT_EQ(recorder.events.size(), 2U);
    EXPECT_TRUE(client.getErrors(Q7XEvent::Q7REC_ERROR).empty());
    client.disconnectQ7XEvent(Q7XEvent::Q7REC_ERROR, &LoginRecorder::onEvent, &recorder);
}

// Two promises fix the order between the threads: the worker stores its errors, the main thread
// delivers and erases them, and only then does the worker read its capture. Without that order,
// the test could pass although the capture depended on the store.
TEST_F(Q7XErrorStoreTest, AWorkersCaptureKeepsItsErrorsAfterTheStoreDeliveredThem)
{
    std::promise<void> added;
    std::promise<void> delivered;
    std::multimap<Q7XEvent, Q7RestError> captured;
    std::thread worker([this, &added, &delivered, &captured] {
        Q7XClient::ErrorCapture capture;
        {
            // Takes the error added in this block for itself. The outer capture must not see it,
            // which is why just one error is expected at the end.
            const Q7XClient::ErrorCapture inner;
            client.addError(Q7XEvent::USER_ADDRESS_FAILED, Q7RestError(400, "Inner", "", "Q7E97"));
        }
        client.addError(Q7XEvent::Q7REC_ERROR, Q7RestError(400, "Outer", "Refused", "Q7E99"));
        added.set_value();
        delivered.get_future().wait();
        // `captured` is written by the worker and read by the main thread only after `join()`, so
        // it needs no lock.
        captured = capture.take();
    });
    // The main thread delivers and erases the stored errors before the worker reads its own.
    added.get_future().wait();
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(client.getErrors(Q7XEvent::Q7REC_ERROR).empty());
    delivered.set_value();
    worker.join();
    ASSERT_EQ(captured.size(), 1U) << "an inner capture keeps its own errors";
    EXPECT_EQ(captured.begin()->first, Q7XEvent::Q7REC_ERROR);
    EXPECT_EQ(captured.begin()->second.getTitle(), "Outer");

    // Outside every capture the store alone holds the error.
    EXPECT_EQ(Q7XClient::ErrorCapture::current(), nullptr);
    client.addError(Q7XEvent::Q7REC_ERROR, Q7RestError(400, "Main", "", "Q7E98"));
    EXPECT_EQ(client.getErrors(Q7XEvent::Q7REC_ERROR).size(), 1U);
}

TEST_F(Q7XErrorStoreTest, StoredErrorsAreMadeReadable)
{
    // An error as it arrives, followed by what the store is expected to make of it.
    struct Row {
        const char* name;
        Q7RestError error;
        int status;
        const char* reason;
        const char* title;
    };
    // An error without a usable reason gets one from the client: the HTML page keeps its 404 but
    // becomes "Q7CE05", and the 500 without text becomes "Q7CE00" with status -1. The last row has
    // a reason and a title from the service, and both stay as they are.
    const std::vector<Row> rows = {
        {"bare 404 page", Q7RestError(404, "<html>404 - Not Found</html>"), 404, "Q7CE05",
         "Connection Failed"},
        {"no text at all", Q7RestError(500, ""), -1, "Q7CE00", "Unknown Error"},
        {"password rules keep the service's words",
         Q7RestError(400, "Weak", "Use a digit.", "Q7E13"), 400, "Q7E13", "Weak"},
    };
    // The switch is static and holds for all clients. It is off for the comparison of the titles
    // and goes back on after the loop.
    Q7XClient::errorLocalization = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Q7RestError error = row.error;
        // The context is set before the error is stored, to show that it survives even where
        // status, reason and title are replaced.
        error.setRequestContext(RestRequestContext{REQUEST_CONTEXT_LOGIN, nullptr});
        client.addError(Q7XEvent::LOGIN_FAILED, error);
        const std::list<Q7RestError> stored = client.getErrors(Q7XEvent::LOGIN_FAILED);
        ASSERT_EQ(stored.size(), 1U);
        EXPECT_EQ(stored.front().getStatusCode(), row.status);
        EXPECT_EQ(stored.front().getReasonStr(), row.reason);
        EXPECT_EQ(stored.front().getTitle(), row.title);
        ASSERT_TRUE(stored.front().getRequestContext());
        EXPECT_EQ(stored.front().getRequestContext()->type, REQUEST_CONTEXT_LOGIN);
        // Each row expects exactly one stored error, so the store has to be emptied before the
        // next one.
        client.clearErrors(Q7XEvent::LOGIN_FAILED);
    }
    Q7XClient::errorLocalization = true;

    // Not a REST error: dropped.
    client.addError(Q7XEvent::LOGIN_FAILED, Q7Error(Q7ErrorReason::Q7CE01));
    EXPECT_TRUE(client.getErrors(Q7XEvent::LOGIN_FAILED).empty());
}

// The comparison is case-sensitive: "SECONDARY" is recognised, while "secondary" falls back to
// `UNKNOWN` like any other text that does not match.
TEST(Q7XModelTest, CategoriesAreTakenExactly)
{
    EXPECT_EQ(Q7XModel(L"de", L"Deutsch", "PRIMARY").getModelCategory(),
              Q7XModel::ModelCategory::PRIMARY);
    EXPECT_EQ(Q7XModel(L"de", L"Deutsch", "SECONDARY").getModelCategory(),
              Q7XModel::ModelCategory::SECONDARY);
    EXPECT_EQ(Q7XModel(L"de", L"Deutsch", "secondary").getModelCategory(),
              Q7XModel::ModelCategory::UNKNOWN);
    EXPECT_EQ(Q7XModel(L"de", L"Deutsch", "").getModelCategory(), Q7XModel::ModelCategory::UNKNOWN);
}

}  // namespace

namespace {

TEST(Q7XTranscriptionSessionTest, TheTransportReachesTheClientsSession)
{
    // Makes the client reachable through `TranscriptionSession::get()`, the only access the calls
    // below use.
    Q7XClient::installTranscriptionSession();
    // No user is stored: no raw client for the status checks.
    EXPECT_EQ(TranscriptionSession::get()->createRawClient(), nullptr);
    TranscriptionSession::get()->handleConnectivityLost();
    // Losing the connection only marks the logout as pending. It is carried out with the pending
    // events, after which the mark is gone again.
    EXPECT_TRUE(Q7XClient::getInstance()->isLogoutPending());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_FALSE(Q7XClient::getInstance()->isLogoutPending());
    // The installed session is global, so it is taken out again for the tests that follow.
    TranscriptionSession::install(nullptr);
}

}  // namespace
