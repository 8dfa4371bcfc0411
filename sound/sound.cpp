// The sound sequences sent through the multimedia interface.
#include "sound/sound.h"

#include <cstring>

// Mode 0 returns at once; any other mode waits for the sound to end. The play result is dropped.
void Sound::otodasi(const std::string& name, std::int16_t mode) {
  const std::string path = apppath + name;
  (void)mm_.sndPlaySound(path, mode == 0 ? Multimedia::kSndAsync : Multimedia::kSndSync);
}

// mciresult keeps only the code of the last command sent; no reply is read.
void Sound::send(const std::string& command) { mciresult = mm_.mciSendString(command, nullptr, 0); }

void Sound::startMusic(const std::string& file) {
  send(std::string("open \"") + file + "\" alias bgm");
  send("play bgm");
}

void Sound::switchMusic(const std::string& file) {
  send("stop bgm");
  send("close bgm");
  send(std::string("open \"") + file + "\" alias bgm");
  send("play bgm");
}

void Sound::stopMusic() {
  send("stop bgm");
  send("close bgm");
}

// A reply starting with "stopped" restarts the tune from its beginning, so the music loops.
void Sound::loopCheck() {
  mciresult = mm_.mciSendString("status bgm mode", mcistatus, 255);
  if (std::strncmp(mcistatus, "stopped", 7) == 0) send("play bgm from 0");
}
