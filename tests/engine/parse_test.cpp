// platform/parse.h reads floating-point numbers by hand where the standard library
// lacks std::from_chars for them (the browser build): it must read what from_chars
// reads, stop where it stops and fail where it fails.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/parse.h"

namespace {

// Holds zv::parseNumber to std::from_chars by giving both the same text and comparing error code,
// stopping point and value. The test below sends each literal through this helper as a double and
// again as a float, because the two types differ in range.
template <class T>
void expectLikeFromChars(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const char* first = text.data();
    const char* last = first + text.size();
    // Both results start at 42 rather than 0, so the value check also shows that text which cannot
    // be read, such as "abc", leaves the output untouched.
    T expected = T(42), got = T(42);
    const auto want = std::from_chars(first, last, expected);
    const auto have = zv::parseNumber(first, last, got);
    EXPECT_EQ(int(have.ec), int(want.ec));
    EXPECT_EQ(have.ptr - first, want.ptr - first);
    // NaN is unequal even to itself, so "nan" needs a check of its own.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got));
    else
        EXPECT_EQ(got, expected);
}

TEST(ParseNumber, ReadsFloatingPointAsFromCharsDoes) {
    // Some entries are about where reading stops: "1e+" is 1 with one character used, and "0x1p3"
    // is 0, stopping at the x. "5e-324" fits a double but is out of range for a float.
    for (const char* text : {"0",
                             "0.5",
                             "-1.25",
                             "12.",
                             ".5",
                             "-.5",
                             "1e3",
                             "1E-2",
                             "2.5e+1",
                             "1e",
                             "1e+",
                             "1e-x",
                             "007.50",
                             "3.14159265358979323846",
                             "0.1",
                             "1.5x",
                             "+1",
                             " 1",
                             "",
                             "-",
                             ".",
                             "abc",
                             "inf",
                             "-Infinity",
                             "nan",
                             "infinit",
                             "0x1p3",
                             "1e400",
                             "-1e400",
                             "1e-400",
                             "123456789012345678901234567890",
                             "5e-324"}) {
        expectLikeFromChars<double>(text);
        expectLikeFromChars<float>(text);
    }
}

}  // namespace
