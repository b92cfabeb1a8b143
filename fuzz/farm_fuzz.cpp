// libFuzzer target: the bytes as a farm (seeded with scenes/farm.json), played for a few game
// seconds by the autopilot.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_types.h"
#include "platform/files/registry.h"
#include "support/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sc::fuzz::PlayFarmBytes(sc::GameRegistry(),
                          std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
