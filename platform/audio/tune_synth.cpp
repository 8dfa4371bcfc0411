// Our MIDI tunes on FluidSynth, driven directly: one synthesiser for the program's life, the
// soundfont read once, only the instruments a tune uses kept in memory, and no effect unit
// running that the tune does not send to.
#include "platform/audio/tune_synth.h"

#include <glib.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include "platform/audio/midi_length.h"

namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// The player addresses channels 0-15; the ones above hold the tune's instruments so that
// its program changes, made on the audio thread, never load or drop sample data there.
constexpr int kPlayerChannels = 16;
constexpr int kAllChannels = 32;

constexpr int kProbeKeysBetweenRenders = 8;
constexpr int kProbeRenderFrames = 64;
constexpr double kTailSeconds = 3;  // reverb left ringing once every voice has died

// FluidSynth's log is one for the whole process. While a synthesiser is made its first
// error is kept for our one line; everything else it says is dropped.
struct LogCapture {
  std::mutex mutex;
  bool capturing = false;
  std::string firstError;
};

LogCapture& logCapture() {
  static LogCapture capture;
  return capture;
}

void fluidLog(int level, const char* message, void*) {
  if (level > FLUID_ERR || message == nullptr) return;
  LogCapture& capture = logCapture();
  std::lock_guard<std::mutex> lock(capture.mutex);
  if (capture.capturing && capture.firstError.empty()) capture.firstError = message;
}

void routeFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, fluidLog, nullptr);
  });
}

// A soundfont that FluidSynth's own reader refuses is handed on to libinstpatch's DLS
// reader, whose assertions go to glib's log for messages without a domain; while the
// soundfont is read those are dropped too.
void dropGlibMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class CapturedLog {
public:
  CapturedLog() {
    routeFluidLog();
    {
      std::lock_guard<std::mutex> lock(logCapture().mutex);
      logCapture().capturing = true;
      logCapture().firstError.clear();
    }
    glibHandler_ = g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), dropGlibMessage,
                                     nullptr);
  }
  ~CapturedLog() {
    g_log_remove_handler(nullptr, glibHandler_);
    std::lock_guard<std::mutex> lock(logCapture().mutex);
    logCapture().capturing = false;
  }
  std::string reason(const std::string& fallback) {
    std::lock_guard<std::mutex> lock(logCapture().mutex);
    return logCapture().firstError.empty() ? fallback : logCapture().firstError;
  }

private:
  guint glibHandler_ = 0;
};

}  // namespace

std::unique_ptr<TuneSynth> TuneSynth::create(const std::string& soundfont, const Settings& settings,
                                             std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  CapturedLog log;
  std::unique_ptr<TuneSynth> ts(new TuneSynth);
  ts->sampleRate_ = settings.sampleRate;
  ts->settings_ = new_fluid_settings();
  if (!ts->settings_) {
    *why = "FluidSynth cannot make its settings";
    return nullptr;
  }
  fluid_settings_t* s = ts->settings_;
  fluid_settings_setnum(s, "synth.sample-rate", settings.sampleRate);
  fluid_settings_setint(s, "synth.polyphony", settings.polyphony);
  fluid_settings_setint(s, "synth.midi-channels", kAllChannels);
  // Sample data is read per instrument as it is chosen (on this thread, see load()), not
  // the whole soundfont at once; and it need not be locked into memory.
  fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(s, "synth.lock-memory", 0);
  fluid_settings_setint(s, "synth.chorus.active", 0);  // per tune, see load()
  fluid_settings_setint(s, "synth.reverb.active", 1);
  // The player follows the samples rendered, so it stands still while the tune is paused,
  // and leaves the synthesiser's state to us.
  fluid_settings_setstr(s, "player.timing-source", "sample");
  fluid_settings_setint(s, "player.reset-synth", 0);
  ts->synth_ = new_fluid_synth(s);
  if (!ts->synth_) {
    *why = "FluidSynth cannot make a synthesiser: " + log.reason("no reason given");
    return nullptr;
  }
  fluid_synth_set_gain(ts->synth_, static_cast<float>(settings.gain));
  ts->soundfontId_ = fluid_synth_sfload(ts->synth_, soundfont.c_str(), 1);
  if (ts->soundfontId_ == FLUID_FAILED) {
    *why = "cannot read the soundfont " + soundfont + " (" + log.reason("not a soundfont") + ")";
    return nullptr;
  }
  return ts;
}

