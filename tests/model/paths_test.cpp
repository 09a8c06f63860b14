/*
 * Tests how names stored in documents, written with backslashes, map to host paths under a
 * repository folder. The tests cover telling absolute names apart and makeRelative stripping the
 * drive and repository prefix. resolvePath is checked for finding existing files written in
 * another case. staysInRepository and repositoryFile are checked for refusing names that climb
 * out, start at the root, or pass through a symlink that leads outside. TempRepo supplies a fresh
 * folder for each test that touches the disk.
 */
#include "model/paths.hpp"

#include <gtest/gtest.h>

#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

TEST(Paths, AbsoluteNames) {
  // A leading backslash or slash, and a drive letter with or without a separator, count as
  // absolute. An empty name does not.
  for (auto [name, absolute] : {std::pair{"\\Assets\\a.wld", true},
                                {"/tmp/a.wld", true},
                                {"C:\\a.wld", true},
                                {"c:a.wld", true},
                                {"ships\\a.wld", false},
                                {"a", false},
                                {"", false}}) {
    EXPECT_EQ(isAbsoluteName(name), absolute) << name;
  }
}

TEST(Paths, MakeRelativeDropsTheDriveAndTheRepositoryFolder) {
  // One repository is written with a trailing backslash and the other without a trailing slash.
  const RepositoryFolder windows = makeRepositoryFolder("C:\\Assets\\");
  const RepositoryFolder host = makeRepositoryFolder("/home/artist/game");
  struct Case {
    const RepositoryFolder& repository;
    const char* path;
    const char* expected;
  } cases[] = {
      {windows, "C:\\Assets\\ships\\a.asm", "ships\\a.asm"},
      {windows, "D:\\Other\\a.asm", "\\Other\\a.asm"},
      {windows, "ships\\a.asm", "ships\\a.asm"},
      {host, "/home/artist/game/ships/a.wld", "ships\\a.wld"},
      {host, "/elsewhere/a.wld", "\\elsewhere\\a.wld"},
      {host, "textures\\x.dds", "textures\\x.dds"},
      // A subfolder named like the repository is part of the name.
      {windows, "textures\\Assets\\x.dds", "textures\\Assets\\x.dds"},
      {host, "/mnt/home/artist/game/x.wld", "\\mnt\\home\\artist\\game\\x.wld"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    // makeRelative rewrites the string in place, always leaving backslashes, even for host paths.
    makeRelative(c.repository, path);
    EXPECT_EQ(path, c.expected) << c.path;
  }
}

TEST(Paths, ResolvePathMapsToTheHostAndFindsNamesWrittenInAnotherCase) {
  testing::TempRepo repo;
  repo.write("Ships/Hull.WLD", "x");
  const std::string root = repo.root.string() + "/";
  // The existing file is found despite the different case, and the name comes back as stored on
  // disk.
  EXPECT_EQ(resolvePath(repo.repository, "ships\\hull.wld"), root + "Ships/Hull.WLD");
  // A name that does not exist keeps its own case, with separators turned to slashes.
  EXPECT_EQ(resolvePath(repo.repository, "ships\\new.wld"), root + "ships/new.wld");
  // An absolute stored name maps to the host root, not into the repository.
  EXPECT_EQ(resolvePath(repo.repository, "\\tmp\\x.wld"), "/tmp/x.wld");
}

TEST(Paths, NamesThatLeadOutOfTheRepositoryAreNotFollowed) {
  testing::TempRepo repo;
  repo.write("ships/hull.wld", "x");
  // A sibling of the repository named after it, so it is unique to this temporary repository.
  const auto outside = repo.root.parent_path() / ("outside-" + repo.root.filename().string());
  std::filesystem::create_directories(outside);
  // A link inside the repository that leads out, to check that links are followed before the
  // containment check.
  std::filesystem::create_symlink(outside, repo.root / "link");
  const std::string inRepo = repo.root.string() + "/ships/hull.wld";
  struct Case {
    std::string name;
    bool inside;
  } cases[] = {
      {"ships\\hull.wld", true},
      {"ships\\new\\..\\hull.wld", true},  // climbs back into the repository
      {"new\\hull.wld", true},             // need not exist yet
      {"..\\hull.wld", false},
      {"ships\\..\\..\\hull.wld", false},
      {"\\etc\\passwd", false},
      {"/etc/passwd", false},
      {inRepo, true},             // an absolute name inside the repository
      {"link\\hull.wld", false},  // a link leading out
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(staysInRepository(repo.repository, c.name), c.inside) << c.name;
  // repositoryFile gives nullopt wherever staysInRepository would refuse the name, and the host
  // path otherwise.
  EXPECT_EQ(repositoryFile(repo.repository, "..\\x.png"), std::nullopt);
  EXPECT_EQ(repositoryFile(repo.repository, "ships\\hull.wld"),
            repo.root.string() + "/ships/hull.wld");
  // The outside folder is not under the temporary root, so it is removed here.
  std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace tessarim
