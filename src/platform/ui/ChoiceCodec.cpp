/*
 * Turns a scene value, given as a name or an index, into an index into names. Success returns an
 * empty string; failure returns the error text and leaves out untouched.
 */
#include "platform/ui/ChoiceCodec.h"

namespace cl {

std::string decodeChoice(const Value& v, int& out, std::initializer_list<const char*> names) {
    const int n = int(names.size());
    if (v.kind == Value::Kind::String) {
        int i = 0;
        for (const char* name : names) {
            if (v.s == name) {
                out = i;
                return {};
            }
            ++i;
        }
    } else if (v.kind == Value::Kind::Int && v.i >= 0 && v.i < n) {
        out = int(v.i);
        return {};
    }
    std::string list;
    int i = 0;
    for (const char* name : names) {
        // Three names a, b, c read "0 (a), 1 (b) or 2 (c)".
        if (i) list += i + 1 == n ? " or " : ", ";
        list += std::to_string(i) + " (" + name + ")";
        ++i;
    }
    return "expected " + list + ", got " + v.toText();
}

} // namespace cl
