/*
 * Callers leave a state or a saved flag under mutex_ and raise auftraege_; the thread in Arbeite
 * takes whatever is newest, writes or removes the journal with the lock given up, and then sets
 * erledigt_ to the count it had seen. Abwarten compares just these two counters, so it need not
 * know which state reached the disk. A failed write sets defekt_, which stops further writes but
 * not removals. Without a running thread the reporting and waiting calls return without effect.
 */
#include "JournalSchreiber.h"

#include "DateiZugriff.h"

#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

TJournalSchreiber::TJournalSchreiber(TJournalPlatz Platz, TFehlerMeldung BeiFehler,
                                     std::function<void()> Zuerst)
    : platz_(std::move(Platz)), beiFehler_(std::move(BeiFehler)), zuerst_(std::move(Zuerst)) {
    if (!platz_)
        return;
    try {
        // If the start fails, faden_ stays not joinable, and that is what the other methods test
        // before they touch the counters; otherwise Abwarten would wait for a thread that does not
        // exist.
        faden_ = std::thread([this] { Arbeite(); });
    } catch (const std::system_error& e) {
        fehler_ = JournalSchreibFehlerText(platz_.Ordner(), e.code().value());
        if (beiFehler_) {
            try {
                beiFehler_(fehler_);
            } catch (...) {
                // Whoever listens must not take the program down with it.
            }
        }
    }
}

TJournalSchreiber::~TJournalSchreiber() {
    if (!faden_.joinable())
        return;
    {
        std::lock_guard sperre(mutex_);
        ende_ = true;
    }
    weck_.notify_one();
    faden_.join();
}

void TJournalSchreiber::Melde(std::vector<std::uint8_t> Zustand) {
    if (!faden_.joinable())
        return;
    {
        std::lock_guard sperre(mutex_);
        // What comes back is empty, or a state never written because this one
        // overtook it; it is freed after the lock is given up.
        neu_.swap(Zustand);
        neuDa_ = true;
        gesichert_ = false;
        ++auftraege_;
    }
    weck_.notify_one();
}

void TJournalSchreiber::Sauber(bool Gesichert) {
    if (!faden_.joinable())
        return;
    {
        std::lock_guard sperre(mutex_);
        // The buffers stay as they are: after Sauber(true), a Sauber(false) without a new Melde
        // makes the thread write letzter_ again.
        gesichert_ = Gesichert;
        ++auftraege_;
    }
    weck_.notify_one();
}

void TJournalSchreiber::Verwerfen() {
    Sauber(true);
    Abwarten();
}

void TJournalSchreiber::Abwarten() {
    if (!faden_.joinable())
        return;
    std::unique_lock sperre(mutex_);
    fertig_.wait(sperre, [this] { return erledigt_ == auftraege_; });
}

std::string TJournalSchreiber::Fehlertext() const {
    std::lock_guard sperre(mutex_);
    return fehler_;
}

std::uint64_t TJournalSchreiber::Schreibvorgaenge() const {
    std::lock_guard sperre(mutex_);
    return schreibvorgaenge_;
}

void TJournalSchreiber::Arbeite() {
    std::unique_lock sperre(mutex_);
    for (;;) {
        weck_.wait(sperre, [this] { return erledigt_ != auftraege_ || ende_; });
        // The end counts only once the counters agree, so an order given before the destructor is
        // still carried out.
        if (erledigt_ == auftraege_)
            return;
        // Fixed while the lock is held. If three reports arrive during a write and raise
        // auftraege_ from 1 to 4, the next round writes one state and settles all three.
        const std::uint64_t bis = auftraege_;
        std::vector<std::uint8_t> alt;
        if (neuDa_) {
            // The old buffer is freed here, not on the caller's thread.
            alt.swap(letzter_);
            letzter_.swap(neu_);
            neuDa_ = false;
            hatZustand_ = true;
        }
        const bool gesichert = gesichert_;
        sperre.unlock();

        alt = {};
        std::string fehler;
        bool geschrieben = false;
        try {
            if (zuerst_)
                zuerst_();
            // An empty text from Ausfuehren can also mean that nothing was written, so the count
            // needs defekt_ from before and after the call.
            const bool vorher = defekt_;
            fehler = Ausfuehren(gesichert);
            geschrieben = !gesichert && hatZustand_ && !vorher && !defekt_;
        } catch (...) {
            // Out of memory for the encoded copy: as good as a full disk.
            if (!defekt_) {
                defekt_ = true;
                fehler = JournalSchreibFehlerText(platz_.Ordner(), ENOMEM);
            }
        }
        if (!fehler.empty() && beiFehler_) {
            try {
                beiFehler_(fehler);
            } catch (...) {
                // See the constructor.
            }
        }

        // Results and erledigt_ change under one lock, so whoever returns from Abwarten already
        // sees the error text and the count.
        sperre.lock();
        if (!fehler.empty())
            fehler_ = std::move(fehler);
        if (geschrieben)
            ++schreibvorgaenge_;
        erledigt_ = bis;
        fertig_.notify_all();
    }
}

std::string TJournalSchreiber::Ausfuehren(bool Gesichert) {
    if (Gesichert) {
        (void)platz_.JournalEntfernen();
        return {};
    }
    if (defekt_ || !hatZustand_)
        return {};
    int fehlernummer = 0;
    if (letzter_.size() > JournalZustandHoechstens) {
        fehlernummer = EFBIG;
    } else {
        JournalKodieren(letzter_, puffer_);
        const TSpeicherAusgang e = DateiSicherSchreiben(platz_.JournalPfad(), puffer_);
        if (!e.Ok())
            fehlernummer = e.Fehler.Fehlernummer != 0 ? e.Fehler.Fehlernummer : EIO;
    }
    if (fehlernummer == 0)
        return {};
    defekt_ = true;
    return JournalSchreibFehlerText(platz_.Ordner(), fehlernummer);
}
