/*
 * Checks the JSON reader: good text gives values that remember where they stood, bad text is
 * refused with a place and a message, and floats survive being written and read back.
 */
#include <gtest/gtest.h>

#include "engine/core/json.h"

using namespace wl;

TEST(Json, KeepsLinesAndColumnsOfValues) {
    JsonError e;
    auto v = parseJson("{\n  \"a\": [1, 2.5],\n  \"b\": \"x\\u00e9\"\n}", e);
    ASSERT_TRUE(v);
    const JsonValue* a = v->find("a");
    ASSERT_TRUE(a && a->isArray());
    EXPECT_EQ(a->line, 2);
    // Columns count from 1 and point at the value, not its key: two spaces, "a", the colon and a
    // space fill columns 1 to 7, so the bracket is at 8.
    EXPECT_EQ(a->column, 8);
    EXPECT_TRUE(a->array[0].integral);
    EXPECT_FALSE(a->array[1].integral);
    EXPECT_EQ(v->find("b")->string, "x\xc3\xa9");
}

struct BadJson {
    const char* text;
    int line, column;
    const char* message;
};

class JsonErrors : public ::testing::TestWithParam<BadJson> {};

TEST_P(JsonErrors, NamesLineColumnAndWhatWasExpected) {
    auto c = GetParam();
    JsonError e;
    EXPECT_FALSE(parseJson(c.text, e));
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
}

// Text that stops early is reported one past its last character: "[1, 2" has five, so column 6. A
// repeated key is reported where its second copy begins, column 10.
INSTANTIATE_TEST_SUITE_P(Cases, JsonErrors,
                         ::testing::Values(BadJson{"{\"a\": 1,\n \"b\" 2}", 2, 6, "expected ':'"},
                                           BadJson{"[1, 2", 1, 6, "expected"},
                                           BadJson{"{\"a\": tru}", 1, 7, "expected a value"},
                                           BadJson{"{\"a\": 1, \"a\": 2}", 1, 10, "given twice"},
                                           BadJson{"\"abc", 1, 5, "unterminated"},
                                           BadJson{"{} x", 1, 4, "after the end"}));

TEST(Json, FloatsRoundTrip) {
    // The list includes the largest finite float, where one digit lost in writing could overflow
    // on the way back.
    for (float f : {1.7f, 0.1f, 3.4028235e38f, -0.006f, 17.0f}) {
        JsonError e;
        auto v = parseJson(jsonFloat(f), e);
        ASSERT_TRUE(v);
        EXPECT_EQ(float(v->number), f);
    }
}
