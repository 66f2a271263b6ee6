/*
 * Carries streamed answers from a connection to a message handler in short turns of the main loop,
 * and ends requests that stay silent too long. Frames enter at onRawMessageReceived, wait in
 * m_receivedFrames and leave through handOverTurn, whose slices make the handler call back into
 * the slots that move a document's phase. Those slots and the checker thread share m_timeoutStates
 * under m_timeoutMutex; the frame queue has no lock and belongs to the main thread. The checker
 * acts only by posting an event, which handleTimeout takes up. Pacing has to be set before the
 * components are connected, and the checker has to be joined before they are disconnected.
 */
#include "services/ai/AIStreamingSupport.h"

#include "data/AIMetaInfo.h"
#include "services/ai/AIStreamingClient.h"
#include "services/ai/DefaultStreamMessageHandler.h"
#include "services/ai/DocMessageUtil.h"
#include "services/ai/LLMManager.h"
#include "services/transport/Q7Error.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "utils/Converter.h"
#include "utils/PendingEvents.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

wxDEFINE_EVENT(Q7AI_STREAMING_SUPPORT_EVENT, wxThreadEvent);

namespace {

/// The toolkit's one-shot timer, made at its first start: its event comes in a turn of the main
/// loop of its own.
class ToolkitHandOverTimer : public AIStreamingSupport::HandOverTimer {
public:
    ToolkitHandOverTimer() = default;
    ~ToolkitHandOverTimer() override { stop(); }
    ToolkitHandOverTimer(const ToolkitHandOverTimer&) = delete;
    ToolkitHandOverTimer& operator=(const ToolkitHandOverTimer&) = delete;

    void start(std::chrono::milliseconds delay, std::function<void()> call) override
    {
        // Building an AIStreamingSupport makes this object but no wxTimer yet; isRunning and stop
        // therefore both allow for a null m_timer.
        if (!m_timer) {
            m_timer = std::make_unique<wxTimer>();
            m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                // The call is taken out of m_call before it runs, because handOverTurn may start
                // this timer again from inside it. Running it in place would let the new call
                // overwrite the function still executing.
                if (const std::function<void()> pending = std::exchange(m_call, nullptr)) {
                    pending();
                }
            });
        }
        m_call = std::move(call);
        // A delay of 0 is raised to 1, so the timer gets a real interval; for wxTimer a value of
        // -1 would mean the previous interval.
        m_timer->StartOnce(std::max(1, static_cast<int>(delay.count())));
    }
    void stop() override
    {
        if (m_timer) {
            m_timer->Stop();
        }
        m_call = nullptr;
    }
    bool isRunning() const override { return m_timer && m_timer->IsRunning(); }

private:
    std::unique_ptr<wxTimer> m_timer;
    std::function<void()> m_call;
};

/// Frames naming a response code may be control frames: they are handed over at once. (A text
/// token that merely contains the name only goes a little early.)
bool mayBeControlFrame(const std::string& frame)
{
    // This is a plain text search without parsing the JSON. A match has two effects: the frame
    // skips the interval in scheduleHandOver, and it closes its slice in handOverNextSlice.
    return frame.find("\"responseCode\"") != std::string::npos;
}

}  // namespace

AIStreamingSupport::AIStreamingSupport() : AIStreamingSupport(new DefaultStreamMessageHandler)
{
}

AIStreamingSupport::AIStreamingSupport(StreamMessageHandler* handler)
    : m_messageHandler(handler), m_streamingClient(new AIStreamingClient(nullptr)),
      m_ownsStreamingClient(true)
{
    // This comes before the connections, since the slots call m_clock and m_handOverTimer without
    // testing them for null.
    setHandOverPacing([] { return std::chrono::steady_clock::now(); },
                      std::make_unique<ToolkitHandOverTimer>());
    connectComponents();
    // The checker may run while the constructor of the derived class is still to come. That works
    // because its loop calls none of the virtual hooks; it reads records and posts events.
    startTimeoutThread();
}

AIStreamingSupport::AIStreamingSupport(AIStreamingClient* client, StreamMessageHandler* handler)
    : m_messageHandler(handler), m_streamingClient(client)
{
    setHandOverPacing([] { return std::chrono::steady_clock::now(); },
                      std::make_unique<ToolkitHandOverTimer>());
    connectComponents();
    startTimeoutThread();
}

