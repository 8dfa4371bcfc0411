// A shown Form1 in a fresh temporary folder, with recorded sound and scripted message boxes.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/posix_files.h"
#include "platform/platform.h"
#include "support/recording_multimedia.h"
#include "window/form1.h"
#include "window/layout_qt.h"

// The window's services in a test: the given multimedia, and the program's own
// file layer, in the test's current folder.
inline SystemServices testServices(std::unique_ptr<Multimedia> multimedia) {
  return {std::move(multimedia), std::make_unique<PosixFiles>()};
}

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldDir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("rimbelo-window-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    setMessageBoxResponder([this](const MessageBoxRequest& request) {
      boxes.push_back(request);
      if (answers.empty()) return request.style == 0 ? msgbox::kOk : msgbox::kNo;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
    form = std::make_unique<Form1>(testServices(std::make_unique<RecordingMultimedia>(media)));
    form->onEnded = [this] { ended = true; };
    form->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  void TearDown() override {
    form.reset();
    setMessageBoxResponder(nullptr);
    std::filesystem::current_path(oldDir_);
    std::filesystem::remove_all(dir_);
  }

  // Real pointer events through Qt, at a point of the window's client area;
  // they reach whichever visible control lies there.
  QWidget* widgetAt(QPoint windowPos) {
    QWidget* w = form->childAt(windowPos);
    return w ? w : form.get();
  }
  void moveTo(QPoint windowPos) {
    QWidget* w = widgetAt(windowPos);
    QTest::mouseMove(w, w->mapFrom(form.get(), windowPos));
  }
  void press(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* w = widgetAt(windowPos);
    QTest::mousePress(w, button, Qt::NoModifier, w->mapFrom(form.get(), windowPos));
  }
  void release(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* w = widgetAt(windowPos);
    QTest::mouseRelease(w, button, Qt::NoModifier, w->mapFrom(form.get(), windowPos));
  }
  void click(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
    moveTo(windowPos);
    press(windowPos, button);
    release(windowPos, button);
  }
  // The centre of a table cell, and of each button, on the window.
  static QPoint cellCentre(int address) { return layout::qt(layout::cellRect(address).centre()); }
  static QPoint startButton() { return layout::qt(layout::kStartButton.centre()); }
  static QPoint helpButton() { return layout::qt(layout::kHelpButton.centre()); }
  static QPoint recordButton() { return layout::qt(layout::kRecordButton.centre()); }
  static QPoint endButton() { return layout::qt(layout::kEndButton.centre()); }

  // Pointer events through the window system's own path, the window's native
  // handle: Qt itself picks the control under the pointer, sends the release
  // to the control that was pressed, reports a move before a press at a new
  // place and turns a quick second press into a double click. Positions are
  // in the client area; (0, 0) cannot be used (QTest reads it as "centre").
  QWindow* nativeWindow() { return form->windowHandle(); }
  void systemMove(QPoint windowPos, Qt::KeyboardModifiers keys = {}) {
    // A move carries the buttons still held from QTest's own presses.
    QTest::mouseEvent(QTest::MouseMove, nativeWindow(), Qt::NoButton, keys, windowPos);
  }
  void systemPress(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(nativeWindow(), button, keys, windowPos);
  }
  void systemRelease(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(nativeWindow(), button, keys, windowPos);
  }
  void systemClick(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers keys = {}) {
    systemMove(windowPos);
    systemPress(windowPos, button, keys);
    systemRelease(windowPos, button, keys);
  }
  void systemDoubleClick(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
    systemMove(windowPos);
    QTest::mouseDClick(nativeWindow(), button, Qt::NoModifier, windowPos);
  }

  // Starts a game through a real click on START, then lays the given cards
  // in addresses 0 to 53 and draws them, as if they had been dealt.
  void dealFixed(const std::array<std::int16_t, cards::kCells>& cardsDealt) {
    systemClick(startButton());
    ASSERT_EQ(form->gamestate, state::kPlaying);
    for (int a = 0; a < cards::kCells; ++a) form->board[a] = cardsDealt[a];
    form->redrawTable();
  }
  // The window's kept image and a copy of it.
  QImage windowImage() { return form->keptImage().copy(); }

public:
  // Pixels of the w x h rectangle at a in image x that differ from the
  // rectangle of the same size at b in image y (pixels outside an image count
  // as differing).
  static int differingPixels(const QImage& x, QPoint a, const QImage& y, QPoint b, QSize size) {
    int differ = 0;
    for (int row = 0; row < size.height(); ++row) {
      for (int col = 0; col < size.width(); ++col) {
        const QPoint p = a + QPoint(col, row);
        const QPoint q = b + QPoint(col, row);
        if (!x.valid(p) || !y.valid(q) || x.pixel(p) != y.pixel(q)) ++differ;
      }
    }
    return differ;
  }
  // Pixels of x that differ from y inside r, or outside r (both the same size).
  static int differingInside(const QImage& x, const QImage& y, QRect r) {
    return differingPixels(x, r.topLeft(), y, r.topLeft(), r.size());
  }
  static int differingOutside(const QImage& x, const QImage& y, QRect r) {
    int differ = 0;
    for (int row = 0; row < x.height(); ++row) {
      for (int col = 0; col < x.width(); ++col) {
        if (r.contains(col, row)) continue;
        if (!y.valid(col, row) || x.pixel(col, row) != y.pixel(col, row)) ++differ;
      }
    }
    return differ;
  }
  // A table cell's rectangle on the window, the table image and its twin.
  static QRect cellRect(int address) { return layout::qt(layout::cellRect(address)); }
  // The card-sheet cell (column, row) each code must be drawn from: the
  // tests' own table, written apart from the window's.
  static QPoint expectedSheetCell(int code) {
    if (code >= 0 && code <= 51) return {code % 13, code / 13};
    if (code == 52 || code == 53) return {0, 4};
    if (code == 55) return {1, 4};
    return {2, 4};
  }
  static constexpr QSize kClientSize = layout::qt(layout::kClient);
  static constexpr QSize kCellSize = layout::qt(layout::kCell);
  // The top-left corner of that cell on the sheet.
  static QPoint expectedSheetCorner(int code) {
    const QPoint cell = expectedSheetCell(code);
    return {cell.x() * kCellSize.width(), cell.y() * kCellSize.height()};
  }

protected:

  std::filesystem::path dir_, oldDir_;
  RecordingMultimedia::Log media;
  std::unique_ptr<Form1> form;
  std::vector<MessageBoxRequest> boxes;  // every box asked, in order
  std::vector<int> answers;              // answers to give, in order (then No / OK)
  bool ended = false;
  static inline int counter_ = 0;
};
