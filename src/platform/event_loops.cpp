/*
 * Finds event lists that can raise themselves, by searching a graph built from the loaded wiring.
 * Each event-list field of a placed component is a node, and an edge is an entry whose operation
 * declares that it raises another such list. LoopGraph builds nodes and then edges in its
 * constructor; Loops splits them into groups and describes one shortest loop for each group that
 * has one. The graph points into the scene, the placed components and their entries, so these must
 * stay unchanged while it exists.
 */
#include "platform/event_loops.h"

#include <algorithm>
#include <unordered_map>

#include "platform/event_list.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

namespace {

struct Edge {
  size_t to;
  const EventEntry* entry;  // the entry that calls the operation
};

struct ListNode {
  size_t placed;            // index into the placed components
  const FieldInfo* field;   // the event-list field
  std::vector<Edge> edges;  // the lists its entries raise at once
};

class LoopGraph {
 public:
  LoopGraph(const Scene& scene, const std::vector<PlacedComponent>& placed)
      : scene_(scene), placed_(placed) {
    // Edges finds its targets through firstNode_ and the finished nodes_, so Nodes must run first.
    Nodes();
    Edges();
  }
  std::vector<EventLoop> Loops();

 private:
  void Nodes();
  void Edges();
  // Groups of nodes that reach one another (Tarjan's, with its own stack: a long wiring must
  // not be a deep recursion here either), by their first node.
  std::vector<std::vector<size_t>> Groups() const;
  // The shortest way from `start` back to itself inside its group, as the nodes passed.
  std::vector<const Edge*> ShortestLoop(size_t start, const std::vector<int>& groupOf) const;
  std::string ListLabel(size_t node) const {
    const ListNode& n = nodes_[node];
    return scene_.PathOf(*placed_[n.placed].component) + "." + n.field->name;
  }
  std::string OpLabel(const Edge& e) const {
    // Edges adds an edge only after its target resolved, so this lookup finds the component again.
    auto* c = static_cast<const Component*>(
        scene_.slots().Get(e.entry->target, SlotTable::Kind::Component));
    return scene_.PathOf(*c) + "." + e.entry->call;
  }