AIStreamingSupport::AIStreamingSupport(AIStreamingClient* client)
    : AIStreamingSupport(client, new DefaultStreamMessageHandler)
{
}

AIStreamingSupport::~AIStreamingSupport()
{
    // The order matters: the checker is joined while the event handler it posts to still exists,
    // and the components are disconnected while the message handler and the streaming client can
    // still be reached.
    m_handOverTimer->stop();
    stopTimeoutThread();
    disconnectComponents();
    delete m_messageHandler;
    if (m_ownsStreamingClient) {
        delete m_streamingClient;
    }
}

void AIStreamingSupport::connectComponents()
{
    {
        // The lock covers just the change of the pointer, which notify reads from the checker
        // thread.
        const std::lock_guard lock(m_handlerMutex);
        m_eventHandler = std::make_unique<wxEvtHandler>();
    }
    m_eventHandler->Bind(Q7AI_STREAMING_SUPPORT_EVENT, &AIStreamingSupport::onEvent, this);
    auto& client = m_streamingClient->observeable();
    client.connect(AIStreamingClientEvent::MESSAGE_SENT, &AIStreamingSupport::onMessageSent, this);
    client.connect(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED,
                   &AIStreamingSupport::onRawMessageReceived, this);
    client.connect(AIStreamingClientEvent::ERROR_RESPONSE, &AIStreamingSupport::onClientError,
                   this);
    StreamMessageHandler& handler = *m_messageHandler;
    using Event = StreamMessageHandlerEvent;
    handler.connect(Event::AFTER_BEGIN_OF_STREAM_HANDLING, &AIStreamingSupport::onBeginResponse,
                    this);
    handler.connect(Event::THINKING_STARTED, &AIStreamingSupport::onThinkingStarted, this);
    handler.connect(Event::FIRST_TOKEN_RECEIVED, &AIStreamingSupport::onFirstToken, this);
    handler.connect(Event::TOKEN_RECEIVED, &AIStreamingSupport::onToken, this);
    handler.connect(Event::AFTER_END_OF_STREAM_HANDLING, &AIStreamingSupport::onEndResponse, this);
    handler.connect(Event::AFTER_ERROR_HANDLING, &AIStreamingSupport::onHandlerError, this);
    // The ends of answers go in the turns of the hand-over, and a cut answer stops its stream.
    handler.setEndsInSteps(true);
    handler.setAnswerCutHandler(
        [this](const std::shared_ptr<Document>& document) { onAnswerCut(document); });
}

void AIStreamingSupport::disconnectComponents()
{
    // A missing event handler means the components are already disconnected, so the destructor may
    // follow an explicit call without undoing the connections twice.
    if (!m_eventHandler) {
        return;
    }
    m_eventHandler->Unbind(Q7AI_STREAMING_SUPPORT_EVENT, &AIStreamingSupport::onEvent, this);
    auto& client = m_streamingClient->observeable();
    client.disconnect(AIStreamingClientEvent::MESSAGE_SENT, &AIStreamingSupport::onMessageSent,
                      this);
    client.disconnect(AIStreamingClientEvent::RAW_MESSAGE_RECEIVED,
                      &AIStreamingSupport::onRawMessageReceived, this);
    client.disconnect(AIStreamingClientEvent::ERROR_RESPONSE, &AIStreamingSupport::onClientError,
                      this);
    StreamMessageHandler& handler = *m_messageHandler;
    using Event = StreamMessageHandlerEvent;
    handler.disconnect(Event::AFTER_BEGIN_OF_STREAM_HANDLING, &AIStreamingSupport::onBeginResponse,
                       this);
    handler.disconnect(Event::THINKING_STARTED, &AIStreamingSupport::onThinkingStarted, this);
    handler.disconnect(Event::FIRST_TOKEN_RECEIVED, &AIStreamingSupport::onFirstToken, this);
    handler.disconnect(Event::TOKEN_RECEIVED, &AIStreamingSupport::onToken, this);
    handler.disconnect(Event::AFTER_END_OF_STREAM_HANDLING, &AIStreamingSupport::onEndResponse,
                       this);
    handler.disconnect(Event::AFTER_ERROR_HANDLING, &AIStreamingSupport::onHandlerError, this);
    handler.setAnswerCutHandler(nullptr);
    handler.setEndsInSteps(false);
    // Held until the event handler is gone: a time-out posted by the checker either lands before
    // this and is discarded with the rest, or finds a null handler in notify.
    const std::lock_guard lock(m_handlerMutex);
    discardPendingEvents(*m_eventHandler);
    m_eventHandler.reset();
    m_receivedFrames.clear();
    // The queued turn was discarded with the pending events. Were this flag or the next left set,
    // scheduleHandOver would return early after a new connect and no turn would come.
    m_handOverQueued = false;
    m_continuing = false;
    if (m_handOverTimer) {
        m_handOverTimer->stop();
    }
}

