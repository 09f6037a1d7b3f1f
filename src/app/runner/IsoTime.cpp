/*
 * Turns a fixed-column date-time string into microseconds since 1970. Each field is read at its
 * own position, then the ranges are checked, and last the date is converted and compared with what
 * was asked for. localUs is written only on success.
 */
#include "app/runner/IsoTime.h"

#include <cctype>
#include <ctime>

namespace cl {

namespace {

// Reads exactly n digits at text[at].
bool digits(const std::string& text, size_t at, size_t n, int& out) {
    if (at + n > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

bool parseIsoLocal(const std::string& text, std::int64_t& localUs) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 16 || !digits(text, 0, 4, year) || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) ||
        text[13] != ':' || !digits(text, 14, 2, minute))
        return false;
    size_t at = 16;
    std::int64_t micros = 0;
    if (at < text.size()) {
        if (text[at] != ':' || !digits(text, at + 1, 2, second)) return false;
        at += 3;
        if (at < text.size()) {
            // A bare dot is refused, and so are more than six fraction digits, the finest a
            // microsecond count can hold.
            if (text[at] != '.' || at + 1 == text.size() || text.size() - at - 1 > 6) return false;
            int frac = 0;
            const size_t n = text.size() - at - 1;
            if (!digits(text, at + 1, n, frac)) return false;
            micros = frac;
            // Pads a short fraction to six digits: .25 reads as 25, and four more tens make 250000
            // microseconds.
            for (size_t i = n; i < 6; ++i) micros *= 10;
        }
    }
    // The day has no upper check here; 31 April passes and is caught after timegm moves it.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, so the machine's own time zone never shifts the result.
    const std::time_t t = timegm(&tm);
    // timegm rolls 30 February over into March; a date that moved did not exist.
    if (tm.tm_mday != day || tm.tm_mon != month - 1) return false;
    localUs = std::int64_t(t) * 1000000 + micros;
    return true;
}

} // namespace cl
