#include "platform/kit/BodyModel.h"

// The body only names its weapon model; nothing runs per frame until third-person view exists.
