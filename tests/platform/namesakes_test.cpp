// Paths of namesakes in big levels ("Crop[7]"), counted once for the level and kept while
// nothing moves: every change that moves a namesake must be seen by the next path written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/registry.h"
#include "platform/files/scene_path.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Each object of the level, by the path it writes, finds itself again; the first that does not
// is named.
std::string Lost(Scene& scene, const std::vector<GameObject*>& level) {
  for (GameObject* o : level) {
    std::string error;
    if (FindObject(scene, o->Path(), nullptr, &error) != o) return o->Path() + " " + error;
  }
  return "";
}
std::vector<GameObject*> Objects(const std::vector<Transform*>& children) {
  std::vector<GameObject*> out;
  for (Transform* t : children) out.push_back(&t->gameObject());
  return out;
}

// Checks on its OnDestroy that its own path and each sibling's still find them.
class PathCheck : public Component {
 public:
  std::vector<std::string>* lost = nullptr;
  void OnDestroy() override;
};

// 24 children of Row and 24 roots, named A B A A B A ... in turn, above the size where a level
// is read through.
struct BigLevels {
  EngineWorld world{[](Registry& r) { r.Component<PathCheck>("PathCheck"); }};
  GameObject& row = world.Object("Row");
  std::vector<GameObject*> kids, roots;
  std::vector<std::string> lost;
  BigLevels() {
    for (int i = 0; i < 24; ++i) {
      const char* name = i % 3 == 1 ? "B" : "A";
      kids.push_back(&world.Object(name, &row));
      roots.push_back(&world.Object(name));
      world.Add<PathCheck>(*kids.back()).lost = &lost;
      world.Add<PathCheck>(*roots.back()).lost = &lost;
    }
    world.Step();
  }
  std::string Lost() {
    std::string inRow = test::Lost(*world.scene, Objects(row.transform().children()));
    return inRow.empty() ? test::Lost(*world.scene, world.scene->roots()) : inRow;
  }
};

void PathCheck::OnDestroy() {
  Transform* parent = transform().parent();
  std::string l =
      parent ? Lost(scene(), Objects(parent->children())) : Lost(scene(), scene().roots());
  if (!l.empty()) lost->push_back(l);
}

TEST(Namesakes, EveryChangeIsSeenByTheNextPathWritten) {
  BigLevels b;
  ASSERT_EQ(b.Lost(), "");
  EXPECT_EQ(b.kids[23]->Path(), "Row/A[15]");
  EXPECT_EQ(b.roots[22]->Path(), "B[7]");
  struct Change {
    const char* title;
    std::function<GameObject*(BigLevels&)> make;  // the object to check by name
    const char* path;
  };
  const Change changes[] = {
      {"a child made last", [](BigLevels& x) { return &x.world.Object("A", &x.row); }, "Row/A[16]"},
      {"a root made last", [](BigLevels& x) { return &x.world.Object("B"); }, "B[8]"},
      {"a rename",
       [](BigLevels& x) {
         x.kids[0]->SetName("B");
         return x.kids[23];
       },
       "Row/A[14]"},
      {"the renamed one's new namesakes", [](BigLevels& x) { return x.kids[1]; }, "Row/B[1]"},
      {"a destroy",
       [](BigLevels& x) {
         x.world.scene->Destroy(*x.kids[2]);
         x.world.Step();
         return x.kids[23];
       },
       "Row/A[13]"},
      {"a move away and back",
       [](BigLevels& x) {
         x.kids[3]->transform().SetParent(nullptr);
         x.kids[3]->transform().SetParent(&x.row.transform());
         return x.kids[3];
       },
       "Row/A[14]"},
      {"a root made a child",
       [](BigLevels& x) {
         x.roots[0]->transform().SetParent(&x.row.transform());
         return x.roots[22];
       },
       "B[7]"},
      {"a copy", [](BigLevels& x) { return &x.world.scene->Instantiate(*x.kids[4]); }, "B[9]"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.title);
    GameObject* o = c.make(b);
    EXPECT_EQ(o->Path(), c.path);
    EXPECT_EQ(b.Lost(), "");
  }
}

TEST(Namesakes, PathsReadWhileABigLevelGoesFindTheirObjects) {
  BigLevels b;
  // Every other one, then a run oldest first, then from the end, children and roots together.
  std::vector<int> order;
  for (int i = 0; i < 24; i += 2) order.push_back(i);
  for (int i : {1, 3, 5, 7}) order.push_back(i);
  for (int i : {23, 21, 19}) order.push_back(i);
  for (int i : order) {
    b.world.scene->Destroy(*b.kids[static_cast<size_t>(i)]);
    b.world.scene->Destroy(*b.roots[static_cast<size_t>(i)]);
  }
  b.world.Step();
  EXPECT_EQ(b.lost, std::vector<std::string>{});
  EXPECT_EQ(b.row.transform().childCount(), 5);
  EXPECT_EQ(b.Lost(), "");
}

}  // namespace
}  // namespace sc::test
