// The window opens on the idle table: size, caption, controls, face-down cells.
#include "support/window_fixture.h"

using WindowSmoke = WindowTest;

// A new window shows every playing cell face down, Picture5 visible and Picture13 hidden, with
// Timer1 stopped and no end reported.
TEST_F(WindowSmoke, OpensOnTheIdleTable) {
  EXPECT_EQ(form->size(), QSize(792, 541));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("rimbelo"));
  EXPECT_EQ(form->gamestate, state::kIdle);
  for (int a = 0; a < cards::kCells; ++a) EXPECT_EQ(form->board[a], cards::kFaceDown) << a;
  EXPECT_TRUE(form->Picture5->isVisible());
  EXPECT_FALSE(form->Picture13->isVisible());
  EXPECT_FALSE(form->Timer1.enabled());
  EXPECT_FALSE(ended);
}

TEST_F(WindowSmoke, StartDealsThroughARealClick) {
  click(startButton());
  EXPECT_EQ(form->gamestate, state::kPlaying);
  EXPECT_EQ(form->cardsleft, cards::kCells);
  // Guards the two indexed reads below: the click's first media commands open the tune as bgm,
  // then play it.
  ASSERT_GE(media.commands.size(), 2u);
  EXPECT_EQ(media.commands[0], "open \"rimbelo.mid\" alias bgm");
  EXPECT_EQ(media.commands[1], "play bgm");
}
