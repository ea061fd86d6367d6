// The window "Partieverlauf" beside the main window, the clipboard keys and
// files dropped on either window, driven as a person would: clicks, keys,
// real drop events.
#include "TestDialoge.h"

#include "Druckseite.h"
#include "Partieverlauf.h"
#include "SpielstandUebertragen.h"
#include "Zugliste.h"

#include "hilfe/Felder.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace {

// The Opera Game, 1858: captures, checks, a long castling and checkmate.
const char* const OperMaus = "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 "
                             "d8e7 b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 "
                             "h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8";
const char* const OperPgn =
    "[Event \"Paris\"]\n[White \"Paul Morphy\"]\n[Black \"Duke Karl / Count Isouard\"]\n\n"
    "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 "
    "8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 "
    "14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0\n";
// The same game as the list shows it.
const char* const OperListe =
    "1. e4 e5 / 2. Sf3 d6 / 3. d4 Lg4 / 4. dxe5 Lxf3 / 5. Dxf3 dxe5 / 6. Lc4 Sf6 / "
    "7. Db3 De7 / 8. Sc3 c6 / 9. Lg5 b5 / 10. Sxb5 cxb5 / 11. Lxb5+ Sbd7 / "
    "12. 0-0-0 Td8 / 13. Txd7 Txd7 / 14. Td1 De6 / 15. Lxd7+ Sxd7 / 16. Db8+ Sxb8 / "
    "17. [Td8#] / 1-0";

class Verlaufsfenster : public DateiFensterTest {
protected:
    void Oeffne() {
        Form->VerlaufAktion->trigger();
        Liste = Form->Partieverlauf;
        ASSERT_NE(Liste, nullptr);
        ASSERT_TRUE(Liste->isVisible());
    }

    // The list as text: rows joined by " / ", the selected cell in [], the
    // greyed ones in (). The rows changed one by one must be those a list
    // built afresh shows.
    [[nodiscard]] std::string Zeilen() const {
        const TZuglisteModell frisch(Form->Sitzung);
        EXPECT_EQ(Zeilen(*Liste->Modell, {}), Zeilen(frisch, {}));
        return Zeilen(*Liste->Modell, Liste->Tabelle->selectionModel()->selectedIndexes());
    }
    [[nodiscard]] static std::string Zeilen(const TZuglisteModell& m,
                                            const QModelIndexList& auswahl) {
        std::string t;
        for (int r = 0; r < m.rowCount(); ++r) {
            std::string zeile =
                m.headerData(r, Qt::Vertical, Qt::DisplayRole).toString().toStdString();
            for (int s = 0; s < 2; ++s) {
                const QModelIndex i = m.index(r, s);
                std::string zelle = m.data(i, Qt::DisplayRole).toString().toStdString();
                if (zelle.empty()) {
                    continue;
                }
                if (auswahl.contains(i)) {
                    zelle = "[" + zelle + "]";
                } else if (m.data(i, Qt::ForegroundRole).isValid()) {
                    zelle = "(" + zelle + ")";
                }
                zeile += zeile.empty() ? zelle : " " + zelle;
            }
            t += t.empty() ? zeile : " / " + zeile;
        }
        return t;
    }

    // Clicks the cell of a half-move (0 = White's first) in the list.
    void KlickeHalbzug(std::size_t Halbzug) {
        const QModelIndex zelle = Liste->Modell->Zelle(Halbzug);
        ASSERT_TRUE(zelle.isValid());
        Liste->Tabelle->scrollTo(zelle);
        QTest::mouseClick(Liste->Tabelle->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Liste->Tabelle->visualRect(zelle).center());
    }
    void ListenTaste(Qt::Key Taste) { QTest::keyClick(Liste->Tabelle, Taste); }

    [[nodiscard]] static Bytes Jetzt() { return Kodiert(AusSpiel(Spiel)); }

    TPartieverlauf* Liste = nullptr;
};

