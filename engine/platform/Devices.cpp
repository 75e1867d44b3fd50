#include "engine/platform/Devices.h"

namespace engine {

const std::vector<DeviceProfile>& KnownDevices() {
    static const std::vector<DeviceProfile> devices = {
        // A phone at half resolution: the default window.
        {"phone", {540, 1170}, 230.f, {0, 0, 540, 1170}},
        // A tall phone whose notch takes the top 90 pixels.
        {"phone-notch", {1080, 2340}, 409.f, {0, 0, 1080, 2250}},
        {"phone-small", {720, 1280}, 320.f, {0, 0, 720, 1280}},
        {"tablet", {1536, 2048}, 264.f, {0, 0, 1536, 2048}},
        {"tablet-small", {1200, 1920}, 320.f, {0, 0, 1200, 1920}},
    };
    return devices;
}

const DeviceProfile* FindDevice(const std::string& name) {
    for (const auto& d : KnownDevices())
        if (d.name == name) return &d;
    return nullptr;
}

std::string KnownDeviceNames() {
    std::string out;
    for (const auto& d : KnownDevices()) out += (out.empty() ? "" : ", ") + d.name;
    return out;
}

}  // namespace engine
