/*
 * Tests the vault layer that runs git through a shipped shell script and reads back what each
 * command left behind. `makeVaultToken` names a run, and `readVaultResult` turns that token's
 * `.tmp` text file and `.lev` level file into a `VaultResult`, then deletes both files. The
 * `Repository` fixture builds a bare remote and a cloned working copy holding one committed mesh,
 * and copies `vaultbatch.sh` into an ignored `temp` folder. Its helpers run git directly, push
 * another clone's commits, and call the script either through `runVault` or through `env` with a
 * changed environment. The script tests compare the level each git command ends with and its
 * trimmed output.
 */
#include "repository/vault.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "platform/process_runner.hpp"
#include "support/temp_repo.hpp"

namespace tessarim {
namespace {

namespace fs = std::filesystem;

// Missing parent folders are created first, so tests can write nested paths such as
// meshes/props/sign.wld in one call; binary mode keeps "\r\n" bytes exactly as given, which one
// result case relies on.
void put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// A thousand draws must all differ: the set ends with 1000 entries only if no token repeats.
TEST(VaultToken, EightCapitalLettersFreshEachTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string token = makeVaultToken();
    ASSERT_EQ(token.size(), 8u);
    for (char c : token) ASSERT_TRUE(c >= 'A' && c <= 'Z') << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

// `text` and `level` are the raw bytes of the `.tmp` and `.lev` files; `output` and
// `expectedLevel` are what `readVaultResult` must return for them.
struct ResultCase {
  std::string text;
  std::string level;
  std::string output;
  int expectedLevel;
};

// Traced cases: "a\nb\n" loses its one final line end and gives "a\nb"; "a\r\nb\r\n\r\n" has CRLF
// turned into LF and one last line end dropped, leaving "a\nb\n". The levels "0\n" and "-1\n" read
// as 0 and -1, while "none", an empty file or "99999999999" (past the int range) give
// vaultLevelUnread with `read` still true.
TEST(VaultResult, TheTextLosesOneLastLineEndAndTheLevelIsReadOrUnread) {
  for (const ResultCase& c :
       {ResultCase{"a\nb\n", "0\n", "a\nb", 0}, ResultCase{"", "1", "", 1},
        ResultCase{"a\r\nb\r\n\r\n", "-1\n", "a\nb\n", -1},
        ResultCase{"x", "none", "x", vaultLevelUnread}, ResultCase{"x", "", "x", vaultLevelUnread},
        ResultCase{"x", "99999999999", "x", vaultLevelUnread}}) {
    // A fresh folder for each case, so the deletion checks below see only this case's files.
    testing::TempRepo place;
    put(place.root / "TOKEN.tmp", c.text);
    put(place.root / "TOKEN.lev", c.level);
    const VaultResult r = readVaultResult(place.root.string(), "TOKEN");
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.level, c.expectedLevel) << c.level;
    // Both files must be gone after a successful read, so the next run with another token starts
    // clean.
    EXPECT_FALSE(fs::exists(place.root / "TOKEN.tmp"));
    EXPECT_FALSE(fs::exists(place.root / "TOKEN.lev"));
  }
}

// A result file that cannot be opened is a failed command with its message, for the caller to
// show; nothing ends the program.
TEST(VaultResult, AMissingFileIsAFailureNamingIt) {
  testing::TempRepo place;
  // The trailing "/" here must not double the separator: the expected path is built with a path
  // join, so it has exactly one.
  VaultResult r = readVaultResult(place.root.string() + "/", "ABSENT");
  EXPECT_FALSE(r.read);
  // With neither file present the failure names the `.tmp` file, so the text file is opened first.
  EXPECT_EQ(r.failure, "Error No such file or directory\n opening result file:  " +
                           (place.root / "ABSENT.tmp").string());
  // With only the text file present, the failure names the missing `.lev` file instead.
  put(place.root / "HALF.tmp", "text");
  r = readVaultResult(place.root.string(), "HALF");
  EXPECT_FALSE(r.read);
  EXPECT_EQ(r.failure, "Error No such file or directory\n opening result file:  " +
                           (place.root / "HALF.lev").string());
}

// A working copy with a bare remote beside it, as a studio's repository is, and the script in
// its temporary folder.
struct Repository {
  // Members initialise in declaration order, so `place` must come before the paths that are
  // derived from `place.root`.
  testing::TempRepo place;
  SystemProcessRunner runner;
  fs::path remote = place.root / "remote.git";
  fs::path work = place.root / "work";
  // `temp` lies inside the working copy; the .gitignore written below keeps it out of status, add
  // -A and commits.
  fs::path temp = work / "temp";

