// Scenes that grow: each loads from JSON text, wakes, plays a few frames and ends, at 1x, 4x
// and 16x of a base size. Each step of 4x should cost about 4x (linear); a step that costs
// much more is a scan of everything per object somewhere in load, copy, destroy or end.
//
//   PooledManagers/N  N pool owners, each copying its pools (pickups, leaf bursts and "+1"
//                     texts, 4 x 100 copies) on creation; the main camera last in the file
//   TextObjects/N     N "+1" texts, each reaching its label by path; the camera last
//   ParseOnly/N       the floor: the same texts' JSON parsed and walked, nothing built
//   PooledManagersAtLimit, TextObjectsAtLimit
//                     as many managers or texts as a scene file may hold (its size limit); the
//                     managers ask for far more copies than a scene holds, so copying stops
//                     at the scene's object limit with its one fault
//   DestroyChildren/N N children of one parent, all destroyed in one frame, oldest first
//   DestroyRoots/N    N roots, the same
//   ReparentRoots/N   N roots, each made a child of one more root
//   SameNamePaths/N   the path of each of N children of one name, written once
//   ChildrenLastFirst/N, RootsLastFirst/N  the floors of the two destroys: the same objects
//                     destroyed newest first, which never shifted a list
// (the sibling shapes build their objects untimed and time only what they name)
//
// After the runs a table gives each size against the one 4x smaller (goal: a step at most 1.125
// times its floor's own step, or 1.125 x 4 for a shape without a floor) and the texts and the
// destroys against the floor of their size, and the scenes at the file limit
// against a second each; each is a line of the closing bench table. Growth is read from the
// quickest of the repetitions when repeated: other work on a shared machine only ever adds time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_table.h"
#include "game_types.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"

namespace sc {
namespace {

constexpr int kFrames = 6;
constexpr double kDt = 1.0 / 60;
constexpr int kPoolSize = 100;
constexpr long kPooledSizes[] = {5, 20, 80};
constexpr long kTextSizes[] = {2500, 10000, 40000};
constexpr long kSiblingSizes[] = {10000, 40000, 160000};

const char* kTemplates = R"([
  {"name": "Cane", "components": [{"type": "particleScript", "speed": 22, "cropType": "SugarCane"}],
   "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
                {"name": "Spin", "children": [{"name": "Piece"}]}]},
  {"name": "Corn", "components": [{"type": "particleScript", "speed": 22, "cropType": "Corn"}],
   "children": [{"name": "Body"}, {"name": "Spin", "children": [{"name": "Husk"}]}]},
  {"name": "Leaves", "components": [{"type": "particleScript", "cropType": "None"},
                                    {"type": "ParticleEmitter", "playOnAwake": true}]},
  {"name": "PlusOne", "components": [{"type": "TextLabel", "world": true},
   {"type": "TextMovement", "earningText": {"ref": ".", "component": "TextLabel"}}]}])";

const char* kCamera = R"({"name": "Cam", "components": [{"type": "Camera", "main": true}]})";

// A scene of a head, `n` entries and a tail; with n < 0, as many entries as the file limit
// allows, their number left in `count`.
template <class Entry>
std::string SceneText(const std::string& head, Entry entry, const std::string& tail, long n,
                      long* count = nullptr) {
  std::string s = head;
  long i = 0;
  for (; n < 0 || i < n; ++i) {
    std::string e = entry(i);
    if (n < 0 && s.size() + e.size() + tail.size() > kSceneLimits.maxBytes) break;
    s += e;
  }
  if (count) *count = i;
  return s + tail;
}

std::string PooledManagers(long n, long* count = nullptr) {
  std::string head = std::string(R"({"templates": )") + kTemplates + R"(, "objects": [)" +
                     R"({"name": "Player", "children": [{"name": "Basket"}]})";
  auto manager = [](long) {
    return R"(, {"name": "Particles", "components": [{"type": "ParticleManager",
      "sugarCaneParticle": {"template": "Cane"}, "cornParticle": {"template": "Corn"},
      "leaveParticles": {"template": "Leaves"}, "textParticle": {"template": "PlusOne"},
      "finalTarget": {"ref": "Player/Basket"}, "SpawnCounter": )" +
           std::to_string(kPoolSize) + "}]}";
  };
  return SceneText(head, manager, std::string(", ") + kCamera + "]}", n, count);
}

std::string TextObjects(long n, long* count = nullptr) {
  auto text = [](long i) {
    std::string name = "Text" + std::to_string(i);
    return R"({"name": ")" + name + R"(", "components": [{"type": "TextLabel", "world": true},
      {"type": "TextMovement", "earningText": {"ref": ")" +
           name + R"(", "component": "TextLabel"}}]}, )";
  };
  return SceneText(R"({"objects": [)", text, std::string(kCamera) + "]}", n, count);
}

