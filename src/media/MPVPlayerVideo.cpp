/*
 * Draws video in memory and hands finished frames to a panel. enableVideoOutput() creates the
 * render context, selects the track and starts a first frame; render() then starts a short-lived
 * thread per frame, driven by the render loop while playing and by single calls while paused.
 * These threads take turns under m_renderContextMutex, store their pixels in the back buffer and
 * ask the panel to repaint, and withFrontFrame() swaps the buffers for painting.
 * disableVideoOutput() takes this down in a fixed order. Code that holds m_videoMutex may take the
 * loop and context mutexes, not the other way round.
 */
#include "media/MPVPlayer.h"

#include "media/MediaSupport.h"
#include "utils/SafeThread.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <wx/log.h>

#include <cmath>

namespace {

// Shared by the players in the process, so the overload warning is limited for them together.
std::mutex warningMutex;
std::optional<std::chrono::steady_clock::time_point> lastWarning;

}  // namespace

void MPVPlayer::setVideoPanel(wxEvtHandler* panel)
{
    {
        std::lock_guard lock(m_panelMutex);
        m_videoPanel = panel;
    }
    // Called after the lock's block has ended, because drawFrame() takes m_panelMutex itself.
    if (panel) {
        drawFrame();
    }
}

// Just queues a request, so render threads can call it; the painting happens when the panel
// handles the event. Without a panel the request is dropped.
void MPVPlayer::drawFrame()
{
    std::lock_guard lock(m_panelMutex);
    if (wxEvtHandler* panel = m_videoPanel.get()) {
        panel->QueueEvent(new wxThreadEvent(MPV_DRAW_FRAME, wxID_ANY));
    }
}

void MPVPlayer::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    // Deactivating pauses playback, but activating brings back just the video and does not resume
    // it.
    if (!active) {
        pause();
        disableVideoOutput();
    }
    m_active = active;
    if (active && m_videoEnabled) {
        enableVideoOutput();
    }
}

// Returns whether the setting changed. While the player is inactive the wish is just stored, and
// setActive(true) acts on it later.
bool MPVPlayer::setVideoEnabled(bool enabled)
{
    if (enabled == m_videoEnabled) {
        return false;
    }
    m_videoEnabled = enabled;
    if (!enabled) {
        disableVideoOutput();
    } else if (m_active) {
        enableVideoOutput();
    }
    return true;
}

void MPVPlayer::setRenderSize(int width, int height)
{
    // Both numbers are packed into one value, so a reader cannot get the width of one size with
    // the height of another. The flag follows the size, so a render thread that sees it finds the
    // new size.
    m_renderSize = MediaSupport::packSize(width, height);
    m_renderSizeChanged = true;
    // No render loop runs while paused, so the resized picture needs a render of its own.
    if (m_paused && m_videoOutputEnabled) {
        render();
    }
}

std::pair<int, int> MPVPlayer::getRenderSize() const
{
    return MediaSupport::unpackSize(m_renderSize);
}

bool MPVPlayer::canRenderVideo() const
{
    return m_hasVideoPanel && m_hasVideoTrack && m_rotationKnown && m_videoRotation == 0 &&
           !m_errorOccurred;
}

// Tested without a lock to turn away useless work, and again in renderFrame() under the context's
// mutex, where the context can no longer be freed.
bool MPVPlayer::renderConditions() const
{
    return canRenderVideo() && m_videoSizeKnown && m_renderContextCreated;
}

void MPVPlayer::mpvEnableVideoSupport()
{
    // The context comes before the track, the reverse of the order in disableVideoOutput().
    createRenderContext();
    mpv_handle* instance = m_mpvInstance;
    if (instance == nullptr) {
        return;  // reported by the render context's creation
    }
    if (mpv_set_property_string(instance, "vid", "auto") < 0) {
        wxLogError("Failed to set video output to auto on mpvInstance");
    }
    if (mpv_handle* client = m_mpvClient) {
        if (mpv_set_property_string(client, "vid", "auto") < 0) {
            wxLogError("Failed to set video output to auto on mpvClient");
        }
    }
}

