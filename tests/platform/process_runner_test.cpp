/*
 * Runs real child processes through SystemProcessRunner. One test passes awkward words through sh
 * -c and reads back files the script writes, to check that each word arrives unchanged, that the
 * working folder is the one given, and that the exit status is reported. The other test covers a
 * missing program, a missing folder and an empty argument list.
 */
#include "platform/process_runner.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// Every argument arrives as one word, as given: nothing is split, quoted or expanded.
TEST(SystemProcessRunner, ArgumentsArriveIntactInTheWorkingFolder) {
  testing::TempRepo repo;
  const std::string folder = (repo.root / "a folder with 'quotes' and $HOME").string();
  std::filesystem::create_directories(folder);
  const std::vector<std::string> words{"two words", "it's", "\"quoted\"", "$HOME", "`id`",
                                       "a;b",       ""};
  // The extra "sh" fills $0, so "$@" prints only the words, one per line; exit 7 gives a status
  // that can only come from the script.
  std::vector<std::string> argv{"sh", "-c", "pwd > where; printf '%s\\n' \"$@\" > args; exit 7",
                                "sh"};
  argv.insert(argv.end(), words.begin(), words.end());
  SystemProcessRunner runner;
  const ProcessOutcome outcome = runner.run(argv, folder);
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 7);
  std::string expected;
  for (const std::string& w : words) expected += w + "\n";
  EXPECT_EQ(contents(std::filesystem::path{folder} / "args"), expected);
  EXPECT_EQ(contents(std::filesystem::path{folder} / "where"), folder + "\n");
}

TEST(SystemProcessRunner, AProgramThatCannotStartSaysWhy) {
  testing::TempRepo repo;
  SystemProcessRunner runner;
  const ProcessOutcome missing = runner.run({"no-such-program-here"}, repo.root.string());
  EXPECT_FALSE(missing.started);
  // A failed start reports an errno value, and a missing folder gives ENOENT just as a missing
  // program does.
  EXPECT_EQ(missing.error, ENOENT);
  const ProcessOutcome noFolder = runner.run({"true"}, (repo.root / "absent").string());
  EXPECT_FALSE(noFolder.started);
  EXPECT_EQ(noFolder.error, ENOENT);
  const ProcessOutcome none = runner.run({}, repo.root.string());
  EXPECT_FALSE(none.started);
}

}  // namespace
}  // namespace tessarim
