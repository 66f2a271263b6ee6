// The transport's costs: reading answers and their links, the link cache, a deep resource
// reached through the cache against walking from the root, and a WebSocket round trip, all
// against the local test service over TLS.
#include "services/transport/Hal.h"
#include "services/transport/Q7WebSocketClient.h"
#include "services/transport/RestResponse.h"

#include "support/service/TestService.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

const std::string ROOT = TestService::ROOT;

std::string linkedBody(int links)
{
    std::map<std::string, std::string> hrefs;
    for (int index = 0; index < links; ++index) {
        hrefs["rel" + std::to_string(index)] = ROOT + "/r/" + std::to_string(index);
    }
    return TestService::halBody(hrefs, R"("name": "resource", "count": 42)");
}

void BM_RestResponseWithLinks(benchmark::State& state)
{
    const std::string body = linkedBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RestResponse answer(200, body, {{"Content-Type", "application/json"}});
        benchmark::DoNotOptimize(answer.getLinkMap().size());
    }
}
BENCHMARK(BM_RestResponseWithLinks)->Arg(5)->Arg(50);

void BM_HalLinkCacheResolve(benchmark::State& state)
{
    // A hundred sibling paths under the root are remembered beside the one looked up, so the
    // lookup does not run on a nearly empty cache.
    HalLinkCache cache;
    for (int index = 0; index < 100; ++index) {
        cache.remember(
            HalPath().append(hal::rel::root).append(HalRel("r" + std::to_string(index), true)),
            "/r/" + std::to_string(index));
    }
    const HalPath path = hal::path::documentsAdvsValid();
    cache.remember(path, "/d/a/v");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.resolve(path));
    }
}
BENCHMARK(BM_HalLinkCacheResolve);

/// The service for the network benchmarks: "/myuser/documents" three relations deep.
TestService& service()
{
    // Made on the first call and never deleted, so the service lasts until the process ends and
    // the network benchmarks share it.
    static TestService* instance = [] {
        // The certificate authority is set before any client here exists, because the benchmarks
        // call service() for the arguments of their client's construction.
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        auto* made = new TestService;
        made->setResource(ROOT, TestService::halBody(
                                    {{"self", ROOT}, {"myuser", ROOT + "/myuser"}, {"ws", "/ws"}}));
        made->setResource(ROOT + "/myuser",
                          TestService::halBody({{"self", "/u/7"}, {"documents", "/u/7/docs"}}));
        made->setResource("/u/7/docs", TestService::halBody({{"self", "/u/7/docs"}}));
        made->setWebSocket("/ws", {});
        return made;
    }();
    return *instance;
}

// The relations must be in this order: the root links to myuser, whose document links to documents
// at /u/7/docs.
HalPath myDocuments()
{
    return HalPath().append(hal::rel::root).append(hal::rel::myuser).append(hal::rel::documents);
}

void BM_DeepResourceWalkedFromTheRoot(benchmark::State& state)
{
    Q7RestClient client(service().user(), service().password(), "2026.2.0");
    client.initSession(service().baseUrl());
    for (auto _ : state) {
        // Goes back to an empty path with a 503 answer, so that the position reached in the pass
        // before cannot shorten this walk. The benchmark with the cache does the same, which keeps
        // the two comparable.
        client.restoreHalNavigationPoint({RestResponse(503, "{}"), HalPath()});
        benchmark::DoNotOptimize(client.resourceGet(myDocuments()));
    }
}
// Real time counts here, since the thread mostly waits for the service and its processor time
// would leave that out.
BENCHMARK(BM_DeepResourceWalkedFromTheRoot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeepResourceFromTheLinkCache(benchmark::State& state)
{
    Q7RestClient client(service().user(), service().password(), "2026.2.0");
    client.initSession(service().baseUrl());
    client.setLinkCache(std::make_shared<HalLinkCache>());
    // One untimed walk lets the cache learn the links before the timed passes start.
    client.resourceGet(myDocuments());
    for (auto _ : state) {
        client.restoreHalNavigationPoint({RestResponse(503, "{}"), HalPath()});
        benchmark::DoNotOptimize(client.resourceGet(myDocuments()));
    }
}
BENCHMARK(BM_DeepResourceFromTheLinkCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebSocketRoundTrip(benchmark::State& state)
{
    auto client = Q7WebSocketClient::create(service().baseUrl(), service().user(),
                                            service().password(), "2026.2.0");
    client->setReceiveTimeout(std::chrono::milliseconds(5));
    // The root document set up in service() carries the link ws that open() names, so a fetch
    // comes first.
    client->resourceGet("/");
    client->open("ws");
    std::size_t received = 0;
    // One event can bring several messages, so the slot adds their number rather than one. The
    // pointer must be set before connect(), as the slot may be called from then on.
    struct Counter : boost::signals2::trackable {
        std::size_t* count;
        SlotResult onReceived(Q7WSEventData data)
        {
            *count += data.sender->getReceivedMsgs().size();
            return SlotResult::NEXT_SLOT;
        }
    } counter;
    counter.count = &received;
    client->observeable().connect(Q7WSEvent::MSG_RECEIVED, &Counter::onReceived, &counter);
    for (auto _ : state) {
        // Noted before sending, so that an answer counted while send() still runs also ends the
        // wait: with 4 before, the loop stops at 5.
        const std::size_t before = received;
        client->send("ping");
        while (received == before) {
            // No wx event loop runs here, so pending events are handed out by hand. Yielding
            // instead of sleeping adds no fixed delay to the round trip.
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            std::this_thread::yield();
        }
    }
    client->close();
}
BENCHMARK(BM_WebSocketRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Also supplies the application object that the WebSocket benchmark asks to process pending
    // events.
    wxInitializer wx;
    // The REST client reports on standard output; the figures go to standard error.
    std::freopen("/dev/null", "w", stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
