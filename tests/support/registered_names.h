#pragma once
// What a component type must show to scenes: its fields and operations by name, in the order
// the type declares them, and which fields a scene may not set.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/registry.h"

namespace sc::test {

using Names = std::vector<std::string>;

struct Registered {
  const char* type;
  Names fields;
  Names ops;
  Names readOnly;  // the fields a scene may not set, in order
};

inline void ExpectRegistered(const Registry& registry, const Registered& want) {
  SCOPED_TRACE(want.type);
  const TypeInfo* t = registry.FindType(want.type);
  ASSERT_NE(t, nullptr);
  Names fields;
  Names readOnly;
  for (auto& f : t->fields) {
    fields.push_back(f.name);
    if (!f.isPublic || !f.write) readOnly.push_back(f.name);
  }
  EXPECT_EQ(fields, want.fields);
  EXPECT_EQ(readOnly, want.readOnly);
  Names ops;
  for (auto& o : t->ops) ops.push_back(o.name);
  EXPECT_EQ(ops, want.ops);
}

// A folder's registration table, whole: every entry as ExpectRegistered says, each registered
// from `folder`, and every type registered from `folder` in the table, so a component added to
// the folder cannot be left out of it.
inline void ExpectFolderRegistered(const Registry& registry, const std::string& folder,
                                   std::span<const Registered> table) {
  std::set<std::string> listed;
  for (const Registered& want : table) {
    ExpectRegistered(registry, want);
    listed.insert(want.type);
    if (const TypeInfo* t = registry.FindType(want.type)) {
      EXPECT_EQ(t->group, folder) << want.type << " is registered from src/" << t->group << "/";
    }
  }
  for (const TypeInfo* t : registry.types()) {
    if (t->group != folder || listed.count(t->name)) continue;
    ADD_FAILURE() << t->name << " is registered from src/" << folder << "/ but missing from the "
                  << "table in tests/" << folder << "/registration_test.cpp";
  }
}

// An enumeration's values as "name=value", in registration order; empty when unregistered.
inline Names EnumValues(const Registry& registry, std::type_index type) {
  Names out;
  if (const EnumInfo* e = registry.FindEnum(type)) {
    for (auto& [name, value] : e->values) out.push_back(name + "=" + std::to_string(value));
  }
  return out;
}

}  // namespace sc::test