void MPVPlayer::mpvDisableVideoSupport()
{
    // An engine not started yet shows no video either.
    mpv_handle* instance = m_mpvInstance;
    if (instance != nullptr && mpv_set_property_string(instance, "vid", "no") < 0) {
        wxLogError("Failed to set video output to no on mpvInstance");
    }
    if (mpv_handle* client = m_mpvClient) {
        if (mpv_set_property_string(client, "vid", "no") < 0) {
            wxLogError("Failed to set video output to no on mpvClient");
        }
    }
}

// True means that the preconditions held, not that a frame was drawn: if render() starts no
// thread, m_videoOutputEnabled stays false and a later call can try again.
bool MPVPlayer::enableVideoOutput()
{
    auto ready = [this] {
        return m_hasVideoPanel && m_videoParamsKnown && m_hasVideoTrack && !m_videoOutputEnabled;
    };
    if (!ready()) {
        return false;
    }
    if (!m_rotationKnown || m_videoRotation != 0) {
        handleRenderError();  // rotated video cannot be shown
        return false;
    }
    if (m_errorOccurred) {
        return false;
    }
    std::lock_guard lock(m_videoMutex);
    // Tested again under the lock, because another thread may have switched the video on or met an
    // error in the meantime.
    if (!ready() || m_errorOccurred) {
        return false;
    }
    mpvEnableVideoSupport();
    // destroyRenderContext() clears this flag, so the first video track is selected anew after the
    // output was off.
    if (!m_videoTrackSelected) {
        std::int64_t track = 1;
        mpv_handle* client = m_mpvClient;
        if (client && mpv_set_property(client, "vid", MPV_FORMAT_INT64, &track) >= 0) {
            m_videoTrackSelected = true;
        } else {
            // m_videoOutputEnabled is still false here, so disableVideoOutput() returns before it
            // asks for m_videoMutex, which this thread holds.
            handleRenderError();
            return false;
        }
    }
    if (render()) {
        notify(PlayerEvent::VIDEO_ENABLED);
        drawFrame();
        // While paused a single frame is enough, so the loop is started just for running playback.
        if (m_playRequested && !m_paused && !m_stopped) {
            startRenderLoop();
        }
        m_videoOutputEnabled = true;
    }
    return true;
}

bool MPVPlayer::disableVideoOutput()
{
    if (!m_videoOutputEnabled) {
        return false;
    }
    std::lock_guard lock(m_videoMutex);
    // exchange() lets one thread do the tear-down when several ask for it at once.
    if (!m_videoOutputEnabled.exchange(false)) {
        return false;
    }
    // Cleared before the join, or the loop would not end. The join must not run on the loop's own
    // thread.
    m_renderLoopRunning = false;
    {
        std::lock_guard loopLock(m_renderLoopMutex);
        if (m_renderLoopThread.joinable()) {
            m_renderLoopThread.join();
        }
    }
    // Video off first: a render context freed under a selected track makes the engine try a
    // new video output, which fails and ends a file without sound.
    mpvDisableVideoSupport();
    destroyRenderContext();
    clearFrameBuffers();
    // The buffers are empty now, so the panel repaints without a frame.
    drawFrame();
    m_frameShown = false;
    notify(PlayerEvent::VIDEO_DISABLED);
    return true;
}

void MPVPlayer::onRenderUpdate(void* context)
{
    // Called by the engine on any of its threads: only signal, never call the engine here.
    auto* player = static_cast<MPVPlayer*>(context);
    {
        // Set under the mutex that renderFrame() waits with, so a signal between its test and its
        // wait is not lost.
        std::lock_guard lock(player->m_updateMutex);
        player->m_updatePending = true;
    }
    player->m_updateSignal.notify_all();
}

