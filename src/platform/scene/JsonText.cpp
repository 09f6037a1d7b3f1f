/*
 * Reads JSON text into a compact JsonTree, or on into a Value that owns its texts. A
 * recursive-descent parser walks the text once with p_, and each value it reads leaves one node on
 * a stack; closing a list or object moves its children into the tree. The first error stops the
 * parse: fail() notes the place and returns false, and each caller passes that false up. Long
 * texts without escapes stay views into the source, so the source must outlive a JsonTree, while
 * toValue copies them.
 */
#include "platform/scene/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace cl {

std::string JsonError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

// Puts the line straight after the file name, as in "a.json:12: syntax error at column 5: ...".
std::string JsonError::in(const std::string& file) const {
    return file + ":" + std::to_string(line) + ": syntax error at column " + std::to_string(column) + ": " + what;
}

// Builds a JsonTree. The values of every open list or object wait on one stack; when one closes,
// its values move to the tree in one block and it takes their place on the stack as one value.
class JsonParser {
public:
    JsonParser(std::string_view text, JsonTree& tree, JsonError& err, bool hugeAsInfinity)
        : p_(text.data()), end_(text.data() + text.size()), lineStart_(p_), tree_(tree), err_(err),
          hugeAsInfinity_(hugeAsInfinity) {}

    bool document() {
        // A byte-order mark is harmless; editors write one.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3, lineStart_ = p_;
        // A dense scene file holds about one value in six or seven bytes: mostly one allocation.
        tree_.nodes_.reserve(size_t(end_ - p_) / 6 + 1);
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        if (p_ != end_) return fail("unexpected text after the end of the document");
        // The root goes in last, after the blocks of its descendants. For [1,[2]] the nodes end up
        // as 2, then 1 and the inner list, then the outer list.
        tree_.nodes_.push_back(stack_.back());
        return true;
    }

private:
    // lineStart_ is initialised from p_, and members are initialised in the order they are
    // declared, so p_ must stay above it.
    const char* p_;
    const char* end_;
    const char* lineStart_;
    int line_ = 1;
    JsonTree& tree_;
    JsonError& err_;
    bool hugeAsInfinity_;
    std::vector<JsonNode> stack_;
    std::string scratch_;  // a text being unescaped

    // Reports the place where p_ stands, so callers that want an earlier column move p_ back
    // first. Columns count bytes from 1, not characters. It returns false so that a caller can
    // fail and return in one statement.
    bool fail(const std::string& what) {
        err_.line = line_;
        err_.column = 1 + int(p_ - lineStart_);
        err_.what = what;
        return false;
    }

    // The one place that counts lines. That is enough because a raw newline is refused inside a
    // text and no other token can hold one.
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

    // Checks only the word's own letters: "truex" passes here, and the caller then refuses the x
    // as neither a separator nor an end.
    bool literal(std::string_view word) {
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("invalid literal; expected a value");
        p_ += word.size();
        return true;
    }

    JsonNode& push(Value::Kind kind) {
        // The reference holds only until the next push, which may move the whole stack.
        JsonNode& n = stack_.emplace_back();
        // Lines past what the tag holds are beyond any file that may be read.
        n.tag_ = std::uint32_t(kind) | std::uint32_t(std::min(line_, 0x0FFFFFFF)) << 4;
        return n;
    }

