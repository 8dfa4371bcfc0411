// The help panel: how to play, in Japanese, beside a figure of the numbered places, with its OK plate.
#include "window/art/art.h"
#include "window/art/kit.h"

#include <QStringList>
#include <QTextLayout>
#include <cmath>

namespace art {
namespace {

const char* const rules[4] = {
    "カードを1枚左クリックし、続けてそのカードと縦・横・ななめに隣り合っている"
    "同じ数字のカードを左クリックすると、2枚とも取れます。"
    "1枚目を選んだあとで右クリックすると、選択を取り消せます。",
    "カードの置き場所には番地があり、左上から列ごとに下へ、上へとジグザグに続いています。"
    "カードを取った場所は空きになり、それより後ろの番地のカードが順に詰めて、"
    "空きをふさぎます（右の図）。",
    "ジョーカーも①と同じように取れますが、お助けカードにもなります。"
    "ジョーカーといっしょに選んだカードは、どこにあってもジョーカーの番地へ飛んでいきます。"
    "ジョーカーは場から消え、そのカードがいた場所は空きになって、②と同じように詰められます。",
    "場のカードをすべて取りきれば、あなたの勝ちです。",
};
const char* const ruleMarks[4] = {"①", "②", "③", "④"};

// Wraps text into width and draws it from top with a roomy line pitch; returns the height used.
qreal drawParagraph(QPainter& painter, const QString& text, QPointF topLeft, qreal width, qreal pitch) {
  QTextLayout layout(text, painter.font());
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += pitch;
  }
  layout.endLayout();
  layout.draw(&painter, topLeft);
  return y;
}

// The figure: 11 columns by 5 rows numbered in the zigzag order of the addresses,
// with an arrow above each column for the way its numbers run.
void drawAddressFigure(QPainter& painter, QPointF origin) {
  constexpr qreal w = 24, h = 30;
  const QColor cyan(figureCyan);
  painter.setPen(Qt::NoPen);
  painter.setBrush(cyan);
  for (int c = 0; c < layout::kColumns; ++c) {
    const qreal x = origin.x() + (c + 0.5) * w, y = origin.y() - 9;
    QPolygonF arrow;
    if (c % 2 == 0) arrow << QPointF(x - 4, y - 3) << QPointF(x + 4, y - 3) << QPointF(x, y + 3);
    else arrow << QPointF(x - 4, y + 3) << QPointF(x + 4, y + 3) << QPointF(x, y - 3);
    painter.drawPolygon(arrow);
  }

  painter.setPen(QPen(cyan, 1));
  painter.setBrush(Qt::NoBrush);
  for (int c = 0; c <= layout::kColumns; ++c) {
    painter.drawLine(origin + QPointF(c * w, 0), origin + QPointF(c * w, layout::kRows * h));
  }
  for (int r = 0; r <= layout::kRows; ++r) {
    painter.drawLine(origin + QPointF(0, r * h), origin + QPointF(layout::kColumns * w, r * h));
  }

  // Numbers small enough to leave 5 pixels or more on either side in a cell.
  painter.setFont(kit::latinFont(QStringLiteral("DejaVu Sans"), 10, true, false));
  painter.setPen(QColor(helpPink));
  for (int a = 0; a < cards::kCells; ++a) {
    const layout::Point place = layout::tablePlace(a);
    painter.drawText(QRectF(origin.x() + place.x * w, origin.y() + place.y * h, w, h), Qt::AlignCenter,
                     QString::number(a + 1));
  }
}

// A small card with a rank on it, for the closing-up example, in the panel's two
// colours: a card drawn in the figure's cyan, its rank in the text's pink.
void drawLittleCard(QPainter& painter, const QRectF& cell, const QString& rank) {
  const QRectF card = cell.adjusted(3.5, 3.5, -3.5, -3.5);
  painter.setPen(QPen(QColor(figureCyan), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(card, 2, 2);
  painter.setPen(QColor(helpPink));
  painter.drawText(card, Qt::AlignCenter, rank);
}

// The closing-up example: a row of places with one emptied, and the same row
// after the cards behind it have moved up by one place.
void drawClosingUp(QPainter& painter, QPointF origin, qreal labelWidth) {
  constexpr qreal w = 24, h = 30, rowGap = 18;
  const QString ranks[] = {QStringLiteral("7"), QStringLiteral("3"), QString(), QStringLiteral("Q"),
                           QStringLiteral("9"), QStringLiteral("5")};
  const QColor cyan(figureCyan), pink(helpPink);
  const char* const labels[2] = {"取ったあと", "詰めたあと"};
  const QFont labelFont = kit::japaneseFont(13);
  const QFont rankFont = kit::latinFont(QStringLiteral("DejaVu Sans"), 11, true, false);
  for (int row = 0; row < 2; ++row) {
    const qreal top = origin.y() + row * (h + rowGap);
    painter.setFont(labelFont);
    painter.setPen(pink);
    painter.drawText(QRectF(origin.x(), top, labelWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(labels[row]));
    const qreal left = origin.x() + labelWidth;
    painter.setPen(QPen(cyan, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, top, 6 * w, h));
    for (int c = 1; c < 6; ++c) painter.drawLine(QPointF(left + c * w, top), QPointF(left + c * w, top + h));
    painter.setFont(rankFont);
    for (int c = 0; c < 6; ++c) {
      // Before: the third place emptied. After: the cards behind it one place on.
      const int card = row == 0 ? c : (c < 2 ? c : c + 1);
      if (card >= 6 || ranks[card].isEmpty()) continue;
      drawLittleCard(painter, QRectF(left + c * w, top, w, h), ranks[card]);
    }
  }
  // Arrows from each moved card to its new place.
  const qreal left = origin.x() + labelWidth;
  painter.setPen(QPen(cyan, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (int c = 3; c < 6; ++c) {
    const QPointF from(left + (c + 0.5) * w, origin.y() + h + 3);
    const QPointF to(left + (c - 0.5) * w, origin.y() + h + rowGap - 3);
    painter.drawLine(from, to);
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    painter.drawLine(to, to - along * 4 + across * 3);
    painter.drawLine(to, to - along * 4 - across * 3);
  }
}

const char* const heading = "の遊び方";
const char* const figureCaption = "図　置き場所の番地";
const char* const exampleCaption = "図　詰め方の例";

}  // namespace

QStringList kit::helpPanelTexts() {
  QStringList texts{QString::fromUtf8(heading), QString::fromUtf8(figureCaption),
                    QString::fromUtf8(exampleCaption), QStringLiteral("取ったあと詰めたあと")};
  for (int i = 0; i < 4; ++i) texts << QString::fromUtf8(ruleMarks[i]) << QString::fromUtf8(rules[i]);
  return texts;
}

QImage helpPanel(int ratio) {
  QImage image = kit::canvas(helpPanelSize, ratio);
  image.fill(QColor(navy));
  {
    QPainter painter(&image);
    kit::smooth(painter);
    const QColor pink(helpPink);
    painter.setPen(pink);

    // The title in the italic serif of the card back, then "how to play".
    const QFont title = kit::latinFont(QStringLiteral("DejaVu Serif"), 28, true, true);
    painter.setFont(title);
    const QRectF titleBox(26, 14, 420, 38);
    QRectF used;
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rimbelo"), &used);
    painter.setFont(kit::japaneseFont(24));
    painter.drawText(titleBox.adjusted(used.width() + 10, 2, 0, 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(heading));
    painter.fillRect(QRectF(26, 56, 408, 1), pink);

    // The rules, spaced so that the last stands well clear of the OK plate.
    painter.setFont(kit::japaneseFont(15));
    qreal y = 68;
    for (int i = 0; i < 4; ++i) {
      drawParagraph(painter, QString::fromUtf8(ruleMarks[i]), QPointF(26, y), 24, 23);
      y += drawParagraph(painter, QString::fromUtf8(rules[i]), QPointF(48, y), 386, 23) + 8;
    }

    // On the right, the numbered places and, under them, how the cards close up.
    painter.setFont(kit::japaneseFont(15));
    painter.drawText(QRectF(452, 68, 253, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(figureCaption));
    drawAddressFigure(painter, QPointF(452.5, 116.5));
    painter.setFont(kit::japaneseFont(15));
    painter.setPen(pink);
    painter.drawText(QRectF(452, 292, 253, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(exampleCaption));
    drawClosingUp(painter, QPointF(452.5, 326.5), 88);
  }
  kit::okPlate(image, helpOkOutline, 4);
  return image;
}

}  // namespace art
