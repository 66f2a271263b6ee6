/*
 * Checks how LLMManager fetches the list of models, keeps it, searches it and tells listeners
 * about changes. Most tests run against a local test service: LlmsResource sets the models it
 * offers, the manager reads them, and the tests look at the list, at the number of requests and at
 * a counter connected to LLMS_CHANGED. Asynchronous refreshes do their request on a worker and
 * apply the result on the main thread, so those tests have to run the event loop before they see
 * an outcome. The last test needs no service and feeds lists and JSON text in directly.
 */
#include "services/ai/LLMManager.h"

#include "features/FeatureController.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/RequestThreadCheck.h"

#include "services/transport/TransportTestSupport.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"

#include <Poco/Net/NetException.h>
#include <boost/signals2/trackable.hpp>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Model = LlmsResource::Model;
// Forwards its arguments unchanged, so the defaults of LlmsResource::model apply to those left
// out.
template <typename... Args> Model M(Args&&... args)
{
    return LlmsResource::model(std::forward<Args>(args)...);
}

// Being trackable lets boost::signals2 drop a connection to this object when it is destroyed.
struct ChangeCount : boost::signals2::trackable {
    SlotResult onChanged(LLMEventData)
    {
        ++changes;
        // Passes the event on to further listeners instead of ending the round.
        return SlotResult::NEXT_SLOT;
    }
    int changes = 0;
};

// Builds a model without a service. The category stays absent unless it is given, which differs
// from the text UNKNOWN when lists are filtered.
std::shared_ptr<LLM> llm(int id, const std::string& name, const std::string& type = "DIALOG",
                         std::optional<std::string> category = std::nullopt)
{
    auto model = std::make_shared<LLM>();
    model->id = id;
    model->name = name;
    model->type = type;
    model->category = std::move(category);
    return model;
}

std::vector<std::string> names(const LLMManager::LLMList& list)
{
    std::vector<std::string> result;
    for (const auto& model : list) {
        result.push_back(model->name);
    }
    return result;
}

class LLMManagerTest : public testing::Test {
protected:
    // Runs once for all tests of the suite, before a client is made. The extra CA file lets
    // clients accept the test service's certificate, and one retry after a millisecond keeps the
    // failure tests short.
    static void SetUpTestSuite()
    {
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            client.setRetryPause(1ms);
            client.setMaxRetries(1);
        });
    }
    // The tuning is global to the factory and would otherwise reach the clients of later suites.
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    void SetUp() override
    {
        // Server list and credentials live in shared instances, so each test clears the old
        // servers first and TearDown empties both again.
        AI::getInstance()->getServerConfig().clearServers();
        AI::getInstance()->getServerConfig().addServer(service.baseUrl());
        AppCredentialsProvider::getInstance()->setUserCredentials(
            Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
        // Connected before the first fetch, so the first filling of the list is counted as well.
        manager.connect(LLMEvent::LLMS_CHANGED, &ChangeCount::onChanged, &count);
        // The models are given out of slot order (2, 0, 1, 3). The inactive one has the lowest
        // slot and would head the list if it were not left out.
        llms.setModels({M(1, "Second", "DIALOG", 2), M(2, "Inactive", "DIALOG", 0, "INACTIVE"),
                        M(3, "First", "IMPULSE_SHORT", 1, "ACTIVE", "", "ONE_LLM_SERENDIPITY"),
                        M(4, "Slow", "DIALOG", 3, "ACTIVE", "TOO_SLOW")});
        // Only one capture of the standard output can be active at a time in GoogleTest, so tests
        // of this fixture cannot start another; TearDown ends this one.
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        manager.disconnectComponents();
        AI::getInstance()->getServerConfig().clearServers();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
    }

    // Counts the requests that reached the service since the test began, including failed ones.
    // The tests use it to tell an answer from the list from one that needed a fetch.
    std::size_t reads() const { return service.requestsFor(LlmsResource::path()).size(); }

    template <typename Done> static bool runUntil(Done done)
    {
        return transporttest::runEventLoopUntil(done);
    }

    // The order matters: llms is built on service, and members are destroyed in reverse, so the
    // counter goes before the manager and the manager before the service.
    TestService service;
    LlmsResource llms{service};
    LLMManager manager{nullptr};
    ChangeCount count;
};

}  // namespace

