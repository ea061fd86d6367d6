#pragma once
// Games for the PGN tests, written as moves like "e2e4 e7e5".

#include "hilfe/Partien.h"

#include <gtest/gtest.h>

#include <string>

// Test names from the rows' names.
template <class TFall> std::string Zeilenname(const testing::TestParamInfo<TFall>& Zeile) {
    return Zeile.param.Name;
}
