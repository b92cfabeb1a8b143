// libFuzzer target: the bundled farm with its event-list wiring re-pointed and clip events
// added as the bytes say (tests/support/wiring_inputs.h), played for a few game seconds by the
// autopilot.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_types.h"
#include "platform/registry.h"
#include "support/wiring_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sc::fuzz::PlayWiringBytes(sc::GameRegistry(),
                            std::string_view(reinterpret_cast<const char*>(data), size),
                            SC_SOURCE_DIR);
  return 0;
}