void AIStreamingSupport::setHandOverPacing(Clock clock, std::unique_ptr<HandOverTimer> timer)
{
    if (clock) {
        m_clock = std::move(clock);
    }
    if (timer) {
        // A waiting call lives in the old timer and is lost with it. The hand-over is then queued
        // for the event handler instead, so it comes sooner than planned but is not forgotten. In
        // the constructors there is no old timer and nothing waits.
        const bool waiting = m_handOverTimer && m_handOverTimer->isRunning();
        if (m_handOverTimer) {
            m_handOverTimer->stop();
        }
        m_handOverTimer = std::move(timer);
        if (waiting) {
            queueHandOver();
        }
    }
}

void AIStreamingSupport::startTimeoutThread()
{
    if (m_timeoutThread.joinable()) {
        return;
    }
    // Set before the thread starts, because the loop tests it first and would end at once on
    // false.
    m_timeoutThreadRunning = true;
    m_timeoutThread = std::thread(&AIStreamingSupport::timeoutCheckLoop, this);
}

void AIStreamingSupport::tellTimeoutThreadToStop()
{
    {
        // The flag changes under the mutex the checker waits with. Without it, the change and the
        // wake-up could fall between the checker's test and its sleep, and the stop would take up
        // to a second longer.
        const std::lock_guard lock(m_checkerWakeMutex);
        m_timeoutThreadRunning = false;
    }
    m_checkerWake.notify_all();
}

void AIStreamingSupport::stopTimeoutThread()
{
    tellTimeoutThreadToStop();
    // A thread that was never started or is already joined is skipped, so repeated stops are
    // harmless and startTimeoutThread can start a new one afterwards.
    if (m_timeoutThread.joinable()) {
        m_timeoutThread.join();
    }
}

bool AIStreamingSupport::prepareFirst(
    const std::shared_ptr<Document>& document,
    const std::function<void(const std::shared_ptr<Q7WebSocketClient>&)>& connect, bool needsModels,
    std::function<void()> resume)
{
    // The model list is loaded only for a request that needs it and only while the list is empty;
    // a list with entries is used as it is.
    const bool loadModels = needsModels && LLMManager::getInstance()->getLLMs().empty();
    if (!loadModels && m_streamingClient->isReadyToSend(document)) {
        return false;
    }
    DocMessageUtil::getInstance()->placeTemporaryStatusMessage(
        AIStatus::WAITING_FOR_RESPONSE, document, DocMessagePlacement::SAME_LINE);
    // The callback holds the document by shared pointer, so it lives at least until the request
    // resumes, even if it is closed meanwhile.
    m_streamingClient->prepareOnWorker(
        document, connect, loadModels,
        [this, document, resume = std::move(resume)](std::exception_ptr modelFailure) {
            // A request that goes out shows its own waiting message; one refused now leaves none.
            DocMessageUtil::getInstance()->removeTemporaryMessage(document);
            // The failure is there only while resume runs, so throwPreparedModelFailure has to be
            // called from within it. Clearing it afterwards keeps an unread failure from reaching
            // a later request.
            m_preparedModelFailure = std::move(modelFailure);
            resume();
            m_preparedModelFailure = nullptr;
        });
    return true;
}

