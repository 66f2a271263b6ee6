#include "gui/player/WaveformSlider.h"
#include "gui/player/WaveformView.h"
#include "media/WaveformData.h"

#include <benchmark/benchmark.h>

#include <vector>

// The waveform repaints on every position report while playing. Each paint prepares the view
// window, the play-position column and the visible slice of the scaled values; this measures
// that preparation for one hour of data at every zoom level (target: under 1 ms per paint).

namespace {

constexpr int HOUR_SECONDS = 3600;
constexpr int BAND_WIDTH = 1600;

/// One hour of loudness values, normalized to a 28-pixel band.
const WaveformData& hourOfData()
{
    static const WaveformData data = [] {
        std::vector<signed char> raw(static_cast<std::size_t>(HOUR_SECONDS) *
                                     WaveformData::VALUES_PER_SECOND);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            raw[i] = static_cast<signed char>(-static_cast<int>((i * 7919) % 128));
        }
        WaveformData made(raw, WaveformData::VALUES_PER_SECOND);
        made.normalizeTo(WaveformSlider::normalizationTargetFor(30));
        return made;
    }();
    return data;
}

void BM_WaveformPaintPreparation(benchmark::State& state)
{
    const int zoomIndex = static_cast<int>(state.range(0));
    const int resolution = WaveformSlider::zoomResolutions[zoomIndex];
    WaveformData data = hourOfData();
    data.scale(resolution);
    const long length = HOUR_SECONDS * 1000L;
    long value = 0;
    long checksum = 0;
    for (auto _ : state) {
        // Playback moves on by a position report (about 50 ms) per paint.
        value = (value + 50) % length;
        const WaveformView view =
            WaveformView::compute(BAND_WIDTH, data.getScaledCount(), resolution, value, length, -1);
        const std::vector<signed char> slice =
            data.getScaledData(view.first, view.first + view.count);
        checksum += view.positionX + static_cast<long>(slice.size());
        benchmark::DoNotOptimize(slice.data());
    }
    benchmark::DoNotOptimize(checksum);
    state.SetLabel("zoom " + std::to_string(zoomIndex) + ", " + std::to_string(resolution) +
                   " values/s");
}
BENCHMARK(BM_WaveformPaintPreparation)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

/// A zoom step rescales the normalized hour (not per paint, but felt at every click).
void BM_WaveformZoomRescale(benchmark::State& state)
{
    const int resolution = WaveformSlider::zoomResolutions[static_cast<int>(state.range(0))];
    WaveformData data = hourOfData();
    for (auto _ : state) {
        data.scale(resolution);
        benchmark::DoNotOptimize(data.getScaledCount());
    }
}
BENCHMARK(BM_WaveformZoomRescale)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