TEST_F(LLMManagerTest, LoadsTheActiveModelsBySlot)
{
    manager.updateLLMs();
    EXPECT_EQ(names(manager.getLLMs()), (std::vector<std::string>{"First", "Second", "Slow"}));
    EXPECT_EQ(count.changes, 1);
    const auto requests = service.requestsFor(LlmsResource::path());
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_NE(requests[0].query.find("sortField=slot"), std::string::npos);
    EXPECT_NE(requests[0].query.find("status=ACTIVE"), std::string::npos);
    // Suspension does not remove a model: the slow one is still listed and carries its status.
    const auto slow = manager.doFindLLM(4);
    ASSERT_TRUE(slow);
    EXPECT_EQ((*slow)->suspensionStatus, LlmSuspensionStatus::TOO_SLOW);
    EXPECT_EQ((*slow)->temperature, "0.50");

    // The same answer again changes nothing.
    manager.updateLLMs();
    EXPECT_EQ(count.changes, 1);
    // A model suspended between two reads is a change.
    llms.setModels({M(1, "Second", "DIALOG", 2, "ACTIVE", "UNREACHABLE"),
                    M(3, "First", "IMPULSE_SHORT", 1, "ACTIVE", "", "ONE_LLM_SERENDIPITY"),
                    M(4, "Slow", "DIALOG", 3, "ACTIVE", "TOO_SLOW")});
    EXPECT_TRUE(manager.updateLLMsSilent());
    EXPECT_EQ(count.changes, 2);
    EXPECT_EQ((*manager.doFindLLM(1))->suspensionStatusRaw, "UNREACHABLE");
}

TEST_F(LLMManagerTest, FailuresLeaveTheListAsItWas)
{
    manager.updateLLMs();
    // A copy of the list. Its elements are shared pointers, so the comparison at the end asks for
    // the very same model objects, not just equal ones.
    const auto before = manager.getLLMs();
    // Without credentials the fetch fails while the client is created. The plain update throws a
    // 401 exception, and the silent one reports the same failure as false.
    AppCredentialsProvider::getInstance()->clearUserCredentials();
    try {
        manager.updateLLMs();
        ADD_FAILURE() << "no user, no fetch";
    } catch (const Poco::Net::HTTPException& error) {
        EXPECT_EQ(error.code(), 401);
        EXPECT_EQ(error.message(),
                  "Updating LLMs failed, creating client failed, credentials missing");
    }
    EXPECT_FALSE(manager.updateLLMsSilent());
    // The user has to be back before the next step, or the update would fail on the credentials
    // again and never get to the answer's text.
    AppCredentialsProvider::getInstance()->setUserCredentials(
        Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password()))));
    // Status 200 alone is not enough: a body that is not JSON ends in a MessageException.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::html(200, "<html>"));
    EXPECT_THROW(manager.updateLLMs(), Poco::Net::MessageException);
    EXPECT_EQ(manager.getLLMs(), before);
    EXPECT_EQ(count.changes, 1);
}

TEST_F(LLMManagerTest, FindRefreshesOnAMissAndTheSwitchedListIsRead)
{
    manager.updateLLMs();
    // The next read still gets the old list and only later reads get the new one, so the first
    // search for 9 misses even after its refresh.
    llms.switchAfterNextRead({M(9, "New", "DIALOG", 1)});
    EXPECT_TRUE(manager.findLLM(3)) << "known: no fetch";
    EXPECT_EQ(reads(), 1U);
    EXPECT_FALSE(manager.findLLM(9)) << "the read before the switch";
    EXPECT_EQ(reads(), 2U);
    const auto found = manager.findLLM(9);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)->name, "New");
    EXPECT_EQ(reads(), 3U);
    EXPECT_FALSE(manager.findLLM(42));
    EXPECT_FALSE(manager.findLLM(42));
    EXPECT_EQ(reads(), 5U) << "each miss costs one fetch";
    // The list holds a model by now, so the conditional update makes no request.
    manager.updateLLMsIfNecessary();
    EXPECT_EQ(reads(), 5U);
}

