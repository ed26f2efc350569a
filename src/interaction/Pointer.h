// Pointer gestures: press, motion and release, for mouse and fingers alike,
// in table units; the top bar and the game menu. The drag they make is the
// table state's (table/TableState.h), hit testing the table's
// (table/Table.h).
#pragma once

void down(int x, int y, int clicks);
void up(int x, int y);
void motion(int x, int y, bool pressed);