TEST_F(Verlaufsfenster, IsAnOrdinaryWindowBesideTheMainWindowThatCtrlLOpensAndCloses) {
    EXPECT_EQ(Form->Partieverlauf, nullptr) << "made only when asked for";
    EXPECT_TRUE(Form->Kontextmenue->actions().contains(Form->VerlaufAktion));
    Oeffne();
    EXPECT_TRUE(Liste->isWindow());
    EXPECT_EQ(Liste->windowType(), Qt::Window);
    EXPECT_EQ(Liste->windowTitle(), "Partieverlauf");
    EXPECT_FALSE(Form->geometry().intersects(Liste->geometry()));
    Form->VerlaufAktion->trigger();
    EXPECT_FALSE(Liste->isVisible());
    Form->VerlaufAktion->trigger();
    EXPECT_TRUE(Liste->isVisible());
    EXPECT_EQ(Form->Partieverlauf, Liste) << "one list window, kept";
}

TEST_F(Verlaufsfenster, ClosingTheMainWindowStillEndsTheProgramWhileTheListIsOpen) {
    Oeffne();
    QSignalSpy zuletzt(qApp, &QGuiApplication::lastWindowClosed);
    // The program ends on the last window only inside its event loop.
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, qApp, &QCoreApplication::quit);
    notbremse.start(5000);
    QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
    QCoreApplication::exec();
    EXPECT_EQ(zuletzt.count(), 1);
    EXPECT_TRUE(notbremse.isActive()) << "the program did not end";
}

TEST_F(Verlaufsfenster, FollowsMovesTakeBacksBringBacksNewGamesAndLoads) {
    Oeffne();
    EXPECT_EQ(Zeilen(), "");
    Form->NeustartSpeedButton->click();
    QSignalSpy neuaufbau(Liste->Modell, &QAbstractItemModel::modelReset);
    Spiele("e2e4 e7e5 g1f3");
    EXPECT_EQ(Zeilen(), "1. e4 e5 / 2. [Sf3]");
    Form->ZurueckAktion->trigger();
    Form->ZurueckAktion->trigger();
    EXPECT_EQ(Zeilen(), "1. [e4] (e5) / 2. (Sf3)");
    Form->WiederholenAktion->trigger();
    EXPECT_EQ(Zeilen(), "1. e4 [e5] / 2. (Sf3)");
    Spiele("d2d4");
    EXPECT_EQ(Zeilen(), "1. e4 e5 / 2. [d4]") << "a new move forgets what could be made again";
    EXPECT_EQ(neuaufbau.count(), 0) << "moves and take-backs change rows, never the whole list";

    Form->AufgabeAktion->trigger();
    EXPECT_EQ(Zeilen(), "1. e4 e5 / 2. [d4] / 1-0");
    Form->NeustartSpeedButton->click();
    EXPECT_EQ(Zeilen(), "");
    Form->ZurueckAktion->trigger(); // brings back the game the new one replaced
    EXPECT_EQ(Zeilen(), "1. e4 e5 / 2. [d4] / 1-0");

    EXPECT_FALSE(Liste->SpielerLabel->isVisible());
    Schreibe("oper.pgn", OperPgn);
    Lade("oper.pgn");
    EXPECT_EQ(Zeilen(), OperListe);
    EXPECT_EQ(Liste->SpielerLabel->text(), "Paul Morphy – Duke Karl / Count Isouard");
    EXPECT_EQ(Liste->TurnierLabel->text(), "Paris");
    EXPECT_TRUE(Liste->SpielerLabel->isVisible());
    EXPECT_TRUE(Liste->TurnierLabel->isVisible());

    // A right-to-left override in a name would mirror the heading.
    TPartiedaten d = Form->Sitzung.Daten();
    d.White = "\u202EPaul Morphy";
    d.Event = "Paris\u2067";
    Form->Sitzung.SetzeDaten(d);
    EXPECT_EQ(Liste->SpielerLabel->text(), "Paul Morphy – Duke Karl / Count Isouard");
    EXPECT_EQ(Liste->TurnierLabel->text(), "Paris");
}

