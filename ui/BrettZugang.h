#pragma once
// The board as assistive technology reads it: a table of 8 × 8 cells, row 0
// the eighth rank, each named by its square and what stands on it. The
// cursor's cell is the focused one, the picked cell the selected one. What
// is announced while the cursor shows is its cell's description.

#include <QAccessible>

class QWidget;

// Lets Qt's accessibility build the table for every board grid, and give the
// widgets marked by SetzeRolle their role; once is enough.
void MeldeBrettZugangAn();

// The role assistive technology reads for a widget Qt would call a filler:
// the windows are frames, the panel of buttons a tool bar. Set before the
// widget is first asked for.
void SetzeRolle(QWidget* Widget, QAccessible::Role Rolle);
