// The service settings that start-up hands to the transport.
#include "app/startup/RegisterServices.h"
#include "app/AppHooks.h"
#include "app/startup/RegisterUserInterface.h"
#include "services/account/PasswordPolicyService.h"
#include "services/ai/AIDialogClient.h"
#include "services/ai/AIQueryClient.h"
#include "services/ai/LLMManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/RequestThreadCheck.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <thread>
#include <vector>

namespace {

std::vector<std::string> serversOf(const ServerConfiguration& configuration)
{
    // The local copy gives both iterators one list to walk. The order is kept, so comparing two
    // results also compares which server comes first.
    const std::list<std::string> list = configuration.getServers();
    return {list.begin(), list.end()};
}

std::vector<std::string> aiServers()
{
    return serversOf(AI::getInstance()->getServerConfig());
}

TEST(RegisterServicesTest, ServerListAndClientCredentials)
{
    const AppHooks previous = AppHooks::get();
    registerUserInterface();
    ServiceStartup startup;
    startup.settings.recognitionServer = "service.example:33933";
    startup.settings.recognitionProxy = "fallback.example:443";
    startup.settings.clientId = "client@service.example";
    // The two escapes are the UTF-8 bytes of a single letter. The second one ends at the "s",
    // which is no hex digit; a letter from a to f there would be read as part of the escape. The
    // check below compares the bytes again, so a conversion with another encoding would show.
    startup.settings.clientPassword = "p\xc3\xa4ssword_0123456";
    startup.jobPath = "/settings/q7";
    AppHooks::get().configureServices(startup);
    EXPECT_EQ(aiServers(), (std::vector<std::string>{"https://service.example:33933",
                                                     "https://fallback.example:443"}));
    const Credentials client = AppCredentialsProvider::getInstance()->getClientCredentials();
    EXPECT_EQ(client.getUser(), "client@service.example");
    EXPECT_EQ(client.getPassword().GetAsUtf8(), "p\xc3\xa4ssword_0123456");

    // The password check has the same servers in the same order.
    EXPECT_EQ(serversOf(PasswordPolicyService::getInstance().getServerConfig()), aiServers());

    // The transcription client has them too, with the folder of its job files.
    Q7XClient* transcription = Q7XClient::getInstance();
    // Asks the client anew on each call, so the same lambda serves the check after the second
    // configuration.
    auto transcriptionServers = [transcription] {
        const std::list<std::string> servers = transcription->getServers();
        return std::vector<std::string>(servers.begin(), servers.end());
    };
    EXPECT_EQ(transcriptionServers(), aiServers());
    EXPECT_EQ(transcription->getJobPath(), "/settings/q7");

    // The option that replaced the server cleared the fall-back.
    startup.settings.recognitionProxy.clear();
    // Configuring again has to replace the lists, not add to them: one entry is left in each of
    // the three clients.
    AppHooks::get().configureServices(startup);
    EXPECT_EQ(aiServers(), std::vector<std::string>{"https://service.example:33933"});
    EXPECT_EQ(serversOf(PasswordPolicyService::getInstance().getServerConfig()), aiServers());
    EXPECT_EQ(transcriptionServers(), aiServers());

    // The clients and managers are singletons and outlive the test. Restoring the hooks does not
    // undo what configureServices() stored in them, so the servers, the session and the
    // credentials are emptied one by one.
    AppHooks::get().stopStatusChecks();
    Q7ServerConfigurationManager::getInstance()->disconnectComponents();
    AI::getInstance()->getServerConfig().clearServers();
    transcription->clearServers();
    TranscriptionSession::install(nullptr);
    PasswordPolicyService::getInstance().getServerConfig().clearServers();
    PasswordPolicyService::getInstance().setClientCredentials(Credentials());
    AppCredentialsProvider::getInstance()->setClientCredentials(Credentials());
    AppHooks::set(previous);
}

TEST(RegisterServicesTest, ShutDownStopsTheAIClientsWorkerThreads)
{
    const AppHooks previous = AppHooks::get();
    registerServices();
    // The main window's wiring creates both clients at start; each runs its time-out checker.
    AIQueryClient* queries = AIQueryClient::getInstance();
    AIDialogClient* dialogs = AIDialogClient::getInstance();
    // Without a running thread at this point the expectations after the stop would hold for no
    // reason, so the test ends here in that case.
    ASSERT_TRUE(queries->isTimeoutThreadRunning());
    ASSERT_TRUE(dialogs->isTimeoutThreadRunning());
    AppHooks::get().stopQ7XWorkers();
    EXPECT_FALSE(queries->isTimeoutThreadRunning());
    EXPECT_FALSE(dialogs->isTimeoutThreadRunning());
    // The other tests of this program find the clients and the managers as they were.
    queries->startTimeoutThread();
    dialogs->startTimeoutThread();
    Q7ServerConfigurationManager::getInstance()->reset();
    LLMManager::getInstance()->reset();
    AppHooks::set(previous);
}

/// Keeps the text of every log record while it lives.
class LogRecords : public wxLog {
public:
    // SetActiveTarget() returns the target it replaces, and the caller has to keep it for the way
    // back.
    LogRecords() : m_previous(wxLog::SetActiveTarget(this)) {}
    // The former target returns before this object is gone; otherwise wxLog would go on writing to
    // a destroyed one.
    ~LogRecords() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> records;

protected:
    // wxLog calls this with the finished line, which may carry a time stamp in front. The test
    // therefore searches the records for a part of the text.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { records.push_back(text); }

private:
    wxLog* m_previous;
};

TEST(RegisterServicesTest, ADebugProgramLogsAndAssertsOnARequestOnTheMainThread)
{
    // Makes the test's own thread count as the main thread and takes out the present report, which
    // is kept for the last line.
    const RequestThreadCheck::Report previous =
        RequestThreadCheck::install(std::this_thread::get_id(), nullptr);
    // Static because the handler below has to be a plain function pointer, and a lambda with
    // captures does not convert to one. It keeps its content between runs in one process, hence
    // the clear().
    static std::vector<wxString> assertions;
    assertions.clear();
    const wxAssertHandler_t handler =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&,
                              const wxString& message) { assertions.push_back(message); });
    {
        LogRecords log;
        reportRequestsOnTheMainThread();
        // The join() lets the worker's check finish before the two lists are read.
        std::thread([] { RequestThreadCheck::check("GET", "https://ai.example/llms"); }).join();
        EXPECT_TRUE(log.records.empty()) << "a worker may ask";
        EXPECT_TRUE(assertions.empty());

        // The same request as the worker's, now from the main thread, gives exactly one log record
        // and one assertion.
        RequestThreadCheck::check("GET", "https://ai.example/llms");
        ASSERT_EQ(log.records.size(), 1U);
        EXPECT_NE(log.records.front().Find("https://ai.example/llms"), wxNOT_FOUND);
        ASSERT_EQ(assertions.size(), 1U);
        EXPECT_NE(assertions.front().Find("GET https://ai.example/llms"), wxNOT_FOUND);

        // The permission lasts as long as this object, so it needs a name: a temporary would be
        // gone before the next line. The count stays at the 1 of the call before.
        const RequestThreadCheck::Allowance direct;
        RequestThreadCheck::check("GET", "https://ai.example/llms");
        EXPECT_EQ(assertions.size(), 1U) << "an allowed call is not reported";
    }
    wxSetAssertHandler(handler);
    RequestThreadCheck::install(std::this_thread::get_id(), previous);
}

}  // namespace
