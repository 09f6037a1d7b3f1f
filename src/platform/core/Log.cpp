/*
 * Writes each line, once made printable, to standard error, the optional file and the in-memory
 * buffer, in that order.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace cl {

Log::~Log() { setFile({}); }

std::string Log::printable(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), kMaxLineBytes) + 16);
    size_t i = 0;
    // The limit applies to the output, where an escaped byte takes four characters, so the last
    // escape may run up to three past it.
    for (; i < text.size() && out.size() < kMaxLineBytes; ++i) {
        // Unsigned, because bytes from 0x80 up could otherwise be negative and be escaped as
        // control bytes.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch == 0x7f) {
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += char(ch);
        }
    }
    if (i < text.size()) out += " ... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

void Log::line(std::string_view raw) {
    std::string text = printable(raw);
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
        // Flushed per line, so what was logged has left the program's buffer if it ends abruptly.
        std::fflush(file_);
    }
    lines_.push_back(std::move(text));
    // Trimmed in batches, so each line costs the same however many are kept.
    if (kept_ && lines_.size() > kept_ + kept_ / 2) trim();
}

void Log::trim() {
    if (kept_ && lines_.size() > kept_)
        lines_.erase(lines_.begin(), lines_.begin() + std::ptrdiff_t(lines_.size() - kept_));
}

void Log::setKept(std::size_t lines) {
    kept_ = std::max<std::size_t>(lines, 1);
    trim();
}

bool Log::setFile(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l == text; });
}

} // namespace cl
