/*
 * Drives libmpv through one engine instance and a weak client per opened file. `open` checks the
 * path; `openAsync` then clears the previous file, sets up a new client, starts the event loop and
 * sends `loadfile`. Playback calls turn into mpv command strings, which go nowhere while no client
 * exists. `updateMediaState` derives the playing or paused state from atomic flags, while an error
 * state holds until `clear`. Teardown ends the threads first, then frees client, render context
 * and instance in that order.
 */
#include "media/MPVPlayer.h"

#include "media/MediaSupport.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>

#include <algorithm>

wxDEFINE_EVENT(MPV_DRAW_FRAME, wxThreadEvent);
wxDEFINE_EVENT(MPV_LOG_MESSAGE, wxThreadEvent);

namespace {

struct ThreadShares {
    unsigned cpuCores = 1;
    unsigned maxThreads = 0;
    int decoderThreads = 1;
    int maxRenderThreads = 1;
};

const ThreadShares& threadShares()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // the configuration is also logged once.
    static const ThreadShares shares = [] {
        ThreadShares s;
        // `hardware_concurrency` may return 0 when the count is unknown.
        s.cpuCores = std::max(1u, std::thread::hardware_concurrency());
        s.maxThreads = 2 * s.cpuCores / 3;
        s.decoderThreads = std::max(1, static_cast<int>(2 * s.cpuCores / 9));
        // With 12 cores the limit is 8: 2 decoder threads (24 / 9) and 6 for rendering. With 1
        // core the limit is 0 and the decoder still gets 1; the cast to int makes the difference
        // -1 instead of wrapping round, and the lower bound lifts it to 1.
        s.maxRenderThreads = std::max(1, static_cast<int>(s.maxThreads) - s.decoderThreads);
        wxLogMessage("Global Thread Configuration: Total CPU Cores: %u, Max Threads (2/3): %u, "
                     "Decoder Threads: %d, Render Threads: %d",
                     s.cpuCores, s.maxThreads, s.decoderThreads, s.maxRenderThreads);
        return s;
    }();
    return shares;
}

/// The engine plays local recordings for an embedded view: none of the scripts it would start
/// by default (each a Lua state on a thread of its own, per instance) has a use here, as the
/// views draw their own controls and take no keys through the engine.
void turnOffBundledScripts(mpv_handle* instance)
{
    for (const char* option : {"load-scripts", "ytdl", "load-stats-overlay", "load-osd-console",
                               "load-auto-profiles", "osc", "input-default-bindings"}) {
        mpv_set_option_string(instance, option, "no");
    }
}

constexpr auto SYNC_OPEN_TIMEOUT = std::chrono::milliseconds(2001);
constexpr auto SYNC_OPEN_POLL = std::chrono::milliseconds(40);

}  // namespace

void MPVPlayer::FrameBuffer::clear()
{
    std::lock_guard lock(mutex);
    rgb.clear();
    width = 0;
    height = 0;
    valid = false;
}

unsigned MPVPlayer::getMaxRenderThreads()
{
    return static_cast<unsigned>(threadShares().maxRenderThreads);
}

std::unique_ptr<MPVPlayer> MPVPlayer::createMPVPlayer(wxEvtHandler* videoPanel, std::string name)
{
    return std::make_unique<MPVPlayer>(videoPanel, name);
}

MPVPlayer::MPVPlayer(wxEvtHandler* videoPanel, const std::string& name)
    : m_name(name), m_videoPanel(videoPanel), m_hasVideoPanel(videoPanel != nullptr),
      m_videoEnabled(videoPanel != nullptr), m_renderSize(MediaSupport::packSize(-1, -1))
{
    getEvtHandler()->Bind(MPV_LOG_MESSAGE, &MPVPlayer::onLogMessage, this);
}

mpv_handle* MPVPlayer::engine()
{
    // The lock keeps two threads from each creating an instance. A failed start is remembered, so
    // later calls return null without trying or logging again.
    std::lock_guard lock(m_engineMutex);
    if (m_mpvInstance != nullptr || m_engineFailed) {
        return m_mpvInstance;
    }
    mpv_handle* instance = mpv_create();
    if (instance != nullptr) {
        // Must come before `mpv_initialize`, which is where mpv would load its scripts.
        turnOffBundledScripts(instance);
    }
    if (instance == nullptr || mpv_initialize(instance) < 0) {
        if (instance != nullptr) {
            mpv_destroy(instance);
        }
        wxLogError("MPVPlayer(%s): the playback engine cannot be started", m_name);
        m_engineFailed = true;
        return nullptr;
    }
    mpv_set_option_string(instance, "vd", "libavcodec");
    // Frames go to mpv's render API instead of a window mpv opens itself.
    mpv_set_option_string(instance, "vo", "libmpv");
    mpv_set_option_string(instance, "vd-lavc-threads",
                          std::to_string(threadShares().decoderThreads).c_str());
    // No video track is selected at first, so an audio-only use decodes no pictures.
    mpv_set_property_string(instance, "vid", "no");
    m_mpvInstance = instance;
    return instance;
}

