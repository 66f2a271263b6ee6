#pragma once

/// Which stretch of a recording the waveform band shows: one pixel column per scaled value, the
/// play position at the last clicked column (or in the middle), and the view stopping at the end
/// of the media. Plain arithmetic, so that painting and clicks agree and tests need no window.
struct WaveformView {
    int count = 0;      ///< pixel columns used: min(band width, scaled values)
    long spanMs = 0;    ///< media time the band shows
    long startMs = 0;   ///< media time at the band's left edge
    long endMs = 0;     ///< media time at the right edge of the used columns
    int first = 0;      ///< index of the first scaled value shown
    int positionX = 0;  ///< column of the play position, from the band's left edge

    /// `resolution` values per second; `marker` the column of the last click or -1.
    static WaveformView compute(int bandWidth, int scaledValues, int resolution, long value,
                                long maximum, int marker)
    {
        WaveformView view;
        if (resolution <= 0) {
            return view;
        }
        view.count = bandWidth < scaledValues ? bandWidth : scaledValues;
        if (view.count <= 0) {
            view.count = 0;
            return view;
        }
        view.spanMs = static_cast<long>(static_cast<long long>(view.count) * 1000 / resolution);
        const long offset =
            marker >= 0
                ? static_cast<long>(static_cast<long long>(marker) * view.spanMs / view.count)
                : view.spanMs / 2;
        long start = value - offset > 0 ? value - offset : 0;
        if (value + view.spanMs - offset > maximum) {
            start = maximum - view.spanMs;
        }
        view.startMs = start;
        view.endMs = start + view.spanMs;
        view.first = static_cast<int>(static_cast<long long>(resolution) * start / 1000);
        view.positionX =
            static_cast<int>(static_cast<double>(resolution) * (value - start) / 1000.0);
        return view;
    }

    /// The media time of a click at `x` (relative to the band); only meaningful with columns.
    long timeAt(int x) const
    {
        return count > 0 ? startMs + static_cast<long>(static_cast<long long>(x) * spanMs / count)
                         : startMs;
    }
};
