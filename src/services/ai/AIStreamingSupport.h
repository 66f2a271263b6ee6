#pragma once

#include "services/ai/AIEventData.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class AIStreamingClient;
class Document;
class Q7Error;
class Q7WebSocketClient;
class StreamMessageHandler;
class wxEvtHandler;
class wxThreadEvent;
struct AIStreamingClientEventData;

/// The common base of the AI clients. It owns the client's streaming client and stream message
/// handler, follows each document's request through its phases, ends a phase that lasts longer
/// than its time-out in the service's AI settings (one checker thread per client), cancels
/// requests, and hands begin, end and failures of answers to the derived client's hooks.
///
/// Received frames are handed to the handler together: those that came in one delivery, and
/// those that arrived before the handler's turn came, go to `handleRawMessages` in few calls per
/// document, so that a fast stream is written in a few inserts and never keeps the main loop
/// from its input, paint and quit. Text that trickles in is handed over at most once every
/// `HAND_OVER_INTERVAL`: a later hand-over waits for the hand-over timer, which fires in a turn
/// of the main loop of its own, so that a stream whose frames keep coming never holds the loop
/// in one long run of inserts. A control frame (the begin, thinking, the end, an error) is
/// handed over at once with everything before it: the last text of an answer is never held back.
///
/// A turn hands over at most what fits `TURN_BUDGET`: frames go in slices whose size follows
/// what the last ones cost, the end of an answer (its Markdown) goes in steps of the handler
/// (`StreamMessageHandler::doPendingWork`), and what is left waits `TURN_PAUSE`, in which the
/// main loop takes input and paints. A failure of a connection waits behind the frames that came
/// before it. Frames the connection has taken count as activity: a phase does not time out while
/// any of its frames waits to be handed over or written.
///
/// Everything but the checker and the preparations runs on the main thread. A request that would
/// wait for the network first (the model list, the document's connection) has these made on a
/// worker and goes on from the main thread once they are there.
/// The checker only reads the records under
/// `m_timeoutMutex` and posts AI_TIMEOUT, which the main thread handles after checking again.
class AIStreamingSupport {
public:
    /// The shortest time between two hand-overs of text that trickles in.
    static constexpr std::chrono::milliseconds HAND_OVER_INTERVAL{50};
    /// The longest a turn of hand-over works, and the main loop's time after a turn that left
    /// work: about a frame of the screen together.
    static constexpr std::chrono::milliseconds TURN_BUDGET{8};
    static constexpr std::chrono::milliseconds TURN_PAUSE{8};

    /// The timer of a later hand-over: at most one call waits at a time. Main thread.
    class HandOverTimer {
    public:
        virtual ~HandOverTimer() = default;
        /// Runs `call` once after `delay` from the main loop, unless stopped first; replaces a
        /// call that waits.
        virtual void start(std::chrono::milliseconds delay, std::function<void()> call) = 0;
        virtual void stop() = 0;
        virtual bool isRunning() const = 0;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    enum class TimeoutPhase : int { IDLE = 0, WAITING_FOR_BEGIN = 1, THINKING = 2, STREAMING = 3 };

    struct TimeoutState {
        TimeoutPhase phase = TimeoutPhase::IDLE;
        std::chrono::steady_clock::time_point lastActivity;
    };

    /// A new default handler and streaming client, both owned.
    AIStreamingSupport();
    /// Takes ownership of `handler`; a new streaming client, owned.
    explicit AIStreamingSupport(StreamMessageHandler* handler);
    /// Takes ownership of `handler`; `client` stays the caller's.
    AIStreamingSupport(AIStreamingClient* client, StreamMessageHandler* handler);
    /// A new default handler; `client` stays the caller's.
    explicit AIStreamingSupport(AIStreamingClient* client);
    /// Stops the checker, which wakes at once, and joins it.
    virtual ~AIStreamingSupport();
    AIStreamingSupport(const AIStreamingSupport&) = delete;
    AIStreamingSupport& operator=(const AIStreamingSupport&) = delete;

    void connectComponents();
    void disconnectComponents();
    void startTimeoutThread();
    void stopTimeoutThread();
    /// Whether the checker thread runs.
    bool isTimeoutThreadRunning() const { return m_timeoutThread.joinable(); }
    /// How many time-outs the checker has posted so far (tests wait for its run). Any thread.
    std::size_t getPostedTimeouts() const { return m_postedTimeouts.load(); }

    /// Ends the background work of `clients` (null entries are skipped) for the end of the
    /// process: their checkers are told to stop, which wakes them at once, and joined, then every
    /// WebSocket connection of their streaming clients is closed and its receive and send threads
    /// joined. Requests still running end without a report. Main thread only.
    static void shutdown(std::initializer_list<AIStreamingSupport*> clients);

    /// The phase's time-out in milliseconds from the AI settings in force; 0 for another value.
    int getTimeoutForPhase(TimeoutPhase phase) const;
    /// The name of a phase as in the time-out message; empty for another value.
    static const char* phaseName(TimeoutPhase phase);

    /// Ends the document's running request at once (also when none runs), without an event.
    void cancelRequest(const std::shared_ptr<Document>& document);
    /// Ends a request whose phase timed out; an idle connection is closed without report.
    void handleTimeout(const std::shared_ptr<Document>& document);

    /// Whether the error is an API error of the model's provider that suspension would explain.
    static bool indicatesRemoteLLMSuspension(const std::shared_ptr<Q7Error>& error);
    /// Queues one background refresh of the model list when suspension is likely.
    static void refreshLLMsIfRemoteSuspensionLikely(const std::shared_ptr<Q7Error>& error);

    /// The document's record; empty without one (tests and the derived clients).
    std::optional<TimeoutState> getTimeoutState(const std::shared_ptr<Document>& document) const;

