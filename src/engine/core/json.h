#pragma once
// A small JSON reader that remembers where every value stands (line and column), so that a broken
// data file is reported with file:line:column. Also writes JSON (for saves and reports).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wl {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    bool integral = false;  // written without fraction or exponent
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in file order
    int line = 0, column = 0;

    // Out of line: clang with libstdc++ cannot instantiate the members' destructors while the class
    // is still incomplete (a value holds pairs of itself).
    JsonValue();
    ~JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;

    bool isNull() const { return type == Type::Null; }
    bool isBool() const { return type == Type::Bool; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    const JsonValue* find(std::string_view key) const;
    const char* typeName() const;

    static JsonValue makeString(std::string s) { JsonValue v; v.type = Type::String; v.string = std::move(s); return v; }
    static JsonValue makeNumber(double d) { JsonValue v; v.type = Type::Number; v.number = d; return v; }
    static JsonValue makeBool(bool b) { JsonValue v; v.type = Type::Bool; v.boolean = b; return v; }
};

struct JsonError {
    int line = 0, column = 0;
    std::string message;
};

// Parses a whole document; on failure returns nullopt and fills `err`.
std::optional<JsonValue> parseJson(std::string_view text, JsonError& err);

// Writing: escapes a string for JSON output.
std::string jsonQuote(std::string_view s);
// Shortest text that reads back as the same 32-bit float.
std::string jsonFloat(float f);

}  // namespace wl