TEST_F(LLMManagerTest, AnUnknownIdIsLookedUpOnAWorkerAndAnsweredOnTheMainThread)
{
    manager.updateLLMs();
    std::vector<std::string> onMainThread;
    // Reports requests made on this thread. It is installed after the first updateLLMs because
    // that call fetches on the calling thread and would be reported.
    const RequestThreadCheck::Report previous =
        RequestThreadCheck::install(std::this_thread::get_id(), [&](const std::string& request) {
            onMainThread.push_back(request);
        });
    std::vector<std::pair<int, std::string>> answers;
    // Each callback notes the id asked for and the name found, or "-" for a null model, so both
    // the answers and their order can be compared.
    const auto record = [&](int id) {
        return [&answers, id](const std::shared_ptr<LLM>& found) {
            answers.emplace_back(id, found ? found->name : "-");
        };
    };
    manager.findLLMAsync(3, record(3));
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{{3, "First"}}))
        << "known: at once";
    EXPECT_EQ(reads(), 1U);

    // A model added at the service while the service is slow: the lookup waits for the
    // refresh it started, and the caller does not wait at all. Two ids asked while that
    // refresh runs (it may have read the list before they were added) share the next one.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::delayed(1s).once());
    // The new list must be set before the first lookup, whose refresh is then able to find 9.
    llms.setModels({M(1, "Second", "DIALOG", 2), M(9, "New", "DIALOG", 3)});
    answers.clear();
    const auto started = std::chrono::steady_clock::now();
    manager.findLLMAsync(9, record(9));
    manager.findLLMAsync(42, record(42));
    manager.findLLMAsync(9, record(9));
    // The service waits 1 s, so a call that blocked on it could not stay below 500 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }));
    // The first 9 is answered by the first refresh; 42 and the second 9 follow from the second
    // one, in the order they were asked.
    EXPECT_EQ(answers,
              (std::vector<std::pair<int, std::string>>{{9, "New"}, {42, "-"}, {9, "New"}}));
    EXPECT_EQ(reads(), 3U) << "one refresh for the first, one for the two after it";
    // The initial fetch was the first change and the first refresh the second. The shared refresh
    // read an equal list and raised no event.
    EXPECT_EQ(count.changes, 2) << "the list applied as by every refresh";

    // A failed refresh answers with what the list has.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::answer(500, "{}").once());
    answers.clear();
    manager.findLLMAsync(43, record(43));
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.front(), std::make_pair(43, std::string("-")));
    RequestThreadCheck::install(std::this_thread::get_id(), previous);
    EXPECT_EQ(onMainThread, std::vector<std::string>{});

    // After the shut-down a miss is answered from the list at once.
    manager.shutdown();
    answers.clear();
    manager.findLLMAsync(44, record(44));
    // No event loop runs between the call and this check, so the callback must have been called
    // directly.
    EXPECT_EQ(answers.size(), 1U);
    manager.reset();
}

TEST_F(LLMManagerTest, OneAsynchronousRefreshIsQueuedAtATime)
{
    manager.updateLLMsSilentAsync();
    manager.updateLLMsSilentAsync();
    // The second call finds a refresh pending and adds none, which is why a single request is seen
    // once the loop has run.
    EXPECT_TRUE(manager.isAsyncUpdatePending());
    EXPECT_EQ(reads(), 0U) << "queued, not run";
    ASSERT_TRUE(runUntil([&] { return !manager.isAsyncUpdatePending(); }));
    EXPECT_EQ(reads(), 1U);
    EXPECT_EQ(manager.getLLMs().size(), 3U);
}

TEST_F(LLMManagerTest, TheTimerAndTheAICreationFeaturesRefresh)
{
    manager.connectComponents(50ms);
    ASSERT_TRUE(runUntil([&] { return reads() >= 2; })) << "two ticks";
    manager.disconnectComponents();
    const std::size_t ticked = reads();

    // With an interval of one hour no tick falls into the rest of the test, so further reads come
    // from the feature switches.
    manager.connectComponents(1h);
    // Returns when no refresh is pending, at once if a switch queued none. Counting reads before
    // that could miss a request still on its way.
    const auto settled = [&] { return runUntil([&] { return !manager.isAsyncUpdatePending(); }); };
    FeatureController* features = FeatureController::getInstance();
    // A feature that has nothing to do with AI creation must not cause a read.
    features->enableFeature(FeatureId::FOOT_SWITCH);
    ASSERT_TRUE(settled());
    EXPECT_EQ(reads(), ticked);
    // The fetch runs on a worker: the switch returns before the slow service answered.
    service.addFault("GET", LlmsResource::path(), ScriptedFault::delayed(1s).once());
    const int changes = count.changes;
    // Emptying the list makes the coming answer differ from it; an equal list would raise no
    // event. setLLMs itself raises none, so the count taken just before still holds.
    manager.setLLMs({});
    const auto started = std::chrono::steady_clock::now();
    features->enableFeature(FeatureId::AI_DIALOG_CREATE);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    EXPECT_TRUE(manager.isAsyncUpdatePending());
    ASSERT_TRUE(settled());
    EXPECT_EQ(reads(), ticked + 1);
    EXPECT_EQ(count.changes, changes + 1) << "applied on the main thread";
    EXPECT_EQ(manager.getLLMs().size(), 3U);
    features->disableFeature(FeatureId::AI_DIALOG_CREATE);
    ASSERT_TRUE(settled());
    EXPECT_EQ(reads(), ticked + 1) << "no AI creation feature is on any more";
    // Features belong to a shared controller, so the test switches off what it switched on.
    features->disableFeature(FeatureId::FOOT_SWITCH);
}

