/*
 * Turns PCM bytes into drawable loudness values in stages, each stored apart: raw, normalized,
 * scaled. Each stage reads only the one before it, so normalizeTo must run before scale, and scale
 * again after every normalizeTo, or getScaledData returns nothing or outdated values.
 */
#include "media/WaveformData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

WaveformData::WaveformData(std::vector<signed char> raw, int valuesPerSecond)
    : m_raw(std::move(raw)), m_valuesPerSecond(valuesPerSecond)
{
}

std::vector<signed char> WaveformData::reducePcm(std::istream& in)
{
    std::vector<signed char> values;
    // Read many blocks at a time: one read per 250 bytes would dominate the work.
    std::vector<unsigned char> chunk(PCM_BLOCK * 4096);
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The chunk size is a multiple of PCM_BLOCK, so a block never straddles two full reads;
        // only the end of the input leaves a shorter one.
        for (std::size_t start = 0; start < got; start += PCM_BLOCK) {
            const std::size_t end = std::min(got, start + PCM_BLOCK);
            int sum = 0;
            for (std::size_t i = start; i < end; ++i) {
                const int distance = static_cast<int>(chunk[i]) - 128;
                sum += distance < 0 ? -distance : distance;
            }
            // The mean is stored negated because it can reach 128 (all bytes 0), which a signed
            // char holds only as -128.
            values.push_back(static_cast<signed char>(-(sum / static_cast<int>(end - start))));
        }
    }
    return values;
}

void WaveformData::normalizeTo(signed char target)
{
    int largest = 0;
    for (signed char v : m_raw) {
        largest = std::max(largest, std::abs(static_cast<int>(v)));
    }
    m_normalized.assign(m_raw.size(), 0);
    if (largest == 0 || target <= 0) {
        return;
    }
    const double gain = static_cast<double>(target) / largest;
    const double logTarget = std::log(static_cast<double>(target));
    // Only 129 magnitudes exist: map each once.
    signed char mapped[129];
    for (int magnitude = 0; magnitude <= 128; ++magnitude) {
        const double m = magnitude * gain;
        int result = 0;
        if (m > 1) {
            // With target 100 and largest 50 the gain is 2: a raw -5 gives m = 10, half of log
            // 100, and so about -50. For target 1 the logarithm is 0 and must not be the divisor.
            result = logTarget > 0 ? static_cast<int>(std::log(m) / logTarget * target) : target;
        } else if (m > 0) {
            // Faint sound stays distinguishable from silence, which maps to 0.
            result = 1;
        }
        mapped[magnitude] = static_cast<signed char>(result);
    }
    for (std::size_t i = 0; i < m_raw.size(); ++i) {
        const int v = m_raw[i];
        const signed char r = mapped[std::abs(v)];
        m_normalized[i] = static_cast<signed char>(v < 0 ? -r : r);
    }
}

void WaveformData::scale(int resolution)
{
    m_resolution = resolution;
    m_scaled.clear();
    if (m_normalized.empty() || resolution <= 0) {
        return;
    }
    // At 128 values per second, resolution 32 averages groups of 4; a resolution above 128 divides
    // to 0 and is raised to 1, keeping every value.
    const std::size_t factor =
        std::max<std::size_t>(1, static_cast<std::size_t>(m_valuesPerSecond / resolution));
    m_scaled.reserve(m_normalized.size() / factor + 1);
    for (std::size_t start = 0; start < m_normalized.size(); start += factor) {
        const std::size_t end = std::min(m_normalized.size(), start + factor);
        int sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            sum += m_normalized[i];
        }
        m_scaled.push_back(static_cast<signed char>(sum / static_cast<int>(end - start)));
    }
}

std::vector<signed char> WaveformData::getScaledData(int from, int to) const
{
    const int count = static_cast<int>(m_scaled.size());
    const int first = (from > 0 && from < count) ? from : 0;
    // An end at or before the start also means the end of the data: of 100 values, (40, 30) yields
    // 40 to 99.
    const int last = (to > 0 && to > first && to < count) ? to : count;
    return std::vector<signed char>(m_scaled.begin() + first, m_scaled.begin() + last);
}
