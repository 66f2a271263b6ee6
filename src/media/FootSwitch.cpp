#include "media/FootSwitch.h"

#include "utils/Definitions.h"

#include <wx/log.h>

namespace {

constexpr int ANY_RELEASE = -1;
constexpr int CLEWARE_VENDOR = 0x0D50;
constexpr std::size_t REPORT_SIZE = 256;

FootSwitch::FootswitchHandle row(int vendor, int product, int minRelease, const char* name,
                                 bool readable, std::array<FootSwitch::Slot, 4> slots)
{
    FootSwitch::FootswitchHandle handle;
    handle.vendorId = vendor;
    handle.productId = product;
    handle.minRelease = minRelease;
    handle.name = name;
    handle.readable = readable;
    handle.slots = slots;
    return handle;
}

}  // namespace

FootSwitchActionObserveable::FootSwitchActionObserveable() : RegistryActionObserveable(3)
{
}

FootSwitchActionObserveable::~FootSwitchActionObserveable() = default;

void FootSwitchActionObserveable::notifyFootSwitchAction(FootSwitchAction action)
{
    notify(action, FootSwitchActionSlotData{this});
}

std::vector<FootSwitch::FootswitchHandle> FootSwitch::deviceTable()
{
    using S = Slot;
    const S no{};
    return {
        row(0x05F3, 0x00FF, ANY_RELEASE, "VEC - OFFICE", true, {S{0, 1}, S{0, 4}, S{0, 2}, no}),
        row(0x05F3, 0x00F7, ANY_RELEASE, "VEC - SCIENCEII", true, {no, no, S{0, 2}, no}),
        row(0x07B4, 0x0218, ANY_RELEASE, "OLYMPUS - RS-28", true, {S{2, 1}, S{2, 4}, S{2, 2}, no}),
        row(0x07B4, 0x025F, ANY_RELEASE, "OLYMPUS - RS-31", true,
            {S{2, 4}, S{2, 1}, S{2, 2}, S{3, 2}}),
        row(0x07B4, 0x0294, ANY_RELEASE, "OLYMPUS - RS-31H", true,
            {S{1, 8}, S{1, 4}, S{1, 64}, S{1, 16}}),
        row(0x0911, 0x1844, 0x0303, "PHILIPS - ACC2310", true, {S{0, 1}, S{0, 2}, S{0, 4}, no}),
        row(0x0911, 0x091A, 0x0303, "PHILIPS - ACC2330", true,
            {S{0, 4}, S{0, 1}, S{0, 2}, S{0, 8}}),
        row(0x0911, 0x1844, ANY_RELEASE, "PHILIPS - LFH2310", true,
            {S{0, 1}, S{0, 4}, S{0, 2}, no}),
        row(0x0911, 0x091A, ANY_RELEASE, "PHILIPS - LFH2330", true,
            {S{0, 4}, S{0, 1}, S{0, 2}, S{0, 8}}),
        row(0x0911, 0x184C, ANY_RELEASE, "PHILIPS - LFH5220", true,
            {S{0, 1}, S{0, 2}, S{0, 4}, no}),
        row(0x15D8, 0x0024, ANY_RELEASE, "GRUNDIG - GR540", true, {S{0, 1}, S{0, 2}, S{0, 4}, no}),
        row(0x1130, 0x660C, ANY_RELEASE, "UNKNOWN", false, {no, no, no, no}),
        row(0x0426, 0x3011, ANY_RELEASE, "UNKNOWN", false, {no, no, no, no}),
        row(0x0C45, 0x7403, ANY_RELEASE, "UNKNOWN", false, {no, no, no, no}),
        row(0x0C45, 0x7404, ANY_RELEASE, "UNKNOWN", false, {no, no, no, no}),
        row(CLEWARE_VENDOR, 0x0040, ANY_RELEASE, "CLEWARE - Q7-Footswitch", true,
            {no, no, S{0, 129}, no}),
    };
}

wxString FootSwitch::FSButtonToKey(FSButton button)
{
    switch (button) {
    case LEFT:
        return PREFID_FS_LEFT_BUTTON;
    case RIGHT:
        return PREFID_FS_RIGHT_BUTTON;
    case MIDDLE:
        return PREFID_FS_MID_BUTTON;
    case FOURTH:
        return PREFID_FS_FOURTH_BUTTON;
    default:
        return wxString();
    }
}

FootSwitch::FootSwitch(std::unique_ptr<HidApi> hid)
    : m_hid(hid ? std::move(hid) : HidApi::createSystemHidApi())
{
    wxLogMessage("FootSwitch created");
}

FootSwitch::~FootSwitch()
{
    wxLogMessage("FootSwitch destroyed");
    destroyTimer();
    closeDevice();
}

void FootSwitch::destroyTimer()
{
    if (m_timer) {
        m_timer->Stop();
        Unbind(wxEVT_TIMER, &FootSwitch::onFootSwitchTest, this);
        m_timer.reset();
    }
}

