/*
 * Feeds events of the AI query and dialog clients to the two controllers and checks which requests
 * count as running and which text an error turns into. A test calls query() or dialog(), which
 * queue an event and then run the application's pending events, so the controllers have reacted
 * when the helper returns. The controllers outlive a test, so a document left marked as running
 * would leak into the next one; the destructor and one test unmark by hand for that reason. The
 * error texts come from a small language table that replaces the global one.
 */
#include "controllers/wiring/AIRequestControllers.h"

#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "services/ai/AIDialogClient.h"
#include "services/ai/AIQueryClient.h"
#include "services/transport/Q7Error.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Two texts of the active project, the English texts the controllers show, and both
/// controllers listening to the AI clients.
class AIRequestControllersTest : public ::testing::Test {
protected:
    AIRequestControllersTest()
    {
        // The global pointer will refer to a member of this fixture, so the former table is kept
        // and put back before the member dies.
        m_savedTable = languagePrefs;
        languagePrefs = &m_table;
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"AI_ERROR_LLM_DOES_NOT_ANSWER", "[Unfortunately, %s did not respond]"},
                 {"AI_ERROR_TECHNICAL_PROBLEMS", "[Technical problems]"},
                 {"AI_ERROR_CHECK_INTERNET_CONNECTION", "[No connection]"},
                 {"AI_ERROR_NO_MATCHING_LLM", "[No suitable LLM]"},
                 {"AI_ERROR_TERMS_AND_CONDITIONS_NOT_CONFIRMED", "[Accept the contract]"},
                 {"AI_ERROR_ANSWER_ENDED_WITH_ERROR", "[Ended with an error]"},
                 {"Q7X_Q7E77_MESSAGE", "Known reason"}}) {
            m_table.Add(key, value, false);
        }
        Project::setActiveProject(m_project);
        m_first = text(L"T");
        m_second = text(L"U");
        requests = AIRequestController::getInstance();
        // Its return value is not needed; the call makes sure that the controller exists when the
        // events arrive.
        AIQueryClientGUIController::getInstance();
    }
    ~AIRequestControllersTest() override
    {
        for (const auto& doc : {m_first, m_second}) {
            // Unmarking a document that is not marked does no harm, so both kinds are cleared
            // without asking which test ran.
            requests->markQueryInactive({doc, nullptr, nullptr});
            requests->markDialogInactive({doc, nullptr, nullptr});
        }
        AIDialogRegistry::clear(m_project);
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(m_project);
        languagePrefs = m_savedTable;
    }

    std::shared_ptr<Document> text(const std::wstring& name)
    {
        auto created = DocumentRegistry::createText(name, L"a question", {0}, m_project);
        DocumentRegistry::insert(created, -1, m_project, false);
        return created;
    }
    static void query(Q7AIQueryClientEvent event, const std::shared_ptr<Document>& doc,
                      std::shared_ptr<Q7Error> error = nullptr, std::shared_ptr<LLM> llm = nullptr)
    {
        // The client's events are queued: deliver them.
        AIQueryClient::getInstance()->notify(event,
                                             AIEventData{doc, std::move(error), std::move(llm)});
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    static void dialog(Q7AIDlgClientEvent event, const std::shared_ptr<Document>& doc)
    {
        // The client's events are queued: deliver them.
        AIDialogClient::getInstance()->notify(event, AIEventData{doc, nullptr, nullptr});
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    static std::shared_ptr<LLM> model()
    {
        auto llm = std::make_shared<LLM>();
        // The name takes the place of %s in the text for a model that does not answer.
        llm->name = "Model X";
        return llm;
    }

    PreferenceManager m_table{"lang"};
    PreferenceManager* m_savedTable = nullptr;
    std::shared_ptr<Project> m_previous = Project::getActiveProject();
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Document> m_first;
    std::shared_ptr<Document> m_second;
    AIRequestController* requests = nullptr;
};

}  // namespace