void AIStreamingSupport::throwPreparedModelFailure()
{
    // The failure is taken out before it is thrown, so a second call throws nothing.
    if (std::exception_ptr failure = std::exchange(m_preparedModelFailure, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void AIStreamingSupport::shutdown(std::initializer_list<AIStreamingSupport*> clients)
{
    // Every checker is told to stop before the first join. They wind down side by side, and the
    // waits of the second loop overlap instead of adding up.
    for (AIStreamingSupport* client : clients) {
        if (client != nullptr) {
            client->tellTimeoutThreadToStop();
            client->m_streamingClient->stopPreparations();
        }
    }
    for (AIStreamingSupport* client : clients) {
        if (client != nullptr) {
            client->stopTimeoutThread();
            client->m_streamingClient->dropAllConnections();
            client->m_streamingClient->joinClosedConnections();
        }
    }
}

int AIStreamingSupport::getTimeoutForPhase(TimeoutPhase phase) const
{
    // The configuration is asked for at each call, and the checker calls this for each record, on
    // its own thread and with m_timeoutMutex held.
    const Q7ServerConfiguration configuration =
        Q7ServerConfigurationManager::getInstance()->getConfiguration();
    switch (phase) {
    case TimeoutPhase::IDLE:
        return configuration.getWsIdleTimeout();
    case TimeoutPhase::WAITING_FOR_BEGIN:
        return configuration.getInitResponseTimeout();
    case TimeoutPhase::THINKING:
        return configuration.getThinkTimeout();
    case TimeoutPhase::STREAMING:
        return configuration.getStreamTimeout();
    }
    return 0;
}

const char* AIStreamingSupport::phaseName(TimeoutPhase phase)
{
    switch (phase) {
    case TimeoutPhase::IDLE:
        return "IDLE";
    case TimeoutPhase::WAITING_FOR_BEGIN:
        return "WAITING_FOR_BEGIN";
    case TimeoutPhase::THINKING:
        return "THINKING";
    case TimeoutPhase::STREAMING:
        return "STREAMING";
    }
    return "";
}

std::optional<AIStreamingSupport::TimeoutState>
AIStreamingSupport::getTimeoutState(const std::shared_ptr<Document>& document) const
{
    // The record is copied out under the lock, so the caller can read it without holding the
    // mutex.
    const std::lock_guard lock(m_timeoutMutex);
    const auto found = m_timeoutStates.find(document);
    if (found == m_timeoutStates.end()) {
        return std::nullopt;
    }
    return found->second;
}

AIStreamingSupport::TimeoutState&
AIStreamingSupport::touch(const std::shared_ptr<Document>& document)
{
    // A missing record is made here with phase IDLE. The returned reference stays good until the
    // record is erased, so it must not be used after the lock is released.
    TimeoutState& state = m_timeoutStates[document];
    state.lastActivity = std::chrono::steady_clock::now();
    return state;
}

SlotResult AIStreamingSupport::onMessageSent(AIStreamingClientEventData data)
{
    const std::lock_guard lock(m_timeoutMutex);
    // A new request starts its wait from whatever phase the document was in, and the time-out for
    // the first response counts from now.
    touch(data.document).phase = TimeoutPhase::WAITING_FOR_BEGIN;
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onRawMessageReceived(AIStreamingClientEventData data)
{
    if (!data.document || data.rawMessage.empty()) {
        return SlotResult::NEXT_SLOT;
    }
    // Tested before the frame is moved into the queue, after which its text could no longer be
    // relied on.
    const bool atOnce = mayBeControlFrame(data.rawMessage);
    // Frames join the last entry only for the same document with no failure in it. Arrivals for A,
    // A, B, A make three entries with 2, 1 and 1 frames, which keeps the order between documents.
    // Frames that come after a failure start an entry behind it.
    if (m_receivedFrames.empty() || m_receivedFrames.back().document != data.document ||
        m_receivedFrames.back().failure) {
        m_receivedFrames.push_back({data.document, {}, 0, nullptr});
    }
    m_receivedFrames.back().frames.push_back(std::move(data.rawMessage));
    scheduleHandOver(atOnce);
    return SlotResult::NEXT_SLOT;
}

void AIStreamingSupport::scheduleHandOver(bool atOnce)
{
    // A long hand-over goes on in its own turns: what comes joins it there.
    if (m_handOverQueued || m_continuing || !m_eventHandler) {
        return;
    }
    const auto now = m_clock();
    // With a last hand-over at 100 ms, the next is due at 150 ms. A frame at 120 ms starts the
    // timer for 30 ms, and one at 130 ms finds it running and waits along. Before the first
    // hand-over the due time is now, so the first text goes at once.
    const auto due = m_lastHandOver ? *m_lastHandOver + HAND_OVER_INTERVAL : now;
    if (atOnce || due <= now) {
        queueHandOver();
    } else if (!m_handOverTimer->isRunning()) {
        // The wait is rounded up to whole milliseconds: 29.4 ms becomes 30, so rounding does not
        // shorten the interval.
        m_handOverTimer->start(std::chrono::ceil<std::chrono::milliseconds>(due - now),
                               [this] { handOverTurn(); });
    }
}

void AIStreamingSupport::queueHandOver()
{
    // The queued turn does the work the timer's call would have done, so that call is dropped.
    m_handOverTimer->stop();
    if (!m_handOverQueued && m_eventHandler) {
        m_handOverQueued = true;
        // CallAfter lets the slot that received the frame return first; the handler writes later,
        // from the event loop.
        m_eventHandler->CallAfter([this] { handOverTurn(); });
    }
}

void AIStreamingSupport::handOverTurn()
{
    // The marks are cleared before any work, so that frames arriving while the turn runs can
    // schedule a turn of their own.
    m_handOverQueued = false;
    m_continuing = false;
    m_handOverTimer->stop();
    // The deadline is tested between steps, after each one has run. A turn therefore makes at
    // least one step, and a single slow step can run past the budget.
    const auto deadline = m_clock() + TURN_BUDGET;
    const std::function<bool()> mayGoOn = [this, deadline] { return m_clock() < deadline; };
    bool handed = false;
    do {
        // Work the handler still holds goes before new frames, so the end of one answer is
        // finished before later text is written.
        if (m_messageHandler->hasPendingWork()) {
            m_messageHandler->doPendingWork(mayGoOn);
        } else if (!m_receivedFrames.empty()) {
            handOverNextSlice();
            handed = true;
        } else {
            break;
        }
    } while (mayGoOn());
    // A turn that did nothing but the handler's pending work leaves the time of the last hand-over
    // alone, so it does not delay the next text.
    if (handed) {
        m_lastHandOver = m_clock();
    }
    // The event handler is tested again because a callback during the turn may have disconnected
    // the components; then no further turn is started.
    if ((!m_receivedFrames.empty() || m_messageHandler->hasPendingWork()) && m_eventHandler) {
        // The main loop takes its input and paints before the next turn.
        m_continuing = true;
        m_handOverTimer->start(TURN_PAUSE, [this] { handOverTurn(); });
    }
}

void AIStreamingSupport::handOverNextSlice()
{
    // A slice should cost about this long, so that a few fit a turn.
    constexpr auto SLICE = TURN_BUDGET / 3;
    // SLICE is in whole milliseconds, so a third of 8 ms is 2 ms. A slice that took more than 2 ms
    // halves the size, and a full one under 1 ms doubles it, within these two bounds.
    constexpr std::size_t MIN_SLICE_BYTES = 4096;
    constexpr std::size_t MAX_SLICE_BYTES = 256 * 1024;
    ReceivedFrames& run = m_receivedFrames.front();
    // A copy, since the entry that run refers to may be removed before the handler gets the slice.
    const std::shared_ptr<Document> document = run.document;
    if (run.failure) {
        const std::shared_ptr<const AIStreamingClientEventData> failure = std::move(run.failure);
        // The entry leaves the queue before the failure is handled, because the hooks it reaches
        // may cancel the request and erase entries of this same queue.
        m_receivedFrames.pop_front();
        handleClientError(*failure);
        return;
    }
    std::vector<std::string> slice;
    std::size_t bytes = 0;
    bool control = false;
    while (run.handed < run.frames.size() && !control) {
        // Frames are moved out and counted by an index, which spares shifting the rest of the
        // vector for each slice.
        std::string& frame = run.frames[run.handed++];
        bytes += frame.size();
        // The end of an answer closes a slice: the handler ends the answer before more goes.
        control = mayBeControlFrame(frame);
        slice.push_back(std::move(frame));
        // The size is tested after a frame is added, so a slice holds at least one frame: with a
        // limit of 4096, a frame of 10000 bytes goes alone and whole.
        if (bytes >= m_sliceBytes) {
            break;
        }
    }
    // A finished entry is removed before the handler runs. The handler may call back into
    // onAnswerCut, which erases the document's entries, so run must not be touched from here on.
    if (run.handed == run.frames.size()) {
        m_receivedFrames.pop_front();
    }
    const auto started = m_clock();
    m_messageHandler->handleRawMessages(document, slice);
    const auto took = m_clock() - started;
    if (control) {
        // A new answer (or a new phase) may cost more per byte than the last one did.
        m_sliceBytes = MIN_SLICE_BYTES;
    } else if (took > SLICE) {
        m_sliceBytes = std::max(MIN_SLICE_BYTES, m_sliceBytes / 2);
    } else if (took < SLICE / 2 && bytes >= m_sliceBytes) {
        // Only a slice that reached the limit may raise it, for example from 4096 to 8192. A short
        // rest is quick because it is small and says nothing about larger slices.
        m_sliceBytes = std::min(MAX_SLICE_BYTES, m_sliceBytes * 2);
    }
}

void AIStreamingSupport::flushReceivedFrames()
{
    // A turn already queued on the event handler still comes, but finds nothing to do and ends.
    m_handOverQueued = false;
    m_continuing = false;
    m_handOverTimer->stop();
    const std::function<bool()> always = [] { return true; };
    // The same order as in a turn, without a deadline: pending work first, then one slice, until
    // neither is left. The caller waits for all of it.
    while (!m_receivedFrames.empty() || m_messageHandler->hasPendingWork()) {
        if (m_messageHandler->hasPendingWork()) {
            m_messageHandler->doPendingWork(always);
        } else {
            handOverNextSlice();
        }
    }
    m_lastHandOver = m_clock();
}

void AIStreamingSupport::dropReceivedFramesOf(const std::shared_ptr<Document>& document)
{
    std::erase_if(m_receivedFrames,
                  [&](const ReceivedFrames& run) { return run.document == document; });
}

bool AIStreamingSupport::hasFramesWaiting(const std::shared_ptr<Document>& document) const
{
    const bool queued =
        std::any_of(m_receivedFrames.begin(), m_receivedFrames.end(),
                    [&](const ReceivedFrames& run) { return run.document == document; });
    return queued || m_messageHandler->hasPendingWork(document) ||
           m_streamingClient->hasMessagesWaiting(document);
}

void AIStreamingSupport::onAnswerCut(const std::shared_ptr<Document>& document)
{
    dropReceivedFramesOf(document);
    // The frames go first, then the connection that would bring more. The time-out record stays,
    // unlike in cancelRequest.
    m_streamingClient->invalidateWebSocketClient(document);
}

SlotResult AIStreamingSupport::onBeginResponse(AIEventData data)
{
    {
        // The lock ends before the hook is called, because a derived client may ask
        // getTimeoutState there, which takes the same non-recursive mutex.
        const std::lock_guard lock(m_timeoutMutex);
        touch(data.document).phase = TimeoutPhase::STREAMING;
    }
    doOnBeginResponse(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onThinkingStarted(AIEventData data)
{
    const std::lock_guard lock(m_timeoutMutex);
    TimeoutState& state = touch(data.document);
    // An IDLE document stays IDLE, so thinking outside a request cannot lead to a reported
    // time-out. Its time of activity is renewed all the same.
    if (state.phase == TimeoutPhase::WAITING_FOR_BEGIN || state.phase == TimeoutPhase::STREAMING) {
        state.phase = TimeoutPhase::THINKING;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onFirstToken(AIEventData data)
{
    const std::lock_guard lock(m_timeoutMutex);
    // The first token also ends THINKING, so from here the limit for streaming applies.
    touch(data.document).phase = TimeoutPhase::STREAMING;
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onToken(AIEventData data)
{
    const std::lock_guard lock(m_timeoutMutex);
    // Only the time changes; each token starts the current phase's time-out afresh.
    touch(data.document);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onEndResponse(AIEventData data)
{
    {
        const std::lock_guard lock(m_timeoutMutex);
        // The record is kept as IDLE instead of erased, so the idle time-out of the connection
        // starts to count here.
        touch(data.document).phase = TimeoutPhase::IDLE;
    }
    doOnEndResponse(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult AIStreamingSupport::onClientError(AIStreamingClientEventData data)
{
    if (data.document && hasFramesWaiting(data.document)) {
        // What arrived before the failure is written first, as it came, in its turns.
        auto failure = std::make_shared<const AIStreamingClientEventData>(std::move(data));
        // The document is read from the shared copy, since data has been moved from.
        m_receivedFrames.push_back({failure->document, {}, 0, failure});
        scheduleHandOver(true);
        return SlotResult::NEXT_SLOT;
    }
    handleClientError(data);
    return SlotResult::NEXT_SLOT;
}

void AIStreamingSupport::handleClientError(const AIStreamingClientEventData& data)
{
    // Without a document or a record the phase counts as IDLE, the same as a connection between
    // requests.
    TimeoutPhase phase = TimeoutPhase::IDLE;
    if (data.document) {
        const std::lock_guard lock(m_timeoutMutex);
        const auto found = m_timeoutStates.find(data.document);
        if (found != m_timeoutStates.end()) {
            phase = found->second.phase;
            m_timeoutStates.erase(found);
        }
        m_messageHandler->forceCleanup(data.document);
    }
    // A receive failure of a connection that carries no request is no failure of a request.
    if (phase == TimeoutPhase::IDLE && data.error &&
        data.error->hasReason(Q7ErrorReason::WS_RCV_FAILED_BY_EXCEPTION)) {
        return;
    }
    if (data.error) {
        onStreamingError(static_cast<const AIEventData&>(data));
    }
}

SlotResult AIStreamingSupport::onHandlerError(AIEventData data)
{
    if (data.document) {
        const std::lock_guard lock(m_timeoutMutex);
        // With the record gone, the checker has nothing left to expire, so the failed request is
        // not reported a second time as a time-out.
        m_timeoutStates.erase(data.document);
        DocMessageUtil::getInstance()->removeTemporaryMessage(data.document);
    }
    if (data.error) {
        onStreamingError(data);
    }
    return SlotResult::NEXT_SLOT;
}

void AIStreamingSupport::timeoutCheckLoop()
{
    while (m_timeoutThreadRunning) {
        const auto now = std::chrono::steady_clock::now();
        // Expired documents are collected under the lock and posted after it, so the checker does
        // not hold m_timeoutMutex and m_handlerMutex together. Their records stay, so a busy main
        // thread may get several posts for one document; handleTimeout returns on those that find
        // no record.
        std::vector<std::shared_ptr<Document>> expired;
        {
            const std::lock_guard lock(m_timeoutMutex);
            for (const auto& [document, state] : m_timeoutStates) {
                const std::chrono::milliseconds timeout(getTimeoutForPhase(state.phase));
                // With checks about a second apart, a limit of 30000 ms is noticed roughly 30 to
                // 31 seconds after the last activity.
                if (now - state.lastActivity > timeout) {
                    expired.push_back(document);
                }
            }
        }
        for (const std::shared_ptr<Document>& document : expired) {
            notify(Q7AIStreamingSupportEvent::AI_TIMEOUT, AIEventData{document, nullptr, nullptr});
            ++m_postedTimeouts;
        }
        // A second between checks; a stop wakes the checker at once, so quitting never waits.
        std::unique_lock lock(m_checkerWakeMutex);
        m_checkerWake.wait_for(lock, std::chrono::seconds(1),
                               [this] { return !m_timeoutThreadRunning.load(); });
    }
}

void AIStreamingSupport::notify(Q7AIStreamingSupportEvent event, const AIEventData& data)
{
    // The checker posts while the main thread may disconnect.
    const std::lock_guard lock(m_handlerMutex);
    if (!m_eventHandler) {
        return;
    }
    auto* posted = new wxThreadEvent(Q7AI_STREAMING_SUPPORT_EVENT);
    posted->SetInt(static_cast<int>(event));
    // The payload carries its own shared pointer to the document, which keeps it alive until the
    // main thread takes the event.
    posted->SetPayload(data);
    // QueueEvent may be called from another thread and takes ownership of the event, so it is not
    // deleted here.
    m_eventHandler->QueueEvent(posted);
}

void AIStreamingSupport::onEvent(wxThreadEvent& event)
{
    if (static_cast<Q7AIStreamingSupportEvent>(event.GetInt()) ==
        Q7AIStreamingSupportEvent::AI_TIMEOUT) {
        handleTimeout(event.GetPayload<AIEventData>().document);
    }
}

void AIStreamingSupport::handleTimeout(const std::shared_ptr<Document>& document)
{
    // A model whose frames came is not silent, however long the window takes to write them.
    const bool framesWaiting = hasFramesWaiting(document);
    TimeoutPhase phase = TimeoutPhase::IDLE;
    {
        const std::lock_guard lock(m_timeoutMutex);
        const auto found = m_timeoutStates.find(document);
        // No record means the request was cancelled or failed after the post, or an earlier post
        // for it was already handled.
        if (found == m_timeoutStates.end()) {
            return;
        }
        phase = found->second.phase;
        // The spared request gets a full new period. An IDLE record is not spared, whatever frames
        // wait.
        if (phase != TimeoutPhase::IDLE && framesWaiting) {
            found->second.lastActivity = std::chrono::steady_clock::now();
            return;
        }
        // Erased before the connection is closed: a receive failure reported by the closing then
        // finds no record, counts as idle and is passed over in handleClientError.
        m_timeoutStates.erase(found);
    }
    dropReceivedFramesOf(document);
    DocMessageUtil::getInstance()->removeTemporaryMessage(document);
    m_streamingClient->invalidateWebSocketClient(document);
    m_messageHandler->forceCleanup(document);
    // An expired idle connection ends without an error. For a running request the message names
    // the phase it was in, such as "Timeout in phase: THINKING".
    if (phase != TimeoutPhase::IDLE) {
        auto error = std::make_shared<WebSocketError>(Q7ErrorReason::WS_TIMEOUT, -1);
        error->setMessage(wxString(L"Timeout in phase: ") + phaseName(phase));
        onStreamingError(AIEventData{document, error, nullptr});
    }
}

void AIStreamingSupport::cancelRequest(const std::shared_ptr<Document>& document)
{
    dropReceivedFramesOf(document);
    m_streamingClient->invalidateWebSocketClient(document);
    DocMessageUtil::getInstance()->removeTemporaryMessage(document);
    {
        const std::lock_guard lock(m_timeoutMutex);
        m_timeoutStates.erase(document);
    }
    m_messageHandler->forceCleanup(document);
    // The hook comes last, when frames, connection, status message and record are cleared, so a
    // request it starts for the same document is not swept away by this cleanup.
    doRequestCancelled(document);
}

bool AIStreamingSupport::indicatesRemoteLLMSuspension(const std::shared_ptr<Q7Error>& error)
{
    if (!error || !error->matchesType(Q7ErrorType::AIWebSocketError)) {
        return false;
    }
    // The broker's response code exists only on the derived error class; the cast gives null if
    // the object is not of that class despite its type value.
    const auto* aiError = dynamic_cast<const AIWebSocketError*>(error.get());
    if (aiError == nullptr || aiError->getBrokerResponseCode() != BrokerResponseCode::API_ERROR) {
        return false;
    }
    // One of these reasons is enough; an API error with none of them does not count as a
    // suspension.
    for (const Q7ErrorReason reason :
         {Q7ErrorReason::NOT_FOUND, Q7ErrorReason::ENGINE_OVERLOADED, Q7ErrorReason::SERVER_ERROR,
          Q7ErrorReason::SERVICE_UNAVAILABLE}) {
        if (error->hasReason(reason)) {
            return true;
        }
    }
    return false;
}

void AIStreamingSupport::refreshLLMsIfRemoteSuspensionLikely(const std::shared_ptr<Q7Error>& error)
{
    // A null error is answered with false by the test, so callers may pass on whatever error they
    // hold.
    if (indicatesRemoteLLMSuspension(error)) {
        LLMManager::getInstance()->updateLLMsSilentAsync();
    }
}