bool FootSwitch::closeDevice()
{
    if (!m_handle) {
        return false;
    }
    m_hid->close(m_handle->device);
    m_handle.reset();
    m_hid->exit();
    return true;
}

int FootSwitch::getTimerInterval() const
{
    return m_timer && m_timer->IsRunning() ? m_timer->GetInterval() : 0;
}

void FootSwitch::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        if (!m_timer) {
            m_timer = std::make_unique<wxTimer>(this);
            Bind(wxEVT_TIMER, &FootSwitch::onFootSwitchTest, this);
        }
        m_timer->Start(SEARCH_MILLIS);
        wxLogMessage("FootSwitch support enabled");
        return;
    }
    destroyTimer();
    if (closeDevice()) {
        notifyFootSwitchAction(FootSwitchAction::FS_DISCONNECT);
    }
    wxLogMessage("FootSwitch support disabled");
}

void FootSwitch::restartTimer(int millis)
{
    if (m_timer) {
        m_timer->Start(millis);
    }
}

void FootSwitch::onFootSwitchTest(wxTimerEvent&)
{
    if (!m_enabled) {
        return;
    }
    if (!m_handle) {
        search();
        if (!m_handle) {
            return;
        }
    }
    poll();
}

void FootSwitch::search()
{
    const std::vector<FootswitchHandle> table = deviceTable();
    if (m_hid->init() != 0) {
        wxLogError("HID init failed");
        return;
    }
    // One enumeration of every HID device, matched here against the table: each search
    // walks the system's device list once instead of once per known pedal.
    const auto entries = m_hid->enumerate(0, 0);
    if (!entries) {
        const std::wstring error = m_hid->error(nullptr);
        if (error.find(L"Failed") != std::wstring::npos) {
            wxLogError("System error in HID enumeration: %ls", error.c_str());
        }
        return;
    }
    auto handle = std::make_unique<FootswitchHandle>();
    for (const FootswitchHandle& candidate : table) {
        if (handle->device) {
            break;
        }
        for (const HidApi::DeviceEntry& entry : *entries) {
            if (entry.vendorId != candidate.vendorId || entry.productId != candidate.productId) {
                continue;
            }
            if (candidate.minRelease >= 0 && entry.releaseNumber < candidate.minRelease) {
                continue;
            }
            if (hid_device_* device = m_hid->openPath(entry.path)) {
                *handle = candidate;
                handle->device = device;
                break;
            }
            wxLogWarning("hid_open_path failed for %s", entry.path);
            const std::wstring error = m_hid->error(nullptr);
            if (!error.empty()) {
                wxLogError("HID error for %s: %ls", entry.path, error.c_str());
            }
        }
    }
    if (!handle->device) {
        return;
    }
    m_handle = std::move(handle);
    notifyFootSwitchAction(FootSwitchAction::FS_CONNECT);
    restartTimer(POLL_MILLIS);
    if (m_handle) {
        m_hid->setNonblocking(m_handle->device, 1);
        wxLogMessage("Footswitch dectected: %s", m_handle->name);
    }
}

void FootSwitch::poll()
{
    if (!m_handle->readable) {
        return;
    }
    if (m_handle->vendorId == CLEWARE_VENDOR) {
        const unsigned char reset = 3;
        if (m_hid->write(m_handle->device, &reset, 1) < 0) {
            wxLogWarning("Failed to reset old Cleware footswitch");
        }
    }
    unsigned char report[REPORT_SIZE] = {};
    const int read = m_hid->read(m_handle->device, report, REPORT_SIZE);
    if (read > 0) {
        int state = NONE;
        // Tested left, middle, right, fourth: a later match wins.
        static constexpr std::pair<int, int> ORDER[] = {
            {0, LEFT}, {2, MIDDLE}, {1, RIGHT}, {3, FOURTH}};
        for (const auto& [slotIndex, button] : ORDER) {
            const Slot& slot = m_handle->slots[static_cast<std::size_t>(slotIndex)];
            if (slot.byteIndex >= 0 && slot.byteIndex < static_cast<int>(REPORT_SIZE) &&
                slot.byteIndex < read && report[slot.byteIndex] == slot.value) {
                state = button;
            }
        }
        if (state != m_handle->currentButton) {
            m_handle->previousButton = m_handle->currentButton;
            m_handle->currentButton = state;
            notifyFootSwitchAction(FootSwitchAction::FS_BUTTON);
        }
    } else if (read == 0) {
        if (m_continuousEvents) {
            notifyFootSwitchAction(FootSwitchAction::FS_BUTTON);
        }
    } else {
        m_hid->close(m_handle->device);
        m_handle.reset();
        notifyFootSwitchAction(FootSwitchAction::FS_DISCONNECT);
        restartTimer(RESEARCH_MILLIS);
    }
}
