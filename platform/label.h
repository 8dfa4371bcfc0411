// A label: one line of centred text on a transparent background.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <string>

class Label : public QLabel {
  Q_OBJECT
public:
  // (x, y) is the label's place in its container's inner area; innerOffset is
  // the container's border width, so places count from inside that border.
  Label(QWidget* container, int innerOffset, int x, int y, int width, int height,
        QColor foreground, const QFont& font);
  void setCaption(const std::string& utf8Text);
  std::string caption() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void applyCaption();
  std::string caption_ = "Label1";
  bool shownCaptionStale_ = true;
};
