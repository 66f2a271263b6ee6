/*
 * Produces waveforms in the background and hands them out from a cache. A request that finds
 * neither data nor a job starts a player that writes raw PCM into a temporary folder; its events
 * refresh the progress or schedule finishJobs, which reduces the file, caches the result and
 * notifies listeners, who then ask again. Jobs and cache share the same key, and m_jobs owns the
 * players and their folders until endJob releases them.
 */
#include "media/WaveformGenerator.h"

#include "media/MPVPlayer.h"
#include "utils/Converter.h"
#include "utils/HashCode.h"

#include <boost/filesystem/operations.hpp>
#include <wx/log.h>

#include <fstream>

namespace {

// At one byte per sample, 32000 / 250 bytes per block gives the 128 values per second that
// WaveformData assumes; change these numbers together.
constexpr int PCM_SAMPLE_RATE = 32000;
// Lets cleanupIfCreated find out whether an instance exists without calling getInstance, which
// would create one.
bool created = false;

/// A new folder only the user can enter, below the system's temporary folder.
boost::filesystem::path makePrivateFolder()
{
    namespace fs = boost::filesystem;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder = fs::temp_directory_path() / fs::unique_path("%%%%-%%%%-%%%%-%%%%");
        boost::system::error_code error;
        // Returns false when the name already exists, so a folder made by someone else is never
        // taken over; the next attempt draws a new name.
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::owner_all, error);
            if (!error) {
                return folder;
            }
            // A folder whose permissions could not be restricted is given up and another name is
            // tried.
            fs::remove(folder, error);
        }
    }
    throw std::runtime_error("No temporary folder for the waveform");
}

// Deletes the whole parent folder with everything in it, so `rawFile` must lie directly in a
// folder from makePrivateFolder. A failure is only logged.
void removeRawFile(const boost::filesystem::path& rawFile)
{
    boost::system::error_code error;
    boost::filesystem::remove_all(rawFile.parent_path(), error);
    if (error) {
        wxLogWarning("Temporary waveform folder not removed: %s (%s)",
                     rawFile.parent_path().string(), error.message());
    }
}

}  // namespace

WaveformGeneratorEventObserveable::WaveformGeneratorEventObserveable()
    : RegistryActionObserveable(3)
{
}

WaveformGeneratorEventObserveable::~WaveformGeneratorEventObserveable() = default;

void WaveformGeneratorEventObserveable::notifyWaveformGeneratorEvent(WaveformGeneratorEvent event)
{
    notify(event, WaveformGeneratorEventSlotData{this});
}

WaveformGenerator& WaveformGenerator::getInstance()
{
    // The instance lives on the heap and is not deleted at exit, so its destructor does not end
    // running jobs then; cleanupIfCreated has to be called for that.
    static WaveformGenerator* instance = [] {
        created = true;
        return new WaveformGenerator();
    }();
    return *instance;
}

void WaveformGenerator::cleanupIfCreated()
{
    if (created) {
        getInstance().cleanup();
    }
}

WaveformGenerator::~WaveformGenerator()
{
    cleanup();
}

// The size is part of the key so that a file replaced by one of another size gets its own
// waveform. If the size cannot be read, it stays unset and the hash covers the path alone.
WaveformGenerator::Key WaveformGenerator::keyOf(const boost::filesystem::path& mediaPath)
{
    Key key;
    key.path = mediaPath.string();
    HashCode hash;
    hash.add(key.path);
    boost::system::error_code error;
    const std::uintmax_t size = boost::filesystem::file_size(mediaPath, error);
    if (!error) {
        key.size = size;
        hash.add(std::to_string(size));
    }
    key.hash = hash.getHashCode();
    return key;
}

WaveformData WaveformGenerator::getWaveformData(const std::wstring& mediaPath, WFJobState& state)
{
    const Key key = keyOf(Converter::wstr2BoostPath(mediaPath));
    if (key.hash == 0) {
        return {};
    }
    if (auto cached = m_cache.find(key); cached != m_cache.end()) {
        return cached->second;
    }
    if (auto job = m_jobs.find(key); job != m_jobs.end()) {
        // The only place that writes `state`: on a cache hit or a newly started job the caller's
        // value stays as it was.
        state = job->second.state;
    } else {
        startGenJob(Converter::wstr2BoostPath(mediaPath), key);
    }
    return {};
}

