/*
 * Runs one background thread that drains the engine's event queue and turns what it finds into
 * player state, wx events and error reports. mpvEventLoop() hands events to handleMpvEvent(),
 * which picks a handler by kind, so the handlers run one after another on that thread. Text shared
 * with other threads, such as the last path and the last error, is guarded by m_stateMutex, while
 * log lines are queued to the event handler and written by onLogMessage(). PCM conversion uses the
 * same handlers; m_creatingPcmFile selects its branches.
 */
#include "media/MPVPlayer.h"

#include "utils/SafeThread.h"

#include <mpv/client.h>

#include <boost/format.hpp>
#include <wx/log.h>

#include <cstring>
#include <string_view>

namespace {

// A null text counts as no match, so log fields can be passed unchecked.
bool contains(const char* text, const char* part)
{
    return text && std::strstr(text, part) != nullptr;
}

// Maps an engine log message to a PlaybackError code. Both strings are tested as substrings, and
// both must match.
struct ErrorRule {
    const char* prefix;
    const char* text;
    int code;
};

// Engine log messages of builds that log their failures, in matching order.
constexpr ErrorRule ERROR_RULES[] = {
    {"stream", "Failed to open", PlaybackError::NOT_FOUND},
    {"file", "No such file or directory", PlaybackError::NOT_FOUND},
    {"file", "Cannot open file", PlaybackError::NOT_FOUND},
    {"cplayer", "Failed to recognize file format", PlaybackError::FORMAT},
    {"file", "Permission denied", PlaybackError::PERMISSION},
};

// Tag sent with the asynchronous reload command. The reply carries the same number, by which
// handleMpvEvent() recognises it.
constexpr int ID_CMD_AO_RELOAD = 1;

}  // namespace

// Null arguments are treated as empty text. The prefixes "ao" and "ao/pulse" match, "aout" does
// not; with another prefix the text itself must name the audio device failure.
bool isSoundDeviceFailure(const char* prefix, const char* text)
{
    // The audio outputs ("ao/alsa", "ao/pulse", ...) report why they failed to open; the player
    // then goes on without sound.
    const std::string_view from = prefix != nullptr ? prefix : "";
    const std::string_view what = text != nullptr ? text : "";
    return from == "ao" || from.rfind("ao/", 0) == 0 ||
           what.find("Could not open/initialize audio device") != std::string_view::npos;
}

void MPVPlayer::startEventLoop()
{
    // The flag is tested twice: here to return without locking, and again under the lock because
    // another thread may have started the loop in between.
    if (m_eventLoopRunning) {
        return;
    }
    std::lock_guard lock(m_eventLoopMutex);
    if (m_eventLoopRunning) {
        return;
    }
    if (m_eventLoopThread.joinable()) {
        m_eventLoopThread.join();  // a loop that ended on the engine's shutdown
    }
    // Set before the thread exists, because mpvEventLoop() returns at once when it finds the flag
    // false.
    m_eventLoopRunning = true;
    m_eventLoopThread = SafeThread::create("MPVPlayer(" + m_name + ")::startEventLoop",
                                           &MPVPlayer::mpvEventLoop, this);
}

// Must not run on the event loop's own thread, since it joins that thread. The flag is cleared
// before the wake-up so that the woken loop sees the change.
void MPVPlayer::stopEventLoop()
{
    m_eventLoopRunning = false;
    if (mpv_handle* client = m_mpvClient) {
        mpv_wakeup(client);
    }
    std::lock_guard lock(m_eventLoopMutex);
    if (m_eventLoopThread.joinable()) {
        m_eventLoopThread.join();
    }
}

void MPVPlayer::mpvEventLoop()
{
    mpv_handle* client = m_mpvClient;
    if (!m_eventLoopRunning || !client) {
        return;
    }
    while (m_eventLoopRunning) {
        // The short timeout lets the loop look at its flag and at the decode progress about every
        // 10 ms when no event comes. The event belongs to the engine and is valid until the next
        // mpv_wait_event() on this handle, so handlers must copy what they keep.
        mpv_event* event = mpv_wait_event(client, 0.01);
        if (event->event_id == MPV_EVENT_SHUTDOWN) {
            break;
        }
        if (m_creatingPcmFile && m_pcmDecoding) {
            updateDecodeProgress();
        }
        // Empties the queue with a zero timeout before waiting again, so decode progress is read
        // once per batch, not per event.
        while (event->event_id != MPV_EVENT_NONE) {
            handleMpvEvent(event);
            if (!m_eventLoopRunning) {
                break;
            }
            event = mpv_wait_event(client, 0);
            if (event->event_id == MPV_EVENT_SHUTDOWN) {
                return;
            }
        }
    }
}

