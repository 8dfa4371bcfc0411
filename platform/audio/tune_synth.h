// Our MIDI tunes on FluidSynth, driven directly: one synthesiser for the program's life, the
// soundfont read once, only the instruments a tune uses kept in memory, and no effect unit
// running that the tune does not send to.
#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TuneSynth {
public:
  // The synthesiser's sample rate and gain; 1.2 is the gain SDL2_mixer's own MIDI player
  // used at full music volume, which our tunes were balanced against.
  struct Settings {
    int sampleRate = 44100;
    double gain = 1.2;
    int polyphony = 96;  // our busiest tune (the no-moves phrase) sounds up to 54 voices at once
  };

  // Makes the synthesiser and reads the soundfont. Nothing, with the reason in *why (one
  // line, FluidSynth's own complaint included), when either fails. FluidSynth's log goes
  // into that reason while this runs, and nowhere otherwise: it never reaches the terminal.
  static std::unique_ptr<TuneSynth> create(const std::string& soundfont, const Settings& settings,
                                           std::string* why);
  ~TuneSynth();
  TuneSynth(const TuneSynth&) = delete;
  TuneSynth& operator=(const TuneSynth&) = delete;

  // Everything below but render() and its observations runs on one thread, and never while
  // render() may run (the caller unhooks it from the mixer first).

  // Readies a tune from the bytes of a MIDI file: the synthesiser back to its power-on
  // state, the tune's instruments loaded, the chorus on only when the tune reaches it.
  // False when the bytes are not a tune FluidSynth can play.
  bool load(std::vector<std::uint8_t> midi);
  bool rewind();   // the loaded tune back to its top, every voice silenced at once
  bool start();    // the player goes; it moves only while render() is called
  void unload();   // the tune and its sounding voices go; the soundfont stays
  bool chorusOn() const { return chorus_; }

  // On SDL's audio thread: writes that many stereo frames of signed 16-bit samples.
  void render(std::int16_t* out, int frames);
  bool finished() const { return finished_.load(); }  // the player has passed its last event
  bool quiet() const { return quiet_.load(); }        // finished, and the last voice has died away

private:
  TuneSynth() = default;
  bool makePlayer();
  void pinInstruments();

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  int soundfontId_ = -1;
  std::vector<std::uint8_t> midi_;
  bool chorus_ = false;
  std::atomic<bool> finished_{false};
  std::atomic<bool> quiet_{false};
  std::uint64_t quietFrames_ = 0;  // render thread: frames since the player ended and all voices died
  int sampleRate_ = 44100;
};
