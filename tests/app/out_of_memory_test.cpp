// Running out of memory ends a command with a message and status 2, never with a signal: in
// this process from a command that throws, and through the real binary held to less memory
// than a scene within the budget needs.
#include "out_of_memory.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

#include "app_fixture.h"

namespace sc::test {
namespace {

TEST(OutOfMemory, ACommandThatRunsOutEndsWithStatus2AndSaysWhy) {
  std::ostringstream messages;
  EXPECT_EQ(ExitOnOutOfMemory(messages, []() -> int { throw std::bad_alloc(); }), 2);
  EXPECT_EQ(messages.str().rfind("sugarcorn: out of memory", 0), 0u) << messages.str();
  std::ostringstream quiet;
  EXPECT_EQ(ExitOnOutOfMemory(quiet, [] { return 1; }), 1);  // any other end is the command's
  EXPECT_EQ(quiet.str(), "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Pools that fill the whole budget: a few hundred MB, more than the run is allowed here.
std::string BudgetFillingScene() {
  std::string cube = R"({"name": "Cube", "components": [)";
  for (int i = 0; i < 1000; ++i) cube += std::string(i ? "," : "") + R"({"type": "BoxCollider"})";
  cube += "]}";
  return R"({"templates": [)" + cube + R"(], "objects": [{"name": "M", "components": [
    {"type": "ParticleManager", "SpawnCounterCubes": 10000, "cubeParticle": {"template": "Cube"},
     "cornCubeParent": {"ref": "M"}}]}]})";
}

TEST(OutOfMemory, TheBinaryHeldToLittleMemoryEndsWithStatus2NotASignal) {
  // The address sanitizer reserves more address space than any such limit allows.
  if (kSanitized) GTEST_SKIP() << "the address sanitizer cannot run under an address limit";
  FileFolder folder;
  std::string scene = folder.Write("big.scene.json", BudgetFillingScene());
  // Under the shell's limit of address space (in KiB), as a phone with little memory would be.
  RunResult run =
      RunBinary(folder, "run " + scene + " --seconds 1 --settings :memory:", "ulimit -v 160000; ");
  EXPECT_EQ(run.status, 2) << run.messages;
  EXPECT_NE(run.messages.find("sugarcorn: out of memory"), std::string::npos) << run.messages;
}

}  // namespace
}  // namespace sc::test