TuneSynth::~TuneSynth() {
  if (player_) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
  }
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool TuneSynth::makePlayer() {
  if (player_) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  finished_.store(false);
  quiet_.store(false);
  quietFrames_ = 0;
  player_ = new_fluid_player(synth_);
  if (!player_) return false;
  if (fluid_player_add_mem(player_, midi_.data(), midi_.size()) != FLUID_OK) {
    delete_fluid_player(player_);
    player_ = nullptr;
    return false;
  }
  return true;
}

// Every channel back to its power-on state (as a fresh synthesiser would start the tune),
// then the tune's instruments chosen on the spare channels, which loads their samples here
// and keeps them loaded while the player switches its own channels about.
void TuneSynth::pinInstruments() {
  fluid_synth_system_reset(synth_);
  const auto use = midiInstruments(midi_);
  std::set<std::pair<int, int>> wanted = {{0, 0}, {kDrumBank, 0}};  // the power-on choices
  if (use)
    for (const auto& [channel, program] : use->programs)
      wanted.emplace(channel == kDrumChannel ? kDrumBank : 0, program);
  int channel = kPlayerChannels;
  std::vector<int> pinned;
  for (const auto& [bank, program] : wanted) {
    if (channel == kAllChannels) break;
    if (fluid_synth_program_select(synth_, channel, soundfontId_, bank, program) == FLUID_OK)
      pinned.push_back(channel++);
  }

  // The chorus costs a fifth of the synthesiser's time whether or not anything reaches it:
  // it runs only when the file turns its send up or an instrument's own zones send to it,
  // found by sounding every key of every pinned instrument once, unheard.
  chorus_ = use && use->chorusController;
  std::vector<fluid_voice_t*> voices(64);
  std::vector<std::int16_t> scratch(2 * kProbeRenderFrames);
  fluid_synth_reverb_on(synth_, -1, 0);
  fluid_synth_chorus_on(synth_, -1, 0);
  for (const int ch : pinned) {
    for (int key = 0; key < 128 && !chorus_; ++key) {
      fluid_synth_noteon(synth_, ch, key, 1);
      std::fill(voices.begin(), voices.end(), nullptr);
      fluid_synth_get_voicelist(synth_, voices.data(), static_cast<int>(voices.size()), -1);
      for (fluid_voice_t* voice : voices)
        if (voice && fluid_voice_get_channel(voice) == ch && fluid_voice_gen_get(voice, GEN_CHORUSSEND) > 0)
          chorus_ = true;
      fluid_synth_all_sounds_off(synth_, ch);
      if (key % kProbeKeysBetweenRenders == kProbeKeysBetweenRenders - 1)  // lets the voices go
        fluid_synth_write_s16(synth_, kProbeRenderFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
    }
  }
  fluid_synth_all_sounds_off(synth_, -1);
  fluid_synth_write_s16(synth_, kProbeRenderFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
  fluid_synth_reverb_on(synth_, -1, 1);
  fluid_synth_chorus_on(synth_, -1, chorus_ ? 1 : 0);
}

bool TuneSynth::load(std::vector<std::uint8_t> midi) {
  unload();
  midi_ = std::move(midi);
  pinInstruments();
  if (!makePlayer()) {
    midi_.clear();
    return false;
  }
  return true;
}

bool TuneSynth::rewind() {
  if (midi_.empty()) return false;
  fluid_synth_all_sounds_off(synth_, -1);
  return makePlayer();
}

bool TuneSynth::start() { return player_ && fluid_player_play(player_) == FLUID_OK; }

void TuneSynth::unload() {
  if (player_) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  if (synth_) fluid_synth_all_sounds_off(synth_, -1);
  midi_.clear();
  finished_.store(false);
  quiet_.store(false);
}

void TuneSynth::render(std::int16_t* out, int frames) {
  if (!finished_.load() && player_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE)
    finished_.store(true);
  if (quiet_.load()) {  // nothing left to hear
    std::fill(out, out + 2 * frames, std::int16_t{0});
    return;
  }
  fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
  if (finished_.load()) {
    quietFrames_ = fluid_synth_get_active_voice_count(synth_) == 0 ? quietFrames_ + frames : 0;
    if (quietFrames_ >= static_cast<std::uint64_t>(kTailSeconds * sampleRate_)) quiet_.store(true);
  }
}
