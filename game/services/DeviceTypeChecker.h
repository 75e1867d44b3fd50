#pragma once
// Whether the device is a tablet, from the platform's screen size in pixels and its density.
namespace chowline {

class DeviceTypeChecker {
public:
    DeviceTypeChecker() = delete;

    // A tablet has an aspect (long side / short side, integer division) below 2 and a diagonal
    // above 6.5 inches. Computed afresh on every call. A density of 0 makes the diagonal infinite,
    // so only the aspect decides; a screen without a size is not a tablet.
    static bool isTablet();

private:
    static float DeviceDiagonalSizeInInches();
};

}  // namespace chowline
