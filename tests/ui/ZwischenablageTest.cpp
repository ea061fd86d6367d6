// The clipboard's pieces and their limit, without an X server: what Ctrl+V
// refuses before it has read everything, and the text it gives otherwise.
#include "Zwischenablage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AblageSammler, GivesUpAtTheLimitAndJoinsThePiecesOtherwise) {
    const struct {
        const char* Name;
        std::size_t Angekuendigt; // 0: the owner announced nothing
        std::vector<std::string> Stuecke;
        bool Zuviel;
    } faelle[] = {
        {"one piece", 0, {"1. e4 e5"}, false},
        {"pieces up to the limit exactly", 0, {"1. e4 ", "e5 2.", " Nf3 "}, false},
        {"one byte beyond the limit", 0, {"1. e4 ", "e5 2.", " Nf3 *"}, true},
        {"a piece alone beyond the limit", 0, {std::string(17, 'x')}, true},
        {"announced beyond the limit, before any piece", 17, {}, true},
        {"announced as much as the limit", 16, {"1. e4 e5 2. Nf3", "*"}, false},
        {"nothing", 0, {}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        TAblageSammler s(16);
        bool weiter = f.Angekuendigt == 0 || s.Angekuendigt(f.Angekuendigt);
        std::string ganz;
        for (const std::string& t : f.Stuecke) {
            weiter = weiter && s.Stueck(t);
            ganz += t;
        }
        EXPECT_EQ(s.Zuviel(), f.Zuviel);
        EXPECT_EQ(weiter, !f.Zuviel);
        // A refused text keeps nothing; later pieces are not taken either.
        EXPECT_EQ(s.Text(), f.Zuviel ? std::string() : ganz);
        if (f.Zuviel) {
            EXPECT_FALSE(s.Stueck("x"));
        }
    }
}

} // namespace
