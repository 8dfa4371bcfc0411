// What the records ask of the file system: one small text file read, replaced whole and kept aside, under a lock every copy of the game honours.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The records declare this and the platform's file layer implements it, so the
// bookkeeping never calls the operating system itself. Every path is taken as
// the player gave it; a path that is a link stands for the file it leads to.
class RecordStorage {
public:
  virtual ~RecordStorage() = default;

  enum class Found {
    Text,        // the file was read
    Missing,     // nothing at the path (or a link that leads nowhere)
    CannotOpen,  // something is there that cannot be read as a file: no permission,
                 // a folder, a named pipe; it is left exactly as it is
  };
  struct Reading {
    Found found = Found::Missing;
    std::string text;    // Text: the file's first bytes, at most the number asked for
    bool whole = true;   // Text: false when the file goes on beyond them
    std::string reason;  // CannotOpen: the file's full path and what is wrong
  };
  struct Outcome {
    bool done = false;
    std::string reason;  // when not done: the full path and what is wrong
  };

  // Held while it lives: no other copy of the game reads or writes the file then.
  class Lock {
  public:
    virtual ~Lock() = default;
  };

  // Takes the file's lock, waiting only a short bounded time so that the window
  // never freezes. Null, with the reason, when another copy keeps it all that
  // time. Where the file system has no locks the file is used without one.
  virtual std::unique_ptr<Lock> lock(const std::string& path, std::string& reason) = 0;

  // Reads without ever blocking (a named pipe is never opened for reading).
  virtual Reading read(const std::string& path, std::size_t maxBytes) = 0;

  // Replaces the whole file by text: afterwards the file holds either all of
  // its old bytes or all of text, never a mixture, and a link still leads to
  // it. A file the player has made read-only, or anything but a plain file,
  // is left alone (not done).
  virtual Outcome replace(const std::string& path, const std::string& text) = 0;

  // Moves the file aside, untouched, under the first free name of path.bad,
  // path.bad.1, path.bad.2, ... Done when it was kept (or nothing is at the
  // path any more); not done when it is still in the way.
  virtual Outcome keepAside(const std::string& path) = 0;
};
