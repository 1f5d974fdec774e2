// libFuzzer program; see FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    graz::fuzz::jsonDocument(data, size);
    return 0;
}
