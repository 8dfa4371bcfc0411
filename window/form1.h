// Form1: the game's one window, its controls, and every handler of the game.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "records/match_records.h"
#include "sound/multimedia.h"
#include "sound/sound.h"
#include "window/layout.h"

class Form1 : public KeptWindow, public Game, public MatchRecords {
  Q_OBJECT
  // Made first, so that the sound below can hold on to it.
  std::unique_ptr<Multimedia> multimedia_;

public:
  // The system's services are given: the program's own (systemServices(), from
  // main), or a recording multimedia and a file layer in a test folder in tests.
  // The window warms the multimedia up after its first frame.
  explicit Form1(SystemServices services);
  ~Form1() override;

  // Runs the start-up steps and shows the window.
  void start();

  // ---- Controls ----
  PictureBox* Picture1;   // card sheet (off-screen)
  PictureBox* Picture2;   // highlighted table image (off-screen)
  PictureBox* Picture3;   // table image (off-screen)
  PictureBox* Picture4;   // tinted card sheet (off-screen)
  PictureBox* Picture5;   // START
  PictureBox* Picture6;   // HELP
  PictureBox* Picture7;   // RECORD
  PictureBox* Picture8;   // END
  PictureBox* Picture9;   // scratch: the face of a held button (off-screen)
  PictureBox* Picture10;  // clock drawing surface (off-screen)
  PictureBox* Picture11;  // blank clock panel (off-screen)
  PictureBox* Picture12;  // the visible clock
  PictureBox* Picture13;  // record panel
  PictureBox* Picture14;  // help panel
  std::array<Label*, 4> Label1;
  Timer Timer1;  // the clock, 1000 ms
  Timer Timer2;  // the music loop check, 1000 ms

  Sound sound;   // apppath, mciresult, mcistatus and the music sequences
  Multimedia& multimedia() { return *multimedia_; }

  // ---- Results: the rules' hooks, booked by the records ----
  void kuria() override { MatchRecords::kuria(); }
  void nokuria() override { MatchRecords::nokuria(); }

  // ---- Table drawing ----
  void hairetsu();      // draw the board into the table image and its highlighted twin
  void showTable();     // copy the table image onto the window and refresh it
  void redrawTable() override;  // hairetsu, then showTable

  // ---- Start-up ----
  void startupSteps();

  // ---- Pointer input on the table ----
  void Form_MouseMove(const MouseArgs& args);
  void Form_MouseDown(const MouseArgs& args);

  // ---- Game states ----
  void coverTable();
  void uncoverTable();
  bool abandonQuestion();  // true for Yes
  // The question over the face-down cards during a game: Yes books the loss
  // (true); No puts the cards back as they were (false).
  bool abandonGame();
  void Picture5_Click();   // START
  void Picture8_Click();   // END
  void Form_QueryUnload(bool& cancel);  // the close request

  // ---- Panels ----
  void hideButtons() override;
  void showButtons();
  void Picture6_Click();   // HELP
  void Picture7_Click();   // RECORD
  void Picture14_MouseDown(const MouseArgs& args);  // help panel
  void Picture13_MouseDown(const MouseArgs& args);  // record panel

  // ---- Clock and music loop ----
  void Timer1_Timer();
  void Timer2_Timer();

  // ---- Button faces ----
  void buttonMouseDown(PictureBox* button);
  void buttonMouseUp(PictureBox* button);

  // Ends the program at once: timers stop and no handler runs after this.
  void endAtOnce();

protected:
  // Hooks of the rules and the records.
  void showHighlight(std::int16_t address) override;
  void refreshWindow() override;
  void otodasi(const std::string& name, std::int16_t mode) override;
  void switchMusic(const std::string& file) override;
  void showMessage(const std::string& text) override;
  void randomize() override;
  double rnd() override;
  void setLabel(int index, const std::string& utf8Text) override;
  void disableTimer1() override;
  void showRecordPanel() override;
  // A won or lost game's record file write (with its sync) runs once the
  // record panel is on the screen, not between the click and the panel.
  bool writeAfterShowing() override;

private:
  void createControls();
  void connectEvents();
  void prepareAudio();
  void warmRecordLines();
  Random random_;
};
