// A shown Form1 in a fresh temporary folder, with recorded sound and scripted message boxes.
#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "support/recording_multimedia.h"
#include "window/form1.h"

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
    form = std::make_unique<Form1>(std::make_unique<RecordingMultimedia>(media));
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
  static QPoint cellCentre(int address) { return {cellLeft(address) + 31, cellTop(address) + 43}; }
  static QPoint startButton() { return {32 + 59, 496 + 17}; }
  static QPoint helpButton() { return {168 + 59, 496 + 17}; }
  static QPoint recordButton() { return {304 + 59, 496 + 17}; }
  static QPoint endButton() { return {440 + 59, 496 + 17}; }

  std::filesystem::path dir_, oldDir_;
  RecordingMultimedia::Log media;
  std::unique_ptr<Form1> form;
  std::vector<MessageBoxRequest> boxes;  // every box asked, in order
  std::vector<int> answers;              // answers to give, in order (then No / OK)
  bool ended = false;
  static inline int counter_ = 0;
};