void MPVPlayer::createRenderContext()
{
    if (m_renderContextCreated) {
        return;
    }
    std::unique_lock lock(m_renderContextMutex);
    if (m_renderCtx) {
        return;
    }
    // Advanced control obliges the user of the context to call mpv_render_context_update() after
    // the update callback has fired, which renderFrame() does.
    int advanced = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_handle* instance = engine();
    if (instance == nullptr || mpv_render_context_create(&m_renderCtx, instance, params) != 0) {
        m_renderCtx = nullptr;
        // Released first, so that the stop and tear-down begun by handleRenderError() do not run
        // under this mutex.
        lock.unlock();
        wxLogError("Failed to init mpvClient render context!");
        handleRenderError();
        return;
    }
    mpv_render_context_set_update_callback(m_renderCtx, &MPVPlayer::onRenderUpdate, this);
    // Set last, because renderConditions() reads it without the lock and must not report a context
    // that is half set up.
    m_renderContextCreated = true;
}

void MPVPlayer::destroyRenderContext()
{
    if (!m_renderContextCreated) {
        return;
    }
    // renderFrame() holds this mutex while it draws, so the context is not freed in the middle of
    // a frame.
    std::lock_guard lock(m_renderContextMutex);
    if (m_renderCtx) {
        mpv_render_context_free(m_renderCtx);
        m_renderCtx = nullptr;
    }
    m_renderContextCreated = false;
    m_videoTrackSelected = false;
}

void MPVPlayer::handleRenderError()
{
    // The first error alone stops playback and sends the event. The flag also makes
    // canRenderVideo() false, so other render threads and later enable calls give up.
    if (!m_errorOccurred.exchange(true)) {
        stop();
        disableVideoOutput();
        sendEvent(PLAYBACK_ERROR, PlaybackError::RENDER);
    }
}

