#pragma once
// The program's one window: the tool bar with its seven buttons and status
// labels, and the board grid on which the game is shown and played. The game
// itself lives in the model's `Spiel` and the session around it in
// `Sitzung`; the handlers here ask the session and draw what it did.

#include "BrettAnzeige.h"
#include "Dialoge.h"
#include "DrawGrid.h"
#include "EingabeZiel.h"
#include "ImageList.h"
#include "Ruecktaste.h"
#include "Sitzung.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QMenu;
class QLabel;
class QMimeData;
class QPrinter;
class QTimer;
class QToolButton;
class TAnsage;
class TPartieverlauf;
class TSitzungsJournal;
class TVerworfenePartien;

class TKladdenblattForm : public QWidget, public TBrettAnzeige, public TEingabeZiel {
    Q_OBJECT
public:
    // The client area that shows tool bar and board as the window lays them out.
    static constexpr int ClientWidth = 414;
    static constexpr int ClientHeight = 450;
    static constexpr int Panel1Height = 38;

    explicit TKladdenblattForm(QWidget* parent = nullptr);
    ~TKladdenblattForm() override;

    // Components, named as the program always named them.
    TDrawGrid* BrettDrawGrid;
    TImageList FigurenImageList;
    QFrame* Panel1;
    QToolButton* LadenSpeedButton;
    QToolButton* SpeichernSpeedButton;
    QToolButton* AusgabeSpeedButton;
    QToolButton* NeustartSpeedButton;
    QToolButton* EndeSpeedButton;
    QLabel* ZugLabel;
    QLabel* ZugnummerLabel;
    QToolButton* AufgabeSpeedButton;
    QLabel* Label2;
    QLabel* ZugfarbeLabel;
    QLabel* Label1;
    QLabel* LetzterZugLabel;
    QTimer* VoidTimer;
    QToolButton* DruckenSpeedButton;
    // The printer chosen in the print dialog; it keeps the user's choice for the next print.
    std::unique_ptr<QPrinter> Drucker;
    // The game session: history, tags, open board, move entry, files.
    TSitzung Sitzung;
    // The games the session lets go of unsaved; in memory until StarteJournal
    // keeps them in the state folder.
    std::unique_ptr<TVerworfenePartien> Verworfene;
    // Keeps every change of the game on disk; none until StarteJournal.
    std::unique_ptr<TSitzungsJournal> Journal;

    // Every command with its keys. They work while the window is active, and
    // the context menu (right click on the tool bar, the Menu key) lists them.
    QAction* LadenAktion;
    QAction* SpeichernAktion;
    QAction* NeustartAktion;
    QAction* AusgabeAktion;
    QAction* DruckenAktion;
    QAction* AufgabeAktion;
    QAction* EndeAktion;
    QAction* ZurueckAktion;
    QAction* WiederholenAktion;
    QAction* PartiedatenAktion;
    QAction* RemisAktion;
    QAction* VerlaufAktion;
    QAction* PgnKopierenAktion;
    QAction* FenKopierenAktion;
    QAction* EinfuegenAktion;
    QAction* HilfeAktion;
    QAction* VerworfeneAktion;
    // "Vollständige Regeln (FIDE)", Ctrl+R: checked while the full rules of
    // chess judge the moves; remembered across runs.
    QAction* RegelnAktion;
    QMenu* Kontextmenue;
    // The window "Partieverlauf", made when first asked for.
    TPartieverlauf* Partieverlauf = nullptr;
    // Tells a screen reader every change of the game.
    TAnsage* Ansage = nullptr;

    // Modal boxes and dialogs; tests put their own answers in here.
    void SetzeDialoge(std::unique_ptr<TDialoge> Neu);
    [[nodiscard]] TDialoge& Dialoge() const { return *DialogeSeam_; }

    // Sets a label's caption; labels size themselves to their text.
    static void SetzeCaption(QLabel* Label, const QString& Text);

    // Loads the game in the file `Pfad` into the live game and opens the board,
    // without a redraw; on failure shows the error box and changes nothing.
    // `Pfad` is the name as the system spells it (QFile::encodeName of a
    // QString), so that a name that is not UTF-8 opens too. A name ending in
    // ".pgn" is a PGN file whose game is replayed (one picked from a list when
    // it holds several); false also when that pick is cancelled.
    bool LadeSpiel(const std::string& Pfad);
    bool LadeSpiel(const QString& Datei);
    // Opens a game given on the command line as "Spiel laden" would right
    // after start, once the event loop runs, so that an error box shows over
    // the window that is already up. The name is taken as the bytes the
    // system gave: it need not be UTF-8.
    void OeffneBeimStart(const std::string& Datei);
    // Keeps the running game in the state folder `Ordner` from now on. First
    // offers back the unsaved game a program that is gone left there, and
    // shows it when the user takes it. Called once at start, after the window
    // is shown and before a game from the command line is opened; windows
    // that never call it keep no journal.
    void StarteJournal(const std::string& Ordner);
    // Writes the live game into `Datei`, as PGN when the name ends in ".pgn";
    // on failure shows the error box.
    bool SichereSpiel(const QString& Datei);

