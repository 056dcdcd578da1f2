/*
 * Maps each reachability value to a fixed string literal; a value outside the three enumerators,
 * such as a bad cast, leaves the switch and reads as NotReachable.
 */
#include "platform/device/NetworkReachability.h"

namespace platform {

const char* toString(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

} // namespace platform
