#pragma once
// The peak resident memory (VmHWM) of another process, in KiB; -1 when it is gone.

#include <fstream>
#include <string>

#include <sys/types.h>

inline long PeakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmHWM:", 0) == 0) {
            return std::stol(zeile.substr(6));
        }
    }
    return -1;
}
