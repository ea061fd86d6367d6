// The pictures compiled into the program: the 14 piece images and the tool
// bar's button pictures.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Edge length in pixels of a piece image, so valid coordinates run from 0 to 47.
constexpr int Groesse = 48;
// Last opaque row of a figure, counted from 0 at the top. Row 47 below it stays free.
constexpr int Basiszeile = 46;
constexpr QRgb Schwarz = 0xFF000000;
constexpr QRgb Weiss = 0xFFFFFFFF;

// The conversion gives pixel() plain ARGB values that compare directly with the QRgb constants. An
// unknown name yields a null image of size 0 x 0, which the size checks turn into a failure.
QImage Lade(const QString& name) {
    return QImage(":/bilder/" + name + ".xpm").convertToFormat(QImage::Format_ARGB32);
}

// Pads the index to two digits: 3 gives figur03, 13 gives figur13.
QImage Figurenbild(int index) {
    return Lade(QString("figur%1").arg(index, 2, 10, QChar('0')));
}

// The bounds test must come first. It makes a position outside the image count as not opaque, so
// callers may ask about the neighbours of an edge pixel.
bool Deckend(const QImage& bild, int x, int y) {
    return bild.rect().contains(x, y) && qAlpha(bild.pixel(x, y)) == 255;
}

