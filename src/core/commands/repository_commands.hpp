#pragma once

namespace tessarim {

struct Editor;
struct Command;
struct MenuContext;

// REPOSITORY: git through the repository script. Each item's handler sits beside the rules that
// enable it and show its check mark. A command that fails shows why and returns to the editor:
// nothing here ends the program, since the open document may hold unsaved edits.
// The start-up check: the repository script lists the branches of the repository folder and
// the current one is kept for the status text. False, after a message, when the repository
// cannot be used; nothing is open yet, so the program may end there.
bool vaultInitialize(Editor& editor);

bool documentInRepository(const MenuContext& context, const Command& command);

bool revertAll(Editor& editor, const Command& command);
bool commitLocalChanges(Editor& editor, const Command& command);
bool stageLocalChanges(Editor& editor, const Command& command);
bool viewRemoteCommits(Editor& editor, const Command& command);
bool pullRemoteCommits(Editor& editor, const Command& command);
bool viewLocalCommits(Editor& editor, const Command& command);
bool pushLocalCommits(Editor& editor, const Command& command);
bool showHistory(Editor& editor, const Command& command);
bool showDifferences(Editor& editor, const Command& command);
bool annotateChanges(Editor& editor, const Command& command);
bool compressDatabase(Editor& editor, const Command& command);

}  // namespace tessarim
