#!/bin/sh
# The editor's repository script. It runs git in the current folder (the repository) for one
# command of the editor and leaves what git said in TEMP/TOKEN.tmp and the command's level in
# TEMP/TOKEN.lev:
#   vaultbatch.sh TOKEN COMMAND TEMP [ARGUMENTS...]
# Levels: 0 done; 1 nothing to do (commit, fetch, push); 128 uncommitted changes in the way
# (pull), no author name (commit) or a target that exists (rename); -1 no repository (branch) or
# incoming changes to pull first (push); 2 a pull that would conflict, undone; 3 git not found;
# otherwise git's status.
# The editor passes every argument as its own word: nothing here is re-split or expanded.

if [ $# -lt 3 ]; then
  echo "usage: vaultbatch.sh TOKEN COMMAND TEMP [ARGUMENTS...]" >&2
  exit 2
fi
token=$1
command=$2
temp=$3
shift 3
out="$temp/$token.tmp"
lev="$temp/$token.lev"
: >"$out" || exit 2

finish() {
  printf '%s\n' "$1" >"$lev"
  exit 0
}

# Runs git with the given arguments, its output going to the result text; sets status.
git_run() {
  git "$@" >>"$out" 2>&1
  status=$?
}

say() {
  printf '%s\n' "$1" >>"$out"
}

if ! command -v git >/dev/null 2>&1; then
  say "git was not found on PATH"
  finish 3
fi
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  say "not a git repository: $(pwd)"
  finish -1
fi

# Commits on the upstream branch that HEAD lacks (incoming) or the other way round (outgoing);
# empty when the branch follows no remote branch.
count_between() {
  git rev-list --count "$1" 2>/dev/null
}

case $command in
  branch)
    git_run branch "$@"
    [ $status -eq 0 ] || finish $status
    # A branch without commits yet is listed by nobody: name it as the current one.
    if ! grep -q '^\*' "$out"; then
      current=$(git symbolic-ref --short HEAD 2>/dev/null) && say "* $current"
    fi
    finish 0
    ;;
  add)
    # -A stages every change, new files included; -a the changes of files already tracked.
    if [ "${1:-}" = "-a" ]; then
      shift
      git_run add -u "$@"
    else
      git_run add "$@"
    fi
    finish $status
    ;;
  status)
    git_run status --short "$@"
    finish $status
    ;;
  commit)
    if [ -z "$(git config user.name)" ]; then
      say "no author name: set user.name in the repository's or your git configuration"
      finish 128
    fi
    git_run commit "$@"
    if [ $status -ne 0 ] && git diff --quiet HEAD 2>/dev/null; then
      finish 1 # nothing to commit
    fi
    finish $status
    ;;
  fetch)
    git_run fetch "$@"
    [ $status -eq 0 ] || finish $status
    : >"$out"
    git rev-parse --verify -q '@{upstream}' >/dev/null || finish 1
    git_run log '..@{upstream}'
    [ $status -eq 0 ] || finish $status
    [ -s "$out" ] || finish 1
    finish 0
    ;;
  pull)
    # Local edits never take part in a merge: the user commits or reverts them first.
    if ! git diff --quiet HEAD 2>/dev/null; then
      say "abort: outstanding uncommitted changes"
      finish 128
    fi
    git_run pull --no-rebase --no-edit "$@"
    if [ $status -ne 0 ] && git rev-parse --verify -q MERGE_HEAD >/dev/null; then
      # A conflicting merge is undone, so the working copy stays as it was.
      git merge --abort >/dev/null 2>&1
      say "abort: the remote changes conflict with local commits; nothing was changed"
      finish 2
    fi
    finish $status
    ;;
  push)
    if git rev-parse --verify -q '@{upstream}' >/dev/null; then
      git fetch >>"$out" 2>&1
      if [ "$(count_between 'HEAD..@{upstream}')" != 0 ]; then
        say "There are incoming changes that need to be applied first"
        finish -1
      fi
      if [ "$(count_between '@{upstream}..HEAD')" = 0 ]; then
        finish 1
      fi
      git_run push "$@"
    else
      # A branch the remote does not have yet goes up as a branch of the same name.
      git_run push "$@" -u origin HEAD
    fi
    finish $status
    ;;
  log)
    git_run log "$@"
    finish $status
    ;;
  diff)
    git_run diff "$@"
    finish $status
    ;;
  annotate)
    git_run blame "$@"
    finish $status
    ;;
  reset)
    git_run reset "$@"
    finish $status
    ;;
  clean)
    # The temporary folder (this script and the result files) is kept when it lies inside the
    # working copy.
    top=$(git rev-parse --show-toplevel)
    here=$(cd "$temp" && pwd -P)
    case $here/ in
      "$top"/*)
        git_run clean "$@" -e "/${here#"$top"/}/"
        ;;
      *)
        git_run clean "$@"
        ;;
    esac
    finish $status
    ;;
  gc)
    git_run gc "$@"
    finish $status
    ;;
  rename)
    # rename SOURCE TARGET [--verbose], both relative to the repository: git moves a file it
    # tracks, a plain move takes one it does not. Silent when done; the editor's --verbose is
    # dropped, since any text would read as a problem.
    if [ $# -lt 2 ]; then
      say "usage: rename SOURCE TARGET"
      finish 2
    fi
    source=$1
    target=$2
    if git --literal-pathspecs ls-files --error-unmatch -- "$source" >/dev/null 2>&1; then
      git_run mv -- "$source" "$target"
    elif [ -e "$target" ] || [ -L "$target" ]; then
      say "fatal: destination exists, source=$source, destination=$target"
      finish 128
    else
      mv -- "$source" "$target" >>"$out" 2>&1
      status=$?
    fi
    finish $status
    ;;
  *)
    say "unknown command: $command"
    finish 2
    ;;
esac
