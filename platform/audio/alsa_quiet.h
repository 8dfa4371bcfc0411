// Keeps the ALSA library's own error lines off standard error for a while.
#pragma once

// While one lives, whatever the ALSA library would print about a failure is dropped: SDL
// looks for an output through it, and with no card it prints eight lines of its own
// before SDL reports the failure, which our one line tells anyway.
class AlsaQuiet {
public:
  AlsaQuiet();
  ~AlsaQuiet();
  AlsaQuiet(const AlsaQuiet&) = delete;
  AlsaQuiet& operator=(const AlsaQuiet&) = delete;
};
