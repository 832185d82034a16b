// The replay-only build has no display module to hand the library's functions to: an
// empty table, which no module accepts (the replay runs headless).
#include <cstdint>

extern "C" const void* const qv_display_host_functions[] = {nullptr};
extern "C" const std::uint64_t qv_display_host_hash = 0;
