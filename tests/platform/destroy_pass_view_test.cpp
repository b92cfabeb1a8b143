// What a callback sees of the tree while many siblings go in one frame: OnDisable and OnDestroy
// of each read the level it stands in (count, each child by index, each one's sibling index,
// the list itself or the roots), its own path, and whether that path finds it again. Each goes
// from the list only after its own callbacks, and the ones before it are gone without a trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/registry.h"
#include "platform/files/scene_path.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

using ::testing::ElementsAreArray;

class Witness;
using Hook = std::function<void(Witness&)>;

// Writes what it sees on OnDisable and OnDestroy, then runs its hook after OnDestroy.
class Witness : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Hook afterDestroy;
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (afterDestroy) afterDestroy(*this);
  }
  void Note(const std::string& call);
};

std::string Names(const std::vector<GameObject*>& objects) {
  std::string out;
  for (const GameObject* o : objects) out += " " + o->name();
  return out;
}

// "A.OnDestroy at 1 of 4: A B A A, path Row/B"; a child whose index, list entry or sibling
// index disagree is marked "!", a path that finds another object "LOST".
void Witness::Note(const std::string& call) {
  GameObject& o = gameObject();
  std::string line = o.name() + "." + call;
  if (Transform* p = o.transform().parent()) {
    const std::vector<Transform*>& list = p->children();
    line += " at " + std::to_string(o.transform().GetSiblingIndex()) + " of " +
            std::to_string(p->childCount()) + ":";
    for (int i = 0; i < p->childCount(); ++i) {
      Transform& c = p->GetChild(i);
      line += " " + c.gameObject().name();
      bool agrees = c.GetSiblingIndex() == i && static_cast<size_t>(i) < list.size() &&
                    list[static_cast<size_t>(i)] == &c;
      if (!agrees) line += "!";
    }
    if (list.size() != static_cast<size_t>(p->childCount())) line += " (the list differs)";
  } else {
    line += " root of " + std::to_string(scene().roots().size()) + ":" + Names(scene().roots());
  }
  line += ", path " + o.Path();
  if (FindObject(scene(), o.Path(), nullptr, nullptr) != &o) line += " LOST";
  log->push_back(line);
}

using Seen = std::vector<std::pair<std::string, std::string>>;

// Each one's OnDisable and OnDestroy lines: they see the same.
std::vector<std::string> Expect(const Seen& lines) {
  std::vector<std::string> out;
  for (auto& [name, seen] : lines) {
    out.push_back(name + ".OnDisable " + seen);
    out.push_back(name + ".OnDestroy " + seen);
  }
  return out;
}

void RegisterWitness(Registry& r) {
  r.Component<Witness>("Witness");
}

// Six siblings named A A B A A B (c0 to c5), under Row or as the scene's roots.
class Siblings {
 public:
  explicit Siblings(bool asRoots) : world(RegisterWitness) {
    row = asRoots ? nullptr : &world.Object("Row");
    for (const char* name : {"A", "A", "B", "A", "A", "B"}) {
      GameObject& o = world.Object(name, row);
      world.Add<Witness>(o).log = &log;
      c.push_back(&o);
    }
    world.Step();
  }
  Witness& W(int i) { return *c[static_cast<size_t>(i)]->GetComponent<Witness>(); }
  // Destroys the given ones, asked for in that order, in one frame.
  void Destroy(std::initializer_list<int> which) {
    for (int i : which) world.scene->Destroy(*c[static_cast<size_t>(i)]);
    world.Step();
  }

  EngineWorld world;
  GameObject* row = nullptr;
  std::vector<GameObject*> c;
  std::vector<std::string> log;
};