  Repository() {
    // The bare remote starts on master, which the "* master" branch output and the first push to
    // origin master depend on.
    git({"init", "-q", "--bare", "-b", "master", remote.string()}, place.root);
    clone(work);
    put(work / ".gitignore", "temp/\n");
    put(work / "meshes/crate.wld", "2.51 \n");
    git({"add", "-A"}, work);
    git({"commit", "-q", "-m", "Sample content"}, work);
    // -u sets the upstream, so the later fetch, pull, push and @{upstream} calls work without
    // naming a remote.
    git({"push", "-q", "-u", "origin", "master"}, work);
    fs::create_directories(temp);
    // The script is copied from the folder named by TESSARIM_SHARE into `temp`, where `runVault`
    // is pointed.
    fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultbatch.sh", temp / "vaultbatch.sh");
  }

  // `named` false leaves the clone without user.name or user.email, which the no-author commit
  // check needs.
  void clone(const fs::path& where, bool named = true) {
    git({"clone", "-q", remote.string(), where.string()}, place.root);
    if (!named) return;
    git({"config", "user.name", "Test Artist"}, where);
    git({"config", "user.email", "artist@localhost"}, where);
  }

  // `args` is taken by value so "git" can be put in front; after that, args[1] in the failure
  // message is the subcommand. A failed ASSERT here returns only from this helper, not from the
  // calling test.
  void git(std::vector<std::string> args, const fs::path& folder) {
    args.insert(args.begin(), "git");
    const ProcessOutcome outcome = runner.run(args, folder.string());
    ASSERT_TRUE(outcome.started && outcome.exitStatus == 0) << args[1] << " in " << folder;
  }

  // Another artist's commit, pushed to the remote.
  void pushFromElsewhere(const std::string& file, const std::string& bytes) {
    // The second clone is made once and reused; pulling first keeps it level with anything already
    // pushed, so its push fast-forwards.
    const fs::path other = place.root / "other";
    if (!fs::exists(other)) clone(other);
    git({"pull", "-q", "--no-rebase"}, other);
    put(other / file, bytes);
    git({"add", "-A"}, other);
    git({"commit", "-q", "-m", "Change " + file}, other);
    git({"push", "-q"}, other);
  }

  // `in` defaults to the working copy; failures are recorded with EXPECT, and the result is
  // returned either way.
  VaultResult vault(std::string_view command, const std::vector<std::string>& args = {},
                    const fs::path& in = {}) {
    const VaultRun run =
        runVault(runner, (in.empty() ? work : in).string(), temp.string(), command, args);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.result.read) << run.result.failure;
    return run.result;
  }