TEST_F(Verlaufsfenster, ARecordThatDoesNotReplayIsShownInTheProgramsMoveText) {
    // 1. E2-E5 is no move; the board is what the record claims.
    Grundstellung();
    TSpielstandDatei s = AusSpiel(Spiel);
    Spiel = TSpielstand{};
    s.Zugnummer = 2;
    s.Zugfarbe = Weiss;
    s.Protokoll(1, Weiss) = TZug{4, 2, 4, 5};
    s.Protokoll(1, Schwarz) = TZug{3, 7, 3, 5};
    std::swap(s.Brett(4, 2), s.Brett(4, 5));
    std::swap(s.Brett(3, 7), s.Brett(3, 5));
    Schreibe("fremd.brt", QByteArray(reinterpret_cast<const char*>(SpielstandKodieren(s).data()),
                                     SpielstandGroesse));
    Oeffne();
    Lade("fremd.brt");
    ASSERT_TRUE(Form->BrettDrawGrid->isEnabled());
    EXPECT_EQ(Zeilen(), "1. E2-E5 [D7-D5]");
    Spiele("g1f3");
    EXPECT_EQ(Zeilen(), "1. E2-E5 D7-D5 / 2. [Sf3]");
    ListenTaste(Qt::Key_Home);
    EXPECT_EQ(Zeilen(), "1. E2-E5 [D7-D5] / 2. (Sf3)") << "as far back as the history goes";
    KlickeHalbzug(0);
    EXPECT_EQ(Zeilen(), "1. E2-E5 [D7-D5] / 2. (Sf3)");
    ListenTaste(Qt::Key_End);
    EXPECT_EQ(Zeilen(), "1. E2-E5 D7-D5 / 2. [Sf3]");
}

TEST_F(Verlaufsfenster, AClickOrAKeyGoesToAMoveExactlyAsTheTakeBacksDo) {
    Form->NeustartSpeedButton->click();
    std::vector<Bytes> momente{Jetzt()};
    std::vector<QImage> bilder{Bild()};
    std::vector<std::string> letzte{""};
    const std::string zuege = OperMaus;
    for (std::size_t i = 0; i + 4 <= zuege.size(); i += 5) {
        Spiele(zuege.substr(i, 4));
        momente.push_back(Jetzt());
        bilder.push_back(Bild());
        std::string z = zuege.substr(i, 2) + "-" + zuege.substr(i + 2, 2);
        for (char& c : z) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        letzte.push_back(z);
    }
    ASSERT_EQ(momente.size(), 34U);
    ASSERT_FALSE(Form->BrettDrawGrid->isEnabled()) << "mate";
    Oeffne();
    const std::size_t boxen = Dialoge->Aufrufe.size();
    const auto pruefe = [&](std::size_t Halbzuege) {
        SCOPED_TRACE(Halbzuege);
        EXPECT_EQ(Jetzt(), momente[Halbzuege]);
        EXPECT_EQ(Bild(), bilder[Halbzuege]);
        EXPECT_EQ(Text(Form->LetzterZugLabel), letzte[Halbzuege]);
        EXPECT_EQ(Text(Form->ZugLabel), "??-??");
        EXPECT_EQ(Form->BrettDrawGrid->isEnabled(), Halbzuege < 33);
        EXPECT_EQ(Liste->Modell->Stehend(), Halbzuege);
        if (Halbzuege > 0) {
            const QRect zelle = Liste->Tabelle->visualRect(Liste->Modell->Zelle(Halbzuege - 1));
            EXPECT_TRUE(Liste->Tabelle->viewport()->rect().contains(zelle)) << "scrolled to";
        }
    };
    for (const std::size_t ziel : {5U, 20U, 1U, 33U, 12U}) {
        KlickeHalbzug(ziel - 1);
        pruefe(ziel);
    }
    const struct {
        Qt::Key Taste;
        std::size_t Danach;
    } tasten[] = {{Qt::Key_Left, 11}, {Qt::Key_Up, 10},  {Qt::Key_Right, 11}, {Qt::Key_Down, 12},
                  {Qt::Key_Home, 0},  {Qt::Key_Left, 0}, {Qt::Key_End, 33},   {Qt::Key_Right, 33},
                  {Qt::Key_Home, 0},  {Qt::Key_Down, 1}};
    for (const auto& t : tasten) {
        ListenTaste(t.Taste);
        pruefe(t.Danach);
    }
    EXPECT_EQ(Dialoge->Aufrufe.size(), boxen) << "going there says nothing";

    // A new move after a jump forgets the later ones, as after Ctrl+Z.
    KlickeHalbzug(3);
    Spiele("b1c3");
    EXPECT_EQ(Zeilen(), "1. e4 e5 / 2. Sf3 d6 / 3. [Sc3]");
    EXPECT_EQ(Form->Sitzung.Halbzuege(), 5U);
}

