#pragma once
// Whether the services run as on a phone or tablet. The ad and analytics SDKs exist only there; on the
// desktop the engine's stand-ins take their place, so a desktop run acts as a device unless a test
// switches that off to see a platform without the SDKs.
namespace Quillo {

class ServicesPlatform {
public:
    // On by default: the desktop stand-ins play the device's SDKs.
    static inline bool standInsActAsDevice = true;

    // A mobile platform, or a run whose SDKs are the desktop stand-ins.
    static bool IsDeviceRun();

    static void ResetForNewRun() { standInsActAsDevice = true; }
};

}  // namespace Quillo
