/*
 * Turns reported events into time-stamped records, kept in memory and appended one JSON object per
 * line to a file. Both event calls check for initialisation, fill an Event and pass it to record,
 * which stamps it, writes the line and then stores it. The file is opened at the first event, not
 * at construction. After the first open or write error fileFailed_ stays set and later events go
 * to memory only. A custom event that cannot be accepted throws, while a progression event before
 * Initialize is only logged.
 */
#include "platform/sdk/AnalyticsService.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace cl {

namespace {

// Appends s as the body of a JSON string. Bytes that are not well-formed UTF-8 become U+FFFD, so
// a line always parses.
void appendEscaped(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
            }
            ++i;
            continue;
        }
        // Length and lowest code point of the sequence this lead byte starts.
        size_t len = 0;
        std::uint32_t cp = 0, minCp = 0;
        // The lead byte's high bits give the length and its low bits start the code point. For C3
        // A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. A stray continuation byte matches
        // no pattern and leaves len at 0.
        if ((c & 0xe0) == 0xc0) { len = 2; cp = c & 0x1f; minCp = 0x80; }
        else if ((c & 0xf0) == 0xe0) { len = 3; cp = c & 0x0f; minCp = 0x800; }
        else if ((c & 0xf8) == 0xf0) { len = 4; cp = c & 0x07; minCp = 0x10000; }
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        bool ok = len != 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3f);
        }
        // Rejects overlong forms, values above the Unicode range and surrogates. C0 AF decodes to
        // 0x2F, which is below minCp 0x80, so it is refused.
        ok = ok && cp >= minCp && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\\ufffd";
            // Only one byte is skipped, so valid text right after a bad lead byte is still read. A
            // broken sequence may thus yield several replacement characters.
            ++i;
        }
    }
}

// The key is written unescaped, so it must be plain text that needs no escaping; the callers here
// pass literals.
void appendString(std::string& out, std::string_view key, std::string_view value) {
    out += '"';
    out += key;
    out += "\":\"";
    appendEscaped(out, value);
    out += '"';
}

} // namespace

AnalyticsService::AnalyticsService(Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    // An unset path means the default location, while a path set to empty is kept and turns the
    // file off.
    path_ = settings_.path ? *settings_.path : defaultPath();
}

AnalyticsService::~AnalyticsService() {
    if (file_) std::fclose(file_);
}

AnalyticsService& AnalyticsService::of(Engine& engine) {
    if (auto* s = engine.service<AnalyticsService>()) return *s;
    return engine.install(std::make_unique<AnalyticsService>(engine, Settings{}));
}

std::string AnalyticsService::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried instead.
    if (xdg && *xdg == '/') return std::string(xdg) + "/coachline/analytics.jsonl";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/coachline/analytics.jsonl";
    return "";  // nowhere sensible to write: memory only
}

const char* AnalyticsService::statusName(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

std::string AnalyticsService::isoLocal(std::int64_t localUs) {
    // The clock already carries the local offset, so the broken-down UTC fields are local ones.
    std::int64_t secs = localUs / 1000000, us = localUs % 1000000;
    // Division truncates toward zero, so times before 1970 need a borrow. For -1 us, secs 0 and us
    // -1 become -1 and 999999, which prints as 1969-12-31T23:59:59.999.
    if (us < 0) {
        us += 1000000;
        --secs;
    }
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(us / 1000));
    return buf;
}

std::string AnalyticsService::toJsonLine(const Event& e) {
    std::string out = "{";
    appendString(out, "time", e.time);
    out += ',';
    if (e.kind == Kind::Custom) {
        appendString(out, "kind", "custom");
        out += ',';
        appendString(out, "name", e.name);
    } else {
        appendString(out, "kind", "progression");
        out += ',';
        appendString(out, "status", statusName(e.status));
        out += ',';
        appendString(out, "progression", e.progression);
        // The score is written as a bare JSON number, unlike the other fields, which are strings.
        out += ",\"score\":" + std::to_string(e.score);
    }
    out += '}';
    return out;
}

void AnalyticsService::Initialize() { ++initializeCount_; }

void AnalyticsService::CustomEvent(const std::string& name) {
    if (!isInitialized()) throw std::runtime_error("analytics service not initialised");
    if (settings_.failCustomEvents || failNext_ > 0) {
        // One forced failure is used up per refused call, even when failCustomEvents alone would
        // have refused it. The throw comes before record, so a refused event reaches neither
        // memory nor file.
        if (failNext_ > 0) --failNext_;
        throw std::runtime_error("analytics service refused the custom event " + name);
    }
    Event e;
    e.kind = Kind::Custom;
    e.name = name;
    record(std::move(e));
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progressionName, int score) {
    if (!isInitialized()) {
        engine_.log().line(std::string("Analytics: progression event ") + statusName(status) + " " +
                           progressionName + " before initialise; not recorded");
        return;
    }
    Event e;
    e.kind = Kind::Progression;
    e.status = status;
    e.progression = progressionName;
    e.score = score;
    record(std::move(e));
}

void AnalyticsService::record(Event e) {
    // The text is made from the stored number, so both time fields describe the same instant.
    e.localTimeUs = engine_.clock().localNowUs();
    e.time = isoLocal(e.localTimeUs);
    writeLine(toJsonLine(e));
    // Stored last because the move empties e, and stored whether or not the line could be written.
    events_.push_back(std::move(e));
}

void AnalyticsService::writeLine(const std::string& line) {
    if (path_.empty() || fileFailed_) return;
    if (!file_) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
        // The error code is not examined: if the folder could not be made, opening the file fails
        // and is logged there.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // Append mode keeps the lines of earlier runs.
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            fileFailed_ = true;
            engine_.log().line("Analytics: cannot write " + path_ + ": " + std::strerror(errno) +
                               "; events kept in memory only");
            return;
        }
    }
    // Flushed per event: a crash loses nothing already reported.
    if (std::fputs((line + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) {
        fileFailed_ = true;
        engine_.log().line("Analytics: cannot write " + path_ + ": " + std::strerror(errno) +
                           "; events kept in memory only");
        std::fclose(file_);
        // Cleared so that the destructor does not close the same stream a second time.
        file_ = nullptr;
    }
}

} // namespace cl
