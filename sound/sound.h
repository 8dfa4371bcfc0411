// The game's sound: effects by name (otodasi), the music sequences and Timer2's loop check.
#pragma once

#include <cstdint>
#include <string>

#include "sound/multimedia.h"

class Sound {
public:
  explicit Sound(Multimedia& multimedia) : mm_(multimedia) {}

  std::string apppath;           // the program's folder, ending in a separator
  std::int32_t mciresult = 0;    // code of the last music command
  char mcistatus[256] = {};      // reply buffer of the status query (255 characters used)

  void otodasi(const std::string& name, std::int16_t mode);  // play apppath + name
  void startMusic(const std::string& file);   // open F under "bgm", play
  void switchMusic(const std::string& file);  // stop, close, open F, play
  void stopMusic();                           // stop, close
  void loopCheck();                           // Timer2's tick: replay a tune that has stopped

private:
  void send(const std::string& command);
  Multimedia& mm_;
};
