// Form1: the window and every control with its place, size, border, colours and start state.
#include "window/form1.h"

#include <QIcon>
#include <QPixmap>

#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/sdl_multimedia.h"
#include "platform/surface.h"
#include "window/art/art.h"
#include "window/art/baked/baked_art.h"

namespace {
const QColor kSystemWindow(255, 255, 255);
const QColor kSystemText(0, 0, 0);
const QColor kPink(255, 128, 255);
const QColor kNavy(0, 0, 128);

std::unique_ptr<Multimedia> ownMultimediaUnlessGiven(std::unique_ptr<Multimedia> given) {
  if (given) return given;
  return std::make_unique<SdlMultimedia>();
}
}  // namespace

int cellLeft(int address) { return 50 + 63 * Game::columnOf(address); }
int cellTop(int address) { return 30 + 86 * Game::rowOf(address); }

Form1::Form1(std::unique_ptr<Multimedia> multimedia)
    : KeptWindow(792, 541, QStringLiteral("rimbelo")),
      multimedia_(ownMultimediaUnlessGiven(std::move(multimedia))),
      Timer1(1000, /*runsDuringModalBoxes=*/false),
      Timer2(1000, /*runsDuringModalBoxes=*/true),
      sound(*multimedia_) {
  createControls();
  connectEvents();
}

Form1::~Form1() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
}

void Form1::createControls() {
  setWindowIcon(QIcon(QPixmap::fromImage(art::baked::windowIcon())));

  // Off-screen surfaces lie beyond the 792-pixel client area and are never seen.
  const QImage sheet = art::baked::cardSheet();
  Picture1 = new PictureBox(this, 840, 8, 819, 431, false, kSystemWindow, kSystemText);
  Picture1->setPicture(sheet);
  Picture2 = new PictureBox(this, 840, 184, 802, 542, true, kSystemWindow, kSystemText);
  Picture3 = new PictureBox(this, 840, 112, 800, 546, false, QColor(255, 255, 255), kSystemText);
  Picture3->setPicture(art::baked::tableArt());
  Picture4 = new PictureBox(this, 848, 152, 819, 431, false, kSystemWindow, kSystemText);
  Picture4->setPicture(art::baked::tintedSheet());

  Picture5 = new PictureBox(this, 32, 496, 116, 32, true, kSystemWindow, kSystemText);
  Picture5->setPicture(art::baked::buttonFace(art::ButtonWord::Start));
  Picture6 = new PictureBox(this, 168, 496, 116, 32, true, kSystemWindow, kSystemText);
  Picture6->setPicture(art::baked::buttonFace(art::ButtonWord::Help));
  Picture7 = new PictureBox(this, 304, 496, 116, 32, true, kSystemWindow, kSystemText);
  Picture7->setPicture(art::baked::buttonFace(art::ButtonWord::Record));
  Picture8 = new PictureBox(this, 440, 496, 116, 32, true, kSystemWindow, kSystemText);
  Picture8->setPicture(art::baked::buttonFace(art::ButtonWord::End));
  Picture9 = new PictureBox(this, 840, 600, 116, 32, true, kSystemWindow, kSystemText);

  const QImage clock = art::baked::clockPanel();
  Picture10 = new PictureBox(this, 920, 536, 103, 32, false, kSystemWindow, kPink);
  Picture10->setPicture(clock);
  Picture11 = new PictureBox(this, 840, 648, 103, 32, false, kSystemWindow, kPink);
  Picture11->setPicture(clock);
  Picture12 = new PictureBox(this, 664, 496, 103, 32, false, kSystemWindow, kPink);
  Picture12->setPicture(clock);

  Picture13 = new PictureBox(this, 272, 152, 244, 190, true, kSystemWindow, kPink);
  Picture13->setPicture(art::baked::recordPanel());
  const QFont labelFont = gothicFont(9.75);
  for (int i = 0; i < 4; ++i) {
    Label1[i] = new Label(Picture13, Picture13->borderWidth(), 20, 24 + 32 * i, 201, 17, kPink, labelFont);
  }
  Picture13->hide();

  Picture14 = new PictureBox(this, 32, 16, 729, 456, false, kNavy, kPink);
  Picture14->setPictureLater(art::helpPanel);  // drawn when HELP first opens it
  Picture14->hide();
}

void Form1::connectEvents() {
  onMouseMove = [this](const MouseArgs& a) { Form_MouseMove(a); };
  onMouseDown = [this](const MouseArgs& a) { Form_MouseDown(a); };
  onCloseRequest = [this](bool& cancel) { Form_QueryUnload(cancel); };
  onFirstPaint = [this] { prepareAudio(); };

  Picture5->onClick = [this] { Picture5_Click(); };
  Picture6->onClick = [this] { Picture6_Click(); };
  Picture7->onClick = [this] { Picture7_Click(); };
  Picture8->onClick = [this] { Picture8_Click(); };
  for (PictureBox* button : {Picture5, Picture6, Picture7, Picture8}) {
    button->onMouseDown = [this, button](const MouseArgs&) { buttonMouseDown(button); };
    button->onMouseUp = [this, button](const MouseArgs&) { buttonMouseUp(button); };
  }
  Picture13->onMouseDown = [this](const MouseArgs& a) { Picture13_MouseDown(a); };
  Picture14->onMouseDown = [this](const MouseArgs& a) { Picture14_MouseDown(a); };

  Timer1.onTimer = [this] { Timer1_Timer(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
}

void Form1::start() {
  startupSteps();
  show();
}

void Form1::hideButtons() {
  Picture5->hide();
  Picture6->hide();
  Picture7->hide();
  Picture8->hide();
}

void Form1::showButtons() {
  Picture5->show();
  Picture6->show();
  Picture7->show();
  Picture8->show();
}

void Form1::prepareAudio() {
  // Opening the audio device and the synthesiser is slow; it waits until the
  // first frame is on the screen. Services given from outside are ready as they are.
  if (auto* own = dynamic_cast<SdlMultimedia*>(multimedia_.get())) own->warmUp();
}

void Form1::endAtOnce() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  endProgram();
}

// ---- Hooks of the rules and the records ----

void Form1::showHighlight(std::int16_t address) {
  bitBlt(*this, cellLeft(address), cellTop(address), 63, 86, *Picture2, cellLeft(address),
         cellTop(address));
}

void Form1::refreshWindow() { refresh(); }

void Form1::otodasi(const std::string& name, std::int16_t mode) { sound.otodasi(name, mode); }

void Form1::switchMusic(const std::string& file) { sound.switchMusic(file); }

void Form1::showMessage(const std::string& text) {
  messageBox(this, QString::fromStdString(text), msgbox::kOkOnly);
}

void Form1::randomize() { random_.randomize(); }

double Form1::rnd() { return random_.rnd(); }

void Form1::setLabel(int index, const std::string& utf8Text) { Label1[index]->setCaption(utf8Text); }

void Form1::disableTimer1() { Timer1.setEnabled(false); }

void Form1::showRecordPanel() { Picture13->show(); }