// Load, wake, a few frames, end: what a run of the file costs. `faults` is how many the scene
// may report (the scene's object limit, where it is met).
void Play(benchmark::State& state, const std::string& text, size_t faults = 0) {
  for (auto _ : state) {
    std::vector<FileProblem> problems;
    std::optional<Json> doc = ParseJsonText(text, "bench", kSceneLimits, problems);
    if (!doc) {
      state.SkipWithError("the scene is not JSON");
      return;
    }
    auto scene = std::make_unique<Scene>(GameRegistry());
    if (!LoadSceneContent(*scene, *doc, "bench", problems)) {
      state.SkipWithError(("the scene did not load: " + problems[0].message).c_str());
      return;
    }
    doc.reset();  // as a run lets it go: once the scene is built, before its first frame
    for (int f = 0; f < kFrames; ++f) scene->Frame(kDt);
    if (scene->faultCount() != faults) {
      state.SkipWithError("the scene did not fault as expected");
      return;
    }
    scene.reset();
  }
  state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}

void PooledManagersBench(benchmark::State& state) {
  Play(state, PooledManagers(state.range(0)));
}
void TextObjectsBench(benchmark::State& state) {
  Play(state, TextObjects(state.range(0)));
}
void PooledManagersAtLimit(benchmark::State& state) {
  long n = 0;
  std::string text = PooledManagers(-1, &n);
  Play(state, text, 1);
  state.counters["n"] = static_cast<double>(n);
}
void TextObjectsAtLimit(benchmark::State& state) {
  long n = 0;
  std::string text = TextObjects(-1, &n);
  Play(state, text);
  state.counters["n"] = static_cast<double>(n);
}
void ParseOnly(benchmark::State& state) {
  std::string text = TextObjects(state.range(0));
  for (auto _ : state) {
    std::vector<FileProblem> problems;
    std::optional<Json> doc = ParseJsonText(text, "bench", kSceneLimits, problems);
    size_t names = 0;
    for (const Json& o : (*doc)["objects"]) names += o["name"].get_ref<const std::string&>().size();
    benchmark::DoNotOptimize(names);
  }
}

// N objects named "Corn" under one parent (or as roots), awake; untimed.
struct Siblings {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(GameRegistry());
  GameObject* parent = nullptr;
  std::vector<GameObject*> objects;
  Siblings(long n, bool asRoots) {
    if (!asRoots) parent = &scene->CreateObject("Row");
    objects.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) objects.push_back(&scene->CreateObject("Corn", parent));
    scene->Frame(kDt);
  }
};

// Times `work` on fresh siblings each iteration; building and ending them is not timed.
template <class F>
void OnSiblings(benchmark::State& state, bool asRoots, F work) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Siblings>(state.range(0), asRoots);
    state.ResumeTiming();
    work(*s);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}

void DestroyAll(Siblings& s) {
  for (GameObject* o : s.objects) s.scene->Destroy(*o);
  s.scene->Frame(kDt);
}
void DestroyAllLastFirst(Siblings& s) {
  for (auto it = s.objects.rbegin(); it != s.objects.rend(); ++it) s.scene->Destroy(**it);
  s.scene->Frame(kDt);
}
void DestroyChildren(benchmark::State& state) {
  OnSiblings(state, false, DestroyAll);
}
void DestroyRootsBench(benchmark::State& state) {
  OnSiblings(state, true, DestroyAll);
}
void ChildrenLastFirst(benchmark::State& state) {
  OnSiblings(state, false, DestroyAllLastFirst);
}
void RootsLastFirst(benchmark::State& state) {
  OnSiblings(state, true, DestroyAllLastFirst);
}
void ReparentRoots(benchmark::State& state) {
  OnSiblings(state, true, [](Siblings& s) {
    Transform& under = s.scene->CreateObject("Basket").transform();
    for (GameObject* o : s.objects) o->transform().SetParent(&under);
  });
}
void SameNamePaths(benchmark::State& state) {
  OnSiblings(state, false, [](Siblings& s) {
    size_t bytes = 0;
    for (GameObject* o : s.objects) bytes += o->Path().size();
    benchmark::DoNotOptimize(bytes);
  });
}

void SiblingSizes(benchmark::internal::Benchmark* b) {
  for (long n : kSiblingSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::Quickest);
}

BENCHMARK(DestroyChildren)->Apply(SiblingSizes);
BENCHMARK(DestroyRootsBench)->Name("DestroyRoots")->Apply(SiblingSizes);
BENCHMARK(ReparentRoots)->Apply(SiblingSizes);
BENCHMARK(SameNamePaths)->Apply(SiblingSizes);
BENCHMARK(ChildrenLastFirst)->Apply(SiblingSizes);
BENCHMARK(RootsLastFirst)->Apply(SiblingSizes);

void PooledSizes(benchmark::internal::Benchmark* b) {
  for (long n : kPooledSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::Quickest);
}
void TextSizes(benchmark::internal::Benchmark* b) {
  for (long n : kTextSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::Quickest);
}
void AtLimit(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", bench::Quickest);
}