TEST_F(AIRequestControllersTest, ActiveRequestsFollowTheirDocuments)
{
    EXPECT_FALSE(requests->hasActiveRequests());
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_first);
    query(Q7AIQueryClientEvent::REQUEST_CANCELLED, m_first);
    EXPECT_FALSE(requests->hasActiveRequests());

    // A query and a dialog sequence on two documents; finishing the query leaves the sequence.
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_first);
    dialog(Q7AIDlgClientEvent::SEQUENCE_STARTED, m_second);
    query(Q7AIQueryClientEvent::REQUEST_FINISHED, m_first);
    EXPECT_TRUE(requests->hasActiveRequests());
    // An aborted request ends the whole sequence of its document.
    dialog(Q7AIDlgClientEvent::REQUEST_ABORTED, m_second);
    EXPECT_FALSE(requests->hasActiveRequests());

    // Sets, not counts; an event without a document changes nothing.
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_first);
    // With a counter two starts and one finish would leave 2 - 1 = 1; the set is empty after one
    // finish.
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_first);
    query(Q7AIQueryClientEvent::REQUEST_STARTED, nullptr);
    query(Q7AIQueryClientEvent::REQUEST_FINISHED, m_first);
    EXPECT_FALSE(requests->hasActiveRequests());

    // A query that never finishes counts until its document is deleted.
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_second);
    EXPECT_TRUE(requests->hasActiveRequests());
    // Called directly, so it is this notice alone that clears the mark, with the document still in
    // the registry.
    requests->beforeDeleteDocument(m_second.get());
    EXPECT_FALSE(requests->hasActiveRequests());
}

TEST_F(AIRequestControllersTest, CancellingEveryRequestEndsThemAtOnce)
{
    // The window's close cancels the running answers and then drops the queued events, the
    // cancellations' notices among them: nothing counts as running afterwards.
    query(Q7AIQueryClientEvent::REQUEST_STARTED, m_first);
    dialog(Q7AIDlgClientEvent::SEQUENCE_STARTED, m_second);
    ASSERT_TRUE(requests->hasActiveRequests());
    AIRequestController::cancelActiveRequests();
    // With the notices gone, the marks can only have been cleared by cancelActiveRequests()
    // itself.
    wxAppConsole::GetInstance()->DeletePendingEvents();
    EXPECT_FALSE(requests->hasActiveRequests());
}

TEST_F(AIRequestControllersTest, DeletingADialogEndsItsSequenceInTheActiveProjectOnly)
{
    auto active = AIDialogRegistry::create(L"d", m_project, -1, false);
    // The sequence is marked under the dialog's text document, so removing the dialog must find
    // that document's mark.
    dialog(Q7AIDlgClientEvent::SEQUENCE_STARTED, active->getDialogText());
    ASSERT_TRUE(requests->hasActiveRequests());
    AIDialogRegistry::remove(active);
    EXPECT_FALSE(requests->hasActiveRequests());

    auto otherProject = ProjectRegistry::create();
    auto inactive = AIDialogRegistry::create(L"e", otherProject, -1, false);
    dialog(Q7AIDlgClientEvent::SEQUENCE_STARTED, inactive->getDialogText());
    AIDialogRegistry::remove(inactive);
    // The dialog was removed from a project that is not active, so the mark stays and has to be
    // taken away by hand.
    EXPECT_TRUE(requests->hasActiveRequests());
    requests->markDialogInactive({inactive->getDialogText(), nullptr, nullptr});
    ProjectRegistry::remove(otherProject);
}

