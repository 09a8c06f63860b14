#!/bin/sh
# The editor's listing script: names the documents that may refer to files of a folder.
#   vaultdir.sh FOLDER ">"
# Writes packing.lst beside itself: the full path of every tracked assembly and city (.asm,
# .cty, any letter case) of the git working copy holding FOLDER whose text holds the folder's
# repository-relative name, backslash-separated and followed by a backslash, in any letter case.
# Which of them really name a file of the folder is the editor's to decide. Exit 0 when the list
# is written, 2 otherwise. The second argument is the editor's and is ignored.

if [ $# -lt 1 ]; then
  echo "usage: vaultdir.sh FOLDER \">\"" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd) || exit 2
list="$here/packing.lst"
folder=$1

cd "$folder" 2>/dev/null || {
  echo "no such folder: $folder" >&2
  exit 2
}
prefix=$(git rev-parse --show-prefix 2>/dev/null) || {
  echo "not in a git working copy: $folder" >&2
  exit 2
}
# The top of the working copy as the folder was named, so that the listed paths begin as the
# editor's own do, links and all.
up=$(git rev-parse --show-cdup) || exit 2
cd "./$up" || exit 2
top=$(pwd)
[ "$top" = / ] && top=

# The folder as documents name it: "meshes\props\"; for the top itself, nothing, which every
# document holds.
name=$(printf '%s' "$prefix" | tr '/' '\\')

: >"$list" || exit 2
git grep -z -l -I -i -F -e "$name" -- ':(icase)*.asm' ':(icase)*.cty' >"$list.names" 2>/dev/null
status=$?
if [ $status -gt 1 ]; then
  rm -f "$list.names"
  exit 2
fi
tr '\000' '\n' <"$list.names" | while IFS= read -r file; do
  printf '%s/%s\n' "$top" "$file"
done >"$list"
rm -f "$list.names"
exit 0
