#include "platform/scene/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace cl {

std::string JsonError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

std::string JsonError::in(const std::string& file) const {
    return file + ":" + std::to_string(line) + ": syntax error at column " + std::to_string(column) + ": " + what;
}

namespace {

class Parser {
public:
    Parser(std::string_view text, JsonError& err, bool hugeAsInfinity)
        : p_(text.data()), end_(text.data() + text.size()), lineStart_(p_), err_(err), hugeAsInfinity_(hugeAsInfinity) {}

    bool document(Value& out) {
        // A byte-order mark is harmless; editors write one.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3, lineStart_ = p_;
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        if (p_ != end_) return fail("unexpected text after the end of the document");
        return true;
    }

private:
    const char* p_;
    const char* end_;
    const char* lineStart_;
    int line_ = 1;
    JsonError& err_;
    bool hugeAsInfinity_;

    bool fail(const std::string& what) {
        err_.line = line_;
        err_.column = 1 + int(p_ - lineStart_);
        err_.what = what;
        return false;
    }

    void skipSpace() {
        while (p_ != end_) {
            const char c = *p_;
            if (c == '\n') {
                ++line_;
                lineStart_ = ++p_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++p_;
            } else {
                return;
            }
        }
    }

    bool literal(std::string_view word) {
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("invalid literal; expected a value");
        p_ += word.size();
        return true;
    }

    bool value(Value& out, int depth) {
        if (p_ == end_) return fail("unexpected end of text; expected a value");
        out.line = line_;
        switch (*p_) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': out.kind = Value::Kind::String; return string(out.s);
        case 't': out.kind = Value::Kind::Bool; out.b = true; return literal("true");
        case 'f': out.kind = Value::Kind::Bool; out.b = false; return literal("false");
        case 'n': out.kind = Value::Kind::Null; return literal("null");
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return number(out);
            return fail(std::string("unexpected character '") + printable(*p_) + "'; expected a value");
        }
    }