    // On success exactly one more node is on the stack and p_ is just past the value; the block
    // arithmetic in close() relies on this. After a failure the stack may hold leftovers, which
    // die with the parser.
    bool value(int depth) {
        if (p_ == end_) return fail("unexpected end of text; expected a value");
        switch (*p_) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return string();
        case 't': push(Value::Kind::Bool).b = true; return literal("true");
        case 'f': push(Value::Kind::Bool).b = false; return literal("false");
        case 'n': push(Value::Kind::Null); return literal("null");
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return number();
            return fail(std::string("unexpected character '") + printable(*p_) + "'; expected a value");
        }
    }

    // Keeps messages readable: a control or non-ASCII byte such as 0xE9 is shown as \xe9.
    static std::string printable(char c) {
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) return std::string(1, c);
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
        return buf;
    }

    // The values from `base` up become the children of the list or object below them.
    void close(size_t base, std::uint32_t size) {
        // For [1,2] at the root, base is 1 and the stack holds the list, 1 and 2. The two values
        // move to the tree, the list notes where they start, and the stack shrinks to the list
        // alone. Inner containers close first, so a node's children are already in the tree when
        // the node itself moves there.
        JsonNode& container = stack_[base - 1];
        container.size = size;
        container.first = std::uint32_t(tree_.nodes_.size());
        tree_.nodes_.insert(tree_.nodes_.end(), stack_.begin() + std::ptrdiff_t(base), stack_.end());
        stack_.resize(base);
    }

    bool object(int depth) {
        // The limit bounds the recursion here and in toValue, so deeply nested input cannot
        // exhaust the call stack. Only lists and objects count, the outermost as level 1.
        if (depth > kMaxJsonDepth) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        push(Value::Kind::Object);
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == '}') return ++p_, true;
        // The container's own node sits just below base; its keys and values pile up from base on,
        // key first.
        const size_t base = stack_.size();
        std::unordered_set<std::string> seen;
        while (true) {
            if (p_ == end_ || *p_ != '"') return fail("expected a key in double quotes");
            const char* keyAt = p_;
            if (!string()) return false;
            // A short key lives inside its stack node, so this view must not be used once value()
            // pushes more nodes.
            const std::string_view key = stack_.back().text();
            if (repeated(base, key, seen)) {
                // Back to the key's opening quote, so the error's column names the repeated key
                // and not what follows it.
                p_ = keyAt;
                return fail("key '" + std::string(key) + "' given twice");
            }
            skipSpace();
            if (p_ == end_ || *p_ != ':') return fail("expected ':' after a key");
            ++p_;
            skipSpace();
            if (!value(depth)) return false;
            skipSpace();
            if (p_ == end_) return fail("unexpected end of text; expected ',' or '}'");
            if (*p_ == ',') {
                ++p_;
                // A comma must be followed by another key: the loop's first test refuses a
                // trailing comma.
                skipSpace();
                continue;
            }
            if (*p_ != '}') return fail("expected ',' or '}'");
            ++p_;
            // An object's size counts pairs, not nodes: {"a":1} adds two nodes and gets size 1.
            close(base, std::uint32_t((stack_.size() - base) / 2));
            return true;
        }
    }

    // Is the key just pushed one of the keys before it? Linear for the small objects scene files
    // hold; hashed past that so a huge one stays linear.
    bool repeated(size_t base, std::string_view key, std::unordered_set<std::string>& seen) const {
        const size_t last = stack_.size() - 1;
        // 32 nodes are 16 pairs, so the first 16 keys are compared one by one. The 17th fills the
        // set with the 16 before it, and from then on each key costs one lookup.
        if (last - base < 32) {
            for (size_t n = base; n < last; n += 2)
                if (stack_[n].text() == key) return true;
            return false;
        }
        if (seen.empty())
            for (size_t n = base; n < last; n += 2) seen.emplace(stack_[n].text());
        return !seen.emplace(key).second;
    }

    bool array(int depth) {
        if (depth > kMaxJsonDepth) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        push(Value::Kind::Array);
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == ']') return ++p_, true;
        const size_t base = stack_.size();
        while (true) {
            if (!value(depth)) return false;
            skipSpace();
            if (p_ == end_) return fail("unexpected end of text; expected ',' or ']'");
            if (*p_ == ',') {
                ++p_;
                // In [1,] the next value() meets the bracket and fails, so a trailing comma is
                // refused here too.
                skipSpace();
                continue;
            }
            if (*p_ != ']') return fail("expected ',' or ']'");
            ++p_;
            close(base, std::uint32_t(stack_.size() - base));
            return true;
        }
    }

    // Checks the JSON grammar by hand first, since from_chars accepts forms JSON does not, such as
    // 01 or "1." with nothing after the point. The conversion then runs over exactly the
    // characters that passed.
    bool number() {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        // Skips a run of digits and tells whether there was at least one.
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
        // The spelling decides the kind: 1 is an Int, while 1.0 and 1e0 are Floats.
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
            // 9223372036854775807 still fits; one more is out of range and falls through to the
            // double below.
            auto [at, ec] = std::from_chars(start, p_, i);
            if (ec == std::errc() && at == p_) {
                push(Value::Kind::Int).i = i;
                return true;
            }
            // Too large for an integer: read it as a number, as the range check below allows.
        }
        double d = 0;
        auto [at, ec] = std::from_chars(start, p_, d);
        // from_chars gives this one code for both too large and too small and leaves d untouched,
        // so the text itself has to tell which it was: 1e999 is huge, 1e-999 is not.
        if (ec == std::errc::result_out_of_range) {
            // Underflow is harmless and reads as zero.
            const bool huge = decimalExponent(start, p_) > 0;
            if (huge && !hugeAsInfinity_) {
                // Copied before p_ goes back to the start, because p_ marks the number's end.
                const std::string number(start, p_);
                p_ = start;
                err_.beyondDouble = true;
                return fail("number " + number + " is beyond the range of a double");
            }
            // The sign is put back by hand, so -1e999 becomes minus infinity when that is allowed
            // and -1e-999 becomes minus zero.
            d = huge ? HUGE_VAL : 0.0;
            if (*start == '-') d = -d;
        } else if (ec != std::errc() || at != p_) {
            p_ = start;
            return fail("invalid number");
        }
        push(Value::Kind::Float).f = d;
        return true;
    }

    // Roughly where the first significant digit sits (1e5 -> 6, 0.01 -> -1); only its sign matters.
    static long decimalExponent(const char* s, const char* e) {
        // pos counts the digits before the point from the first significant one, or goes negative
        // for zeros after the point. So 12.5 gives 2, and 0.001e400 gives -2 + 400 = 398.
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
            // Capped so that a long run of exponent digits cannot overflow.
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

    // Moves p_ only when all four digits are good, so an error's column names the first of the
    // four places.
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

    // Splits a code point into six-bit groups behind a lead byte that tells the length: E9 becomes
    // C3 A9, and 20AC becomes E2 82 AC. Surrogate halves must not get here; string() pairs or
    // refuses them first.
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
        // Tests the bounds before it reads, so a sequence cut off by the end of the text is
        // invalid and not read past.
        auto cont = [&](size_t n) { return n < left && (u[n] & 0xC0) == 0x80; };
        // C0 and C1 are left out because they could only start overlong forms.
        if (u[0] >= 0xC2 && u[0] <= 0xDF) return cont(1) ? 2 : 0;
        if (u[0] >= 0xE0 && u[0] <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (u[0] == 0xE0 && u[1] < 0xA0) return 0;   // overlong
            if (u[0] == 0xED && u[1] >= 0xA0) return 0;  // surrogate
            return 3;
        }
        if (u[0] >= 0xF0 && u[0] <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            // Below 90 the sequence would be overlong; after F4, from 90 on it would lie beyond
            // 10FFFF, the last code point.
            if (u[0] == 0xF0 && u[1] < 0x90) return 0;
            if (u[0] == 0xF4 && u[1] >= 0x90) return 0;
            return 4;
        }
        return 0;
    }

    // A text with no escapes is a view into the source; one with escapes is decoded into the tree.
    bool string() {
        // This reference stays good through the whole method because nothing else is pushed before
        // it returns.
        JsonNode& n = push(Value::Kind::String);
        ++p_;
        const char* start = p_;
        bool escaped = false;
        while (true) {
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            // Until the first escape nothing is copied, as the text is still one piece of the
            // source.
            if (escaped) scratch_.append(run, size_t(p_ - run));
            if (p_ == end_) return fail("unterminated text; expected '\"'");
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                const std::string_view text =
                    escaped ? std::string_view(scratch_) : std::string_view(start, size_t(p_ - start));
                // Short texts are stored in the node itself. Longer ones are a bare pointer into
                // the source or into decoded_, whose texts must therefore keep their addresses as
                // more are added.
                n.size = std::uint32_t(text.size());
                if (n.size <= sizeof n.inlined) std::copy(text.begin(), text.end(), n.inlined);
                else n.chars = escaped ? tree_.decoded_.emplace_back(scratch_).data() : text.data();
                return ++p_, true;
            }
            if (c < 0x20) return fail("control character in a text; write it as an escape");
            if (c >= 0x80) {
                const size_t len = utf8Length();
                if (!len) return fail("invalid UTF-8 in a text");
                if (escaped) scratch_.append(p_, len);
                p_ += len;
                continue;
            }
            // The first escape copies all that came before it, including any UTF-8, into scratch_;
            // from then on every piece is appended there. Assigning also wipes what an earlier
            // text left.
            if (!escaped) scratch_.assign(start, size_t(p_ - start)), escaped = true;
            ++p_;  // the backslash
            if (p_ == end_) return fail("unterminated text; expected '\"'");
            switch (*p_++) {
            case '"': scratch_ += '"'; break;
            case '\\': scratch_ += '\\'; break;
            case '/': scratch_ += '/'; break;
            case 'b': scratch_ += '\b'; break;
            case 'f': scratch_ += '\f'; break;
            case 'n': scratch_ += '\n'; break;
            case 'r': scratch_ += '\r'; break;
            case 't': scratch_ += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned lo = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("a lone surrogate in \\u escapes");
                    p_ += 2;
                    if (!hex4(lo)) return false;
                    if (lo < 0xDC00 || lo > 0xDFFF) return fail("a lone surrogate in \\u escapes");
                    // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600,
                    // all in hex.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("a lone surrogate in \\u escapes");
                }
                appendUtf8(scratch_, cp);
                break;
            }
            // The switch has already stepped past the letter; going back one puts the error's
            // column on it.
            default: --p_; return fail("unknown escape in a text");
            }
        }
    }
};

