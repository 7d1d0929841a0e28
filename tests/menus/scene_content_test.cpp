// The shipped menu and level scenes against the word tables and against themselves: every text
// key has its English and Russian word, and each badge counts the prices its buy buttons charge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <string>

namespace wl::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// parse throws on a missing or malformed file, so the test fails there instead of going on with an
// empty scene.
json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Every component of these types below `j`, anywhere.
void collect(const json& j, const std::set<std::string>& types, std::vector<json>& out) {
    if (j.is_object()) {
        // is_string is asked first because get<std::string> throws on any other kind of value. A
        // match is copied, so it outlives a temporary document passed in, and the search still
        // goes on into its children.
        if (j.contains("type") && j["type"].is_string() && types.count(j["type"].get<std::string>())) out.push_back(j);
        for (auto& [k, v] : j.items()) collect(v, types, out);
    } else if (j.is_array()) {
        for (auto& v : j) collect(v, types, out);
    }
}

TEST(ShippedScenes, EveryTextKeyHasAnEnglishAndARussianWord) {
    const fs::path data = WRECKLINE_SOURCE_DATA;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((data / "words.xml").c_str()));
    std::map<std::string, std::set<std::string>> words;  // language -> keys
    for (const char* lang : {"EN", "RU"})
        for (auto n : doc.child("Data").select_nodes((std::string(".//") + lang).c_str()))
            words[lang].insert(n.node().attribute("Key").value());
    std::vector<json> items;
    for (const char* scene : {"scenes/menu.json", "scenes/level.json"})
        collect(readJson(data / scene), {"LocaleString"}, items);
    // If the search found nothing, the loop below would pass without checking a single key, so a
    // minimum is required first.
    ASSERT_GT(items.size(), 40u);
    for (auto& it : items) {
        const std::string key = it["Key"];
        EXPECT_TRUE(words["EN"].count(key)) << key;
        EXPECT_TRUE(words["RU"].count(key)) << key;
    }
    // This also catches a key that neither scene uses but that exists in one language only.
    EXPECT_EQ(words["EN"], words["RU"]) << "both languages hold the same keys";
}

TEST(ShippedScenes, EachBadgeCountsThePricesItsBuyButtonsCharge) {
    const fs::path data = WRECKLINE_SOURCE_DATA;
    struct Case {
        const char* scene;
        const char* badge;
        const char* prefix;
    } cases[] = {{"scenes/menu.json", "PushLevel", "level"}, {"scenes/level.json", "PushVehicle", "vehicle"}};
    for (const Case& c : cases) {
        std::vector<json> found;
        const json scene = readJson(data / c.scene);
        collect(scene, {c.badge, "ButtonLevel"}, found);
        std::map<std::string, int> charged;
        const json* badge = nullptr;
        for (auto& f : found) {
            if (f["type"] == "ButtonLevel") charged[f["Name"]] = f["price"];
            else badge = &f;
        }
        ASSERT_TRUE(badge) << c.scene;
        // A badge without firstItem counts from 1. With firstItem 2, prices[0] belongs to
        // vehicle2.
        const int first = badge->value("firstItem", 1);
        const auto& prices = (*badge)["price"];
        int counted = 0;
        for (size_t i = 0; i < prices.size(); ++i) {
            const std::string key = c.prefix + std::to_string(first + int(i));
            // This must come before charged[key] is read, because operator[] would insert a
            // missing key with price 0 and raise the sold count below.
            ASSERT_TRUE(charged.count(key)) << c.scene << ": the badge counts " << key << ", which no buy button sells";
            EXPECT_EQ(charged[key], prices[i].get<int>()) << key;
            ++counted;
        }
        int sold = 0;
        // rfind with position 0 matches only at the start of the name. The loop above proves that
        // every counted item is sold; this total proves the reverse, that no sold item is left out
        // of the badge.
        for (auto& [name, price] : charged) sold += name.rfind(c.prefix, 0) == 0;
        EXPECT_EQ(counted, sold) << c.scene << ": every " << c.prefix << " sold is counted";
    }
}

}  // namespace
}  // namespace wl::test
