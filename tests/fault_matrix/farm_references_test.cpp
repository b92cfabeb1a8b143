// Every reference of the farm, one at a time, removed, set to null and pointed at something of
// the wrong kind, and each farm played for half a minute by the autopilot. Whatever breaks, it
// breaks as a scene fault naming its place (status 0) or as a message about the file (status
// 2); never as a crash (the sanitizer build runs the same matrix).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "farm_matrix.h"
#include "platform/files/field_traits.h"

namespace sc::test {
namespace {

constexpr double kPlaySeconds = 30;
constexpr int kShards = 12;  // ctest runs the shards side by side

bool IsReference(const Json& v) {
  return v.is_object() && (v.contains("ref") || v.contains("template"));
}
bool IsReferenceList(const Json& v) {
  if (!v.is_array() || v.empty()) return false;
  for (const Json& e : v) {
    if (!IsReference(e)) return false;
  }
  return true;
}

// Something of another kind than `ref` asks for: a component of another type, a plain object
// where a part of one was meant, a live object where a template was meant.
Json WrongKind(const Json& ref) {
  if (ref.contains("component")) {
    if (ref["component"] == "Camera")
      return {{"ref", "Particles"}, {"component", "ParticleManager"}};
    return {{"ref", "CameraRig"}, {"component", "Camera"}};
  }
  if (ref.contains("template")) return {{"ref", "CameraRig"}};
  return {{"ref", ref["ref"] == "CameraRig" ? "Particles" : "CameraRig"}};
}

struct Variant {
  std::string name;      // objects[3].components[0].finalTarget removed
  std::string jsonPath;  // where the loader would point
  Json scene;
};

std::vector<Variant> Variants() {
  const Json farm = FarmJson();
  std::vector<Variant> out;
  // Each reference field found in a copy is broken in a fresh copy of its own.
  Json walkCopy = farm;
  ForEachComponent(walkCopy, [&](FarmComponent c) {
    for (auto it = c.json->begin(); it != c.json->end(); ++it) {
      const Json& v = it.value();
      bool single = IsReference(v), list = IsReferenceList(v);
      if (!single && !list) continue;
      std::string field = c.jsonPath + "." + it.key();
      Json wrong = single ? WrongKind(v) : Json::array();
      if (list) {
        for (const Json& e : v) wrong.push_back(WrongKind(e));
      }
      const std::pair<const char*, std::function<void(Json&)>> breaks[] = {
          {"removed", [&](Json& comp) { comp.erase(it.key()); }},
          {"null", [&](Json& comp) { comp[it.key()] = nullptr; }},
          {"wrong kind", [&](Json& comp) { comp[it.key()] = wrong; }},
      };
      for (const auto& [how, apply] : breaks) {
        Variant variant{field + " " + how, field, farm};
        ForEachComponent(variant.scene, [&](FarmComponent same) {
          if (same.jsonPath == c.jsonPath) apply(*same.json);
        });
        out.push_back(std::move(variant));
      }
    }
  });
  return out;
}

const std::vector<Variant>& AllVariants() {
  static const std::vector<Variant> variants = Variants();
  return variants;
}

TEST(FarmReferenceMatrix, EveryReferenceOfTheFarmIsInTheMatrix) {
  Json farm = FarmJson();
  size_t references = 0;
  ForEachComponent(farm, [&](FarmComponent c) {
    for (auto it = c.json->begin(); it != c.json->end(); ++it) {
      if (IsReference(it.value()) || IsReferenceList(it.value())) ++references;
    }
  });
  EXPECT_GT(references, 50u);  // the farm's stations reach each other through many
  EXPECT_EQ(AllVariants().size(), 3 * references);
}

class FarmReferenceMatrix : public ::testing::TestWithParam<int> {};

TEST_P(FarmReferenceMatrix, BrokenReferencesAreFaultsOrMessagesNeverCrashes) {
  FileFolder folder;
  const auto& variants = AllVariants();
  for (size_t i = static_cast<size_t>(GetParam()); i < variants.size(); i += kShards) {
    const Variant& v = variants[i];
    SCOPED_TRACE(v.name);
    PlayResult r = PlayWithAutopilot(folder, "variant", v.scene, kPlaySeconds);
    if (r.status == 2) {
      // A file problem, said with the place in the file that holds it.
      EXPECT_NE(r.messages.find(v.jsonPath), std::string::npos) << r.messages;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.messages;
    for (const std::string& line : r.faults) {
      Json fault = Json::parse(line);
      EXPECT_FALSE(fault.value("fault", "").empty()) << line;
      EXPECT_FALSE(fault.value("object", "").empty()) << line;
      EXPECT_FALSE(fault.value("component", "").empty()) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, FarmReferenceMatrix, ::testing::Range(0, kShards),
                         [](const auto& info) { return "Shard" + std::to_string(info.param); });

}  // namespace
}  // namespace sc::test