    AIStreamingClient* getStreamingClient() const { return m_streamingClient; }
    StreamMessageHandler* getMessageHandler() const { return m_messageHandler; }
    /// Hands the frames received so far to the handler now, with the ends of their answers
    /// (normally the turns of the main loop do).
    void flushReceivedFrames();
    /// Replaces the clock and the timer that pace the hand-overs (by default the steady clock
    /// and a toolkit timer); null keeps the one in use.
    void setHandOverPacing(Clock clock, std::unique_ptr<HandOverTimer> timer);

protected:
    virtual void doRequestCancelled(const std::shared_ptr<Document>& document) = 0;
    virtual void doOnBeginResponse(const AIEventData& /*data*/) {}
    virtual void doOnEndResponse(const AIEventData& /*data*/) {}
    /// Every failure of a request (the error is set).
    virtual void onStreamingError(const AIEventData& data) = 0;

    void notify(Q7AIStreamingSupportEvent event, const AIEventData& data);
    /// When the document lacks the model list (`needsModels`) or a live connection: starts
    /// their preparation, shows the waiting status in the document and returns true; `resume`
    /// runs on the main thread afterwards, the waiting status removed, with a failed load of the
    /// model list waiting in `throwPreparedModelFailure`. False (nothing started) otherwise.
    bool prepareFirst(const std::shared_ptr<Document>& document,
                      const std::function<void(const std::shared_ptr<Q7WebSocketClient>&)>& connect,
                      bool needsModels, std::function<void()> resume);
    /// Throws what the load of the model list of the preparation that ran just before threw
    /// (as `LLMManager::updateLLMs` throws); nothing when it loaded or none ran. Never fetches:
    /// a list still empty after the load is the service's answer.
    void throwPreparedModelFailure();
    /// The handler on which the base and the derived clients queue their events; null after
    /// `disconnectComponents`.
    wxEvtHandler* getEventHandler() const { return m_eventHandler.get(); }

private:
    SlotResult onMessageSent(AIStreamingClientEventData data);
    SlotResult onRawMessageReceived(AIStreamingClientEventData data);
    SlotResult onClientError(AIStreamingClientEventData data);
    SlotResult onBeginResponse(AIEventData data);
    SlotResult onThinkingStarted(AIEventData data);
    SlotResult onFirstToken(AIEventData data);
    SlotResult onToken(AIEventData data);
    SlotResult onEndResponse(AIEventData data);
    SlotResult onHandlerError(AIEventData data);
    void onEvent(wxThreadEvent& event);
    /// A failure of the connection, once the frames before it are handled.
    void handleClientError(const AIStreamingClientEventData& data);
    /// The document's frames not handed over yet (and a failure waiting behind them) dropped.
    void dropReceivedFramesOf(const std::shared_ptr<Document>& document);
    /// Whether frames of the document came and are not written yet: on their way from the
    /// connection, waiting here, or held or being ended by the handler.
    bool hasFramesWaiting(const std::shared_ptr<Document>& document) const;
    /// The handler cut the document's answer: its stream is stopped and dropped.
    void onAnswerCut(const std::shared_ptr<Document>& document);
    /// One turn of hand-over, within `TURN_BUDGET`; what is left goes on after `TURN_PAUSE`.
    void handOverTurn();
    /// Hands the next slice of frames (or the failure behind them) to the handler.
    void handOverNextSlice();
    void timeoutCheckLoop();
    /// Clears the running flag and wakes the checker from its pause between checks.
    void tellTimeoutThreadToStop();
    /// The document's record (made IDLE when there is none) with its time set to now; under
    /// the lock.
    TimeoutState& touch(const std::shared_ptr<Document>& document);

    StreamMessageHandler* m_messageHandler = nullptr;
    AIStreamingClient* m_streamingClient = nullptr;
    bool m_ownsStreamingClient = false;
    std::map<std::shared_ptr<Document>, TimeoutState> m_timeoutStates;
    std::thread m_timeoutThread;
    mutable std::mutex m_timeoutMutex;
    std::atomic<bool> m_timeoutThreadRunning{false};
    std::atomic<std::size_t> m_postedTimeouts{0};
    /// The checker's pause between checks, ended early by a stop.
    std::mutex m_checkerWakeMutex;
    std::condition_variable m_checkerWake;
    /// Guards `m_eventHandler` against its removal while the checker posts.
    std::mutex m_handlerMutex;
    std::unique_ptr<wxEvtHandler> m_eventHandler;
    /// What the load of the model list threw on the worker, for the request resumed after it.
    std::exception_ptr m_preparedModelFailure;
    /// The frames received and not handed to the handler yet, in arrival order (one entry per
    /// run of one document, or a failure of its connection); a hand-over is queued while there
    /// are any.
    struct ReceivedFrames {
        std::shared_ptr<Document> document;
        std::vector<std::string> frames;
        /// The frames before this index are handed over.
        std::size_t handed = 0;
        std::shared_ptr<const AIStreamingClientEventData> failure;
    };
    std::deque<ReceivedFrames> m_receivedFrames;
    bool m_handOverQueued = false;
    /// A turn left work: the next one waits for the timer.
    bool m_continuing = false;
    /// The bytes of frames a slice takes, following what slices cost; from its smallest after
    /// a control frame.
    std::size_t m_sliceBytes = 4096;
    /// Queues a turn when none waits: at once for a control frame or after the interval.
    void scheduleHandOver(bool atOnce);
    /// Queues the hand-over for the next turn unless one is queued (the timer's call is dropped).
    void queueHandOver();
    Clock m_clock;
    std::unique_ptr<HandOverTimer> m_handOverTimer;
    /// When frames were last handed over; empty before the first time.
    std::optional<std::chrono::steady_clock::time_point> m_lastHandOver;
};
