#pragma once
// The board as assistive technology reads it: a table of 8 × 8 cells, row 0
// the eighth rank, each named by its square and what stands on it. The
// cursor's cell is the focused one, the picked cell the selected one.

class TDrawGrid;

// Lets Qt's accessibility build the table for every board grid; once is enough.
void MeldeBrettZugangAn();
