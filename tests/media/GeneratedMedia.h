#pragma once

// Tiny media files made by the tests themselves.

#include <boost/filesystem/path.hpp>
#include <wx/app.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace generated {

inline void put16(std::ofstream& out, std::uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
inline void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

/// A 16-bit mono WAV with a 440 Hz tone.
inline void writeWavTone(const boost::filesystem::path& path, double seconds, int rate = 32000)
{
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path.string(), std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2 * M_PI * 440.0 * i / rate) * 12000.0;
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

/// A Y4M video (4:2:0, 25 fps) of a white bar moving right on black, `frames` frames long.
inline void writeY4mBar(const boost::filesystem::path& path, int width, int height, int frames)
{
    std::ofstream out(path.string(), std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
    const std::string chroma(static_cast<std::size_t>(width / 2 * (height / 2)) * 2, '\x80');
    for (int f = 0; f < frames; ++f) {
        out << "FRAME\n";
        const int barStart = (f * 4) % width;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                out.put(x >= barStart && x < barStart + width / 8 ? '\xEB' : '\x10');
            }
        }
        out.write(chroma.data(), static_cast<std::streamsize>(chroma.size()));
    }
}

/// A file of random bytes (a fixed seed: the same bytes every run).
inline void writeRandomBytes(const boost::filesystem::path& path, std::size_t size)
{
    std::mt19937 random(4711);
    std::ofstream out(path.string(), std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) {
        out.put(static_cast<char>(random() & 0xFF));
    }
}

/// Delivers queued events until `done` holds; false when it did not within `limit`.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    return true;
}

}  // namespace generated