  const Scene& scene_;
  const std::vector<PlacedComponent>& placed_;
  std::vector<ListNode> nodes_;
  std::unordered_map<const Component*, size_t> firstNode_;  // a component's first list node
};

void LoopGraph::Nodes() {
  for (size_t i = 0; i < placed_.size(); ++i) {
    const Component& c = *placed_[i].component;
    for (const FieldInfo& f : c.type().fields) {
      if (f.valueType != typeid(EventList) || !f.address) continue;
      // emplace keeps the first index: with lists at nodes 3 and 4 the component stays at 3, and
      // its nodes lie side by side.
      firstNode_.emplace(&c, nodes_.size());
      nodes_.push_back({i, &f, {}});
    }
  }
}

void LoopGraph::Edges() {
  for (ListNode& n : nodes_) {
    const Component& owner = *placed_[n.placed].component;
    const auto& list = *static_cast<const EventList*>(n.field->address(&owner));
    for (const EventEntry& e : list.entries()) {
      if (e.targetIsObject || !e.op || e.op->raises.empty()) continue;
      auto* target =
          static_cast<const Component*>(scene_.slots().Get(e.target, SlotTable::Kind::Component));
      // A target that was not placed, or has no event lists, can lead nowhere and gives no edge.
      auto first = target ? firstNode_.find(target) : firstNode_.end();
      if (first == firstNode_.end()) continue;
      for (const std::string& raised : e.op->raises) {
        // Walks the target's own run of nodes, stopping where the next component's begin.
        for (size_t k = first->second;
             k < nodes_.size() && nodes_[k].placed == nodes_[first->second].placed; ++k) {
          if (nodes_[k].field->name == raised) n.edges.push_back({k, &e});
        }
      }
    }
  }
}

std::vector<std::vector<size_t>> LoopGraph::Groups() const {
  const size_t none = SIZE_MAX;
  std::vector<size_t> index(nodes_.size(), none), low(nodes_.size(), 0);
  std::vector<bool> onStack(nodes_.size(), false);
  std::vector<size_t> stack;
  std::vector<std::pair<size_t, size_t>> walk;  // (node, next edge to look at)
  std::vector<std::vector<size_t>> groups;
  size_t counter = 0;
  for (size_t root = 0; root < nodes_.size(); ++root) {
    if (index[root] != none) continue;
    walk.push_back({root, 0});
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!walk.empty()) {
      // These refer into walk, so the push below may leave them dangling; the continue after it
      // fetches them afresh.
      auto& [v, next] = walk.back();
      if (next < nodes_[v].edges.size()) {
        size_t w = nodes_[v].edges[next++].to;
        if (index[w] == none) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          walk.push_back({w, 0});
        } else if (onStack[w]) {
          // A node already off the stack belongs to a finished group and must not lower this one.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      size_t done = v;
      walk.pop_back();
      // Does what returning from a recursive call would: the parent takes over the child's low.
      if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
      // Equal values mark the first node reached of a group, which lies on the stack from there
      // up. With edges 0→1, 1→0 and 1→2, node 2 closes alone, then 0 closes with 1.
      if (low[done] != index[done]) continue;
      std::vector<size_t> group;
      size_t w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        group.push_back(w);
      } while (w != done);
      // Nodes are numbered in file order, so sorting here and below puts groups and their first
      // lists in that order.
      std::sort(group.begin(), group.end());
      groups.push_back(std::move(group));
    }
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

// Searches breadth first, so the first edge back to start closes a shortest loop; via and from
// then lead back along it. A list that raises itself directly gives a path of one edge.
std::vector<const Edge*> LoopGraph::ShortestLoop(size_t start,
                                                 const std::vector<int>& groupOf) const {
  std::vector<const Edge*> via(nodes_.size(), nullptr);
  std::vector<size_t> from(nodes_.size(), SIZE_MAX);
  std::vector<size_t> queue{start};
  for (size_t q = 0; q < queue.size(); ++q) {
    size_t v = queue[q];
    for (const Edge& e : nodes_[v].edges) {
      // A way back to start cannot leave its group, so other nodes are skipped.
      if (groupOf[e.to] != groupOf[start]) continue;
      if (e.to == start) {
        std::vector<const Edge*> path{&e};
        for (size_t at = v; at != start; at = from[at]) path.push_back(via[at]);
        std::reverse(path.begin(), path.end());
        return path;
      }
      if (from[e.to] != SIZE_MAX) continue;
      from[e.to] = v;
      via[e.to] = &e;
      queue.push_back(e.to);
    }
  }
  return {};
}

std::vector<EventLoop> LoopGraph::Loops() {
  std::vector<std::vector<size_t>> groups = Groups();
  std::vector<int> groupOf(nodes_.size(), -1);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t n : groups[g]) groupOf[n] = static_cast<int>(g);
  }
  std::vector<EventLoop> loops;
  for (const std::vector<size_t>& group : groups) {
    size_t start = group.front();
    std::vector<const Edge*> path = ShortestLoop(start, groupOf);
    if (path.empty()) continue;  // one list that does not raise itself
    std::string chain = ListLabel(start);
    // The last edge leads to start, so the chain ends with the label it began with.
    for (const Edge* e : path) chain += " → " + OpLabel(*e) + " → " + ListLabel(e->to);
    const ListNode& n = nodes_[start];
    loops.push_back({placed_[n.placed].path + "." + n.field->name, std::move(chain)});
  }
  return loops;
}

}  // namespace

std::vector<EventLoop> FindEventLoops(const Scene& scene,
                                      const std::vector<PlacedComponent>& placed) {
  return LoopGraph(scene, placed).Loops();
}

}  // namespace sc
