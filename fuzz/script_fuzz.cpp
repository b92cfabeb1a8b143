// libFuzzer target: the bytes as a script, read and played against a small scenario scene.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_types.h"
#include "platform/files/registry.h"
#include "support/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sc::fuzz::PlayScriptBytes(sc::GameRegistry(),
                            std::string_view(reinterpret_cast<const char*>(data), size),
                            SC_SOURCE_DIR);
  return 0;
}