TEST(DestroyPass, ChildrenSeeTheLevelWithoutTheOnesGoneBefore) {
  struct Case {
    const char* title;
    std::initializer_list<int> order;
    Seen seen;
  };
  const Case cases[] = {
      {"oldest first",
       {0, 1, 2, 3},
       {{"A", "at 0 of 6: A A B A A B, path Row/A"},
        {"A", "at 0 of 5: A B A A B, path Row/A"},
        {"B", "at 0 of 4: B A A B, path Row/B"},
        {"A", "at 0 of 3: A A B, path Row/A"}}},
      {"every other",
       {0, 2, 4},
       {{"A", "at 0 of 6: A A B A A B, path Row/A"},
        {"B", "at 1 of 5: A B A A B, path Row/B"},
        {"A", "at 2 of 4: A A A B, path Row/A[2]"}}},
      {"out of order, the last among them",
       {4, 1, 5, 0},
       {{"A", "at 4 of 6: A A B A A B, path Row/A[3]"},
        {"A", "at 1 of 5: A A B A B, path Row/A[1]"},
        {"B", "at 3 of 4: A B A B, path Row/B[1]"},
        {"A", "at 0 of 3: A B A, path Row/A"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    Siblings s(false);
    s.Destroy(k.order);
    EXPECT_THAT(s.log, ElementsAreArray(Expect(k.seen)));
    Transform& row = s.row->transform();
    EXPECT_EQ(static_cast<size_t>(row.childCount()), 6 - k.order.size());
    for (int i = 0; i < row.childCount(); ++i) EXPECT_EQ(row.GetChild(i).GetSiblingIndex(), i);
  }
}

TEST(DestroyPass, MovesAndCopiesDuringThePassSeeTheLevelAsItStands) {
  Siblings s(false);
  GameObject& bin = s.world.Object("Bin");
  // c0 sends the last child off to be a root; c2 copies the whole row as it stands, and moves
  // c3 into the bin.
  s.W(0).afterDestroy = [&](Witness&) { s.c[5]->transform().SetParent(nullptr); };
  GameObject* copy = nullptr;
  s.W(2).afterDestroy = [&](Witness&) {
    copy = &s.world.scene->Instantiate(*s.row);
    s.c[3]->transform().SetParent(&bin.transform());
  };
  s.Destroy({0, 2, 4});
  EXPECT_THAT(s.log, ElementsAreArray(Expect({{"A", "at 0 of 6: A A B A A B, path Row/A"},
                                              {"B", "at 1 of 4: A B A A, path Row/B"},
                                              {"A", "at 1 of 2: A A, path Row/A[1]"}})));
  ASSERT_NE(copy, nullptr);
  std::string copied;
  for (Transform* t : copy->transform().children()) copied += t->gameObject().name();
  EXPECT_EQ(copied, "ABAA");
  EXPECT_EQ(Names(s.world.scene->roots()), " Row Bin B Row");
  EXPECT_EQ(s.c[1]->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(s.row->transform().childCount(), 1);
  EXPECT_EQ(s.c[3]->Path(), "Bin/A");
  EXPECT_EQ(s.c[5]->Path(), "B");
}

TEST(DestroyPass, RootsSeeTheRootsWithoutTheOnesGoneBefore) {
  Siblings s(true);
  // c0 puts the last root under c1; c2 brings it back, last, and copies c3 as a new last root.
  s.W(0).afterDestroy = [&](Witness&) { s.c[5]->transform().SetParent(&s.c[1]->transform()); };
  s.W(2).afterDestroy = [&](Witness&) {
    s.c[5]->transform().SetParent(nullptr);
    s.world.scene->Instantiate(*s.c[3]);
  };
  s.Destroy({0, 2, 4});
  EXPECT_THAT(s.log, ElementsAreArray(Expect({{"A", "root of 6: A A B A A B, path A"},
                                              {"B", "root of 4: A B A A, path B"},
                                              {"A", "root of 5: A A A B A, path A[2]"}})));
  EXPECT_EQ(Names(s.world.scene->roots()), " A A B A");
  EXPECT_EQ(s.c[5]->Path(), "B");
}

TEST(DestroyPass, RootsOfASceneChangeLeaveOneByOne) {
  Siblings s(true);
  s.world.scene->UnloadForSceneChange();
  // Each sees the roots that are still there: the ones gone before are not listed, and its
  // own path counts only live namesakes.
  EXPECT_THAT(s.log, ElementsAreArray(Expect({{"A", "root of 6: A A B A A B, path A"},
                                              {"A", "root of 5: A B A A B, path A"},
                                              {"B", "root of 4: B A A B, path B"},
                                              {"A", "root of 3: A A B, path A"},
                                              {"A", "root of 2: A B, path A"},
                                              {"B", "root of 1: B, path B"}})));
  EXPECT_TRUE(s.world.scene->roots().empty());
}

TEST(DestroyPass, ATemplateMovedUnderALiveObjectGoesWithIt) {
  Siblings s(false);
  GameObject& mould = s.world.scene->CreateTemplate("Mould");
  mould.transform().SetParent(&s.row->transform());
  s.world.scene->Destroy(*s.row);
  s.world.Step();
  s.world.Step();  // the lists are compacted and the dead freed
  EXPECT_EQ(s.world.scene->FindTemplate("Mould"), nullptr);
  EXPECT_TRUE(s.world.scene->templates().empty());
}

}  // namespace
}  // namespace sc::test