void MPVPlayer::handleMpvEvent(mpv_event* event)
{
    switch (event->event_id) {
    case MPV_EVENT_LOG_MESSAGE:
        if (event->data) {
            handleLogMessage(event);
        }
        break;
    case MPV_EVENT_COMMAND_REPLY:
        if (event->reply_userdata == ID_CMD_AO_RELOAD) {
            if (event->error == 0) {
                // aoLost() may have switched the video off, so it is switched on again here.
                // Nothing in this branch resumes the playback that aoLost() paused.
                m_aoAvailable = true;
                if (m_active && m_videoEnabled) {
                    enableVideoOutput();
                }
            } else {
                // Keeps the device marked as lost; if it was marked already, aoLost() does nothing
                // more.
                aoLost();
            }
        }
        break;
    case MPV_EVENT_END_FILE:
        handleEndOfFile(event);
        break;
    case MPV_EVENT_FILE_LOADED:
        afterMediaLoaded();
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event);
        break;
    default:
        break;
    }
}

// Errors return early, so END_REACHED is set just for an end without an error code.
void MPVPlayer::handleEndOfFile(mpv_event* event)
{
    const auto* endFile = static_cast<mpv_event_end_file*>(event->data);
    const bool reasonIsError = endFile && endFile->reason == MPV_END_FILE_REASON_ERROR;
    std::string path;
    {
        std::lock_guard lock(m_stateMutex);
        path = m_lastPath.value_or("");
    }
    const std::optional<int> code =
        errorCodeForEndOfFile(reasonIsError, endFile ? endFile->error : 0, path);
    if (code && endFile->error == MPV_ERROR_VO_INIT_FAILED) {
        // The video cannot be shown: a video error, not an unplayable recording.
        setLastError(std::string("end of file: ") + mpv_error_string(endFile->error));
        handleRenderError();
        return;
    }
    if (code) {
        setLastError(std::string("end of file: ") + mpv_error_string(endFile->error));
        if (m_creatingPcmFile) {
            // Cleared first, so that the event loop stops computing decode progress for a failed
            // conversion.
            m_pcmDecoding = false;
            handlePCMCreationError(
                std::string("Decoding failed: ") + mpv_error_string(endFile->error), path);
            return;
        }
        raiseError(*code);
        return;
    }
    // An end without an error completes a running conversion, which then goes on to END_REACHED
    // like normal playback.
    if (m_creatingPcmFile) {
        finishPCMCreation();
    }
    setMediaState(MediaState::END_REACHED);
    sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::END_REACHED));
}

void MPVPlayer::afterMediaLoaded()
{
    if (!m_creatingPcmFile) {
        std::int64_t track = 0;
        mpv_handle* client = m_mpvClient;
        // With no video track selected, "vid" has no integer value, so a failed read means there
        // is no video.
        const bool read =
            client && mpv_get_property(client, "vid", MPV_FORMAT_INT64, &track) >= 0 && track > 0;
        m_hasVideoTrack = read;
        m_videoTrackSelected = read;
        setPosition(0);
        // The length is known once the file is loaded, but its property change may come a
        // little after this event: a synchronous open returns on the loaded flag, and its
        // caller reads the length at once.
        double seconds = 0;
        if (client && mpv_get_property(client, "duration", MPV_FORMAT_DOUBLE, &seconds) >= 0 &&
            seconds >= 0) {
            // Whole milliseconds, with the rest cut off: 12.3456 s gives 12345.
            m_length = static_cast<std::int64_t>(seconds * 1000);
        }
    }
    m_mediaLoaded = true;
    setMediaState(MediaState::LOADED);
    sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
}

void MPVPlayer::handlePropertyChange(mpv_event* event)
{
    const auto* property = static_cast<mpv_event_property*>(event->data);
    // Data is null while a property has no value.
    if (!property || !property->name || !property->data) {
        return;
    }
    const std::string name = property->name;
    // The format decides how the data may be cast, so it is tested before the name.
    if (property->format == MPV_FORMAT_DOUBLE) {
        const double seconds = *static_cast<double*>(property->data);
        if (name == "duration") {
            m_length = static_cast<std::int64_t>(seconds * 1000);
            if (m_length >= 0) {
                sendEvent(PLAYBACK_LENGTH_CHANGED, -1);
            }
        } else if (name == "time-pos") {
            m_position = static_cast<std::int64_t>(seconds * 1000);
            if (m_position >= 0) {
                videoUpkeep();
                sendEvent(PLAYBACK_POSITION_CHANGED, -1);
            }
        }
    } else if (property->format == MPV_FORMAT_FLAG) {
        const bool value = *static_cast<int*>(property->data) != 0;
        if (name == "eof-reached") {
            // A change back to false is ignored.
            if (value) {
                updateMediaState();
                sendEvent(PLAYBACK_END_REACHED, -1);
            }
        } else if (name == "pause") {
            m_paused = value;
            updateMediaState();
        } else if (name == "stop") {
            m_stopped = value;
            updateMediaState();
        } else if (name == "idle-active") {
            m_idle = value;
        }
    } else if (property->format == MPV_FORMAT_INT64 && name == "video-params/rotate") {
        onVideoRotation(*static_cast<std::int64_t*>(property->data));
    } else if (property->format == MPV_FORMAT_NODE && name == "audio-device-list" &&
               m_audioDeviceLostHandling) {
        const auto* node = static_cast<mpv_node*>(property->data);
        // While the output is lost, a changed list with at least one device is a chance to reopen
        // it. The command is asynchronous so that the event loop does not block; its reply comes
        // back through handleMpvEvent().
        if (!m_aoAvailable && m_mediaLoaded && node->format == MPV_FORMAT_NODE_ARRAY &&
            node->u.list && node->u.list->num > 0) {
            if (mpv_handle* client = m_mpvClient) {
                const char* args[] = {"ao-reload", nullptr};
                mpv_command_async(client, ID_CMD_AO_RELOAD, args);
            }
        }
    }
}