void MPVPlayer::detectVideoResolution()
{
    if (!m_hasVideoTrack || m_videoSizeKnown) {
        return;
    }
    // Several render threads may arrive at once. One measures; the others return without waiting
    // and skip their frame if the size is still unknown.
    std::unique_lock lock(m_resolutionMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (mpv_handle* client = m_mpvClient) {
        if (mpv_get_property(client, "width", MPV_FORMAT_INT64, &width) < 0) {
            width = 0;
        }
        if (mpv_get_property(client, "height", MPV_FORMAT_INT64, &height) < 0) {
            height = 0;
        }
    }
    m_videoWidth = static_cast<int>(width);
    m_videoHeight = static_cast<int>(height);
    const auto [renderWidth, renderHeight] = getRenderSize();
    // A render size of -1 by -1 stands for the video's own size. Otherwise the width is kept and
    // the height fitted to it: width 640 for a 1920 by 1080 video gives 640 * 1080 / 1920 = 360.
    if (renderWidth == -1 && renderHeight == -1) {
        m_renderSize = MediaSupport::packSize(m_videoWidth, m_videoHeight);
    } else {
        // A width of 0 would divide by zero. The fitted height 0 makes renderFrame() return
        // without drawing.
        const int fitted = width == 0
                               ? 0
                               : static_cast<int>(std::lround(static_cast<double>(renderWidth) *
                                                              static_cast<double>(height) /
                                                              static_cast<double>(width)));
        m_renderSize = MediaSupport::packSize(renderWidth, fitted);
    }
    m_videoSizeKnown = true;
    notify(PlayerEvent::VIDEO_RESOLUTION_CHANGED);
}

// Returns true once a thread has been started; whether it produces a frame is not known here.
bool MPVPlayer::render()
{
    detectVideoResolution();
    if (!renderConditions()) {
        return false;
    }
    if (m_activeRenderThreads >= static_cast<int>(getMaxRenderThreads())) {
        return false;  // every render thread is busy: skip this frame
    }
    // Counted before the thread starts, so the tear-down never misses a starting thread.
    ++m_activeRenderThreads;
    try {
        // Detached, so m_activeRenderThreads is what tells how many are still at work.
        SafeThread::create("MPVPlayer(" + m_name + ")::render", &MPVPlayer::renderThreadFunc, this)
            .detach();
    } catch (const std::system_error& error) {
        wxLogWarning("Render thread not started: %s", error.what());
        std::lock_guard lock(m_renderThreadsMutex);
        // No thread will run renderThreadFunc(), so the count is taken back here.
        --m_activeRenderThreads;
        m_renderThreadsDone.notify_all();
        return false;
    }
    return true;
}

void MPVPlayer::renderThreadFunc()
{
    renderContext();
    // The count drops and the signal is sent under the mutex, so a waiter that holds it while
    // testing the count cannot miss the change.
    std::lock_guard lock(m_renderThreadsMutex);
    if (--m_activeRenderThreads == 0) {
        m_renderThreadsDone.notify_all();
    }
}

void MPVPlayer::renderContext()
{
    // One deadline covers the waiting in this thread, however many frames it draws.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_waitForRenderContextMs);
    const bool paused = m_paused && !m_renderLoopRunning;
    // A resize while paused redraws the current frame at once, since no new one need come. A first
    // frame, or one expected while paused without a resize, is waited for.
    const bool waitForFrame = m_firstRenderPending || (!m_renderSizeChanged && paused);
    bool rendered = renderFrame(waitForFrame, deadline);
    // Paused, nothing else renders: a seek may first redraw the old frame and bring the new one
    // a moment later, so frames keep coming until the wait is over.
    while (rendered && paused && m_paused && std::chrono::steady_clock::now() < deadline) {
        rendered = renderFrame(true, deadline);
    }
}

bool MPVPlayer::renderFrame(bool waitForFrame, std::chrono::steady_clock::time_point deadline)
{
    if (!renderConditions()) {
        return false;
    }
    std::unique_lock ctxLock(m_renderContextMutex);
    if (!renderConditions() || !m_renderCtx) {
        return false;
    }
    // Taken under the context's lock: a frame of a context that was freed meanwhile is dropped.
    const std::uint64_t generation = m_frameGeneration;
    auto update = [this] {
        {
            std::lock_guard lock(m_updateMutex);
            // Cleared before the engine is asked, so a callback that fires during the call leaves
            // the flag set for the next wait.
            m_updatePending = false;
        }
        return mpv_render_context_update(m_renderCtx);
    };
    std::uint64_t flags = update();
    if (waitForFrame) {
        // A paused engine draws the first frame (or the frame after a seek) a little later.
        while (!(flags & MPV_RENDER_UPDATE_FRAME) && std::chrono::steady_clock::now() < deadline) {
            std::unique_lock lock(m_updateMutex);
            // Waits in slices of at most 100 ms, so the engine is asked again even when no signal
            // arrives.
            m_updateSignal.wait_until(lock,
                                      std::min(deadline, std::chrono::steady_clock::now() +
                                                             std::chrono::milliseconds(100)),
                                      [this] { return m_updatePending; });
            lock.unlock();
            flags = update();
        }
    }
    const bool newFrame = (flags & MPV_RENDER_UPDATE_FRAME) != 0;
    // Without a new frame, drawing is worthwhile just to show an earlier one at a changed size.
    if (!(newFrame || (!m_firstRenderPending && m_renderSizeChanged))) {
        return false;
    }
    m_renderSizeChanged = false;
    m_firstRenderPending = false;
    // The count includes this thread. With a limit of 4 the check starts at 3 active threads.
    if (m_activeRenderThreads >= static_cast<int>(getMaxRenderThreads()) - 1) {
        std::lock_guard lock(warningMutex);
        const auto now = std::chrono::steady_clock::now();
        // The first overload just starts the clock; a warning is posted if one is seen at least 5
        // s later.
        if (!lastWarning) {
            lastWarning = now;
        } else if (now - *lastWarning >= std::chrono::seconds(5)) {
            postLog("Performance: the system may be overloaded. All render threads are busy.",
                    wxLOG_Warning);
            lastWarning = now;
        }
    }
    const auto [width, height] = getRenderSize();
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The cast makes the product run in size_t instead of int. The engine writes four bytes per
    // pixel, so 640 by 360 takes 921600 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    int size[2] = {width, height};
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int result = mpv_render_context_render(m_renderCtx, params);
    // Released before handleRenderError(), whose tear-down takes this mutex in
    // destroyRenderContext(). The conversion below also no longer holds up other render threads.
    ctxLock.unlock();
    if (result < 0) {
        wxLogError("Failed to render context with error code %i", result);
        handleRenderError();
        return false;
    }
    {
        std::lock_guard lock(m_back.mutex);
        if (generation != m_frameGeneration) {
            return false;  // the video was switched off while this frame was rendered
        }
        // The fourth byte of each pixel is padding and is dropped, so 640 by 360 shrinks to 691200
        // bytes.
        m_back.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        const unsigned char* from = pixels.data();
        unsigned char* to = m_back.rgb.data();
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to += 3;
            from += 4;
        }
        m_back.width = width;
        m_back.height = height;
        m_back.valid = true;
        // Set under the back buffer's mutex, under which withFrontFrame() clears it, so a frame
        // stored around a swap is not overlooked.
        m_newFrameAvailable = true;
        m_videoRendered = true;
        m_frameShown = true;
    }
    drawFrame();
    return true;
}

