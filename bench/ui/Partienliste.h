#pragma once
// The measuring half of the PgnMillionToPickList benchmark, run in a process
// of its own (ui_bench --partienliste DATEI): opens the PGN file in a window
// until its list of games is drawn, then prints the seconds that took and the
// process's peak resident memory in KiB. Returns the exit code.
int PartienlisteMessen(const char* Datei);
