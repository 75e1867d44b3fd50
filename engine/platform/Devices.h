#pragma once
// Screen size, density and safe area of the phones and tablets the game can pretend to be.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

struct DeviceProfile {
    std::string name;
    glm::ivec2 size{540, 1170};
    float dpi = 326.f;
    PixelRect safeArea{0, 0, 540, 1170};
};

// The known devices; the first is the default.
const std::vector<DeviceProfile>& KnownDevices();
// The device of that name, or nullptr.
const DeviceProfile* FindDevice(const std::string& name);
// "a, b, c": for error messages and --help.
std::string KnownDeviceNames();

}  // namespace engine
