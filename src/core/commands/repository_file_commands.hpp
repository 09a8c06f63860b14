#pragma once

namespace tessarim {

struct Editor;
struct Command;

// REPOSITORY ▸ Delete, Rename and Move: files and folders of the repository folder changed on
// the user's behalf and staged, so that git learns of each change. Documents whose mesh entries
// name a deleted or moved path are found first: a delete asks whether to go on, a rename or move
// offers to rewrite their names. A failure is told and ends the command, with nothing staged;
// the editor and its document go on.
bool deleteFiles(Editor& editor, const Command& command);
bool deleteFolder(Editor& editor, const Command& command);
bool renameFile(Editor& editor, const Command& command);
bool renameFolder(Editor& editor, const Command& command);
bool moveFiles(Editor& editor, const Command& command);
bool moveFolder(Editor& editor, const Command& command);

}  // namespace tessarim
