#pragma once

#include "media/Player.h"

#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct mpv_handle;
struct mpv_event;
struct mpv_render_context;

/// Asks a video panel to repaint; queued by the player's render threads (`wxThreadEvent`).
wxDECLARE_EXPORTED_EVENT(, MPV_DRAW_FRAME, wxThreadEvent);
/// A log line of a player thread for the main thread's log: text and wx log level.
wxDECLARE_EXPORTED_EVENT(, MPV_LOG_MESSAGE, wxThreadEvent);

/// The libmpv player. An engine instance, started for the first file, lives as long as the
/// player; each opened file gets a weak client of it, so a new file starts with fresh
/// observations. An event-loop thread turns the engine's reports into the player's state and
/// events; while video plays a render loop starts short render threads that draw frames into
/// memory (the panel paints them on the main thread). Needs LC_NUMERIC "C" before its engine
/// starts.
class MPVPlayer : public Player {
public:
    /// A frame in 8-bit RGB rows without padding. Guarded by its mutex.
    struct FrameBuffer {
        std::vector<unsigned char> rgb;
        int width = 0;
        int height = 0;
        bool valid = false;
        std::mutex mutex;
        void clear();
    };

    /// A player for `videoPanel` (null for none). Its engine (and the library behind it) starts
    /// when the player first needs it, on opening a file or starting an extraction; an engine
    /// that cannot start is logged and reported then as `PlaybackError::ENGINE`.
    static std::unique_ptr<MPVPlayer> createMPVPlayer(wxEvtHandler* videoPanel, std::string name);
    MPVPlayer(wxEvtHandler* videoPanel, const std::string& name);
    ~MPVPlayer() override;

    bool open(const boost::filesystem::path& path, bool async) override;
    void pause() override;
    void play() override;
    void stop() override;
    void setPosition(long ms) override;
    long getPosition() override { return static_cast<long>(m_position.load()); }
    long getLength() override { return static_cast<long>(m_length.load()); }
    void setVolume(int volume) override;
    void setSpeed(int speed) override;
    int getVideoHeight() override { return m_videoHeight.load(); }
    int getVideoWidth() override { return m_videoWidth.load(); }
    int getType() override { return 4; }
    void clear() override;
    void setActive(bool active) override;
    bool setVideoEnabled(bool enabled) override;
    void setRenderSize(int width, int height) override;
    void setVideoPanel(wxEvtHandler* panel) override;

    int getVolume() const { return m_volume; }
    int getSpeed() const { return m_speed; }
    bool isMediaLoaded() const { return m_mediaLoaded; }
    bool isMediaNotFound() const { return m_mediaNotFound; }
    bool isVideoLoaded() const { return m_hasVideoTrack; }
    bool isVideoEnabled() const { return m_videoEnabled; }
    bool isVideoSupportEnabled() const { return m_videoOutputEnabled; }
    bool isVideoRendered() const { return m_videoRendered; }
    bool isVideoRenderErrorOccurred() const { return m_errorOccurred; }
    bool isVideoWanted() const { return m_active && m_videoEnabled; }
    bool isReallyPlaying() const { return m_playRequested && !m_paused; }
    bool isVideoRenderLoopRunning() const { return m_renderLoopRunning; }
    /// The current render size (width, height).
    std::pair<int, int> getRenderSize() const;
    /// Whether a lost audio output pauses and hides video, and reappearing devices reload it.
    void setAudioDeviceLostHandling(bool handling) { m_audioDeviceLostHandling = handling; }
    /// How long the first frame of a file is waited for.
    void setWaitForRenderContextMs(int ms) { m_waitForRenderContextMs = ms; }

    /// Swaps in the newest rendered frame (main thread, from the panel's paint handler) and
    /// calls `paint` with the front frame under its lock; `paint` gets null when there is none.
    void withFrontFrame(const std::function<void(const FrameBuffer*)>& paint);

    /// The reaction to a video rotation report (the event loop calls it; exposed so that a
    /// rotation the generated media cannot carry can be fed in).
    void onVideoRotation(std::int64_t degrees);

    // Audio extraction into raw unsigned 8-bit mono PCM without a header.
    /// False only while a previous extraction's starter thread runs; failures to start are
    /// reported as state 6.
    bool createPCMFileAsync(const boost::filesystem::path& mediaPath,
                            const boost::filesystem::path& pcmPath, int sampleRate);
    int getPCMCreationProgressPercent() const { return static_cast<int>(m_pcmProgress.load()); }
    bool isCreatingPcmFile() const { return m_creatingPcmFile; }
    void cancelPCMCreation();

    /// The process-wide thread shares (computed once).
    static unsigned getMaxRenderThreads();

    /// Result of an engine end-of-file report: the playback error code, or none for a normal end.
    /// `mpvError` is the engine's error code, `path` the file that was loaded.
    static std::optional<int> errorCodeForEndOfFile(bool reasonIsError, int mpvError,
                                                    const boost::filesystem::path& path);

protected:
    /// Sends one command string to the client (the hook lets tests see what is sent).
    virtual void mpvCommandString(const std::string& command);

private:
    /// The engine instance, started on the first call; null when it cannot start (logged
    /// once). Any thread.
    mpv_handle* engine();
    bool createMPVClient();
    void destroyMPVClient();
    void openAsync(const std::string& path);
    void mpvLoadFile(const std::string& path);
    void destroyMPV();
    void updateMediaState();
    void setToErrorAndNotify();
    void raiseError(int code);
    void sendSpeed();

