#pragma once

#include "media/WaveformData.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <boost/filesystem/path.hpp>
#include <wx/event.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

class MPVPlayer;
class WaveformGeneratorEventObserveable;

/// What a waveform notification carries: the generator; listeners ask it for data or progress.
struct WaveformGeneratorEventSlotData {
    WaveformGeneratorEventObserveable* source = nullptr;
};

/// One signal per `WaveformGeneratorEvent`; slots run on the main thread in connection order.
class WaveformGeneratorEventObserveable
    : public RegistryActionObserveable<WaveformGeneratorEvent, WaveformGeneratorEventSlotData> {
public:
    WaveformGeneratorEventObserveable();
    ~WaveformGeneratorEventObserveable() override;
    virtual void notifyWaveformGeneratorEvent(WaveformGeneratorEvent event);
    template <typename T>
    boost::signals2::connection
    connectWaveformGeneratorEvent(WaveformGeneratorEvent event,
                                  SlotResult (T::*member)(WaveformGeneratorEventSlotData),
                                  T* object)
    {
        return connect(event, member, object);
    }
    template <typename T>
    void disconnectWaveformGeneratorEvent(WaveformGeneratorEvent event,
                                          SlotResult (T::*member)(WaveformGeneratorEventSlotData),
                                          T* object)
    {
        disconnect(event, member, object);
    }
};

/// Extracts, caches and announces the waveforms of media files. Each file is converted once per
/// path and size by an extraction player of its own into a private temporary folder; the cache
/// lives as long as the process. Main thread only.
class WaveformGenerator : public WaveformGeneratorEventObserveable, public wxEvtHandler {
public:
    enum class WFJobState { NONE = 0, FAILED = 1, RUNNING = 2 };

    static WaveformGenerator& getInstance();
    /// Runs `cleanup` when the generator was ever created; creates nothing.
    static void cleanupIfCreated();

    /// The cached waveform of the file, or empty data; starts an extraction when there is
    /// neither data nor a job, else writes the running job's state into `state`.
    WaveformData getWaveformData(const std::wstring& mediaPath, WFJobState& state);
    /// The progress of the job of `mediaPath`, 0 when none runs.
    int getWaveformGenerationProgress(const boost::filesystem::path& mediaPath) const;
    /// Ends every job, removing its player and files; the cache stays.
    void cleanup();
    /// Number of running jobs.
    std::size_t getJobCount() const { return m_jobs.size(); }
    /// The temporary folder of the job of `mediaPath`; empty when none runs.
    boost::filesystem::path getJobFolder(const boost::filesystem::path& mediaPath) const;

    ~WaveformGenerator() override;

private:
    /// A media file as the cache knows it: the hash and the path and size it was made of.
    struct Key {
        int hash = 0;
        std::string path;
        std::optional<std::uintmax_t> size;
        bool operator<(const Key& other) const
        {
            return std::tie(hash, path, size) < std::tie(other.hash, other.path, other.size);
        }
    };
    struct Job {
        boost::filesystem::path rawFile;
        boost::filesystem::path mediaPath;
        int progress = 0;
        std::unique_ptr<MPVPlayer> player;
        WFJobState state = WFJobState::RUNNING;
    };

    WaveformGenerator() = default;
    static Key keyOf(const boost::filesystem::path& mediaPath);
    void startGenJob(const boost::filesystem::path& mediaPath, const Key& key);
    void onJobStateChanged(wxThreadEvent& event);
    void onJobProgressChanged(wxThreadEvent& event);
    void finishJobs();
    void endJob(Job& job);

    std::map<Key, Job> m_jobs;
    std::map<Key, WaveformData> m_cache;
};
