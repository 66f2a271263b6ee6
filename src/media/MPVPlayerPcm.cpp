/*
 * Converts a media file to raw PCM by letting the engine play it into its file-writing audio
 * output. createPCMFileAsync() prepares the engine and starts a worker, which may first read the
 * file through once, then starts the event loop and loads the file. From there the event loop
 * drives updateDecodeProgress() and, at the end of the file, finishPCMCreation() or
 * handlePCMCreationError(). Preloading and decoding share one progress value from 0 to 100, and
 * m_pcmMutex guards the worker's start and end.
 */
#include "media/MPVPlayer.h"

#include "media/MediaSupport.h"
#include "utils/SafeThread.h"

#include <mpv/client.h>

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>

#include <fstream>

namespace {

constexpr std::uint64_t LARGE_FILE_BYTES = 104857600;  // 100 MiB: not worth preloading
constexpr std::size_t PRELOAD_BLOCK = 1048576;

}  // namespace

// Returns false if a worker is still running. Other failures return true and are reported through
// handlePCMCreationError(), so true does not mean that the conversion began.
bool MPVPlayer::createPCMFileAsync(const boost::filesystem::path& mediaPath,
                                   const boost::filesystem::path& pcmPath, int sampleRate)
{
    std::lock_guard lock(m_pcmMutex);
    if (m_pcmThreadRunning) {
        return false;
    }
    // This worker has already cleared its flag and released m_pcmMutex, so joining it with the
    // mutex held cannot deadlock.
    if (m_pcmThread.joinable()) {
        m_pcmThread.join();
    }
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(mediaPath, error) ||
        !MediaSupport::isReadable(mediaPath)) {
        handlePCMCreationError("Access to media file failed", mediaPath);
        return true;
    }
    m_pcmProgress = 0;
    m_lastDecodeProgress = 0;
    m_pcmDecoding = false;
    m_pcmBytesRead = 0;
    m_pcmFileSize = 0;
    m_pcmStartTime = std::chrono::steady_clock::now();
    clear();
    m_creatingPcmFile = true;
    if (!createMPVClient()) {
        handlePCMCreationError("Failed to create MPV client", mediaPath);
        return true;
    }
    mpv_handle* client = m_mpvClient;
    // The output holds bare samples, one unsigned byte each, in one channel and without a header.
    // Ten seconds at a rate of 16000 therefore give 160000 bytes.
    mpv_set_option_string(client, "ao", "pcm");
    mpv_set_option_string(client, "ao-pcm-waveheader", "no");
    mpv_set_option_string(client, "ao-pcm-file", pcmPath.string().c_str());
    mpv_set_option_string(client, "audio-format", "u8");
    mpv_set_option_string(client, "audio-samplerate", std::to_string(sampleRate).c_str());
    mpv_set_option_string(client, "audio-channels", "mono");
    // Reset under m_pcmMutex, which cancelPCMCreation() also holds when it sets the flag, so a
    // cancel meant for this worker is not wiped out.
    m_pcmCancel = false;
    m_pcmThreadRunning = true;
    try {
        m_pcmThread = SafeThread::create(
            "MPVPlayer(" + m_name + ")::createPCMFileAsync",
            [this](boost::filesystem::path path) {
                if (preloadFileForPCMCreation(path)) {
                    // Decoding is flagged and the event loop started before the load, so progress
                    // and load events are handled from the start. The end of decoding is reported
                    // by handleEndOfFile(), not by this worker.
                    m_pcmDecoding = true;
                    startEventLoop();
                    mpvLoadFile(path.string());
                }
                {
                    // Changed under the mutex so that cancelPCMCreation() cannot miss the
                    // notification between its test and its wait.
                    std::lock_guard doneLock(m_pcmMutex);
                    m_pcmThreadRunning = false;
                }
                m_pcmCondition.notify_all();
            },
            mediaPath);
    } catch (const std::system_error& startError) {
        // No worker will clear the flag now; left set, it would make later calls return false.
        m_pcmThreadRunning = false;
        handlePCMCreationError(std::string("Thread not started: ") + startError.what(), mediaPath);
    }
    return true;
}