// Both outputs are reset first, so nothing from an earlier parse remains. After a failure the tree
// is emptied again, and a caller never sees a half-built one.
bool parseJson(std::string_view text, JsonTree& out, JsonError& error, bool hugeAsInfinity) {
    out = JsonTree{};
    error = JsonError{};
    if (JsonParser(text, out, error, hugeAsInfinity).document()) return true;
    out = JsonTree{};
    return false;
}

// The tree is only a step on the way: the Value copies every text, so it depends on neither the
// tree nor the source afterwards.
bool parseJson(std::string_view text, Value& out, JsonError& error, bool hugeAsInfinity) {
    out = Value{};
    JsonTree tree;
    if (!parseJson(text, tree, error, hugeAsInfinity)) return false;
    tree.toValue(tree.root(), out);
    return true;
}

// Expects an object node, since size means something else for other kinds (a text's length in
// bytes). Keys are unique after a parse, so the first match is the only one; null means the key is
// absent.
const JsonNode* JsonTree::find(const JsonNode& object, std::string_view k) const {
    for (std::uint32_t n = 0; n < object.size; ++n)
        if (key(object, n) == k) return &member(object, n);
    return nullptr;
}

// Writes every field of out, so a Value used before keeps nothing old, while its lists and texts
// can reuse their storage.
void JsonTree::toValue(const JsonNode& n, Value& out) const {
    out.kind = n.kind();
    out.line = n.line();
    // Each payload is read only when the kind says it is the one stored; the other fields get
    // false or zero.
    out.b = n.kind() == Value::Kind::Bool && n.b;
    out.i = n.kind() == Value::Kind::Int ? n.i : 0;
    out.f = n.kind() == Value::Kind::Float ? n.f : 0;
    if (n.kind() == Value::Kind::String) out.s.assign(n.text());
    else out.s.clear();
    if (n.kind() == Value::Kind::Array) {
        out.items.resize(n.size);
        for (std::uint32_t k = 0; k < n.size; ++k) toValue(nodes_[n.first + k], out.items[k]);
    } else {
        out.items.clear();
    }
    if (n.kind() == Value::Kind::Object) {
        // Not resize(): clang cannot tell a pair holding the Value it sits in default-constructible.
        if (out.members.size() > n.size) out.members.erase(out.members.begin() + n.size, out.members.end());
        out.members.reserve(n.size);
        while (out.members.size() < n.size) out.members.emplace_back(std::string(), Value());
        for (std::uint32_t k = 0; k < n.size; ++k) {
            out.members[k].first = key(n, k);
            toValue(member(n, k), out.members[k].second);
        }
    } else {
        out.members.clear();
    }
}

} // namespace cl
