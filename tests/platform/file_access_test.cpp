// Files written whole or not at all: the temporary beside the target, what
// happens to it when the writing is finished and when it is abandoned (an
// exception on the way), and the files written directly.
#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "support/scripted_console.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Opens dir/out.txt for writing over an old file of that name holding "old".
void openOverOldFile(const std::string& dir, OutputFile& file) {
  std::ofstream(dir + "/out.txt") << "old\n";
  file.name = dir + "/out.txt";
  ASSERT_EQ(openOutputFile(file, std::ios::trunc, "none given"), "");
}

TEST(OutputFileTest, TemporaryBesideTheTargetReplacesItOnlyWhenFinished) {
  const std::string dir = scratchDirectory();
  OutputFile file;
  openOverOldFile(dir, file);
  ASSERT_EQ(fs::path(file.temporary).parent_path(), fs::path(dir));
  EXPECT_EQ(fs::path(file.temporary).filename().string().rfind(".out.txt.", 0), 0u);
  file.stream << "new\n";
  EXPECT_EQ(readWholeFile(dir + "/out.txt"), "old\n") << "the old file until the end";
  EXPECT_EQ(finishOutputFile(file, "none given"), "");
  EXPECT_EQ(readWholeFile(dir + "/out.txt"), "new\n");
  EXPECT_EQ(entries(dir), std::set<std::string>{"out.txt"});
}

TEST(OutputFileTest, AbandonedFileLeavesTheOldOneAndNoTemporary) {
  const std::string dir = scratchDirectory();
  {
    OutputFile file;
    openOverOldFile(dir, file);
    file.stream << "half of it";
  }
  EXPECT_EQ(readWholeFile(dir + "/out.txt"), "old\n");
  EXPECT_EQ(entries(dir), std::set<std::string>{"out.txt"});
}

TEST(OutputFileTest, DevicesAreWrittenDirectly) {
  OutputFile file;
  file.name = "/dev/null";
  ASSERT_EQ(openOutputFile(file, std::ios::trunc, "none given"), "");
  EXPECT_EQ(file.temporary, "");
  file.stream << "gone";
  EXPECT_EQ(finishOutputFile(file, "none given"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A name too long for a temporary with the name in it still gets one.
TEST(OutputFileTest, LongNameGetsAShortTemporary) {
  const std::string dir = scratchDirectory();
  const std::string name = dir + "/" + std::string(250, 'x');
  OutputFile file;
  file.name = name;
  ASSERT_EQ(openOutputFile(file, std::ios::trunc, "none given"), "");
  file.stream << "data\n";
  EXPECT_EQ(finishOutputFile(file, "none given"), "");
  EXPECT_EQ(readWholeFile(name), "data\n");
  EXPECT_EQ(entries(dir), std::set<std::string>{std::string(250, 'x')});
}

}  // namespace

namespace {

// "~" and "~/" are the home folder ($HOME), "~user/" that user's; other names
// stand for themselves.
TEST(PathOfNameTest, TildeIsTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  const std::string savedHome = saved != nullptr ? saved : "";
  setenv("HOME", "/scratch/home", 1);
  const std::pair<const char*, const char*> cases[] = {
      {"~", "/scratch/home"},
      {"~/", "/scratch/home/"},
      {"~/data/lynx.txt", "/scratch/home/data/lynx.txt"},
      {"~root/x.txt", "/root/x.txt"},
      {"~no-such-user-of-kestron/x.txt", "~no-such-user-of-kestron/x.txt"},
      {"data/~/x", "data/~/x"},
      {"", ""},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(pathOfName(name), path) << name;
  if (saved != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
