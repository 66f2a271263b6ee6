#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

/// A recording's loudness: one raw value (-128 .. 0) per block of 250 PCM bytes, the values
/// mapped onto a logarithmic scale (`normalizeTo`) and reduced to a zoom resolution (`scale`).
class WaveformData {
public:
    static constexpr int VALUES_PER_SECOND = 128;
    static constexpr std::size_t PCM_BLOCK = 250;

    WaveformData() = default;
    WaveformData(std::vector<signed char> raw, int valuesPerSecond);

    /// The raw values of unsigned 8-bit PCM read from `in` (128 is silence): per block of 250
    /// bytes, minus the mean distance from silence. A last, shorter block is averaged over the
    /// bytes it has.
    static std::vector<signed char> reducePcm(std::istream& in);

    bool empty() const { return m_raw.empty(); }
    /// Maps the raw values logarithmically onto 0 .. `target`, keeping their signs.
    void normalizeTo(signed char target);
    /// Reduces the normalized values to `resolution` values per second (group means, truncated).
    void scale(int resolution);
    /// The scaled values from `from` up to `to` (exclusive); an index out of range means the
    /// start or the end.
    std::vector<signed char> getScaledData(int from, int to) const;

    const std::vector<signed char>& getRaw() const { return m_raw; }
    const std::vector<signed char>& getNormalized() const { return m_normalized; }
    /// Number of values at the current resolution.
    int getScaledCount() const { return static_cast<int>(m_scaled.size()); }
    int getResolution() const { return m_resolution; }

private:
    std::vector<signed char> m_raw;
    std::vector<signed char> m_normalized;
    std::vector<signed char> m_scaled;
    int m_valuesPerSecond = VALUES_PER_SECOND;
    int m_resolution = VALUES_PER_SECOND;
};