  // The same through `env`, with the environment's entries changed first.
  VaultResult vaultWith(const std::vector<std::string>& environment, std::string_view command,
                        const std::vector<std::string>& args, const fs::path& in) {
    // The token is made here so the result files can be read back from `temp` after the run.
    const std::string token = makeVaultToken();
    std::vector<std::string> argv{"/usr/bin/env"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    std::vector<std::string> script = vaultCommand(temp.string(), token, command, args);
    // The command's first element is overwritten with /bin/sh, and the whole command is prefixed
    // with /usr/bin/env and its NAME=VALUE entries, so only the script sees the changed
    // environment.
    script[0] = "/bin/sh";
    argv.insert(argv.end(), script.begin(), script.end());
    // The exit status is not checked; tests compare the level read from the `.lev` file.
    EXPECT_TRUE(runner.run(argv, in.string()).started);
    return readVaultResult(temp.string(), token);
  }
};

TEST(VaultScript, BranchNamesTheCurrentBranchOrSaysWhatIsMissing) {
  Repository r;
  VaultResult branch = r.vault("branch");
  EXPECT_EQ(branch.level, 0);
  EXPECT_EQ(branch.output, "* master");
  // The temporary root holds no working copy, which gives -1.
  EXPECT_EQ(r.vault("branch", {}, r.place.root).level, -1);  // not a working copy
  const fs::path empty = r.place.root / "no-programs";
  fs::create_directories(empty);
  // The absolute paths to env and sh still resolve, but with PATH pointing at an empty folder the
  // script finds no git and reports level 3.
  EXPECT_EQ(r.vaultWith({"PATH=" + empty.string()}, "branch", {}, r.work).level, 3);
}

TEST(VaultScript, StageAndCommitWithTheirNothingToDoAndNoAuthorLevels) {
  Repository r;
  put(r.work / "meshes/crate.wld", "2.51 \n1 ,\n");
  put(r.work / "meshes/new.wld", "2.51 \n");
  EXPECT_EQ(r.vault("add", {"-a"}).level, 0);
  VaultResult status = r.vault("status");
  EXPECT_EQ(status.level, 0);
  EXPECT_EQ(status.output, "M  meshes/crate.wld\n?? meshes/new.wld");  // -a leaves new files
  EXPECT_EQ(r.vault("add", {"-A"}).level, 0);
  EXPECT_EQ(r.vault("status").output, "M  meshes/crate.wld\nA  meshes/new.wld");

  put(r.temp / "MSG.msg", "New crate (1.5/0.2)\n");
  EXPECT_EQ(r.vault("commit", {"-a", "-F", (r.temp / "MSG.msg").string()}).level, 0);
  EXPECT_EQ(r.vault("log", {"-1", "--format=%s"}).output, "New crate (1.5/0.2)");
  // A second identical commit, with nothing left to commit, gives level 1.
  EXPECT_EQ(r.vault("commit", {"-a", "-F", (r.temp / "MSG.msg").string()}).level, 1);

  // Nobody's name in any configuration: refused before git makes one up.
  const fs::path anonymous = r.place.root / "anonymous";
  r.clone(anonymous, false);
  const fs::path home = r.place.root / "home";
  fs::create_directories(home);
  put(anonymous / "meshes/crate.wld", "changed\n");
  // HOME, XDG_CONFIG_HOME and GIT_CONFIG_NOSYSTEM hide every global and system configuration, so
  // the clone made without a name has no author anywhere; the commit gives 128.
  const VaultResult noName = r.vaultWith(
      {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string(), "GIT_CONFIG_NOSYSTEM=1"},
      "commit", {"-a", "-F", (r.temp / "MSG.msg").string()}, anonymous);
  EXPECT_EQ(noName.level, 128);
}

TEST(VaultScript, FetchPullAndPushWithTheirLevels) {
  Repository r;
  // The fresh clone is already level with the remote, so fetch gives level 1 and no output.
  VaultResult fetched = r.vault("fetch");
  EXPECT_EQ(fetched.level, 1);
  EXPECT_EQ(fetched.output, "");
  EXPECT_EQ(r.vault("push", {"--porcelain"}).level, 1);  // nothing to send

  r.pushFromElsewhere("meshes/hull.wld", "hull\n");
  fetched = r.vault("fetch");
  EXPECT_EQ(fetched.level, 0);
  // After another clone's push, fetch gives 0 and its output includes the incoming commit's
  // subject.
  EXPECT_NE(fetched.output.find("Change meshes/hull.wld"), std::string::npos) << fetched.output;

  // Local work waits for what is incoming.
  put(r.work / "meshes/crate.wld", "mine\n");
  // A pull with an uncommitted edit gives 128 and leaves the edited file as it was.
  EXPECT_EQ(r.vault("pull", {"--verbose"}).level, 128);
  EXPECT_EQ(contents(r.work / "meshes/crate.wld"), "mine\n");
  put(r.temp / "MSG.msg", "Mine\n");
  ASSERT_EQ(r.vault("commit", {"-a", "-F", (r.temp / "MSG.msg").string()}).level, 0);
  // A push while the remote has commits this copy lacks gives -1.
  EXPECT_EQ(r.vault("push", {"--porcelain"}).level, -1);

  // Once the local edit is committed, the pull succeeds, brings hull.wld in, and keeps "Mine"
  // outgoing until the push sends it.
  EXPECT_EQ(r.vault("pull", {"--verbose"}).level, 0);
  EXPECT_EQ(contents(r.work / "meshes/hull.wld"), "hull\n");
  const std::string outgoing = r.vault("log", {"@{upstream}..HEAD", "--format=%s"}).output;
  EXPECT_NE(outgoing.find("Mine"), std::string::npos) << outgoing;
  EXPECT_EQ(r.vault("push", {"--porcelain"}).level, 0);
  EXPECT_EQ(r.vault("log", {"@{upstream}..HEAD"}).output, "");
}

// A pull whose merge conflicts is undone: the working copy stays as it was.
TEST(VaultScript, AConflictingPullChangesNothing) {
  Repository r;
  // Both sides change crate.wld differently, so the merge conflicts; the pull gives level 2 and
  // status is left with nothing to report.
  r.pushFromElsewhere("meshes/crate.wld", "theirs\n");
  put(r.work / "meshes/crate.wld", "mine\n");
  put(r.temp / "MSG.msg", "Mine\n");
  ASSERT_EQ(r.vault("commit", {"-a", "-F", (r.temp / "MSG.msg").string()}).level, 0);
  const VaultResult pulled = r.vault("pull", {"--verbose"});
  EXPECT_EQ(pulled.level, 2);
  EXPECT_EQ(contents(r.work / "meshes/crate.wld"), "mine\n");
  EXPECT_EQ(r.vault("status").output, "");
}

TEST(VaultScript, NamesWithSpacesQuotesAndDollarsReachGit) {
  Repository r;
  // An apostrophe, double quotes, $HOME and backticks in one name: any quoting slip in the script
  // would split, expand or run part of it.
  const std::string name = "ships/it's a \"$HOME\" `crate`.wld";
  put(r.work / name, "one\n");
  EXPECT_EQ(r.vault("add", {"-A"}).level, 0);
  // A space in the message file's name checks the -F argument the same way.
  put(r.temp / "M M.msg", "Odd name\n");
  ASSERT_EQ(r.vault("commit", {"-a", "-F", (r.temp / "M M.msg").string()}).level, 0);
  put(r.work / name, "two\n");
  VaultResult diff = r.vault("diff", {"--", name});
  EXPECT_EQ(diff.level, 0);
  EXPECT_NE(diff.output.find("+two"), std::string::npos) << diff.output;
  EXPECT_EQ(r.vault("log", {"--format=%s", "--", name}).output, "Odd name");
  VaultResult blame = r.vault("annotate", {"HEAD", "--", name});
  EXPECT_EQ(blame.level, 0);
  EXPECT_NE(blame.output.find("one"), std::string::npos) << blame.output;
}

// Revert All: edits and files nobody committed go, the temporary folder and its script stay.
TEST(VaultScript, ResetAndCleanKeepTheTemporaryFolder) {
  Repository r;
  put(r.work / "meshes/crate.wld", "edited\n");
  put(r.work / "meshes/stray.wld", "stray\n");
  put(r.temp / "keep.txt", "kept\n");
  // clean -x also removes ignored files, yet the test requires the ignored `temp` folder, its
  // script and keep.txt to survive both commands.
  EXPECT_EQ(r.vault("reset", {"--hard"}).level, 0);
  EXPECT_EQ(r.vault("clean", {"-f", "-d", "-x"}).level, 0);
  EXPECT_EQ(contents(r.work / "meshes/crate.wld"), "2.51 \n");
  EXPECT_FALSE(fs::exists(r.work / "meshes/stray.wld"));
  EXPECT_TRUE(fs::exists(r.temp / "vaultbatch.sh"));
  EXPECT_TRUE(fs::exists(r.temp / "keep.txt"));
  EXPECT_EQ(r.vault("gc").level, 0);
}

// A file git tracks is moved by git, one it does not by a plain move; either says nothing when
// done, and neither takes the place of a file already there.
TEST(VaultScript, RenameMovesQuietlyAndReplacesNothing) {
  Repository r;
  const std::string odd = "meshes/it's a \"$HOME\" crate.wld";
  // --verbose is passed, but a successful rename must still print nothing.
  const VaultResult moved = r.vault("rename", {"meshes/crate.wld", odd, "--verbose"});
  EXPECT_EQ(moved.level, 0);
  EXPECT_EQ(moved.output, "");
  put(r.work / "loose.wld", "loose\n");
  EXPECT_EQ(r.vault("rename", {"loose.wld", "meshes/loose.wld", "--verbose"}).output, "");
  // git status quotes the odd path and escapes its double quotes.
  EXPECT_EQ(
      r.vault("status").output,
      "R  meshes/crate.wld -> \"meshes/it's a \\\"$HOME\\\" crate.wld\"\n?? meshes/loose.wld");

  // Each direction is refused, a tracked file onto an untracked one and the reverse, with 128 and
  // "destination exists"; the two content checks after the loop confirm neither file was replaced.
  for (const auto& [source, target] :
       {std::pair<std::string, std::string>{odd, "meshes/loose.wld"}, {"meshes/loose.wld", odd}}) {
    const VaultResult refused = r.vault("rename", {source, target, "--verbose"});
    EXPECT_EQ(refused.level, 128) << source;
    EXPECT_NE(refused.output.find("destination exists"), std::string::npos) << refused.output;
  }
  EXPECT_EQ(contents(r.work / "meshes/loose.wld"), "loose\n");
  EXPECT_EQ(contents(r.work / odd), "2.51 \n");
}

// The listing names the tracked documents whose text holds the folder's name followed by a
// backslash, in any letter case, as full paths; the top of the working copy takes every one.
TEST(VaultScript, TheListingNamesTrackedDocumentsHoldingTheFolder) {
  Repository r;
  // `vaultdir.sh` is copied next to `vaultbatch.sh` and run from `temp`.
  fs::copy_file(fs::path{TESSARIM_SHARE} / "vaultdir.sh", r.temp / "vaultdir.sh");
  put(r.work / "meshes/props/sign.wld", "2.51 \n");
  // "MESHES\Props" still matches meshes/props, because letter case is ignored.
  put(r.work / "ships/boat.asm", "ASM\nMESHES\\Props\\sign.wld\n");
  put(r.work / "towns/Harbour.CTY", "CTY\nmeshes\\props\\sign.wld\n");
  put(r.work / "ships/raft.asm", "ASM\nmeshes\\propsx\\sign.wld\n");  // another folder
  put(r.work / "ships/notes.txt", "meshes\\props\\sign.wld\n");       // no document
  r.git({"add", "-A"}, r.work);
  r.git({"commit", "-q", "-m", "Documents"}, r.work);
  put(r.work / "ships/draft.asm", "ASM\nmeshes\\props\\sign.wld\n");  // not tracked

  // Runs the listing for one folder, then reads and deletes packing.lst so the next call starts
  // without it.
  const auto list = [&](const fs::path& folder) {
    const ProcessOutcome outcome = r.runner.run(
        {"sh", (r.temp / "vaultdir.sh").string(), folder.string(), ">"}, r.temp.string());
    EXPECT_TRUE(outcome.started);
    std::string listed = contents(r.temp / "packing.lst");
    fs::remove(r.temp / "packing.lst");
    return std::pair{outcome.exitStatus, listed};
  };
  const std::string work = r.work.string();
  // For meshes/props: boat.asm and Harbour.CTY. Not raft.asm (propsx), notes.txt (no document) or
  // draft.asm (untracked).
  EXPECT_EQ(list(r.work / "meshes/props"),
            std::pair(0, work + "/ships/boat.asm\n" + work + "/towns/Harbour.CTY\n"));
  // The top of the working copy matches every tracked document, so raft.asm is listed too.
  EXPECT_EQ(list(r.work), std::pair(0, work + "/ships/boat.asm\n" + work + "/ships/raft.asm\n" +
                                           work + "/towns/Harbour.CTY\n"));
  EXPECT_EQ(list(r.place.root).first, 2);  // no working copy there
  // After all runs, `temp` holds only the two scripts: the listing leaves no other files behind.
  EXPECT_EQ(testing::filesIn(r.temp), (std::set<std::string>{"vaultbatch.sh", "vaultdir.sh"}));
}

}  // namespace
}  // namespace tessarim
