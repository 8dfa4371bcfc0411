// Our MIDI tunes on FluidSynth, driven directly rather than through SDL2_mixer's MIDI player.
//
// One synthesiser for the program's life, the soundfont loaded once, only the instruments a
// tune uses kept in memory, and no effect unit running that the tune does not send to.
//
// FluidSynth is reached through dlopen: it is the library SDL2_mixer already plays MIDI
// with, so it is in the process (or on the system) whenever MIDI can sound at all, and
// building the game needs no FluidSynth headers.
#include "platform/sdl_fluidsynth.h"

#include <dlfcn.h>

#include <set>
#include <utility>

#include "platform/sdl_midi_length.h"

namespace {

// From FluidSynth's public headers (stable across its 2.x releases).
constexpr int kFluidOk = 0;
constexpr int kPlayerDone = 3;     // FLUID_PLAYER_DONE
constexpr int kGenChorusSend = 15; // GEN_CHORUSSEND
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// The player addresses channels 0-15; the ones above hold the tune's instruments so that
// its program changes, made on the audio thread, never load or drop sample data there.
constexpr int kPlayerChannels = 16;
constexpr int kAllChannels = 32;

constexpr int kProbeKeysBetweenRenders = 8;
constexpr int kProbeRenderFrames = 64;
constexpr double kTailSeconds = 3;  // reverb left ringing once every voice has died

}  // namespace

struct SdlFluidSynth::Api {
  void* library = nullptr;
  void* (*newSettings)() = nullptr;
  void (*deleteSettings)(void*) = nullptr;
  int (*setInt)(void*, const char*, int) = nullptr;
  int (*setNum)(void*, const char*, double) = nullptr;
  int (*setStr)(void*, const char*, const char*) = nullptr;
  void* (*newSynth)(void*) = nullptr;
  void (*deleteSynth)(void*) = nullptr;
  int (*sfload)(void*, const char*, int) = nullptr;
  void (*setGain)(void*, float) = nullptr;
  int (*systemReset)(void*) = nullptr;
  int (*programSelect)(void*, int, int, int, int) = nullptr;
  int (*noteOn)(void*, int, int, int) = nullptr;
  int (*allSoundsOff)(void*, int) = nullptr;
  void (*voiceList)(void*, void**, int, int) = nullptr;
  float (*voiceGen)(void*, int) = nullptr;
  int (*voiceChannel)(void*) = nullptr;
  int (*activeVoices)(void*) = nullptr;
  int (*writeS16)(void*, int, void*, int, int, void*, int, int) = nullptr;
  int (*chorusOnGroup)(void*, int, int) = nullptr;  // FluidSynth 2.2 and later
  void (*setChorusOn)(void*, int) = nullptr;        // before that
  int (*reverbOnGroup)(void*, int, int) = nullptr;
  void (*setReverbOn)(void*, int) = nullptr;
  void* (*newPlayer)(void*) = nullptr;
  void (*deletePlayer)(void*) = nullptr;
  int (*playerAddMem)(void*, const void*, std::size_t) = nullptr;
  int (*playerPlay)(void*) = nullptr;
  int (*playerStop)(void*) = nullptr;
  int (*playerStatus)(void*) = nullptr;

  ~Api() {
    if (library) dlclose(library);
  }

  template <typename F>
  bool find(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
  }

