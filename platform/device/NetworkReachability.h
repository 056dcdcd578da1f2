#pragma once
/// How the device reaches the internet right now, as the phone's system reports it. Rewarded
/// videos are only offered while it is anything but NotReachable.

namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// "NotReachable", "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
const char* toString(NetworkReachability reachability);

} // namespace platform