MPVPlayer::~MPVPlayer()
{
    destroyMPV();
}

void MPVPlayer::destroyMPV()
{
    // Has to run while the client still exists: without one, `stop` returns at once.
    stop();
    {
        std::lock_guard lock(m_panelMutex);
        m_videoPanel = nullptr;
    }
    getEvtHandler()->Unbind(MPV_LOG_MESSAGE, &MPVPlayer::onLogMessage, this);
    // The loops end and are joined whatever state their locks are in: what they use is freed
    // below.
    m_renderLoopRunning = false;
    {
        std::lock_guard lock(m_renderLoopMutex);
        if (m_renderLoopThread.joinable()) {
            m_renderLoopThread.join();
        }
    }
    // The extraction's starter thread may still start the event loop: end it first.
    cancelPCMCreation();
    // The event loop uses the client, so it must have ended before the client is destroyed below.
    stopEventLoop();
    std::unique_lock lock(m_renderThreadsMutex);
    const int before = m_activeRenderThreads;
    const auto waitStart = std::chrono::steady_clock::now();
    bool warned = false;
    while (m_activeRenderThreads > 0) {
        // The wait is cut into 100 ms slices so that the 5 s warning can be given even if no
        // thread signals; the loop itself ends only when the count reaches 0.
        m_renderThreadsDone.wait_for(lock, std::chrono::milliseconds(100));
        if (!warned && m_activeRenderThreads > 0 &&
            std::chrono::steady_clock::now() - waitStart >= std::chrono::milliseconds(5000)) {
            // The render threads use the render context and the instance: go on waiting.
            wxLogWarning("MPVPlayer: timed out waiting for the render threads. %d threads active "
                         "before, %d after.",
                         before, m_activeRenderThreads.load());
            warned = true;
        }
    }
    destroyMPVClient();
    // mpv requires the render context to be freed before the core it belongs to is destroyed.
    destroyRenderContext();
    if (mpv_handle* instance = m_mpvInstance.exchange(nullptr)) {
        mpv_terminate_destroy(instance);
    }
}

bool MPVPlayer::createMPVClient()
{
    if (!m_mpvClient) {
        mpv_handle* instance = engine();
        // A weak client does not keep the core alive, and destroying it leaves `m_mpvInstance`
        // running for the next file.
        mpv_handle* client =
            instance != nullptr ? mpv_create_weak_client(instance, "Experiment") : nullptr;
        if (!client) {
            wxLogError("Failed to create mpvClient instance");
            sendEvent(PLAYBACK_ERROR, PlaybackError::ENGINE);
            return false;
        }
        m_mpvClient = client;
    }
    mpv_handle* client = m_mpvClient;
    mpv_set_property_string(client, "video-osd", "no");
    // Without a usable audio device playback goes on silently instead of failing.
    mpv_set_option_string(client, "audio-fallback-to-null", "yes");
    mpv_set_option_string(client, "loop-playlist", "no");
    mpv_request_log_messages(client, "error");
    return true;
}

void MPVPlayer::destroyMPVClient()
{
    // The exchange hands the pointer to one caller only, so two threads cannot destroy the same
    // client.
    if (mpv_handle* client = m_mpvClient.exchange(nullptr)) {
        // A weak client leaves the file playing on the instance: unload it first.
        const char* args[] = {"stop", nullptr};
        mpv_command(client, args);
        mpv_destroy(client);
    }
}