  bool open(std::string* why) {
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so.2"}) {
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (library) break;
    }
    if (!library) {
      *why = "FluidSynth is not installed";
      return false;
    }
    find(chorusOnGroup, "fluid_synth_chorus_on");
    find(setChorusOn, "fluid_synth_set_chorus_on");
    find(reverbOnGroup, "fluid_synth_reverb_on");
    find(setReverbOn, "fluid_synth_set_reverb_on");
    const bool all =
        find(newSettings, "new_fluid_settings") && find(deleteSettings, "delete_fluid_settings") &&
        find(setInt, "fluid_settings_setint") && find(setNum, "fluid_settings_setnum") &&
        find(setStr, "fluid_settings_setstr") && find(newSynth, "new_fluid_synth") &&
        find(deleteSynth, "delete_fluid_synth") && find(sfload, "fluid_synth_sfload") &&
        find(setGain, "fluid_synth_set_gain") && find(systemReset, "fluid_synth_system_reset") &&
        find(programSelect, "fluid_synth_program_select") && find(noteOn, "fluid_synth_noteon") &&
        find(allSoundsOff, "fluid_synth_all_sounds_off") && find(voiceList, "fluid_synth_get_voicelist") &&
        find(voiceGen, "fluid_voice_gen_get") && find(voiceChannel, "fluid_voice_get_channel") &&
        find(activeVoices, "fluid_synth_get_active_voice_count") &&
        find(writeS16, "fluid_synth_write_s16") && find(newPlayer, "new_fluid_player") &&
        find(deletePlayer, "delete_fluid_player") && find(playerAddMem, "fluid_player_add_mem") &&
        find(playerPlay, "fluid_player_play") && find(playerStop, "fluid_player_stop") &&
        find(playerStatus, "fluid_player_get_status") && (chorusOnGroup || setChorusOn) &&
        (reverbOnGroup || setReverbOn);
    if (!all) *why = "the installed FluidSynth lacks a function we use";
    return all;
  }

  void chorus(void* synth, bool on) const {
    if (chorusOnGroup) chorusOnGroup(synth, -1, on ? 1 : 0);
    else setChorusOn(synth, on ? 1 : 0);
  }
  void reverb(void* synth, bool on) const {
    if (reverbOnGroup) reverbOnGroup(synth, -1, on ? 1 : 0);
    else setReverbOn(synth, on ? 1 : 0);
  }
};

std::unique_ptr<SdlFluidSynth> SdlFluidSynth::create(const std::string& soundfont, const Settings& settings,
                                                     std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  std::unique_ptr<SdlFluidSynth> fs(new SdlFluidSynth);
  fs->api_ = std::make_unique<Api>();
  if (!fs->api_->open(why)) return nullptr;
  const Api& api = *fs->api_;
  fs->sampleRate_ = settings.sampleRate;
  fs->settings_ = api.newSettings();
  if (!fs->settings_) {
    *why = "FluidSynth cannot make its settings";
    return nullptr;
  }
  api.setNum(fs->settings_, "synth.sample-rate", settings.sampleRate);
  api.setInt(fs->settings_, "synth.polyphony", settings.polyphony);
  api.setInt(fs->settings_, "synth.midi-channels", kAllChannels);
  // Sample data is read per instrument as it is chosen (on this thread, see load()), not
  // the whole soundfont at once; and it need not be locked into memory.
  api.setInt(fs->settings_, "synth.dynamic-sample-loading", 1);
  api.setInt(fs->settings_, "synth.lock-memory", 0);
  api.setInt(fs->settings_, "synth.chorus.active", 0);  // per tune, see load()
  api.setInt(fs->settings_, "synth.reverb.active", 1);
  // The player follows the samples rendered, so it stands still while the tune is paused,
  // and leaves the synthesiser's state to us.
  api.setStr(fs->settings_, "player.timing-source", "sample");
  api.setInt(fs->settings_, "player.reset-synth", 0);
  fs->synth_ = api.newSynth(fs->settings_);
  if (!fs->synth_) {
    *why = "FluidSynth cannot make a synthesiser";
    return nullptr;
  }
  api.setGain(fs->synth_, static_cast<float>(settings.gain));
  fs->soundfontId_ = api.sfload(fs->synth_, soundfont.c_str(), 1);
  if (fs->soundfontId_ < 0) {
    *why = "FluidSynth cannot read the soundfont " + soundfont;
    return nullptr;
  }
  return fs;
}

SdlFluidSynth::~SdlFluidSynth() {
  if (!api_) return;
  if (player_) {
    api_->playerStop(player_);
    api_->deletePlayer(player_);
  }
  if (synth_) api_->deleteSynth(synth_);
  if (settings_) api_->deleteSettings(settings_);
}