    // Event loop
    void startEventLoop();
    void stopEventLoop();
    void mpvEventLoop();
    void handleMpvEvent(mpv_event* event);
    void handleLogMessage(mpv_event* event);
    void handleEndOfFile(mpv_event* event);
    void afterMediaLoaded();
    void handlePropertyChange(mpv_event* event);
    void setLastError(const std::string& message);
    void aoLost();
    void onLogMessage(wxThreadEvent& event);
    void postLog(const std::string& text, unsigned long level);

    // Video
    void mpvEnableVideoSupport();
    void mpvDisableVideoSupport();
    bool enableVideoOutput();
    bool disableVideoOutput();
    void createRenderContext();
    void destroyRenderContext();
    void handleRenderError();
    bool canRenderVideo() const;
    bool renderConditions() const;
    void detectVideoResolution();
    bool render();
    void renderThreadFunc();
    void renderContext();
    /// Renders one frame under the render context's lock; with `waitForFrame` waits until
    /// `deadline` for the engine to offer one. True when a frame was rendered.
    bool renderFrame(bool waitForFrame, std::chrono::steady_clock::time_point deadline);
    void startRenderLoop();
    void stopRenderLoop();
    void renderLoop();
    void videoUpkeep();
    void drawFrame();
    void clearFrameBuffers();
    static void onRenderUpdate(void* context);

    // Extraction
    bool preloadFileForPCMCreation(const boost::filesystem::path& path);
    void handlePCMCreationError(const std::string& message, const boost::filesystem::path& path);
    void updateDecodeProgress();
    void finishPCMCreation();

    std::atomic<mpv_handle*> m_mpvInstance{nullptr};
    std::mutex m_engineMutex;
    bool m_engineFailed = false;
    std::atomic<mpv_handle*> m_mpvClient{nullptr};
    std::mutex m_clientMutex;
    std::string m_name;
    wxWeakRef<wxEvtHandler> m_videoPanel;
    std::mutex m_panelMutex;

    std::atomic<std::int64_t> m_position{0};
    std::atomic<std::int64_t> m_length{0};
    int m_volume = 100;
    int m_speed = 100;
    std::atomic<bool> m_playRequested{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_mediaLoaded{false};
    std::atomic<bool> m_mediaNotFound{false};
    std::atomic<bool> m_errorOccurred{false};
    std::mutex m_stateMutex;  // lastPath, lastError
    std::optional<std::string> m_lastPath;
    std::optional<std::string> m_lastError;
    std::atomic<int> m_errorCount{0};

    std::atomic<bool> m_eventLoopRunning{false};
    std::mutex m_eventLoopMutex;
    std::thread m_eventLoopThread;
    std::atomic<bool> m_aoAvailable{true};
    std::atomic<bool> m_audioDeviceLostHandling{true};
    /// Set once the missing sound device has been reported: the user hears of it once.
    std::atomic<bool> m_noSoundReported{false};

    std::atomic<bool> m_active{true};
    bool m_hasVideoPanel = false;
    std::atomic<bool> m_videoEnabled{false};
    std::atomic<bool> m_hasVideoTrack{false};
    std::atomic<bool> m_videoTrackSelected{false};
    std::atomic<bool> m_videoParamsKnown{false};
    std::atomic<bool> m_videoOutputEnabled{false};
    std::atomic<bool> m_videoRendered{false};
    std::atomic<bool> m_frameShown{false};
    std::atomic<int> m_videoWidth{0};
    std::atomic<int> m_videoHeight{0};
    std::atomic<bool> m_videoSizeKnown{false};
    std::atomic<bool> m_rotationKnown{false};
    std::atomic<std::int64_t> m_videoRotation{0};
    std::recursive_mutex m_videoMutex;
    mpv_render_context* m_renderCtx = nullptr;
    std::atomic<bool> m_renderContextCreated{false};
    std::mutex m_renderContextMutex;
    std::mutex m_resolutionMutex;
    std::atomic<std::uint64_t> m_renderSize;
    std::atomic<bool> m_renderSizeChanged{true};
    std::atomic<bool> m_firstRenderPending{true};
    int m_waitForRenderContextMs = 500;
    std::atomic<bool> m_renderLoopRunning{false};
    std::mutex m_renderLoopMutex;
    std::thread m_renderLoopThread;
    int m_renderFps = 60;
    std::atomic<int> m_activeRenderThreads{0};
    std::mutex m_renderThreadsMutex;
    std::condition_variable m_renderThreadsDone;
    std::mutex m_updateMutex;
    std::condition_variable m_updateSignal;
    bool m_updatePending = false;
    FrameBuffer m_front;
    FrameBuffer m_back;
    std::atomic<bool> m_newFrameAvailable{false};
    // Changed when the frames are cleared; a render thread publishes its frame only while it
    // stays what it was when the thread began to render.
    std::atomic<std::uint64_t> m_frameGeneration{0};

    std::atomic<bool> m_creatingPcmFile{false};
    std::mutex m_pcmMutex;
    std::thread m_pcmThread;
    std::atomic<bool> m_pcmThreadRunning{false};
    std::condition_variable m_pcmCondition;
    std::atomic<bool> m_pcmCancel{false};
    std::atomic<bool> m_pcmDecoding{false};
    std::atomic<float> m_pcmProgress{0.0f};
    std::uint64_t m_pcmFileSize = 0;
    std::atomic<std::uint64_t> m_pcmBytesRead{0};
    float m_preloadWeight = 0.3f;
    float m_decodeWeight = 0.7f;
    float m_lastDecodeProgress = 0.0f;
    std::chrono::steady_clock::time_point m_pcmStartTime;
};