bool MPVPlayer::open(const boost::filesystem::path& path, bool async)
{
    if (path.empty()) {
        wxLogWarning("Path is empty");
        return false;
    }
    // The error_code overloads do not throw; a path that cannot be examined counts as missing.
    boost::system::error_code error;
    const bool exists = boost::filesystem::exists(path, error);
    const bool regular = exists && boost::filesystem::is_regular_file(path, error);
    if (!regular) {
        if (!exists) {
            wxLogWarning("File does not exist: %s", path.string());
        } else {
            wxLogWarning("Path is not a regular file: %s", path.string());
        }
        // The flag lets playback and video output be shut down once per failure; `clear` resets
        // it.
        if (!m_errorOccurred.exchange(true)) {
            stop();
            disableVideoOutput();
        }
        setMediaState(MediaState::ERROR);
        sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::ERROR));
        m_mediaNotFound = true;
        sendEvent(PLAYBACK_ERROR, PlaybackError::NOT_FOUND);
        return false;
    }
    openAsync(path.string());
    if (async) {
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    // `openAsync` has cleared the state, so an ERROR left by an earlier file cannot end this wait.
    while (getMediaState() != MediaState::ERROR && !m_mediaLoaded) {
        if (std::chrono::steady_clock::now() - start >= SYNC_OPEN_TIMEOUT) {
            // Giving up also drops the client, so the file cannot finish loading after the caller
            // was told false.
            clear();
            return false;
        }
        std::this_thread::sleep_for(SYNC_OPEN_POLL);
    }
    return m_mediaLoaded;
}