BENCHMARK(PooledManagersBench)->Name("PooledManagers")->Apply(PooledSizes);
BENCHMARK(TextObjectsBench)->Name("TextObjects")->Apply(TextSizes);
BENCHMARK(ParseOnly)->Apply(TextSizes);
BENCHMARK(PooledManagersAtLimit)->Apply(AtLimit);
BENCHMARK(TextObjectsAtLimit)->Apply(AtLimit);

// The scenes as large as a file may be, each against a second (the quickest repetition, as
// for growth: the goal is the run's own work).
void AtLimitLines(const bench::MedianReporter& r) {
  std::printf("\n%-22s %8s %8s %12s\n", "at the file limit", "n", "KiB", "ms");
  for (const char* name : {"PooledManagersAtLimit", "TextObjectsAtLimit"}) {
    double t = r.QuickestCpu(name), n = r.Counter(name, "n"), kib = r.Counter(name, "KiB");
    std::printf("%-22s %8.0f %8.0f %12.2f\n", name, n, kib, t);
    bench::TableLine(std::string(name) + ", " + bench::Format("%.0f", n) + " at " +
                         bench::Format("%.0f KiB", kib),
                     bench::Format("%.2f ms", t), "1000 ms", t / 1000, 1.0, "<= 1 s");
  }
}

// Each size against the one 4x smaller, and the texts against the floor of the same size; the
// medians when the runs are repeated. A shape with a size missing is reported as missing, not
// as linear.
void PrintGrowth(const bench::MedianReporter& r) {
  std::printf("\n%-18s %8s %12s %12s %12s\n", "shape", "n", "ms", "x previous", "x floor");
  bool linear = true, missing = false;
  // The floor's own growth is shown, not held to the goal: it is the JSON library's.
  // A held shape's 4x step is held to 1.125 times its floor's own 4x step, measured in the same
  // run (so the memory's share of a step is the floor's too); a shape with no floor of its own
  // to 1.125 times 4, the step of linear work.
  auto shape = [&](const char* name, const long(&sizes)[3], const char* floorName, bool held) {
    double previous = NAN, floorPrevious = NAN;
    for (long n : sizes) {
      std::string at = "/" + std::to_string(n);
      double t = r.QuickestCpu(name + at), growth = t / previous;
      double floorTime = floorName ? r.QuickestCpu(floorName + at) : NAN;
      double floor = t / floorTime;
      double floorStep = floorName ? floorTime / floorPrevious : 4.0;
      std::printf("%-18s %8ld %12.2f %12s %12s\n", name, n, t,
                  std::isfinite(growth) ? bench::Format("%.2fx", growth).c_str() : "",
                  std::isfinite(floor) ? bench::Format("%.2fx", floor).c_str() : "");
      if (held && !std::isfinite(t)) missing = true;
      double against = growth / floorStep;
      if (held && std::isfinite(previous) && !(against <= 1.125)) linear = false;
      // A floor's growth is in the table too, unheld: work that must be linear, growing past
      // 4.5x on this machine, says the memory, not the code, made the step dear.
      if (std::isfinite(previous)) {
        std::string figure = std::string(name) + ", " + std::to_string(n) + " against " +
                             std::to_string(n / 4) + (held ? "" : " (a floor)");
        if (!held) {
          bench::TableLine(figure, bench::Format("%.2f ms", t), bench::Format("%.2f ms", previous),
                           growth, NAN);
        } else if (floorName) {
          bench::TableLine(figure + ", its step against its floor's step",
                           bench::Format("%.2fx step", growth),
                           std::string(floorName) + bench::Format(" %.2fx step", floorStep),
                           against, 1.125, "<= 1.125x the floor's step");
        } else {
          bench::TableLine(figure + ", its step against linear (4x)",
                           bench::Format("%.2fx step", growth), "4x step", against, 1.125,
                           "<= 1.125x of 4x");
        }
      }
      previous = t;
      floorPrevious = floorTime;
    }
  };
  shape("PooledManagers", kPooledSizes, nullptr, true);
  shape("TextObjects", kTextSizes, "ParseOnly", true);
  shape("ParseOnly", kTextSizes, nullptr, false);
  shape("DestroyChildren", kSiblingSizes, "ChildrenLastFirst", true);
  shape("DestroyRoots", kSiblingSizes, "RootsLastFirst", true);
  shape("ReparentRoots", kSiblingSizes, nullptr, true);
  shape("SameNamePaths", kSiblingSizes, nullptr, true);
  shape("ChildrenLastFirst", kSiblingSizes, nullptr, false);
  shape("RootsLastFirst", kSiblingSizes, nullptr, false);
  std::printf("\ngrowth per 4x step %s 1.125x its floor's step (or of 4x)%s\n",
              linear ? "within" : "OVER", missing ? " (some sizes did not run)" : "");
  AtLimitLines(r);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintGrowth);
}
