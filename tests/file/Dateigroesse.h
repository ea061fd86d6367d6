#pragma once
// A full disk without a full disk: a lowered file-size limit makes writes past
// it fail with EFBIG, the way a full disk fails them with ENOSPC.

#include <csignal>

#include <sys/resource.h>

// Ignores SIGXFSZ and lowers the limit for as long as it lives.
class DateigroessenGrenze {
public:
    explicit DateigroessenGrenze(rlim_t Grenze) {
        alterHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit neu = alt_;
        neu.rlim_cur = Grenze;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &neu) == 0;
    }
    ~DateigroessenGrenze() {
        ::setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, alterHandler_);
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    rlimit alt_{};
    void (*alterHandler_)(int);
    bool ok_ = false;
};
