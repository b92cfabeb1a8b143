// The nearest names offered for a slip of the hand, and when none is offered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/scene_file_text.h"

namespace sc {
namespace {

struct Slip {
  const char* name;
  std::vector<std::string> nearest;
};

TEST(DidYouMean, OffersTheNearestNamesBestFirst) {
  const std::vector<std::string> known = {"steps",      "duration", "dt",    "store",   "SetText",
                                          "SetEnabled", "query",    "color", "colours1"};
  const Slip rows[] = {
      {"Steps", {"steps"}},       // a change of case
      {"duraton", {"duration"}},  // a letter left out
      {"qeury", {"query"}},       // two letters swapped
      {"SetTxt", {"SetText"}},
      {"colour", {"color", "colours1"}},  // the nearer first
      {"gravity", {}},                    // nothing near: no guess
      {"x", {}},
      {"steps", {}},  // a known name is no slip
  };
  for (const Slip& row : rows) EXPECT_EQ(NearestNames(row.name, known), row.nearest) << row.name;
  EXPECT_EQ(DidYouMean("colour", known), "; did you mean \"color\" or \"colours1\"?");
  EXPECT_EQ(DidYouMean("gravity", known), "");
}

}  // namespace
}  // namespace sc
