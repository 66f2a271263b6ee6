#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct hid_device_;

/// The HID calls the foot switch makes, so that tests can stand in for the system's devices.
/// The system implementation calls HIDAPI (hidraw backend); its meanings are HIDAPI's.
class HidApi {
public:
    /// One enumerated device.
    struct DeviceEntry {
        std::string path;
        unsigned short releaseNumber = 0;
        unsigned short vendorId = 0;
        unsigned short productId = 0;
    };

    virtual ~HidApi() = default;
    /// 0 on success.
    virtual int init() = 0;
    /// The devices of `vendor`:`product` (freed at once), 0 matching any; none when HIDAPI
    /// returned no list.
    virtual std::optional<std::vector<DeviceEntry>> enumerate(unsigned short vendor,
                                                              unsigned short product) = 0;
    /// The opened device, or null.
    virtual hid_device_* openPath(const std::string& path) = 0;
    /// The last error text of `device` (null: of the library); empty when none.
    virtual std::wstring error(hid_device_* device) = 0;
    virtual int setNonblocking(hid_device_* device, int nonblock) = 0;
    /// Bytes read, 0 when no report waits, below 0 on failure.
    virtual int read(hid_device_* device, unsigned char* data, std::size_t length) = 0;
    /// Bytes written, below 0 on failure.
    virtual int write(hid_device_* device, const unsigned char* data, std::size_t length) = 0;
    virtual void close(hid_device_* device) = 0;
    virtual int exit() = 0;

    /// The implementation over the system's HIDAPI.
    static std::unique_ptr<HidApi> createSystemHidApi();
};
