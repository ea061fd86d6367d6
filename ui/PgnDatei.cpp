#include "PgnDatei.h"

#include "PartiedatenText.h"

#include <algorithm>

namespace {

[[nodiscard]] bool IstAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

[[nodiscard]] char Klein(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The search runs over every game of the file at each key, so plain ASCII on
// both sides is compared byte by byte; anything else goes through Qt's case folding.
class TNadel {
public:
    explicit TNadel(const QString& Text) : text_(Text) {
        const QByteArray utf8 = Text.toUtf8();
        if (IstAscii(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) {
            for (const char c : utf8) {
                klein_ += Klein(c);
            }
        }
    }

    [[nodiscard]] bool In(const std::string& Heu) const {
        if (!klein_.empty() && IstAscii(Heu)) {
            return std::search(Heu.begin(), Heu.end(), klein_.begin(), klein_.end(),
                               [](char a, char b) { return Klein(a) == b; }) != Heu.end();
        }
        return QString::fromStdString(Heu).contains(text_, Qt::CaseInsensitive);
    }

private:
    QString text_;
    std::string klein_; // the text in lower case when it is ASCII, else empty
};

} // namespace

int TPgnDatei::Anzahl() const {
    return static_cast<int>(datenbank_.Anzahl());
}

QString TPgnDatei::Zeile(int Partie) const {
    return PartieZeile(datenbank_.Partie(static_cast<std::size_t>(Partie)));
}

std::vector<int> TPgnDatei::Suche(const QString& Text) const {
    std::vector<int> treffer;
    const TNadel nadel(Text);
    for (int i = 0; i < Anzahl(); ++i) {
        const TPgnTags t = datenbank_.Tags(static_cast<std::size_t>(i));
        if (nadel.In(t.White) || nadel.In(t.Black) || nadel.In(t.Event)) {
            treffer.push_back(i);
        }
    }
    return treffer;
}

QString PartieZeile(const TPgnPartie& Partie) {
    const auto t = [](const std::string& s) { return QString::fromStdString(PgnZitat(s)); };
    const auto zuege = static_cast<qsizetype>((Partie.Halbzuege + 1) / 2);
    const QString anfang = QStringLiteral("%1 – %2, %3, %4, ")
                               .arg(t(Partie.Tags.White), t(Partie.Tags.Black),
                                    t(Partie.Tags.Event), t(Partie.Tags.Date));
    if (!Partie.Lesbar()) {
        return anfang + QStringLiteral("nicht lesbar");
    }
    const QString runde = IstBekannt(Partie.Tags.Round)
                              ? QStringLiteral(", Runde ") + t(Partie.Tags.Round)
                              : QString();
    const std::string ergebnis{ErgebnisWahlen[ErgebnisWahl(Partie.Tags.Result)].Anzeige};
    return anfang + (zuege == 1 ? QStringLiteral("1 Zug") : QStringLiteral("%1 Züge").arg(zuege)) +
           runde + QStringLiteral(", ") + QString::fromStdString(ergebnis);
}