void WaveformGenerator::startGenJob(const boost::filesystem::path& mediaPath, const Key& key)
{
    if (m_jobs.count(key) != 0) {
        return;
    }
    Job job;
    // Creating the player or the folder may throw; the job is still local then, so nothing is left
    // in m_jobs.
    try {
        job.player = MPVPlayer::createMPVPlayer(nullptr, "WaveformGeneratorPlayer");
        job.player->setVideoEnabled(false);
        job.rawFile = makePrivateFolder() / "converted.raw";
    } catch (const std::exception& error) {
        wxLogError("Waveform extraction not started: %s", error.what());
        return;
    }
    // Bound before the extraction starts, so that its first reports already find a listener.
    job.player->getEvtHandler()->Bind(PLAYBACK_STATE_CHANGED, &WaveformGenerator::onJobStateChanged,
                                      this);
    job.player->getEvtHandler()->Bind(PLAYBACK_POSITION_CHANGED,
                                      &WaveformGenerator::onJobProgressChanged, this);
    if (!job.player->createPCMFileAsync(mediaPath, job.rawFile, PCM_SAMPLE_RATE)) {
        // The job is not in the map yet, so its player and folder must be released here.
        endJob(job);
        return;
    }
    job.mediaPath = mediaPath;
    m_jobs.emplace(key, std::move(job));
}

void WaveformGenerator::onJobProgressChanged(wxThreadEvent&)
{
    // The event does not tell which job it came from, so the progress of all of them is refreshed.
    for (auto& [key, job] : m_jobs) {
        job.progress = job.player->getPCMCreationProgressPercent();
    }
    notifyWaveformGeneratorEvent(WaveformGeneratorEvent::PROCEEDING_PROGRESS);
}

void WaveformGenerator::onJobStateChanged(wxThreadEvent&)
{
    // The handler runs inside the player's own event handler: finish (and destroy the player)
    // after it returned.
    CallAfter(&WaveformGenerator::finishJobs);
}

// Looks at every job because the deferred call names none; a call may find nothing to do when an
// earlier one already finished the job. Entries are erased before listeners are notified, and
// since inserting into a map keeps iterators valid, a listener may request another waveform
// meanwhile.
void WaveformGenerator::finishJobs()
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        Job& job = it->second;
        const MediaState state = job.player->getMediaState();
        if (state == MediaState::ERROR) {
            job.state = WFJobState::FAILED;
            endJob(job);
            it = m_jobs.erase(it);
            // With the job gone and nothing cached, the next request for this file starts a new
            // extraction.
            notifyWaveformGeneratorEvent(WaveformGeneratorEvent::FAILED_TO_GENERATE_DATA);
        } else if (state == MediaState::END_REACHED) {
            // The engine closes the PCM file when it goes: destroy the player before reading.
            job.player->getEvtHandler()->Unbind(PLAYBACK_STATE_CHANGED,
                                                &WaveformGenerator::onJobStateChanged, this);
            job.player->getEvtHandler()->Unbind(PLAYBACK_POSITION_CHANGED,
                                                &WaveformGenerator::onJobProgressChanged, this);
            job.player.reset();
            std::ifstream file(job.rawFile.string(), std::ios::binary);
            // Remembered before reading, because reducePcm reads until the stream fails and `file`
            // would test false afterwards.
            const bool opened = static_cast<bool>(file);
            if (opened) {
                m_cache.emplace(it->first, WaveformData(WaveformData::reducePcm(file),
                                                        WaveformData::VALUES_PER_SECOND));
            }
            // Closed before the folder is removed, since Windows does not delete an open file.
            file.close();
            endJob(job);
            it = m_jobs.erase(it);
            if (opened) {
                notifyWaveformGeneratorEvent(WaveformGeneratorEvent::NEW_WAVEFORM_DATA_AVAILABLE);
            }
        } else {
            ++it;
        }
    }
}

// Also serves jobs that have already lost their player, of which only the folder is left to
// remove. Handlers are unbound first so that nothing clear() reports comes back here, and the
// player goes before the folder it writes to. The map entry is left to the caller.
void WaveformGenerator::endJob(Job& job)
{
    if (job.player) {
        job.player->getEvtHandler()->Unbind(PLAYBACK_STATE_CHANGED,
                                            &WaveformGenerator::onJobStateChanged, this);
        job.player->getEvtHandler()->Unbind(PLAYBACK_POSITION_CHANGED,
                                            &WaveformGenerator::onJobProgressChanged, this);
        job.player->clear();
        job.player.reset();
    }
    if (!job.rawFile.empty()) {
        removeRawFile(job.rawFile);
    }
}

int WaveformGenerator::getWaveformGenerationProgress(const boost::filesystem::path& mediaPath) const
{
    // Searches by path instead of by key, which would need the file's size from disk again.
    for (const auto& [key, job] : m_jobs) {
        if (job.mediaPath == mediaPath) {
            return job.progress;
        }
    }
    return 0;
}

boost::filesystem::path
WaveformGenerator::getJobFolder(const boost::filesystem::path& mediaPath) const
{
    for (const auto& [key, job] : m_jobs) {
        if (job.mediaPath == mediaPath) {
            return job.rawFile.parent_path();
        }
    }
    return {};
}

void WaveformGenerator::cleanup()
{
    for (auto& [key, job] : m_jobs) {
        // endJob does not touch the map, so the loop's iterators stay valid; a finishJobs call
        // still pending then finds no jobs.
        endJob(job);
    }
    m_jobs.clear();
}
