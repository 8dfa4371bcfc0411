// Form1: the window and every control with its place, size, border, colours and start state.
#include "window/form1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "window/art/art.h"
#include "window/art/baked/baked_art.h"
#include "window/layout.h"

namespace {
const QColor kSystemWindow(255, 255, 255);
const QColor kSystemText(0, 0, 0);
const QColor kPink(255, 128, 255);
const QColor kNavy(0, 0, 128);

// A control whose kept image has the given size, its outer corner at a place.
PictureBox* offScreen(QWidget* parent, layout::Point corner, layout::Size inner, bool border, QColor back,
                      QColor fore) {
  return new PictureBox(parent, corner.x, corner.y, inner.width, inner.height, border, back, fore);
}
// A control filling the given outer rectangle of the window, border included.
PictureBox* onWindow(QWidget* parent, layout::Rect outer, bool border, QColor back, QColor fore) {
  const int b = border ? layout::kBorder : 0;
  return offScreen(parent, outer.topLeft(), {outer.width - 2 * b, outer.height - 2 * b}, border, back, fore);
}

}  // namespace

Form1::Form1(SystemServices services)
    : KeptWindow(layout::kClient.width, layout::kClient.height, QStringLiteral("rimbelo")),
      MatchRecords(static_cast<GameFields&>(*this), std::move(services.recordFiles)),
      multimedia_(std::move(services.multimedia)),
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

  // Off-screen surfaces lie beyond the client area's right edge and are never seen.
  static_assert(layout::kClient.width < 840);
  const QImage sheet = art::baked::cardSheet();
  Picture1 = offScreen(this, {840, 8}, layout::kSheet, false, kSystemWindow, kSystemText);
  Picture1->setPicture(sheet);
  Picture2 = offScreen(this, {840, 184}, layout::kHighlightImage, true, kSystemWindow, kSystemText);
  Picture3 = offScreen(this, {840, 112}, layout::kTableImage, false, QColor(255, 255, 255), kSystemText);
  // Drawn on from the start-up steps: the table's picture goes into pixels of
  // the table image's own at once, not shared and copied on the first draw.
  Picture3->keptImage();
  Picture3->setPicture(art::baked::tableArt());
  Picture4 = offScreen(this, {848, 152}, layout::kSheet, false, kSystemWindow, kSystemText);
  Picture4->setPicture(art::baked::tintedSheet());

  Picture5 = onWindow(this, layout::kStartButton, true, kSystemWindow, kSystemText);
  Picture5->setPicture(art::baked::buttonFace(art::ButtonWord::Start));
  Picture6 = onWindow(this, layout::kHelpButton, true, kSystemWindow, kSystemText);
  Picture6->setPicture(art::baked::buttonFace(art::ButtonWord::Help));
  Picture7 = onWindow(this, layout::kRecordButton, true, kSystemWindow, kSystemText);
  Picture7->setPicture(art::baked::buttonFace(art::ButtonWord::Record));
  Picture8 = onWindow(this, layout::kEndButton, true, kSystemWindow, kSystemText);
  Picture8->setPicture(art::baked::buttonFace(art::ButtonWord::End));
  Picture9 = offScreen(this, {840, 600}, layout::kButtonFace, true, kSystemWindow, kSystemText);

  const QImage clock = art::baked::clockPanel();
  Picture10 = offScreen(this, {920, 536}, layout::kClockFace, false, kSystemWindow, kPink);
  Picture10->setPicture(clock);
  Picture11 = offScreen(this, {840, 648}, layout::kClockFace, false, kSystemWindow, kPink);
  Picture11->setPicture(clock);
  Picture12 = onWindow(this, layout::kClock, false, kSystemWindow, kPink);
  Picture12->setPicture(clock);

  Picture13 = onWindow(this, layout::kRecordPanel, true, kSystemWindow, kPink);
  Picture13->setPicture(art::baked::recordPanel());
  const QFont labelFont = gothicFont(9.75);
  for (int i = 0; i < layout::kRecordLines; ++i) {
    const layout::Rect line = layout::recordLine(i);
    Label1[i] = new Label(Picture13, Picture13->borderWidth(), line.x, line.y, line.width, line.height, kPink,
                          labelFont);
  }
  Picture13->hide();

  Picture14 = onWindow(this, layout::kHelpPanel, false, kNavy, kPink);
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
  // Opening the audio output and reading the soundfont is slow; it waits until
  // the first frame is on the screen, and goes on without the window waiting.
  multimedia_->warmUp();
  // The table image, its highlighted twin, the buttons, the clock and the
  // window are drawn on from the first START; the card sheets are read, and
  // the record panel's picture, which shows at the end of every game.
  warmSurfaces({Picture2, Picture3, Picture5, Picture6, Picture7, Picture8, Picture9, Picture10, Picture12},
               {Picture1, Picture4, Picture11, Picture13});
  warmRecordLines();
}

void Form1::warmRecordLines() {
  // The record panel first shows on the click that ends a game. The glyphs of
  // its lines, in the lines' face and at the screen's scale, are drawn once
  // now, so that the face's glyph cache holds them by then: the lines as they
  // stand, and every digit, sign and point a result can bring.
  QString text = QStringLiteral("0123456789-.");
  for (int i = 0; i < layout::kRecordLines; ++i) text += QString::fromStdString(recordLine(i));
  const QFont font = Label1[0]->font();
  const QFontMetrics metrics(font);
  QImage scratch = newKeptImage(metrics.horizontalAdvance(text) + 2, metrics.height() + 2, keptImageRatio());
  scratch.fill(Qt::white);
  QPainter painter(&scratch);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(1, 1 + metrics.ascent(), text);
}

void Form1::endAtOnce() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  endProgram();
}

// ---- Hooks of the rules and the records ----

void Form1::showHighlight(std::int16_t address) {
  const layout::Rect cell = layout::cellRect(address);
  bitBlt(*this, cell.x, cell.y, cell.width, cell.height, *Picture2, cell.x, cell.y);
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

bool Form1::writeAfterShowing() {
  // Runs when the click's handler has returned: whatever it changed on the
  // window is painted and sent to the window system first (a control just
  // shown asks for its paint through a posted event of its own), then the
  // write. An ending program writes in writeBeforeExit instead.
  QTimer::singleShot(0, this, [this] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    writeWaiting();
  });
  return true;
}