bool SdlFluidSynth::makePlayer() {
  if (player_) {
    api_->playerStop(player_);
    api_->deletePlayer(player_);
    player_ = nullptr;
  }
  finished_.store(false);
  quietFrames_ = 0;
  player_ = api_->newPlayer(synth_);
  if (!player_) return false;
  if (api_->playerAddMem(player_, midi_.data(), midi_.size()) != kFluidOk) {
    api_->deletePlayer(player_);
    player_ = nullptr;
    return false;
  }
  return true;
}

// Every channel back to its power-on state (as a fresh synthesiser would start the tune),
// then the tune's instruments chosen on the spare channels, which loads their samples here
// and keeps them loaded while the player switches its own channels about.
void SdlFluidSynth::pinInstruments() {
  api_->systemReset(synth_);
  const auto use = midiInstruments(midi_);
  std::set<std::pair<int, int>> wanted = {{0, 0}, {kDrumBank, 0}};  // the power-on choices
  if (use)
    for (const auto& [channel, program] : use->programs)
      wanted.emplace(channel == kDrumChannel ? kDrumBank : 0, program);
  int channel = kPlayerChannels;
  std::vector<int> pinned;
  for (const auto& [bank, program] : wanted) {
    if (channel == kAllChannels) break;
    if (api_->programSelect(synth_, channel, soundfontId_, bank, program) == kFluidOk) pinned.push_back(channel++);
  }

  // The chorus costs a fifth of the synthesiser's time whether or not anything reaches it:
  // it runs only when the file turns its send up or an instrument's own zones send to it,
  // found by sounding every key of every pinned instrument once, unheard.
  chorus_ = use && use->chorusController;
  std::vector<void*> voices(64);
  std::vector<std::int16_t> scratch(2 * kProbeRenderFrames);
  api_->reverb(synth_, false);
  api_->chorus(synth_, false);
  for (const int ch : pinned) {
    for (int key = 0; key < 128 && !chorus_; ++key) {
      api_->noteOn(synth_, ch, key, 1);
      std::fill(voices.begin(), voices.end(), nullptr);
      api_->voiceList(synth_, voices.data(), static_cast<int>(voices.size()), -1);
      for (void* voice : voices)
        if (voice && api_->voiceChannel(voice) == ch && api_->voiceGen(voice, kGenChorusSend) > 0) chorus_ = true;
      api_->allSoundsOff(synth_, ch);
      if (key % kProbeKeysBetweenRenders == kProbeKeysBetweenRenders - 1)  // lets the voices go
        api_->writeS16(synth_, kProbeRenderFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
    }
  }
  api_->allSoundsOff(synth_, -1);
  api_->writeS16(synth_, kProbeRenderFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
  api_->reverb(synth_, true);
  api_->chorus(synth_, chorus_);
}

bool SdlFluidSynth::load(std::vector<std::uint8_t> midi) {
  unload();
  midi_ = std::move(midi);
  pinInstruments();
  if (!makePlayer()) {
    midi_.clear();
    return false;
  }
  return true;
}

bool SdlFluidSynth::rewind() {
  if (midi_.empty()) return false;
  api_->allSoundsOff(synth_, -1);
  return makePlayer();
}

bool SdlFluidSynth::start() { return player_ && api_->playerPlay(player_) == kFluidOk; }

void SdlFluidSynth::unload() {
  if (player_) {
    api_->playerStop(player_);
    api_->deletePlayer(player_);
    player_ = nullptr;
  }
  if (synth_) api_->allSoundsOff(synth_, -1);
  midi_.clear();
  finished_.store(false);
}

void SdlFluidSynth::render(std::int16_t* out, int frames) {
  if (!finished_.load() && player_ && api_->playerStatus(player_) == kPlayerDone) finished_.store(true);
  if (finished_.load() && quietFrames_ >= static_cast<std::uint64_t>(kTailSeconds * sampleRate_))
    return;  // nothing left to hear: the mixer's silence stands
  api_->writeS16(synth_, frames, out, 0, 2, out, 1, 2);
  if (finished_.load()) quietFrames_ = api_->activeVoices(synth_) == 0 ? quietFrames_ + frames : 0;
}
