// The record file on disk: reading it, replacing it atomically, keeping an unreadable one aside.
#pragma once

#include <string>

#include "records/record_counters.h"

enum class RecordFileState {
  Read,        // five numbers were read
  Missing,     // there is no such file
  Unreadable,  // something is there, but not five 16-bit numbers (or it cannot be opened)
};

struct RecordFileRead {
  RecordFileState state = RecordFileState::Missing;
  RecordCounters counters;  // valid only when state is Read
};

RecordFileRead readRecordFile(const std::string& path);

// Replaces the file with the record line of these counters: the bytes go to a
// new file beside it, which is flushed to disk and then renamed over the old
// one, so the file is always either the old one or the complete new one. A file
// the player has made read-only is left alone. False when nothing was replaced.
bool writeRecordFile(const std::string& path, const RecordCounters& counters);

// Moves the file aside, untouched, under the first free name of path.bad,
// path.bad.1, path.bad.2, ... True when it was kept (or there is nothing at
// path any more), false when it could not be moved and is still in the way.
bool keepRecordFileAside(const std::string& path);
