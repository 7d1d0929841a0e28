/*
 * Parses JSON text, with // line comments also allowed, into a tree of JsonValue, and writes
 * strings and floats back as JSON text. parseJson runs one Parser over the text: parseValue picks
 * the parse method from a value's first character and recurses for members and elements. A method
 * that fails records its message through fail and returns false, which its callers hand up until
 * parseJson returns nullopt. The methods share one read position, which advance moves together
 * with the line and column.
 */
#include "engine/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wl {

JsonValue::JsonValue() = default;
JsonValue::~JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;


// A linear search. The pointer leads into this value's own member list, so it is good only until
// that list changes; null means there is no such member.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (auto& [k, v] : object)
        if (k == key) return &v;
    return nullptr;
}

const char* JsonValue::typeName() const {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "a boolean";
        case Type::Number: return "a number";
        case Type::String: return "a string";
        case Type::Array: return "an array";
        case Type::Object: return "an object";
    }
    return "?";
}

namespace {

struct Parser {
    std::string_view s;
    size_t i = 0;
    int line = 1, col = 1;
    JsonError* err;
    int depth = 0;

    // Keeps only the first error, with the line and column reached at that moment, and returns
    // false so that a caller can fail and return in one statement.
    bool fail(std::string msg) {
        if (err->message.empty()) {
            err->line = line;
            err->column = col;
            err->message = std::move(msg);
        }
        return false;
    }
    // The end of the text reads as a zero character, which matches nothing the callers test for,
    // so they need no bounds check of their own.
    char peek() const { return i < s.size() ? s[i] : '\0'; }
    // Needs i inside the text. Stepping i by hand instead would put the reported line and column
    // out of step.
    void advance() {
        if (s[i] == '\n') {
            ++line;
            col = 1;
        } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            ++col;  // columns count characters, not UTF-8 continuation bytes
        }
        ++i;
    }
    void skipSpace() {
        while (i < s.size()) {
            char c = s[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') advance();
            else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {  // line comments, for level designers
                while (i < s.size() && s[i] != '\n') advance();
            } else break;
        }
    }
    // Does not look at what follows the word: in "truex" the x is left over, and the caller then
    // refuses it as unexpected text or a missing comma.
    bool literal(std::string_view word) {
        if (s.substr(i, word.size()) != word) return fail("expected a value");
        for (size_t k = 0; k < word.size(); ++k) advance();
        return true;
    }
    // The first byte carries the top bits and each further byte six more: 0xE9 becomes 0xC3 0xA9,
    // and 0x20AC becomes 0xE2 0x82 0xAC.
    static void putUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        }
    }
    // Takes exactly four digits, so 00e9 gives 0xE9; text that ends early fails as a bad digit.
    bool hex4(uint32_t& v) {
        v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = peek();
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return fail("bad \\u escape in a string");
            v = v * 16 + uint32_t(d);
            advance();
        }
        return true;
    }
    bool parseString(std::string& out) {
        advance();  // opening quote
        while (true) {
            if (i >= s.size()) return fail("unterminated string");
            char c = s[i];
            if (c == '"') { advance(); return true; }
            // The cast matters where char is signed: bytes of UTF-8 characters from 0x80 up would
            // be negative there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c == '\\') {
                advance();
                if (i >= s.size()) return fail("unterminated string");
                char e = s[i];
                advance();
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        uint32_t cp;
                        if (!hex4(cp)) return false;
                        if (cp >= 0xD800 && cp < 0xDC00) {
                            uint32_t lo;
                            if (peek() != '\\') return fail("lone surrogate in a string");
                            advance();
                            if (peek() != 'u') return fail("lone surrogate in a string");
                            advance();
                            if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return fail("bad surrogate pair in a string");
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        }
                        putUtf8(out, cp);
                        break;
                    }
                    default: return fail("unknown escape in a string");
                }
            } else {
                out += c;
                advance();
            }
        }
    }
    bool parseNumber(JsonValue& v) {
        size_t start = i;
        bool frac = false;
        if (peek() == '-') advance();
        if (!(peek() >= '0' && peek() <= '9')) return fail("expected a digit");
        while (peek() >= '0' && peek() <= '9') advance();
        if (peek() == '.') {
            frac = true;
            advance();
            if (!(peek() >= '0' && peek() <= '9')) return fail("expected a digit after '.'");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            frac = true;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!(peek() >= '0' && peek() <= '9')) return fail("expected a digit in the exponent");
            while (peek() >= '0' && peek() <= '9') advance();
        }
        // strtod needs a terminated string, which a slice of the text is not.
        std::string num(s.substr(start, i - start));
        v.type = JsonValue::Type::Number;
        v.number = std::strtod(num.c_str(), nullptr);
        // Goes by the spelling, not the value: 12 is integral, while 12.0 and 1e3 are not.
        v.integral = !frac;
        // A number such as 1e999 becomes infinity in strtod and is refused here.
        if (!std::isfinite(v.number)) return fail("number out of range");
        return true;
    }
    bool parseValue(JsonValue& v) {
        skipSpace();
        // Taken after the spaces and comments, so the value's position is that of its own first
        // character.
        v.line = line;
        v.column = col;
        if (i >= s.size()) return fail("unexpected end of file, expected a value");
        // Each nested value is one more recursive call, so this limits the stack used. The
        // innermost value counts too: 199 arrays around a number pass, 200 do not.
        if (++depth > 200) return fail("nesting too deep");
        bool ok = true;
        char c = s[i];
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            advance();
            skipSpace();
            if (peek() == '}') advance();
            else {
                while (ok) {
                    skipSpace();
                    // A trailing comma ends up here as well, since the closing brace after it is
                    // not a quote.
                    if (peek() != '"') { ok = fail("expected a quoted member name"); break; }
                    std::string key;
                    const int keyLine = line, keyCol = col;
                    if (!parseString(key)) { ok = false; break; }
                    for (auto& kv : v.object)
                        if (kv.first == key) {
                            // The parser already stands past the name, so the position goes back
                            // to its opening quote for the message. Parsing ends with this error,
                            // so i can stay where it is.
                            line = keyLine;
                            col = keyCol;
                            ok = fail("member \"" + key + "\" given twice");
                            break;
                        }
                    // The break above leaves only the search through the members; this one leaves
                    // the object.
                    if (!ok) break;
                    skipSpace();
                    if (peek() != ':') { ok = fail("expected ':' after member name"); break; }
                    advance();
                    JsonValue child;
                    if (!parseValue(child)) { ok = false; break; }
                    v.object.emplace_back(std::move(key), std::move(child));
                    skipSpace();
                    if (peek() == ',') { advance(); continue; }
                    if (peek() == '}') { advance(); break; }
                    ok = fail("expected ',' or '}' in an object");
                }
            }
        } else if (c == '[') {
            v.type = JsonValue::Type::Array;
            advance();
            skipSpace();
            if (peek() == ']') advance();
            else {
                while (ok) {
                    JsonValue child;
                    // After a trailing comma this meets the closing bracket and fails on it as an
                    // unexpected character.
                    if (!parseValue(child)) { ok = false; break; }
                    v.array.push_back(std::move(child));
                    skipSpace();
                    if (peek() == ',') { advance(); continue; }
                    if (peek() == ']') { advance(); break; }
                    ok = fail("expected ',' or ']' in an array");
                }
            }
        } else if (c == '"') {
            v.type = JsonValue::Type::String;
            ok = parseString(v.string);
        } else if (c == 't') {
            ok = literal("true");
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
        } else if (c == 'f') {
            ok = literal("false");
            v.type = JsonValue::Type::Bool;
        } else if (c == 'n') {
            ok = literal("null");
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            ok = parseNumber(v);
        } else {
            ok = fail(std::string("unexpected character '") + c + "'");
        }
        // Undone on the way out, so that only nesting counts and a long list of siblings does not.
        --depth;
        return ok;
    }
};

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, JsonError& err) {
    err = {};
    Parser p{text, 0, 1, 1, &err};
    // Set directly rather than through advance, so the mark takes up no column and the text still
    // starts at column 1.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") p.i = 3;  // byte-order mark
    JsonValue root;
    if (!p.parseValue(root)) return std::nullopt;
    p.skipSpace();
    // Only spaces and comments may follow the root value; a second value is an error.
    if (p.i != text.size()) {
        p.fail("unexpected text after the end of the document");
        return std::nullopt;
    }
    return root;
}

std::string jsonQuote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                    out += buf;
                } else out += c;
        }
    }
    return out + "\"";
}

std::string jsonFloat(float f) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(f)) return "0";
    char buf[32];
    // Looks for the fewest digits, from six up, that read back as the same float: 0.1f stops at
    // 0.1, while 16777216 needs eight. Nine digits are enough for any finite float, so the last
    // try succeeds.
    for (int prec = 6; prec <= 9; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

}  // namespace wl
