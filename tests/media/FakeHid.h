/*
 * Plays a HID backend from memory: a test scripts which devices are plugged, which paths refuse to
 * open and what reads yield, then inspects the counters and the recorded writes. Enumeration
 * filters the plugged map, opening hands out an address inside the fake, and a read consumes one
 * entry of the queue. The handle given to read, write and close is ignored, so open devices share
 * one queue and one set of counters.
 */
#pragma once

#include "media/HidApi.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace footswitchtest {

/// Stands in for the system's HID devices. Tests keep a pointer; the foot switch owns it.
class FakeHid : public HidApi {
public:
    struct Device {
        std::string path;
        unsigned short release = 0;
    };
    /// Plugged devices by vendor and product.
    std::map<std::pair<int, int>, std::vector<Device>> plugged;
    // Paths that openPath refuses with a null handle; enumerate still lists them.
    std::set<std::string> unopenable;
    /// Read results: a report's bytes, or an empty vector for "no report"; -1 entries fail.
    std::deque<std::vector<int>> reads;
    // A failing write is still recorded in writes, so a test can check what was attempted.
    bool failWrites = false;
    int enumerations = 0;
    int inits = 0;
    int exits = 0;
    int closes = 0;
    std::vector<std::vector<unsigned char>> writes;
    // Last value passed to setNonblocking; -1 means it was not called yet.
    int nonblocking = -1;

    void plug(int vendor, int product, const std::string& path, unsigned short release = 0x100)
    {
        plugged[{vendor, product}].push_back({path, release});
    }
    void unplugAll() { plugged.clear(); }

    int init() override
    {
        ++inits;
        return 0;
    }
    std::optional<std::vector<DeviceEntry>> enumerate(unsigned short vendor,
                                                      unsigned short product) override
    {
        ++enumerations;
        std::vector<DeviceEntry> entries;
        // The map is sorted, so entries come by ascending vendor and product, not in plugging
        // order.
        for (const auto& [ids, devices] : plugged) {
            // Zero is a wildcard, as in HIDAPI; (0, 0) lists all that is plugged.
            const bool matches =
                (vendor == 0 || ids.first == vendor) && (product == 0 || ids.second == product);
            for (const Device& d : devices) {
                if (matches) {
                    entries.push_back({d.path, d.release, static_cast<unsigned short>(ids.first),
                                       static_cast<unsigned short>(ids.second)});
                }
            }
        }
        if (entries.empty()) {
            return std::nullopt;  // as HIDAPI, which returns no list when nothing matches
        }
        return entries;
    }
    hid_device_* openPath(const std::string& path) override
    {
        if (unopenable.count(path) != 0) {
            return nullptr;
        }
        opened = path;
        // The handle merely has to be non-null; it points to a member and must not be dereferenced
        // as a device.
        return reinterpret_cast<hid_device_*>(&opened);
    }
    std::wstring error(hid_device_*) override { return L""; }
    int setNonblocking(hid_device_*, int value) override
    {
        nonblocking = value;
        return 0;
    }
    int read(hid_device_*, unsigned char* data, std::size_t length) override
    {
        // A drained queue reads as "no report", so tests may tick on without scripting more.
        if (reads.empty()) {
            return 0;
        }
        std::vector<int> next = reads.front();
        reads.pop_front();
        if (!next.empty() && next.front() < 0) {
            return -1;
        }
        for (std::size_t i = 0; i < next.size() && i < length; ++i) {
            data[i] = static_cast<unsigned char>(next[i]);
        }
        return static_cast<int>(next.size());
    }
    int write(hid_device_*, const unsigned char* data, std::size_t length) override
    {
        writes.emplace_back(data, data + length);
        return failWrites ? -1 : static_cast<int>(length);
    }
    void close(hid_device_*) override { ++closes; }
    int exit() override
    {
        ++exits;
        return 0;
    }
    std::string opened;
};

}  // namespace footswitchtest