// Unites one-pixel rectangles, starting from a null rectangle that adds nothing to the union. An
// image without opaque pixels returns that null rectangle.
QRect Ausdehnung(const QImage& bild) {
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (Deckend(bild, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// GoogleTest builds the test's name from this, so a Name must be unique in its table and hold just
// letters, digits or underscores.
template <typename Fall> std::string Zeilenname(const ::testing::TestParamInfo<Fall>& zeile) {
    return zeile.param.Name;
}

struct FigurFall {
    const char* Name;
    // Index of the white image; the black counterpart is 7 higher.
    int Index;
    int Hoehe;
    int Breite;
};

void PrintTo(const FigurFall& f, std::ostream* os) {
    *os << f.Name;
}

class FigurenbildTest : public ::testing::TestWithParam<FigurFall> {};

TEST_P(FigurenbildTest, IsMaskedPureBlackAndWhite) {
    for (int index : {GetParam().Index, GetParam().Index + 7}) {
        const QImage bild = Figurenbild(index);
        // Stops here on a wrong size, because pixel() must not be called outside the image.
        ASSERT_EQ(bild.size(), QSize(Groesse, Groesse)) << index;
        for (int y = 0; y < Groesse; ++y)
            for (int x = 0; x < Groesse; ++x) {
                const QRgb p = bild.pixel(x, y);
                // A half-transparent pixel fails here, while a fully transparent one may carry any
                // colour value.
                EXPECT_TRUE(p == Schwarz || p == Weiss || qAlpha(p) == 0)
                    << index << " at " << x << "," << y << ": " << std::hex << p;
            }
    }
}

TEST_P(FigurenbildTest, HasItsExtentStandingCentredOnTheBaseRow) {
    // The rook is 29 wide, so its left edge must be (48 - 29) / 2 = 9, with 10 columns free on the
    // right.
    const FigurFall& f = GetParam();
    const QRect r = Ausdehnung(Figurenbild(f.Index));
    EXPECT_EQ(r.height(), f.Hoehe);
    EXPECT_EQ(r.width(), f.Breite);
    // bottom() is the last row inside the rectangle: the rook, 42 high, reaches from row 5 to row
    // 46.
    EXPECT_EQ(r.bottom(), Basiszeile);
    // Centred: an odd width on an even image leaves the extra column on the right.
    EXPECT_EQ(r.left(), (Groesse - f.Breite) / 2);
}

TEST_P(FigurenbildTest, StandsOnAFlatBaseAsWideAsTheFigure) {
    const QImage bild = Figurenbild(GetParam().Index);
    const QRect r = Ausdehnung(bild);
    for (int x = r.left(); x <= r.right(); ++x)
        EXPECT_TRUE(Deckend(bild, x, Basiszeile)) << "gap in the base at " << x;
}

TEST_P(FigurenbildTest, WhiteBodyNeverTouchesTheSquare) {
    // A white figure on a white square shows only through its black outline,
    // so no white pixel may touch the transparent surroundings, not even diagonally.
    const QImage bild = Figurenbild(GetParam().Index);
    int koerper = 0;
    for (int y = 0; y < Groesse; ++y)
        for (int x = 0; x < Groesse; ++x) {
            if (bild.pixel(x, y) != Weiss)
                continue;
            // Counted because an image without any white pixel would pass the neighbour check.
            ++koerper;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_TRUE(Deckend(bild, x + dx, y + dy)) << "body at " << x << "," << y;
        }
    EXPECT_GT(koerper, GetParam().Hoehe * 3) << "hardly any white body";
}

TEST_P(FigurenbildTest, BlackFigureIsTheWhiteOneWithColoursSwapped) {
    const QImage weiss = Figurenbild(GetParam().Index);
    const QImage schwarz = Figurenbild(GetParam().Index + 7);
    ASSERT_EQ(schwarz.size(), weiss.size());
    for (int y = 0; y < Groesse; ++y)
        for (int x = 0; x < Groesse; ++x) {
            const QRgb w = weiss.pixel(x, y);
            const QRgb s = schwarz.pixel(x, y);
            ASSERT_EQ(qAlpha(s), qAlpha(w)) << "mask differs at " << x << "," << y;
            // Colours are compared where the pixel shows; under a transparent mask they have no
            // effect.
            if (qAlpha(w) == 255) {
                ASSERT_EQ(s, w == Weiss ? Schwarz : Weiss) << "at " << x << "," << y;
            }
        }
}

const FigurFall Figuren[] = {
    {"Turm", 0, 42, 29}, {"Springer", 1, 44, 25}, {"Laeufer", 2, 43, 22},
    {"Dame", 3, 43, 23}, {"Koenig", 4, 43, 23},   {"Bauer", 5, 31, 22},
};
INSTANTIATE_TEST_SUITE_P(Figuren, FigurenbildTest, ::testing::ValuesIn(Figuren),
                         Zeilenname<FigurFall>);

TEST(Figurenbilder, KingDiffersFromQueenAndEveryFigureFromTheOthers) {
    // Starting b at a + 1 compares each of the 15 pairs once.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_FALSE(Figurenbild(a) == Figurenbild(b)) << a << " and " << b;
}

TEST(Figurenbilder, PlainSquaresFillTheWholeImage) {
    // The plain squares keep the distance of 7 between white and black: 6 and 13.
    for (const auto& [index, farbe] : {std::pair{6, Weiss}, std::pair{13, Schwarz}}) {
        const QImage bild = Figurenbild(index);
        ASSERT_EQ(bild.size(), QSize(Groesse, Groesse));
        // Counting gives one failure line instead of up to 2304.
        int anders = 0;
        for (int y = 0; y < Groesse; ++y)
            for (int x = 0; x < Groesse; ++x)
                anders += bild.pixel(x, y) != farbe;
        EXPECT_EQ(anders, 0) << index;
    }
}

// ---------------------------------------------------------------------------
// Button pictures: 16 x 16 on a transparent background, each with the colour
// that makes it recognisable.

struct KnopfFall {
    const char* Name;
    // Must occur as an exact, opaque ARGB value in at least one pixel.
    QRgb Kennfarbe;
};

void PrintTo(const KnopfFall& f, std::ostream* os) {
    *os << f.Name;
}

class KnopfbildTest : public ::testing::TestWithParam<KnopfFall> {};

TEST_P(KnopfbildTest, IsSixteenSquareOnATransparentBackground) {
    const QImage bild = Lade(GetParam().Name);
    ASSERT_EQ(bild.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bild.pixel(15, 15)), 0);
    // Distinct opaque colours; transparent pixels are left out.
    QSet<QRgb> farben;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = bild.pixel(x, y);
            EXPECT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255) << x << "," << y;
            if (qAlpha(p) == 255)
                farben.insert(p);
        }
    EXPECT_LE(farben.size(), 16);
    EXPECT_TRUE(farben.contains(GetParam().Kennfarbe)) << std::hex << GetParam().Kennfarbe;
}

const KnopfFall Knoepfe[] = {
    {"laden", 0xFFFFFF00},   {"speichern", 0xFFFF0000}, {"neustart", 0xFFFFFF00},
    {"ausgabe", 0xFF00FFFF}, {"drucken", 0xFFFFFFFF},   {"aufgabe", 0xFF808000},
    {"ende", 0xFFFFFF00},
};
INSTANTIATE_TEST_SUITE_P(Knoepfe, KnopfbildTest, ::testing::ValuesIn(Knoepfe),
                         Zeilenname<KnopfFall>);

TEST(ProgrammsymbolTest, IsASquareColouredPicture) {
    const QImage bild = Lade("kladdenblatt");
    // A null image is 0 x 0 and would pass as square.
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.width(), bild.height());
    EXPECT_GE(bild.width(), 32);
}

} // namespace