void MPVPlayer::openAsync(const std::string& path)
{
    clear();
    if (m_hasVideoPanel) {
        // Players without a panel never decode video: no render context would serve it.
        mpvEnableVideoSupport();
    }
    if (!createMPVClient()) {
        return;
    }
    mpv_handle* client = m_mpvClient;
    // At the end of the file mpv pauses on it instead of unloading it, so seeking back still
    // works.
    mpv_set_option_string(client, "keep-open", "yes");
    int pause = 1;
    // Set before the load, so the file stays still until `play`.
    mpv_set_property(client, "pause", MPV_FORMAT_FLAG, &pause);
    // Observations belong to the client and vanish with it, so each new client needs them
    // registered again.
    mpv_observe_property(client, 0, "audio-device-list", MPV_FORMAT_NODE);
    mpv_observe_property(client, 0, "media-title", MPV_FORMAT_NONE);
    mpv_observe_property(client, 0, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(client, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(client, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(client, 0, "idle-active", MPV_FORMAT_FLAG);
    mpv_observe_property(client, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(client, 0, "stop", MPV_FORMAT_FLAG);
    mpv_observe_property(client, 0, "video-params/rotate", MPV_FORMAT_INT64);
    // The setters keep their values even without a client, and they skip unchanged ones, so a new
    // client has to be given both here.
    mpvCommandString("set volume " + std::to_string(m_volume));
    sendSpeed();
    startEventLoop();
    mpvLoadFile(path);
}

void MPVPlayer::mpvLoadFile(const std::string& path)
{
    {
        std::lock_guard lock(m_stateMutex);
        // Recorded before the load because `setPosition` ignores seeks while no path is known.
        m_lastPath = path;
    }
    if (mpv_handle* client = m_mpvClient) {
        // The argument array passes the path as it is; in a command string, spaces and quotes
        // would need escaping. The command returns before the file is loaded.
        const char* args[] = {"loadfile", path.c_str(), "replace", nullptr};
        mpv_command(client, args);
    }
}

void MPVPlayer::mpvCommandString(const std::string& command)
{
    if (mpv_handle* client = m_mpvClient) {
        mpv_command_string(client, command.c_str());
    }
}

void MPVPlayer::play()
{
    if (!m_mpvClient) {
        return;
    }
    // Records what the caller wants. The PLAYING state is not set here but by `updateMediaState`,
    // once the other flags agree.
    m_playRequested = true;
    if (m_videoOutputEnabled) {
        startRenderLoop();
    }
    mpvCommandString("set pause no");
}

void MPVPlayer::pause()
{
    if (!m_mpvClient) {
        return;
    }
    m_playRequested = false;
    stopRenderLoop();
    mpvCommandString("set pause yes");
}

void MPVPlayer::stop()
{
    if (!m_mpvClient) {
        return;
    }
    // The file stays loaded at position 0, so `play` can start it again without a new `open`.
    pause();
    setPosition(0);
}

void MPVPlayer::setPosition(long ms)
{
    bool hasPath = false;
    {
        std::lock_guard lock(m_stateMutex);
        hasPath = m_lastPath.has_value();
    }
    if (!m_mpvClient || !hasPath) {
        return;
    }
    // mpv takes seconds: 1500 ms becomes 1.5, and negative positions become 0. "exact" lands on
    // the requested time rather than a nearby keyframe.
    const double seconds = ms > 0 ? static_cast<double>(ms) / 1000.0 : 0.0;
    mpvCommandString("seek " + MediaSupport::fixed(seconds) + " absolute exact");
}

void MPVPlayer::setVolume(int volume)
{
    // The range is in percent and above 100 amplifies; 200 is stored as 150.
    const int clamped = std::clamp(volume, 0, 150);
    if (clamped == m_volume) {
        return;
    }
    m_volume = clamped;
    mpvCommandString("set volume " + std::to_string(m_volume));
}

void MPVPlayer::setSpeed(int speed)
{
    const int clamped = std::clamp(speed, 10, 400);
    if (clamped == m_speed) {
        return;
    }
    m_speed = clamped;
    sendSpeed();
}

void MPVPlayer::sendSpeed()
{
    // `m_speed` is a percentage between 10 and 400, while mpv expects a factor: 150 becomes 1.5.
    mpvCommandString("set speed " + MediaSupport::fixed(m_speed / 100.0));
}

void MPVPlayer::clear()
{
    // The old state is kept so that listeners hear of NONE only when there was something to clear.
    const MediaState before = m_mediaState.exchange(MediaState::NONE);
    m_mediaNotFound = false;
    disableVideoOutput();
    m_videoSizeKnown = false;
    m_rotationKnown = false;
    m_videoWidth = 0;
    m_videoHeight = 0;
    m_videoRotation = 0;
    m_videoParamsKnown = false;
    m_hasVideoTrack = false;
    m_videoTrackSelected = false;
    m_videoRendered = false;
    m_errorOccurred = false;
    m_renderSizeChanged = true;
    // The loop must end before its client is destroyed. Position, length and the loaded flag are
    // reset only after this, so a late report cannot fill them again.
    stopEventLoop();
    destroyMPVClient();
    m_firstRenderPending = true;
    m_mediaLoaded = false;
    m_position = 0;
    m_length = 0;
    {
        std::lock_guard lock(m_stateMutex);
        m_lastError.reset();
        m_lastPath.reset();
    }
    m_errorCount = 0;
    m_playRequested = false;
    m_idle = false;
    m_paused = false;
    m_stopped = false;
    drawFrame();
    if (before != MediaState::NONE) {
        sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::NONE));
    }
}

void MPVPlayer::updateMediaState()
{
    if (getMediaState() == MediaState::ERROR) {
        return;  // a failed file stays failed until it is cleared
    }
    MediaState value = MediaState::PAUSED;
    // All three flags must allow it: with play requested but `m_paused` still set, the result is
    // PAUSED and the render loop is stopped.
    if (m_playRequested && !m_paused && !m_stopped) {
        value = MediaState::PLAYING;
        if (m_videoOutputEnabled) {
            startRenderLoop();
        }
    } else {
        stopRenderLoop();
    }
    // Repeated calls with unchanged flags send no event.
    if (value != getMediaState()) {
        setMediaState(value);
        sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(value));
    }
}

void MPVPlayer::setToErrorAndNotify()
{
    if (!m_errorOccurred.exchange(true)) {
        stop();
        disableVideoOutput();
    }
    // Set after `stop`, and announced on each call, even when the shutdown above was skipped.
    setMediaState(MediaState::ERROR);
    sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::ERROR));
}

void MPVPlayer::raiseError(int code)
{
    // The first error of a file wins; later ones are dropped until `clear` leaves the ERROR state.
    if (getMediaState() == MediaState::ERROR) {
        return;
    }
    setToErrorAndNotify();
    // The exchange runs only for NOT_FOUND, so a missing file is reported once and other codes
    // leave the flag alone.
    if (code == PlaybackError::NOT_FOUND && m_mediaNotFound.exchange(true)) {
        return;
    }
    sendEvent(PLAYBACK_ERROR, code);
}

std::optional<int> MPVPlayer::errorCodeForEndOfFile(bool reasonIsError, int mpvError,
                                                    const boost::filesystem::path& path)
{
    if (!reasonIsError) {
        return std::nullopt;
    }
    if (mpvError == MPV_ERROR_LOADING_FAILED) {
        boost::system::error_code error;
        // Only a file that exists but cannot be read counts as a permission problem; other loading
        // failures are reported as not found.
        if (boost::filesystem::exists(path, error) && !MediaSupport::isReadable(path)) {
            return PlaybackError::PERMISSION;
        }
        return PlaybackError::NOT_FOUND;
    }
    // An unknown format, nothing playable, or any other failure to decode: not playable.
    return PlaybackError::FORMAT;
}