// The frame passed to paint is valid during the call alone, and is null when there is nothing to
// show.
void MPVPlayer::withFrontFrame(const std::function<void(const FrameBuffer*)>& paint)
{
    if (m_newFrameAvailable) {
        // scoped_lock takes both mutexes without risk of deadlock. Swapping avoids copying the
        // pixels and gives the old front memory to the next back frame.
        std::scoped_lock lock(m_front.mutex, m_back.mutex);
        if (m_back.valid) {
            std::swap(m_front.rgb, m_back.rgb);
            std::swap(m_front.width, m_back.width);
            std::swap(m_front.height, m_back.height);
            std::swap(m_front.valid, m_back.valid);
            m_newFrameAvailable = false;
        }
    }
    // Painting holds just the front mutex, so render threads can fill the back buffer meanwhile.
    std::lock_guard lock(m_front.mutex);
    paint(m_front.valid ? &m_front : nullptr);
}

void MPVPlayer::clearFrameBuffers()
{
    // Before the back buffer's clear: a render thread that stores its frame after that clear
    // sees the new generation and drops the frame.
    ++m_frameGeneration;
    m_front.clear();
    m_back.clear();
    m_newFrameAvailable = false;
}

void MPVPlayer::startRenderLoop()
{
    if (m_renderLoopRunning || !renderConditions()) {
        return;
    }
    // If another thread is starting or stopping the loop, this call gives up instead of waiting.
    std::unique_lock lock(m_renderLoopMutex, std::try_to_lock);
    if (!lock.owns_lock() || m_renderLoopRunning || !renderConditions()) {
        return;
    }
    // A loop that was told to stop may still be finishing; its thread must be joined before the
    // object is assigned again.
    if (m_renderLoopThread.joinable()) {
        m_renderLoopThread.join();
    }
    // Set before the thread starts, because renderLoop() ends at once when the flag is false.
    m_renderLoopRunning = true;
    m_renderLoopThread = SafeThread::create("MPVPlayer(" + m_name + ")r::startRenderLoop",
                                            &MPVPlayer::renderLoop, this);
}

void MPVPlayer::stopRenderLoop()
{
    if (!m_renderLoopRunning) {
        return;
    }
    std::unique_lock lock(m_renderLoopMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return;  // another thread starts or stops it
    }
    m_renderLoopRunning = false;
    if (m_renderLoopThread.joinable()) {
        // Waits for the render() call and the sleep in progress, so it can take about one frame
        // period. It must not run on the loop's own thread.
        m_renderLoopThread.join();
    }
}

void MPVPlayer::renderLoop()
{
    // Whole microseconds, so 25 frames per second give 40000 and 30 give 33333. m_renderFps must
    // not be 0.
    const auto period = std::chrono::microseconds(1000000 / m_renderFps);
    while (m_renderLoopRunning) {
        // Starts a thread and returns, so a slow frame does not delay the next turn of the loop.
        render();
        std::this_thread::sleep_for(period);
    }
}

// Called on position changes, also while the regular render loop is not running.
void MPVPlayer::videoUpkeep()
{
    if (!m_videoParamsKnown) {
        return;
    }
    if (m_videoOutputEnabled) {
        if (m_paused) {
            render();  // a seek while paused shows the new frame
        }
        return;
    }
    if (!m_frameShown) {
        render();
    } else {
        // A frame has been shown although the output is off, so the context is released.
        destroyRenderContext();
    }
}