TEST_F(AIRequestControllersTest, ErrorsBecomeReadableMessages)
{
    using R = Q7ErrorReason;
    struct Case {
        std::shared_ptr<Q7Error> error;
        bool withModel;
        std::wstring expected;  // empty: the error's own description
    };
    auto socketError = [](const wxString& title, const wxString& message, R reason) {
        auto error = std::make_shared<WebSocketError>(reason, -1);
        error->setTitle(title);
        error->setMessage(message);
        return error;
    };
    auto restError = [](const wxString& title, const wxString& message) {
        auto error = std::make_shared<Q7RestError>();
        error->setTitle(title);
        error->setMessage(message);
        return error;
    };
    const auto timeout = socketError("Socket", "timed out", R::WS_TIMEOUT);
    // Closes by the peer: with an error code of its own, or without status (1005, 1006).
    const auto closed = [](int code) {
        // The message is the same for each code, so the code has to decide: 1011 and 4000 end with
        // an error, while 1005 and 1006 read as a model that did not respond.
        auto error = std::make_shared<WebSocketError>(R::WS_CLOSED_BY_ERROR, code);
        error->setMessage("WebSocket closed by error");
        return error;
    };
    // A refusal of the service that names its reason and nothing else.
    const auto reasonOnly = [](const char* reason) {
        // The table holds Q7X_Q7E77_MESSAGE, so the reason Q7E77 becomes "[Known reason]"; Q7E78
        // has no entry and falls back to the text for technical problems.
        return std::make_shared<Q7RestError>(500,
                                             std::string(R"({"reason": ")") + reason + R"("})");
    };
    // Some errors carry their own message into the brackets, as "Too long" gives "[Too long]";
    // others have a fixed text for their reason. The timeout appears twice: with a model its name
    // is filled in, and without one there is no name to show, so the error's description is used.
    const std::vector<Case> cases{
        {timeout, true, L"[Unfortunately, Model X did not respond]"},
        {timeout, false, L""},
        {restError("Request", "Not allowed"), true, L"[Not allowed]"},
        {reasonOnly("Q7E77"), true, L"[Known reason]"},
        {reasonOnly("Q7E78"), true, L"[Technical problems]"},
        {closed(1011), true, L"[Ended with an error]"},
        {closed(4000), false, L"[Ended with an error]"},
        {closed(1005), true, L"[Unfortunately, Model X did not respond]"},
        {closed(1006), true, L"[Unfortunately, Model X did not respond]"},
        {socketError("", "", R::WS_HOST_NOT_FOUND), true, L"[No connection]"},
        {std::make_shared<AIApplicationError>("", "", R::NO_LLMS_OF_TYPE), true,
         L"[No suitable LLM]"},
        {std::make_shared<AIApplicationError>("", "Suspended", R::LLM_SUSPENDED), false,
         L"[Suspended]"},
        {std::make_shared<AIApplicationError>("", "", R::QUOTA_EXCEEDED), true,
         L"[Technical problems]"},
        {std::make_shared<AIWebSocketError>("", "", R::ENGINE_OVERLOADED), true,
         L"[Unfortunately, Model X did not respond]"},
        {std::make_shared<AIWebSocketError>("", "Too long", R::CONTEXT_LENGTH_EXCEEDED), true,
         L"[Too long]"},
        {std::make_shared<AIWebSocketError>("", "", R::NONE, 6), true,
         L"[Unfortunately, Model X did not respond]"},
        {std::make_shared<AIWebSocketError>("Stream", "broken", R::NONE, 5), true, L""},
        {std::make_shared<Q7Error>("", ""), true, L"[Technical problems]"},
    };
    for (const Case& c : cases) {
        // The description is taken from the error itself, so the table does not depend on how
        // toString() joins title and message.
        const std::wstring expected =
            c.expected.empty() ? c.error->toString().ToStdWstring() : c.expected;
        EXPECT_EQ(AIQueryClientGUIController::errorText(
                      {m_first, c.error, c.withModel ? model() : nullptr}),
                  expected)
            << c.error->toString();
    }

    // The message goes into the answered document, in a paragraph of its own.
    query(Q7AIQueryClientEvent::ERROR_RESPONSE, m_first, timeout, model());
    // The document began as "a question"; the separator shows up as one blank in the content, and
    // %s is filled from the model sent with the event.
    EXPECT_EQ(m_first->getContent(), L"a question [Unfortunately, Model X did not respond]");
    // Without a document there is nowhere to write the message; the call only has to return
    // normally.
    query(Q7AIQueryClientEvent::ERROR_RESPONSE, nullptr, timeout, model());
}
