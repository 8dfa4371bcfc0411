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
    // Not done: the full path and what is wrong. Done: empty, or the full path
    // and why the system could not confirm that the bytes, which every reader
    // now sees, reached the disk.
    std::string reason;
  };

  // Held while it lives: no other copy of the game reads the file under its
  // lock or writes it then, whatever name or folder it reaches the file by.
  class Lock {
  public:
    virtual ~Lock() = default;
  };

  // How long lock() waits for a lock another copy holds: a short time while
  // the window is up, so that it never freezes; a few seconds for the last
  // write before the program ends, when no window waits on it.
  enum class Wait { WhilePlaying, BeforeExit };

  // Takes the file's lock. Null, with the reason, when another copy keeps it
  // all the wait long. Where no lock can be had at all (a file system without
  // locks), a lock that holds nothing, with the reason set.
  virtual std::unique_ptr<Lock> lock(const std::string& path, Wait wait, std::string& reason) = 0;

  // Reads without ever blocking (a named pipe is never opened for reading),
  // with or without the lock: a file being rewritten in place by another copy
  // is read again until two readings agree.
  virtual Reading read(const std::string& path, std::size_t maxBytes) = 0;

  // Replaces the whole file by text, under the lock: a reader sees either the
  // old file or text, and a link still leads to the file. Where the file has
  // other names or no new file can be made beside it, text goes over the old
  // bytes in one write and the file is then cut to its length; a program
  // ended between the two leaves text followed by the rest of the old bytes,
  // which a reader of the five numbers never reaches. A file the player has
  // made read-only, or anything but a plain file, is left alone (not done).
  virtual Outcome replace(const std::string& path, const std::string& text) = 0;

  // Puts a copy of the file, untouched, under the first free name of path.bad,
  // path.bad.1, path.bad.2, ..., unless one of them holds the same bytes
  // already; the file itself stays for replace() to take its place. Done
  // when the bytes are kept (or nothing is at the path any more).
  virtual Outcome keepAside(const std::string& path) = 0;
};