    // The move entry, which this window and the list share.
    bool Abgelegt(const QMimeData* Daten) override;
    [[nodiscard]] const QString& Eingetippt() const override { return Eingabe_; }
    bool TasteGetippt(const QKeyEvent& Taste) override;
    void KurzwortWeg() override;

    // Drawing interface of the model (castling draws its rook through it).
    void ZeichneFigur(int Bild, TKoord Feld) override;
    void FuelleFeld(TKoord Feld) override;

public slots:
    void BrettDrawGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Punkt);
    // A square chosen by a click, a key on the cursor or a typed move: the
    // session decides, this draws and tells what it did.
    TFeldFolge FeldWaehlen(TKoord Feld);
    void LadenSpeedButtonClick();
    void SpeichernSpeedButtonClick();
    void NeustartSpeedButtonClick();
    void AusgabeSpeedButtonClick();
    void EndeSpeedButtonClick();
    void AufgabeSpeedButtonClick();
    void VoidTimerTimer();
    void DruckenSpeedButtonClick();
    // Ctrl+Z and Backspace; Ctrl+Y and Ctrl+Shift+Z; F1.
    void ZugZuruecknehmen();
    void ZugWiederholen();
    void HilfeZeigen();
    // Ctrl+I, Ctrl+D, Ctrl+L, Ctrl+C, Ctrl+Shift+C, Ctrl+V.
    void PartiedatenZeigen();
    void RemisVereinbaren();
    void VerlaufZeigen();
    void PgnKopieren();
    void FenKopieren();
    void PgnEinfuegen();
    // Ctrl+Shift+O: the list of discarded games, one of them opened.
    void VerworfeneZeigen();
    // Ctrl+R: the switch between the program's rules and the full rules of chess.
    void RegelnUmschalten();
    // The context menu at a point of the window (in its own coordinates).
    void KontextmenueZeigen(QPoint Punkt);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Typed moves, Escape, and the arrow keys that bring the cursor.
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* Objekt, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void FormCreate();
    QToolButton* NeuerSpeedButton(int Left, const char* Bild, const QString& Hint,
                                  void (TKladdenblattForm::*Klick)());
    // `Leer` is the label's name for a screen reader while it has no caption.
    QLabel* NeuesLabel(QRect Rahmen, const QString& Caption, const QString& Leer = {});
    QAction* NeueAktion(const QString& Text, QList<QKeySequence> Tasten,
                        void (TKladdenblattForm::*Befehl)());
    // Asks the dialog seam which game of several to open.
    [[nodiscard]] TPartieWahl PartieWahl(const QString& Herkunft = QStringLiteral("Die Datei"));
    // After the session took a game in: the labels, the board, or the error box.
    bool NachLaden(const TLadeFolge& Geladen);
    // Draws what a square choice did and tells it.
    TFeldFolge ZeigeFeldFolge(const TFeldAusgang& e);
    void InvertiereZelle(TKoord Feld);
    void ZeichneStein(TFeld Stein, TKoord Feld);
    // Saves through the save dialog; false only when the file could not be written.
    bool Speichere();
    // After the game went back or forth in its history, whoever asked for it:
    // the board, the labels, no pending tick.
    void ZeigeVerlauf();
    // The board takes clicks exactly while the session has it open.
    void ZeigeOffen();

    // Typing a move: the move played or refused.
    void SpieleEingabe();
    void ZeigeEingabe();
    void ZeigeKurzwort(const QString& Wort, const QString& Grund);
    // Drops a pick and shows its square as it stands.
    void PickFallen();
    // Before a key reaches a command: true when the key is Backspace and
    // goes to the typed move instead of taking back a half-move.
    bool RuecktasteFangen(QEvent* event);

    std::unique_ptr<TDialoge> DialogeSeam_;
    QString Eingabe_;
    // What ZugLabel showed before typing began; it comes back afterwards.
    QString VorEingabe_;
    bool KurzwortZeigt_ = false;
    TRuecktaste Ruecktaste_;
};

// The program-wide reference to the window; set before its creation handler runs.
inline TKladdenblattForm* KladdenblattForm = nullptr;

// Writes the side to move and the move number into their labels.
void ZeigeStatus(std::uint8_t Farbe);
