#pragma once
// Joins the pieces of a message: Text({"Datei ", pfad, " …"}).

#include <initializer_list>
#include <string>
#include <string_view>

[[nodiscard]] inline std::string Text(std::initializer_list<std::string_view> Teile) {
    std::string s;
    for (const std::string_view t : Teile) {
        s += t;
    }
    return s;
}
