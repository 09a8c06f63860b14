#pragma once

// Polygons with a zero normal (hasZeroNormal) have no face. The geometry build skips them; the
// editor removes them right after the action whose edit left them so, as an edit of its own
// that Undo Edit takes back together with that edit, and when a document or mesh is read.

#include "editing/edit_history.hpp"

namespace tessarim {

struct Editor;
struct Session;

// The name of the removal's step in the history.
inline constexpr const char* removeInvalidPolygonsName = "Remove Invalid Polygons";

// The history's newest applied step before an action, to tell the steps the action adds.
struct HistoryMark {
  const void* newest = nullptr;  // its first kept part; nothing when no step was applied
};
HistoryMark markHistory(const EditHistory& history);

// After an action (a command, an accepted dialog, the end of a drag, a typed polygon): removes
// the polygons with a zero normal from the drawn modules whose corners or polygons the steps
// committed since `before` kept, as one edit, and shows how many went. Only those modules are
// read. Nothing when the action ended with steps undone or committed none.
void removeInvalidPolygons(Editor& editor, HistoryMark before);

// Reading: the same for the drawn modules from `first` up to `end` of the document just read
// (or read again), as part of the reading: the history, which starts afresh with what was read,
// keeps no step of it.
void removeInvalidPolygonsOnReading(Session& session, int first, int end);

// The step is such a removal, made right after the step below it.
bool removesInvalidPolygons(const EditHistory::Step& step);

}  // namespace tessarim
