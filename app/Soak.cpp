#include "app/Soak.h"

int app::soak(const LaunchOptions&, const char*) {
    return 0;
}
