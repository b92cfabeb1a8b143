// Screenshots and recorded scripts go beside their target first: a write that fails keeps the
// file that was there whole and leaves nothing beside it.
#include "viewer/write_in_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_fixture.h"

namespace sc::test {
namespace {

using view::WriteInPlace;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text`, then says whether the writer should report success.
auto Writer(const std::string& text, bool succeeds) {
  return [text, succeeds](const std::string& part) {
    std::ofstream(part, std::ios::binary) << text;
    return succeeds;
  };
}

TEST(WriteInPlace, ReplacesTheOldFileWhole) {
  FileFolder folder;
  std::string path = folder.Write("record.json", "old");
  std::string error;
  EXPECT_TRUE(WriteInPlace(path, Writer("new", true), &error)) << error;
  EXPECT_EQ(Read(path), "new");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(WriteInPlace, AFailedWriteKeepsTheOldFile) {
  FileFolder folder;
  std::string path = folder.Write("shot.png", "old");
  std::string error;
  EXPECT_FALSE(WriteInPlace(path, Writer("half", false), &error));
  EXPECT_EQ(error, "cannot write " + path);
  EXPECT_EQ(Read(path), "old");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// A folder where the file should go cannot be renamed over: the written part goes again.
TEST(WriteInPlace, AFailedRenameLeavesNothingBeside) {
  FileFolder folder;
  std::string path = folder.Path("taken");
  std::filesystem::create_directories(path + "/inside");
  std::string error;
  EXPECT_FALSE(WriteInPlace(path, Writer("new", true), &error));
  EXPECT_EQ(error.rfind("cannot write " + path + ": ", 0), 0u) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
}  // namespace sc::test