    static std::string printable(char c) {
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) return std::string(1, c);
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
        return buf;
    }

    // Members and items are gathered on a stack shared by every level and moved into a vector of
    // the exact size at the end: no regrowth, one allocation per object or list.
    std::vector<std::pair<std::string, Value>> memberStack_;
    std::vector<Value> itemStack_;

    bool object(Value& out, int depth) {
        if (depth > kMaxJsonDepth) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        out.kind = Value::Kind::Object;
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == '}') return ++p_, true;
        const size_t base = memberStack_.size();
        std::unordered_set<std::string> seen;
        while (true) {
            if (p_ == end_ || *p_ != '"') return fail("expected a key in double quotes");
            std::string key;
            const char* keyAt = p_;
            if (!string(key)) return false;
            if (repeated(memberStack_, base, key, seen)) {
                p_ = keyAt;
                return fail("key '" + key + "' given twice");
            }
            skipSpace();
            if (p_ == end_ || *p_ != ':') return fail("expected ':' after a key");
            ++p_;
            skipSpace();
            // Into a local first: a nested level may grow the stack and move its elements.
            Value v;
            if (!value(v, depth)) return false;
            memberStack_.emplace_back(std::move(key), std::move(v));
            skipSpace();
            if (p_ == end_) return fail("unexpected end of text; expected ',' or '}'");
            if (*p_ == ',') {
                ++p_;
                skipSpace();
                continue;
            }
            if (*p_ != '}') return fail("expected ',' or '}'");
            ++p_;
            out.members.reserve(memberStack_.size() - base);
            std::move(memberStack_.begin() + std::ptrdiff_t(base), memberStack_.end(), std::back_inserter(out.members));
            memberStack_.erase(memberStack_.begin() + std::ptrdiff_t(base), memberStack_.end());
            return true;
        }
    }

    // Linear for the small objects scene files hold; hashed past that so a huge one stays linear.
    static bool repeated(const std::vector<std::pair<std::string, Value>>& stack, size_t base, const std::string& key,
                         std::unordered_set<std::string>& seen) {
        if (stack.size() - base < 16) {
            for (size_t n = base; n < stack.size(); ++n)
                if (stack[n].first == key) return true;
            return false;
        }
        if (seen.empty())
            for (size_t n = base; n < stack.size(); ++n) seen.insert(stack[n].first);
        return !seen.insert(key).second;
    }

    bool array(Value& out, int depth) {
        if (depth > kMaxJsonDepth) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        out.kind = Value::Kind::Array;
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == ']') return ++p_, true;
        const size_t base = itemStack_.size();
        while (true) {
            Value v;
            if (!value(v, depth)) return false;
            itemStack_.push_back(std::move(v));
            skipSpace();
            if (p_ == end_) return fail("unexpected end of text; expected ',' or ']'");
            if (*p_ == ',') {
                ++p_;
                skipSpace();
                continue;
            }
            if (*p_ != ']') return fail("expected ',' or ']'");
            ++p_;
            out.items.reserve(itemStack_.size() - base);
            std::move(itemStack_.begin() + std::ptrdiff_t(base), itemStack_.end(), std::back_inserter(out.items));
            itemStack_.erase(itemStack_.begin() + std::ptrdiff_t(base), itemStack_.end());
            return true;
        }
    }

    bool number(Value& out) {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        auto digits = [&] {
            const char* d = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ != d;
        };
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("expected a digit");
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && *p_ >= '0' && *p_ <= '9') return fail("a number may not start with 0");
        } else {
            digits();
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            integral = false;
            if (!digits()) return fail("expected a digit after '.'");
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            integral = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return fail("expected a digit in the exponent");
        }
        if (integral) {
            std::int64_t i = 0;
            auto [at, ec] = std::from_chars(start, p_, i);
            if (ec == std::errc() && at == p_) {
                out.kind = Value::Kind::Int;
                out.i = i;
                return true;
            }
            // Too large for an integer: read it as a number, as the range check below allows.
        }
        double d = 0;
        auto [at, ec] = std::from_chars(start, p_, d);
        if (ec == std::errc::result_out_of_range) {
            // Underflow is harmless and reads as zero.
            const bool huge = decimalExponent(start, p_) > 0;
            if (huge && !hugeAsInfinity_) {
                const std::string number(start, p_);
                p_ = start;
                err_.beyondDouble = true;
                return fail("number " + number + " is beyond the range of a double");
            }
            d = huge ? HUGE_VAL : 0.0;
            if (*start == '-') d = -d;
        } else if (ec != std::errc() || at != p_) {
            p_ = start;
            return fail("invalid number");
        }
        out.kind = Value::Kind::Float;
        out.f = d;
        return true;
    }

    // Roughly where the first significant digit sits (1e5 -> 6, 0.01 -> -1); only its sign matters.
    static long decimalExponent(const char* s, const char* e) {
        long pos = 0, exp = 0;
        bool seen = false, point = false;
        for (; s != e && *s != 'e' && *s != 'E'; ++s) {
            if (*s == '.') point = true;
            else if (*s == '-') continue;
            else if (seen) pos += point ? 0 : 1;
            else if (*s != '0') seen = true, pos = point ? pos : 1;
            else if (point) --pos;
        }
        if (!seen) return -1;
        if (s != e) {
            ++s;
            const bool neg = *s == '-';
            if (*s == '-' || *s == '+') ++s;
            for (; s != e; ++s) exp = std::min(exp * 10 + (*s - '0'), 100000L);
            if (neg) exp = -exp;
        }
        return pos + exp;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return fail("expected four hex digits after \\u");
        out = 0;
        for (int n = 0; n < 4; ++n) {
            const int h = hex(p_[n]);
            if (h < 0) return fail("expected four hex digits after \\u");
            out = out * 16 + unsigned(h);
        }
        p_ += 4;
        return true;
    }

    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    // Length of the valid UTF-8 sequence at p_ (lead byte >= 0x80), or 0.
    size_t utf8Length() const {
        const auto* u = reinterpret_cast<const unsigned char*>(p_);
        const size_t left = size_t(end_ - p_);
        auto cont = [&](size_t n) { return n < left && (u[n] & 0xC0) == 0x80; };
        if (u[0] >= 0xC2 && u[0] <= 0xDF) return cont(1) ? 2 : 0;
        if (u[0] >= 0xE0 && u[0] <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (u[0] == 0xE0 && u[1] < 0xA0) return 0;   // overlong
            if (u[0] == 0xED && u[1] >= 0xA0) return 0;  // surrogate
            return 3;
        }
        if (u[0] >= 0xF0 && u[0] <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            if (u[0] == 0xF0 && u[1] < 0x90) return 0;
            if (u[0] == 0xF4 && u[1] >= 0x90) return 0;
            return 4;
        }
        return 0;
    }

    bool string(std::string& out) {
        ++p_;
        while (true) {
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, size_t(p_ - run));
            if (p_ == end_) return fail("unterminated text; expected '\"'");
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') return ++p_, true;
            if (c < 0x20) return fail("control character in a text; write it as an escape");
            if (c >= 0x80) {
                const size_t n = utf8Length();
                if (!n) return fail("invalid UTF-8 in a text");
                out.append(p_, n);
                p_ += n;
                continue;
            }
            ++p_;  // the backslash
            if (p_ == end_) return fail("unterminated text; expected '\"'");
            switch (*p_++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned lo = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("a lone surrogate in \\u escapes");
                    p_ += 2;
                    if (!hex4(lo)) return false;
                    if (lo < 0xDC00 || lo > 0xDFFF) return fail("a lone surrogate in \\u escapes");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("a lone surrogate in \\u escapes");
                }
                appendUtf8(out, cp);
                break;
            }
            default: --p_; return fail("unknown escape in a text");
            }
        }
    }
};

} // namespace

bool parseJson(std::string_view text, Value& out, JsonError& error, bool hugeAsInfinity) {
    out = Value{};
    error = JsonError{};
    Parser p(text, error, hugeAsInfinity);
    if (p.document(out)) return true;
    out = Value{};
    return false;
}

} // namespace cl
