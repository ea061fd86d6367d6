#include "PgnDatei.h"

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
    return static_cast<int>(auswahl_.Anzahl());
}

QString TPgnDatei::Zeile(int Partie) const {
    return QString::fromStdString(auswahl_.Zeile(static_cast<std::size_t>(Partie)));
}

std::vector<int> TPgnDatei::Suche(const QString& Text) const {
    std::vector<int> treffer;
    const TNadel nadel(Text);
    for (int i = 0; i < Anzahl(); ++i) {
        const auto namen = auswahl_.Namen(static_cast<std::size_t>(i));
        if (nadel.In(namen[0]) || nadel.In(namen[1]) || nadel.In(namen[2])) {
            treffer.push_back(i);
        }
    }
    return treffer;
}
