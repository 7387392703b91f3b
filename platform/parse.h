#pragma once
// Numbers read from text the way std::from_chars reads them (no leading blanks or '+',
// the full stop as the decimal point whatever the locale). Every standard library we
// build with has the integer form; the floating-point form is missing from some
// (libc++ 13 of the browser build), so that one is done here, the same on every build.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace zv {

template <class T>
std::from_chars_result parseNumber(const char* first, const char* last, T& value) {
    if constexpr (std::is_integral_v<T>) {
        return std::from_chars(first, last, value);
    } else {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
        // The longest prefix in from_chars' general form: [-] digits [. digits] [e [±] digits],
        // or inf / infinity / nan.
        const char* p = first;
        if (p != last && *p == '-') ++p;
        auto digits = [&](const char*& q) {
            const char* start = q;
            while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
            return q != start;
        };
        auto word = [&](const char* w) {
            const char* q = p;
            for (; *w; ++w, ++q)
                if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *w) return false;
            p = q;
            return true;
        };
        if (!word("infinity") && !word("inf") && !word("nan")) {
            bool any = digits(p);
            if (p != last && *p == '.') {
                ++p;
                any = digits(p) || any;
            }
            if (!any) return {first, std::errc::invalid_argument};
            if (p != last && (*p == 'e' || *p == 'E')) {
                const char* q = p + 1;
                if (q != last && (*q == '+' || *q == '-')) ++q;
                if (digits(q)) p = q;
            }
        }
        const std::string text(first, p);
        errno = 0;
        char* end = nullptr;
        T parsed;
        if constexpr (std::is_same_v<T, float>)
            parsed = std::strtof(text.c_str(), &end);
        else
            parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
        // Too large, or so small that it reads as zero: from_chars leaves the value alone
        // (a subnormal result is kept).
        if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
            return {p, std::errc::result_out_of_range};
        value = parsed;
        return {p, std::errc()};
    }
}

}  // namespace zv
