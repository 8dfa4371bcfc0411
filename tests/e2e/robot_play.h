// The robot player at the table: reads the cells, clicks a take, watches the pick and the close-up, until the game ends.
#pragma once

#include "robot_rules.h"
#include "screen_source.h"
#include "table_reader.h"

// Plays the game shown in the window from its current table. Every first pick
// must show its cell tinted, and every take that leaves a take must leave the
// table the rules say. Prints a line per take, then "end won" or "end stuck" and
// "after" with the last table the robot expects (the program's own message or
// panel may cover it). Returns 0 at the end of the game, 1 when the window does
// not do what the rules say.
int playUntilEnd(ScreenSource& window, const TableReader& reader, robot::Aim aim, int maxTakes);
