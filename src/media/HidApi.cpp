/*
 * Forwards the `HidApi` calls to the HIDAPI library and turns its C results into C++ values: the
 * linked device list becomes a vector, a nullable text a string. The object keeps no state, so a
 * handle from `openPath` stays the caller's until passed to `close`.
 */
#include "media/HidApi.h"

#include <hidapi/hidapi.h>

namespace {

class SystemHidApi : public HidApi {
public:
    int init() override { return hid_init(); }

    std::optional<std::vector<DeviceEntry>> enumerate(unsigned short vendor,
                                                      unsigned short product) override
    {
        hid_device_info* list = hid_enumerate(vendor, product);
        // HIDAPI returns null both when nothing matches and on failure, so a returned vector holds
        // at least one entry.
        if (!list) {
            return std::nullopt;
        }
        std::vector<DeviceEntry> entries;
        for (hid_device_info* info = list; info; info = info->next) {
            // The path is copied because the list is freed below; a null one becomes empty, as
            // std::string cannot be built from null.
            entries.push_back(DeviceEntry{info->path ? info->path : "", info->release_number,
                                          info->vendor_id, info->product_id});
        }
        hid_free_enumeration(list);
        return entries;
    }

    hid_device_* openPath(const std::string& path) override { return hid_open_path(path.c_str()); }

    std::wstring error(hid_device_* device) override
    {
        const wchar_t* text = hid_error(device);
        return text ? std::wstring(text) : std::wstring();
    }

    int setNonblocking(hid_device_* device, int nonblock) override
    {
        return hid_set_nonblocking(device, nonblock);
    }

    int read(hid_device_* device, unsigned char* data, std::size_t length) override
    {
        return hid_read(device, data, length);
    }

    int write(hid_device_* device, const unsigned char* data, std::size_t length) override
    {
        return hid_write(device, data, length);
    }

    void close(hid_device_* device) override { hid_close(device); }

    int exit() override { return hid_exit(); }
};

}  // namespace

std::unique_ptr<HidApi> HidApi::createSystemHidApi()
{
    return std::make_unique<SystemHidApi>();
}