TEST_F(LLMManagerTest, ShutdownCutsARefreshThatWaitsForTheService)
{
    service.addFault("GET", LlmsResource::path(), ScriptedFault::stall());
    manager.updateLLMsSilentAsync();
    // The shutdown is to hit a request in progress, so the test waits until the service has
    // received it.
    ASSERT_TRUE(runUntil([&] { return reads() == 1; }));
    const auto started = std::chrono::steady_clock::now();
    manager.shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_FALSE(manager.isAsyncUpdatePending());
    manager.updateLLMsSilentAsync();
    // The condition never holds, so the loop runs for as long as the helper allows and gives a
    // wrongly queued refresh the chance to show up.
    runUntil([] { return false; });
    EXPECT_EQ(reads(), 1U) << "nothing starts after the shut-down";
    manager.reset();
}

TEST(LLMListTest, SelectionAndChangeEvents)
{
    LLMManager manager(nullptr);
    ChangeCount count;
    manager.connect(LLMEvent::LLMS_CHANGED, &ChangeCount::onChanged, &count);
    const auto a = llm(1, "A", "DIALOG");
    const auto b = llm(2, "B", "IMPULSE_SHORT", "ONE_LLM_SERENDIPITY");
    const auto c = llm(3, "C", "IMPULSE_SHORT");
    const auto u = llm(4, "U", "UNKNOWN", "UNKNOWN");
    // Follows the change check through several lists. An event is raised when a model of the old
    // list has no equal one in the new list, so the order does not count.
    manager.updateLLMsFromList({});
    EXPECT_EQ(count.changes, 0) << "both empty";
    manager.updateLLMsFromList({a, b, c, u});
    EXPECT_EQ(count.changes, 1);
    manager.updateLLMsFromList({c, u, b, a});
    EXPECT_EQ(count.changes, 1) << "reordered only";
    // From four models to two: b, c and u have no equal one left.
    manager.updateLLMsFromList({a, a});
    EXPECT_EQ(count.changes, 2);
    // The old list is {a, a}. Both entries find their equal in the new list and the sizes match,
    // so no event is raised although B is new.
    manager.updateLLMsFromList({a, llm(2, "B")});
    EXPECT_EQ(count.changes, 2) << "every old model has an equal one";
    manager.setLLMs({a, b, c, u});
    EXPECT_EQ(count.changes, 2);

    // No category means no filter. With the category UNKNOWN only C matches, which has none, and
    // the type UNKNOWN selects nothing, not even U.
    EXPECT_EQ(names(manager.getLLMs(LLMType::IMPULSE_SHORT, std::nullopt)),
              (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(names(manager.getLLMs(LLMType::IMPULSE_SHORT, LLMCategory::ONE_LLM_SERENDIPITY)),
              std::vector<std::string>{"B"});
    EXPECT_EQ(names(manager.getLLMs(LLMType::IMPULSE_SHORT, LLMCategory::UNKNOWN)),
              std::vector<std::string>{"C"});
    EXPECT_TRUE(manager.getLLMs(LLMType::UNKNOWN, std::nullopt).empty());
    // The overload with strings compares the text itself. An empty type matches each model, and
    // the category "UNKNOWN" finds U but not A or C, whose category is absent.
    EXPECT_EQ(names(manager.getLLMs(std::string(), std::nullopt)).size(), 4U);
    EXPECT_EQ(names(manager.getLLMs("", std::string("UNKNOWN"))), std::vector<std::string>{"U"});
    EXPECT_EQ(names(manager.getLLMs("IMPULSE_SHORT", std::string("ONE_LLM_SERENDIPITY"))),
              std::vector<std::string>{"B"});

    // A number and a string stand next to one valid model; entries that are not objects are
    // skipped and do not spoil the rest.
    const std::string answer =
        R"({"_embedded": {"llms": [)" + LlmsResource::toJson(M(7, "X")) + R"(, 3, "no"]}})";
    const auto parsed = LLMManager::parseJsonResponse(answer);
    ASSERT_EQ(parsed.size(), 1U);
    EXPECT_EQ(parsed.front()->id, 7);
    // A missing list, or an _embedded of the wrong type, counts as no models. Only text that is
    // not JSON at all throws.
    EXPECT_TRUE(LLMManager::parseJsonResponse(R"({"_embedded": {}})").empty());
    EXPECT_TRUE(LLMManager::parseJsonResponse(R"({"_embedded": []})").empty());
    try {
        LLMManager::parseJsonResponse("not json");
        ADD_FAILURE();
    } catch (const Poco::Net::MessageException& error) {
        // The search is limited to position 0, so this checks how the message begins and leaves
        // the parser's own words open.
        EXPECT_EQ(error.message().rfind("Invalid JSON response: ", 0), 0U);
    }
}