TEST_F(Verlaufsfenster, CtrlCIsTheSavedPgnAndCtrlVBringsTheSameGameBack) {
    Schreibe("oper.pgn", OperPgn);
    Lade("oper.pgn");
    const Bytes spiel = Jetzt();
    Oeffne();
    // The clipboard keys belong to the list window too.
    Liste->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Liste));
    QTest::keyClick(Liste->Tabelle, Qt::Key_C, Qt::ControlModifier);
    const QString kopiert = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(Form->SichereSpiel(Pfad("gesichert.pgn")));
    EXPECT_EQ(kopiert.toStdString(), LiesText("gesichert.pgn"));

    Form->NeustartSpeedButton->click();
    QTest::keyClick(Liste->Tabelle, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Dialoge->Nachrichten().empty());
    EXPECT_EQ(Jetzt(), spiel);
    EXPECT_EQ(Form->Sitzung.PgnText(), kopiert.toStdString());
    EXPECT_EQ(Zeilen(), OperListe);
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 17:");

    QTest::keyClick(Liste->Tabelle, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(Liste->isVisible());
}

TEST_F(Verlaufsfenster, RefusedPastesChangeNothingAndSayWhy) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    const Bytes vorher = Jetzt();
    const std::string pgnVorher = Form->Sitzung.PgnText();
    const QImage bild = Bild();
    struct TFall {
        const char* Name;
        std::function<void(QClipboard&)> Inhalt;
        const char* Anfang;
    };
    const TFall faelle[] = {
        {"empty", [](QClipboard& c) { c.clear(); }, "Die Zwischenablage enthält keinen Text"},
        {"a picture",
         [](QClipboard& c) {
             QImage bildchen(4, 4, QImage::Format_RGB32);
             bildchen.fill(Qt::red);
             c.setImage(bildchen);
         },
         "Die Zwischenablage enthält keinen Text"},
        {"prose", [](QClipboard& c) { c.setText(QStringLiteral("Einkaufsliste: Brot, Käse")); },
         "Die Partie aus der Zwischenablage kann nicht geladen werden."},
        {"an illegal move", [](QClipboard& c) { c.setText(QStringLiteral("1. e5 *\n")); },
         "Die Partie aus der Zwischenablage kann nicht geladen werden."},
        // Bytes of a program split into many unreadable games: one box, no list.
        {"binary junk",
         [](QClipboard& c) {
             QByteArray muell;
             std::uint32_t z = 20261217;
             for (int i = 0; i < 8192; ++i) {
                 z = z * 1664525u + 1013904223u;
                 muell += static_cast<char>(z >> 24);
             }
             c.setText(QString::fromLatin1(muell));
         },
         "Die Partie aus der Zwischenablage kann nicht geladen werden. Keine der "},
        {"more than 64 MiB",
         [](QClipboard& c) { c.setText(QString((64 << 20) + 1, QLatin1Char('x'))); },
         "Die Zwischenablage enthält mehr als 64 MiB"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        Dialoge->Aufrufe.clear();
        f.Inhalt(*QGuiApplication::clipboard());
        Form->EinfuegenAktion->trigger();
        ASSERT_EQ(Arten(), std::vector<std::string>{"Fehler"});
        EXPECT_TRUE(Dialoge->Aufrufe[0].Text.startsWith(QString::fromUtf8(f.Anfang)))
            << Dialoge->Aufrufe[0].Text.toStdString();
        EXPECT_EQ(Jetzt(), vorher);
        EXPECT_EQ(Form->Sitzung.PgnText(), pgnVorher);
        EXPECT_EQ(Bild(), bild);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    }
}

TEST_F(Verlaufsfenster, FenOfTheStartAndAfterCastling) {
    const struct {
        const char* Zuege;
        const char* Fen;
    } faelle[] = {
        {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
         "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Zuege);
        Form->NeustartSpeedButton->click();
        Spiele(f.Zuege);
        Form->FenKopierenAktion->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), f.Fen);
    }
}

// A drop of files with these paths, as the desktop sends it.
struct TAblegen {
    QMimeData Daten;
    explicit TAblegen(const QList<QUrl>& Urls) { Daten.setUrls(Urls); }
    bool Annehmen(QWidget* Ziel) {
        QDragEnterEvent e(QPoint(20, 20), Qt::CopyAction, &Daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Ziel, &e);
        return e.isAccepted();
    }
    void Ablegen(QWidget* Ziel) {
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, &Daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Ziel, &e);
        // The game opens once the drop is over.
        QCoreApplication::processEvents();
    }
};

