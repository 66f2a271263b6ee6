/*
 * Times the reduction of an hour of PCM to loudness values and, separately, the normalising and
 * scaling of such values. The first benchmark reads a generated file that a single shared object
 * writes on first use and deletes at exit; the second fills its values in memory and needs no
 * file. Both draw on generators with fixed seeds, so that repeated runs measure the same data.
 */
#include "media/WaveformData.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>

#include <cmath>
#include <fstream>
#include <random>

namespace {

constexpr std::size_t HOUR_OF_PCM = 115200000;  // one hour at 32 kHz, 8-bit mono

/// One hour of a varying tone as raw PCM in a temporary file, read once so it is cached.
class HourOfPcm {
public:
    static HourOfPcm& get()
    {
        static HourOfPcm instance;
        return instance;
    }
    ~HourOfPcm()
    {
        boost::system::error_code error;
        boost::filesystem::remove(path, error);
    }
    boost::filesystem::path path;

private:
    HourOfPcm()
    {
        path = boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("q7-bench-%%%%-%%%%.raw");
        std::ofstream out(path.string(), std::ios::binary);
        std::vector<char> second(32000);
        std::mt19937 random(7);
        // 115200000 / 32000 gives 3600 passes, one for each second of the hour.
        for (std::size_t s = 0; s < HOUR_OF_PCM / second.size(); ++s) {
            const double loudness = static_cast<double>(random() % 100) / 100.0;
            for (std::size_t i = 0; i < second.size(); ++i) {
                // Loudness is at most 0.99, so the offset stays within 118 either way and the
                // sample between 10 and 246, which fits one unsigned byte.
                second[i] = static_cast<char>(
                    128 + static_cast<int>(std::sin(static_cast<double>(i) * 0.0863) * 120 *
                                           loudness));
            }
            out.write(second.data(), static_cast<std::streamsize>(second.size()));
        }
        // Closing flushes the stream; otherwise the read below could miss the end of the file.
        out.close();
        std::ifstream warm(path.string(), std::ios::binary);
        benchmark::DoNotOptimize(WaveformData::reducePcm(warm));
    }
};

// The loudness reduction of one hour of PCM, from a warm file cache.
void BM_ReduceHourOfPcm(benchmark::State& state)
{
    const HourOfPcm& pcm = HourOfPcm::get();
    for (auto _ : state) {
        std::ifstream in(pcm.path.string(), std::ios::binary);
        auto values = WaveformData::reducePcm(in);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ReduceHourOfPcm)->Unit(benchmark::kMillisecond);

// Normalising and scaling the 460,800 values of one hour.
void BM_NormalizeAndScaleHour(benchmark::State& state)
{
    std::vector<signed char> raw(HOUR_OF_PCM / WaveformData::PCM_BLOCK);
    std::mt19937 random(11);
    for (auto& v : raw) {
        // The remainder runs from 0 to 128, so the values run from 0 down to -128, the lowest a
        // signed char holds.
        v = static_cast<signed char>(-static_cast<int>(random() % 129));
    }
    WaveformData data(raw, WaveformData::VALUES_PER_SECOND);
    for (auto _ : state) {
        data.normalizeTo(28);
        data.scale(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(data.getNormalized().data());
    }
}
BENCHMARK(BM_NormalizeAndScaleHour)->Arg(128)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