void MPVPlayer::onVideoRotation(std::int64_t degrees)
{
    // The angle is stored before m_rotationKnown, because canRenderVideo() tests that flag before
    // it looks at the angle. Without m_videoParamsKnown, enableVideoOutput() returns at once.
    m_videoRotation = degrees;
    m_rotationKnown = true;
    m_videoParamsKnown = true;
    if (degrees != 0 && m_hasVideoPanel && m_hasVideoTrack) {
        handleRenderError();  // rotated video cannot be shown, also when it shows already
    } else if (m_active && m_videoEnabled) {
        enableVideoOutput();
    }
}

void MPVPlayer::handleLogMessage(mpv_event* event)
{
    const auto* message = static_cast<mpv_event_log_message*>(event->data);
    std::string lastPath;
    {
        std::lock_guard lock(m_stateMutex);
        lastPath = m_lastPath.value_or("n/a");
    }
    const std::string form =
        (boost::format("MPV EVENT {lastPath: %1%, level: %2%, prefix: %3%, "
                       "text: %4%}") %
         lastPath % (message->level ? message->level : "") %
         (message->prefix ? message->prefix : "") % (message->text ? message->text : ""))
            .str();
    // Device loss is recognised before the level filter, so these messages count at whatever level
    // they are logged.
    if (contains(message->text, "There are no playback devices available") ||
        contains(message->text, "Error feeding audio: AUDCLNT_E_DEVICE_INVALIDATED")) {
        aoLost();
        setLastError(form);
        return;
    }
    if (message->log_level != MPV_LOG_LEVEL_ERROR || getMediaState() == MediaState::ERROR) {
        return;
    }
    if (contains(message->prefix, "main") && contains(message->text, "Too many events queued")) {
        postLog(form, wxLOG_Message);
        return;
    }
    setLastError(form);
    if (isSoundDeviceFailure(message->prefix, message->text)) {
        // exchange() lets the first failure alone send the event, since several outputs can fail
        // in a row. The return below keeps missing sound from being raised as a playback failure
        // by the rules.
        if (!m_noSoundReported.exchange(true)) {
            sendEvent(PLAYBACK_ERROR, PlaybackError::NO_SOUND);
        }
        return;
    }
    // The first matching rule wins. A message that matches none is kept as the last error and
    // raises nothing.
    for (const ErrorRule& rule : ERROR_RULES) {
        if (contains(message->prefix, rule.prefix) && contains(message->text, rule.text)) {
            raiseError(rule.code);
            return;
        }
    }
}

void MPVPlayer::setLastError(const std::string& message)
{
    const int count = ++m_errorCount;
    {
        std::lock_guard lock(m_stateMutex);
        m_lastError = message;
    }
    // The ninth message is still posted, the tenth is just stored, so a failing stream cannot
    // flood the log.
    if (count <= 9) {
        postLog(message, wxLOG_Message);
    }
}

void MPVPlayer::aoLost()
{
    // exchange() makes a loss take effect once, until a successful reload sets the flag again. The
    // flag drops even when device-loss handling is off; playback is then left alone.
    if (m_aoAvailable.exchange(false) && m_audioDeviceLostHandling) {
        pause();
        disableVideoOutput();
    }
}

// Can be called from the worker threads: QueueEvent() is made for use across threads and takes
// ownership of the event. The log level travels as the event's integer.
void MPVPlayer::postLog(const std::string& text, unsigned long level)
{
    auto* event = new wxThreadEvent(MPV_LOG_MESSAGE, wxID_ANY);
    event->SetString(wxString::FromUTF8(text));
    event->SetInt(static_cast<int>(level));
    getEvtHandler()->QueueEvent(event);
}

void MPVPlayer::onLogMessage(wxThreadEvent& event)
{
    // Passed through "%s", so percent signs in a message are not read as format codes.
    wxLogGeneric(static_cast<wxLogLevel>(event.GetInt()), "%s", event.GetString());
}