TEST_F(Verlaufsfenster, ADroppedGameFileOrPgnFileOpensOnEitherWindow) {
    Form->NeustartSpeedButton->click();
    Spiele("d2d4 d7d5");
    ASSERT_TRUE(Form->SichereSpiel(Pfad("partie.brt")));
    const Bytes brt = Jetzt();
    Schreibe("oper.pgn", OperPgn);
    Oeffne();
    for (const bool liste : {false, true}) {
        QWidget* ziel = liste ? static_cast<QWidget*>(Liste) : Form.get();
        for (const char* name : {"partie.brt", "oper.pgn"}) {
            SCOPED_TRACE(std::string(name) + (liste ? " on the list" : " on the board"));
            Form->NeustartSpeedButton->click();
            TAblegen a({QUrl::fromLocalFile(Pfad(name))});
            ASSERT_TRUE(a.Annehmen(ziel));
            a.Ablegen(ziel);
            EXPECT_TRUE(Dialoge->Nachrichten().empty());
            if (name[0] == 'p') {
                EXPECT_EQ(Jetzt(), brt);
                EXPECT_EQ(Zeilen(), "1. d4 [d5]");
            } else {
                EXPECT_EQ(Zeilen(), OperListe);
            }
            EXPECT_EQ(Form->Sitzung.Datei(), QFile::encodeName(Pfad(name)).toStdString());
            EXPECT_TRUE(ZelleZeigt("d4", Spiel.Brett(3, 4).Farbe == Weiss ? 5 : -1));
        }
    }
}