// Reads the file block by block and discards the bytes, which leaves them in the system's file
// cache for the decoder. Returns false after a reported error and also on a cancel, which is not
// reported as an error.
bool MPVPlayer::preloadFileForPCMCreation(const boost::filesystem::path& path)
{
    m_preloadWeight = 0.3f;
    m_decodeWeight = 0.7f;
    boost::system::error_code error;
    m_pcmFileSize = boost::filesystem::file_size(path, error);
    if (error) {
        handlePCMCreationError("Failed to get file size: " + error.message(), path);
        return false;
    }
    if (m_pcmFileSize >= LARGE_FILE_BYTES) {
        postLog("PCM: Skipping preload for large file (" + std::to_string(m_pcmFileSize / 1048576) +
                    " MB)",
                wxLOG_Message);
        // Decoding then fills the whole progress range instead of the last 70 percent.
        m_preloadWeight = 0.0f;
        m_decodeWeight = 1.0f;
        return true;
    }
    m_pcmBytesRead = 0;
    m_pcmProgress = 0;
    try {
        std::ifstream file(path.string(), std::ios::binary);
        if (!file) {
            handlePCMCreationError("Failed to open file for preloading", path);
            return false;
        }
        std::vector<char> block(PRELOAD_BLOCK);
        float reported = 0;
        // Tested once per block, so a cancel takes effect after at most one more read of 1 MiB.
        while (!m_pcmCancel) {
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            const std::streamsize got = file.gcount();
            // A short last block sets the end and fail bits but still delivers its bytes, so just
            // bad() counts as a read error.
            if (file.bad()) {
                handlePCMCreationError("Error reading file during preloading", path);
                return false;
            }
            m_pcmBytesRead += static_cast<std::uint64_t>(got);
            // An empty file would divide by zero. Half of an 80 MiB file gives 0.5 * 0.3 * 100 =
            // 15.
            if (m_pcmFileSize > 0) {
                m_pcmProgress = static_cast<float>(m_pcmBytesRead) /
                                static_cast<float>(m_pcmFileSize) * m_preloadWeight * 100.0f;
            }
            // Steps of at least two points limit the preload to about 15 events.
            if (m_pcmProgress - reported >= 2.0f) {
                reported = m_pcmProgress;
                sendEvent(PLAYBACK_POSITION_CHANGED, -1);
            }
            if (file.eof() || got == 0) {
                break;
            }
        }
    } catch (const std::exception& exception) {
        handlePCMCreationError(std::string("Exception during file preloading: ") + exception.what(),
                               path);
        return false;
    }
    m_lastDecodeProgress = m_pcmProgress;
    return !m_pcmCancel;
}

void MPVPlayer::updateDecodeProgress()
{
    mpv_handle* client = m_mpvClient;
    double position = 0;
    double duration = 0;
    if (!client || mpv_get_property(client, "time-pos", MPV_FORMAT_DOUBLE, &position) < 0 ||
        mpv_get_property(client, "duration", MPV_FORMAT_DOUBLE, &duration) < 0 || duration <= 0) {
        return;
    }
    // At 30 s of 120 s after a preload this gives 0.25 * 0.7 + 0.3 = 0.475, shown as 47.5; without
    // a preload it gives 25.
    float share =
        static_cast<float>(std::max(position, 0.0) / duration) * m_decodeWeight + m_preloadWeight;
    const float progress = std::min(share, 1.0f) * 100.0f;
    // A lower value is dropped, so the progress does not run backwards, for instance below what
    // the preload reached.
    if (progress >= m_lastDecodeProgress) {
        m_lastDecodeProgress = progress;
        m_pcmProgress = progress;
        sendEvent(PLAYBACK_POSITION_CHANGED, -1);
    }
}

void MPVPlayer::finishPCMCreation()
{
    m_pcmProgress = 100.0f;
    m_pcmDecoding = false;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - m_pcmStartTime)
                            .count();
    postLog("PCM data created in " + std::to_string(millis) + " ms", wxLOG_Message);
    m_creatingPcmFile = false;
    sendEvent(PLAYBACK_POSITION_CHANGED, -1);
}

void MPVPlayer::handlePCMCreationError(const std::string& message,
                                       const boost::filesystem::path& path)
{
    postLog("PCM creation failed: " + message + " (" + path.string() + ")", wxLOG_Error);
    // Cleared before stop(), so that an end of file that follows it is not taken for a finished
    // conversion.
    m_creatingPcmFile = false;
    // The first error alone stops the player, while the error state and its event are repeated on
    // later calls.
    if (!m_errorOccurred.exchange(true)) {
        stop();
        disableVideoOutput();
    }
    setMediaState(MediaState::ERROR);
    sendEvent(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::ERROR));
}

// A cancel takes effect during the preload; decoding that has already begun does not look at this
// flag.
void MPVPlayer::cancelPCMCreation()
{
    std::unique_lock lock(m_pcmMutex);
    if (m_pcmThreadRunning) {
        m_pcmCancel = true;
        if (!m_pcmCondition.wait_for(lock, std::chrono::seconds(5),
                                     [this] { return !m_pcmThreadRunning; })) {
            wxLogWarning("MPVPlayer: timed out waiting for the conversion thread.");
        }
    }
    if (m_pcmThread.joinable()) {
        // The worker needs m_pcmMutex to finish, so joining it with the lock held would deadlock
        // after a timeout. The join itself has no time limit.
        lock.unlock();
        m_pcmThread.join();
    }
}