TEST_F(Verlaufsfenster, SeveralFilesOrAFolderAreRefusedAndOtherDropsIgnored) {
    Schreibe("a.brt", QByteArray(SpielstandGroesse, '\0'));
    Schreibe("b.pgn", OperPgn);
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    const Bytes vorher = Jetzt();
    const struct {
        const char* Name;
        QList<QUrl> Urls;
        const char* Meldung; // nullptr: not taken at all
    } faelle[] = {
        {"two files",
         {QUrl::fromLocalFile(Pfad("a.brt")), QUrl::fromLocalFile(Pfad("b.pgn"))},
         "Es wurden 2 Dateien abgelegt."},
        {"a folder", {QUrl::fromLocalFile(Ordner.path())}, "ist ein Ordner."},
        {"a web address", {QUrl(QStringLiteral("https://example.org/partie.pgn"))}, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        Dialoge->Aufrufe.clear();
        TAblegen a(f.Urls);
        EXPECT_EQ(a.Annehmen(Form.get()), f.Meldung != nullptr);
        a.Ablegen(Form.get());
        if (f.Meldung == nullptr) {
            EXPECT_TRUE(Dialoge->Aufrufe.empty());
        } else {
            ASSERT_EQ(Arten(), std::vector<std::string>{"Fehler"});
            EXPECT_TRUE(Dialoge->Aufrufe[0].Text.contains(QString::fromUtf8(f.Meldung)))
                << Dialoge->Aufrufe[0].Text.toStdString();
        }
        EXPECT_EQ(Jetzt(), vorher);
        EXPECT_TRUE(Form->Sitzung.Datei().empty());
    }
}

// Qt's model checker watches every signal and answer of the list's model
// while a game is played, taken back, jumped through, decided and replaced;
// it stops the test at the first broken promise (a row count that does not
// match the inserts, a change outside the rows, a row changed inside an
// insertion, a bad index).
TEST_F(FensterTest, TheMoveListKeepsQtsModelRulesThroughAWholeGame) {
    TSitzung& s = Form->Sitzung;
    TZuglisteModell modell(s);
    const QAbstractItemModelTester pruefer(&modell,
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto spiele = [&s](const std::string& Zuege) {
        for (std::size_t i = 0; i + 4 <= Zuege.size(); i += 5) {
            const TZug z = ZugAus(Zuege.substr(i, 4));
            s.WaehleFeld(z.Von());
            ASSERT_EQ(s.WaehleFeld(z.Nach()).Folge, TFeldFolge::Gezogen) << Zuege.substr(i, 4);
        }
    };

    s.Neu();
    spiele(OperMaus);
    EXPECT_EQ(modell.rowCount(), 18) << "17 moves and the result";
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(s.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    }
    ASSERT_TRUE(s.Wiederholen());
    ASSERT_TRUE(s.GeheZu(3));
    ASSERT_TRUE(s.GeheZu(100));
    ASSERT_TRUE(s.GeheZu(0));
    spiele("d2d4 d7d5");
    s.SetzeDaten(TPartiedaten{.Result = "1/2-1/2"});
    s.SetzeDaten(TPartiedaten{});
    s.Aufgeben();
    s.Neu();
    EXPECT_EQ(modell.rowCount(), 0);
    ASSERT_EQ(s.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    ASSERT_TRUE(s.LadenPgnText(OperPgn, "Test", {}).Geladen);
    EXPECT_EQ(modell.rowCount(), 18);
    ASSERT_TRUE(s.GeheZu(1));
    spiele("e7e5");

    const TZuglisteModell frisch(s);
    ASSERT_EQ(modell.rowCount(), frisch.rowCount());
    for (int r = 0; r < modell.rowCount(); ++r) {
        for (int c = 0; c < modell.columnCount(); ++c) {
            EXPECT_EQ(modell.data(modell.index(r, c), Qt::DisplayRole),
                      frisch.data(frisch.index(r, c), Qt::DisplayRole))
                << r << "," << c;
        }
    }
}

// One result, wherever it shows: the board open or closed, the list's last
// row, the printed sheet's result line and the PGN (Ctrl+C) agree after each
// ending, each take-back and each bring-back, by key and through the list.
// A result the board decides (mate, stalemate) is shown in the dialog and
// cannot be changed there.
TEST_F(Verlaufsfenster, TheResultIsTheSameEverywhereThroughTakeBacksAndBringBacks) {
    // 1.e3 … 10.Qe6 stalemates Black.
    const char* const patt = "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 "
                             "d8d3 b7b8 d3h7 b8c8 f7g6 c8e6";
    const auto daten = [](const char* Ergebnis) {
        TPartiedaten d;
        d.Result = Ergebnis;
        return d;
    };
    const struct {
        const char* Name;
        std::function<void()> Ende;
        std::string Ergebnis; // as PGN writes it
        bool OffenAmEnde;     // the board right after the ending
        bool OffenWieder;     // ... and when the last half-move comes back
        bool Fest;            // the board decides the result
    } faelle[] = {
        {"mate pasted",
         [this] {
             QGuiApplication::clipboard()->setText(QStringLiteral("1. f3 e5 2. g4 Qh4# 0-1\n"));
             Form->EinfuegenAktion->trigger();
         },
         "0-1", true, false, true},
        {"mate played", [this] { Spiele("e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7"); }, "1-0", false,
         false, true},
        {"stalemate", [&] { Spiele(patt); }, "1/2-1/2", true, true, true},
        {"resignation",
         [this] {
             Spiele("e2e4 e7e5 g1f3");
             Form->AufgabeAktion->trigger();
         },
         "1-0", false, false, false},
        {"agreed draw",
         [this] {
             Spiele("d2d4 d7d5");
             Form->RemisAktion->trigger();
         },
         "1/2-1/2", false, false, false},
        {"typed in",
         [&] {
             Spiele("e2e4 e7e5");
             Dialoge->Daten = {daten("0-1")};
             Form->PartiedatenAktion->trigger();
         },
         "0-1", false, false, false},
    };
    const auto anzeige = [](const std::string& Pgn) -> std::string {
        return Pgn == "*" ? "" : Pgn == "1/2-1/2" ? "½-½" : Pgn;
    };
    // What each place shows: "board open|list|sheet|PGN tag|PGN end".
    const auto ueberall = [&] {
        const TZuglisteModell& m = *Liste->Modell;
        const int letzte = m.rowCount() - 1;
        const bool ergebniszeile =
            letzte >= 0 && m.headerData(letzte, Qt::Vertical, Qt::DisplayRole).toString().isEmpty();
        const std::string liste =
            ergebniszeile ? m.data(m.index(letzte, 0), Qt::DisplayRole).toString().toStdString()
                          : "";
        // The sheet as the print button lays it out.
        const std::optional<TPartiedaten> d = Form->Sitzung.BlattDaten();
        std::string blatt;
        for (const TDruckText& t : Druckseite(
                 Spiel.Protokoll, Spiel.Zugnummer, 1200, 1700,
                 [](const std::string& s) { return static_cast<int>(s.size()) * 10; },
                 d ? &*d : nullptr)) {
            if (t.Text.starts_with("Ergebnis: ")) {
                blatt = t.Text.substr(10);
            }
        }
        Form->PgnKopierenAktion->trigger();
        const std::string pgn = QGuiApplication::clipboard()->text().toStdString();
        const auto von = pgn.find("[Result \"") + 9;
        const std::string tag = pgn.substr(von, pgn.find('"', von) - von);
        const std::string ende =
            pgn.substr(pgn.find_last_not_of('\n') + 1 - tag.size(), tag.size());
        return std::string(Form->BrettDrawGrid->isEnabled() ? "offen" : "zu") + "|" + liste + "|" +
               blatt + "|" + tag + "|" + ende;
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        SetUp();
        Oeffne();
        Form->NeustartSpeedButton->click();
        f.Ende();
        const std::size_t halbzuege = Form->Sitzung.Halbzuege();
        ASSERT_GE(halbzuege, 2U);
        // The sheet prints a result the board shows by itself only with data.
        const std::string blatt = f.Fest ? "" : anzeige(f.Ergebnis);
        const auto soll = [&](bool Entschieden, bool Offen) {
            return std::string(Offen ? "offen" : "zu") + "|" +
                   (Entschieden
                        ? anzeige(f.Ergebnis) + "|" + blatt + "|" + f.Ergebnis + "|" + f.Ergebnis
                        : "||*|*");
        };
        const std::string entschieden = soll(true, f.OffenWieder);
        const std::string offen = soll(false, true);
        EXPECT_EQ(ueberall(), soll(true, f.OffenAmEnde));

        // The dialog shows the result; one the board decided stays, whatever
        // comes back from the dialog.
        if (f.Fest) {
            Dialoge->Daten = {daten(f.Ergebnis == "1-0" ? "0-1" : "1-0")};
        }
        Form->PartiedatenAktion->trigger();
        ASSERT_TRUE(Dialoge->GezeigteDaten.has_value());
        EXPECT_EQ(Dialoge->GezeigteDaten->Result, f.Ergebnis);
        EXPECT_EQ(Dialoge->ErgebnisFest, f.Fest);
        EXPECT_EQ(ueberall(), soll(true, f.OffenAmEnde));

        Form->ZurueckAktion->trigger();
        EXPECT_EQ(ueberall(), offen) << "Ctrl+Z";
        Form->WiederholenAktion->trigger();
        EXPECT_EQ(ueberall(), entschieden) << "Ctrl+Y";
        KlickeHalbzug(halbzuege - 2);
        EXPECT_EQ(ueberall(), offen) << "a click on the move before";
        ListenTaste(Qt::Key_End);
        EXPECT_EQ(ueberall(), entschieden) << "End";
        ListenTaste(Qt::Key_Left);
        EXPECT_EQ(ueberall(), offen) << "Left";
        KlickeHalbzug(halbzuege - 1);
        EXPECT_EQ(ueberall(), entschieden) << "a click on the last move";
        ListenTaste(Qt::Key_Home);
        EXPECT_EQ(ueberall(), offen) << "Home";
        ListenTaste(Qt::Key_Right);
        for (std::size_t i = 1; i < halbzuege; ++i) {
            EXPECT_EQ(ueberall(), offen) << "Right, half-move " << i;
            Form->WiederholenAktion->trigger();
        }
        EXPECT_EQ(ueberall(), entschieden) << "Ctrl+Y up to the end";

        if (!f.Fest) {
            // "*" typed in opens the game again; the take-back has nothing left to clear.
            Dialoge->Daten = {daten("*")};
            Form->PartiedatenAktion->trigger();
            EXPECT_EQ(ueberall(), offen) << "\"*\" typed in";
            Form->ZurueckAktion->trigger();
            Form->WiederholenAktion->trigger();
            EXPECT_EQ(ueberall(), offen) << "and after a take-back and bring-back";
        }
        TearDown();
    }
}

} // namespace
