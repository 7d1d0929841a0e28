/*
 * Checks the saved-settings store by driving it the way a game would: set values, flush, then open
 * a second Prefs on the same folder to see what really reached the disk. Each test that touches
 * files makes its own temporary folder, often plants a hand-written store in it, and opens Prefs
 * with the small key table declared below. Tests on messages pass a captured log, and the others
 * pass null. Tests of pure value rules use a Prefs built with no folder. The last part moves to
 * child processes, to act as another user or to compete for one store.
 */
#include "engine/core/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "support/test_scene.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

// A small game's declarations: one of each kind of range.
constexpr IntKey kTotal{.name = "totalScore"};
constexpr IntKey kLevel{.name = "curLevel", .range = PrefRange::index};
constexpr IntKey kIcon{.name = "open_icon", .range = PrefRange::between, .min = 0, .max = 4};
constexpr IntKey kSound{.name = "sound", .range = PrefRange::toggle};
constexpr FloatKey kSlowMo{.name = "sliderSlowMo", .def = 1.7f, .min = 1, .max = 1.95f};
constexpr StringKey kLanguage{.name = "SLanguageL", .def = "EN"};
constexpr PrefDecl kAll[] = {&kTotal, &kLevel, &kIcon, &kSound, &kSlowMo, &kLanguage};
// Covers names made at run time: "level3" and "level4" are not listed in kAll, yet they match this
// prefix and so count as declared integers. A name such as "someButton" matches nothing and is
// treated as undeclared.
constexpr IntKeyFamily kFamilies[] = {{.prefix = "level"}};
constexpr PrefTable kTable{kAll, kFamilies};
IntKey bought(std::string_view name) {
    return IntKey{.name = name};
}

// The folder name depends only on the process and the running test, so two TempDirs in one test
// have the same path. They must not be alive together, because the second constructor would delete
// the first one's files. Tests that need several put each in its own scope.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("wl-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // Some tests take write permission away from the folder, and its files could not be
        // deleted without it. The error code keeps a failure here from throwing out of a
        // destructor.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string dir() const { return path.string(); }
    fs::path store() const { return path / "prefs.json"; }
    // The stream is a temporary, so it is closed and its bytes are out by the end of the
    // statement, before a Prefs opens the file.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    // A missing or unreadable file gives an empty string, not an error.
    std::string read(const std::string& name) const {
        std::ifstream in(path / name);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // The store as a file of today's format holding these "values" members.
    void writeStore(const std::string& members) const {
        write("prefs.json", "{\n  \"format\": \"wreckline-prefs\",\n  \"version\": 1,\n  \"values\": {" +
                                members + "}\n}\n");
    }
    // Counts by prefix because the name of a store set aside goes on after "corrupt-" with text
    // the tests don't fix.
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : fs::directory_iterator(path))
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// Declare it before the Prefs that is given its log: locals are destroyed in reverse order, so the
// log then outlives the pointer to it.
struct Captured {
    Log log;
    Captured() { log.capture(true); }
    // Counts lines, not occurrences: a line that has the text twice adds one.
    int errorsNaming(std::string_view needle) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST(Prefs, ValuesKeepTheirTypeAndSurviveARestart) {
    TempDir d;
    {
        Prefs p(d.dir(), nullptr, kTable);
        EXPECT_FALSE(p.has(kTotal));
        EXPECT_EQ(p.get(kTotal), 0) << "the declared default";
        EXPECT_FLOAT_EQ(p.get(kSlowMo), 1.7f);
        EXPECT_EQ(p.get(kLanguage), "EN");
        // find tells a missing key apart from a stored one, where get would hide the difference
        // behind the default.
        EXPECT_EQ(p.find(kLevel), std::nullopt);
        // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an
        // int before the minus sign is applied.
        p.set(kTotal, -2147483647 - 1);
        p.set(kSlowMo, 1.9f);
        // Quotes, a line break and letters outside ASCII must all survive being written as JSON
        // and read back.
        p.set(kLanguage, "RU \"квот\"\n");
        p.set(bought("level3"), 1);
        p.flush();
    }
    Prefs p(d.dir(), nullptr, kTable);
    EXPECT_EQ(p.get(kTotal), -2147483647 - 1);
    // Compared with EXPECT_EQ on purpose, since EXPECT_FLOAT_EQ would accept a neighbouring float
    // and miss a lossy number format.
    EXPECT_EQ(p.get(kSlowMo), 1.9f) << "a float comes back bit for bit";
    EXPECT_EQ(p.get(kLanguage), "RU \"квот\"\n");
    EXPECT_EQ(p.get(bought("level3")), 1);
    p.deleteAll();
    EXPECT_FALSE(p.has(kTotal));
    // Deleting, like setting, changes only memory until a flush, so this must come before the
    // store is opened again.
    p.flush();
    Prefs after(d.dir(), nullptr, kTable);
    EXPECT_FALSE(after.has(kSlowMo)) << "delete-all reaches the disk";
    EXPECT_FALSE(after.has(bought("level3")));
}

TEST(Prefs, WritesWaitForTheFlushAndGoOutOnceHoweverManyKeysChanged) {
    TempDir d;
    Prefs p(d.dir(), nullptr, kTable);
    int writes = 0;
    // The hook runs once for each write that gets as far as replacing the store, so counting its
    // calls counts writes.
    p.beforeRename = [&] { ++writes; };
    // The last pass has i = 49 and leaves 1.0 + 0.49 = 1.49, the only slider value that should
    // reach the disk.
    for (int i = 0; i < 50; ++i) p.set(kSlowMo, 1.0f + 0.01f * float(i));  // a dragged slider
    p.set(kTotal, 12);
    EXPECT_FALSE(fs::exists(d.store())) << "nothing written before the flush";
    p.flush();
    // Nothing has changed since the flush above, so this one must not write, and the count stays
    // at 1.
    p.flush();
    EXPECT_EQ(writes, 1);
    Prefs reread(d.dir(), nullptr, kTable);
    EXPECT_FLOAT_EQ(reread.get(kSlowMo), 1.49f);
    EXPECT_EQ(reread.get(kTotal), 12);
}

namespace {
// A settings panel whose slider moves five times a frame.
struct Slider : Component {
    WL_COMPONENT(Slider)
    static void describe(Describer<Slider>&) {}
    void onFrame() override {
        // Five different values a frame, 1.0 to 1.4, would show up as several writes if set wrote
        // straight away.
        for (int i = 0; i < 5; ++i) prefs().set(kSlowMo, 1.0f + 0.1f * float(i));
        // A number that differs from frame to frame, so the file also tells which frame was
        // written last.
        prefs().set(kTotal, int32_t(time().frameCount));
    }
};
}  // namespace

// Once per frame, at its end: whatever components changed during it.
TEST(Prefs, TheSceneManagerWritesOncePerFrame) {
    TempDir d;
    wl::test::TestScene ts;
    ts.services.prefs = std::make_unique<Prefs>(d.dir(), &ts.services.log, kTable);
    int writes = 0;
    // Set before the first frame runs, so that no write goes uncounted.
    ts.services.prefs->beforeRename = [&] { ++writes; };
    ts.scene->createObject("Panel")->add<Slider>();
    ts.frames(3);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(Prefs(d.dir(), nullptr, kTable).get(kTotal), 3) << "the last frame's value is on disk";
    // A frame in which no time passes, as in a paused game, still writes what its components
    // changed.
    ts.frames(1, 0.0f);
    EXPECT_EQ(writes, 4);
}

TEST(Prefs, ACrashBeforeTheRenameKeepsTheOldValues) {
    TempDir d;
    {
        Prefs p(d.dir(), nullptr, kTable);
        p.set(kTotal, 1000);
        p.flush();
        p.set(kTotal, 5);
        // Set only after the first flush, so that 1000 is on disk. The throw then stops the second
        // flush when the new contents are prepared but have not yet replaced the store.
        p.beforeRename = [] { throw std::runtime_error("power cut"); };
        EXPECT_THROW(p.flush(), std::runtime_error);
    }
    // The first Prefs is gone by now with 5 still unwritten, so this also shows that destroying it
    // did not write the 5.
    EXPECT_EQ(Prefs(d.dir(), nullptr, kTable).get(kTotal), 1000);
}

// The policy for what is read: another type where the conversion is exact; otherwise the store is
// set aside whole, with one message naming the key.
TEST(Prefs, AValueOfAnotherTypeIsConvertedWhereExactElseTheStoreIsSetAside) {
    struct Case {
        const char* members;
        bool kept;
        const char* key;  // named in the message when set aside
    };
    // The limits decide most cases. 2147483648 is one above the largest 32-bit integer, while
    // -2147483648 is exactly the smallest. 16777217 is 2^24 + 1, the first whole number a float
    // cannot hold. Strings are not parsed as numbers, even when they look like one. "level4"
    // follows the integer rule through its family, so 0.5 is refused, while the undeclared
    // "someButton" may hold 2.5 as a float but not 1.5 marked as an int, an unknown type, or a
    // bare number.
    const Case cases[] = {
        {R"("totalScore": {"float": 5000})", true, "totalScore"},
        {R"("totalScore": {"int": 5000.0})", true, "totalScore"},
        {R"("totalScore": {"float": -2147483648})", true, "totalScore"},
        {R"("sliderSlowMo": {"int": 1})", true, "sliderSlowMo"},
        {R"("level4": {"float": 1})", true, "level4"},
        {R"("someButton": {"float": 2.5})", true, "someButton"},
        {R"("totalScore": {"float": 5000.5})", false, "totalScore"},
        {R"("totalScore": {"float": 2147483648})", false, "totalScore"},
        {R"("totalScore": {"string": "5000"})", false, "totalScore"},
        {R"("sliderSlowMo": {"int": 16777217})", false, "sliderSlowMo"},
        {R"("sliderSlowMo": {"string": "1.7"})", false, "sliderSlowMo"},
        {R"("SLanguageL": {"int": 1})", false, "SLanguageL"},
        {R"("level4": {"float": 0.5})", false, "level4"},
        {R"("someButton": {"int": 1.5})", false, "someButton"},
        {R"("someButton": {"bool": true})", false, "someButton"},
        {R"("someButton": 1)", false, "someButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        TempDir d;
        // A good entry placed ahead of the tested one. If it were still there after a refusal, the
        // store would have been used in part.
        d.writeStore(std::string(R"("helper": {"int": 1}, )") + c.members);
        Captured cap;
        Prefs p(d.dir(), &cap.log, kTable);
        EXPECT_TRUE(p.writable());
        if (c.kept) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(cap.log.lines().empty()) << cap.log.lines().front();
            EXPECT_TRUE(p.has(bought("helper")));
            EXPECT_EQ(d.count("prefs.json.corrupt-"), 0);
        } else {
            EXPECT_FALSE(p.has(bought("helper"))) << "nothing of a damaged store is used";
            // ASSERT rather than EXPECT, because the next check indexes the first line.
            ASSERT_EQ(cap.log.lines().size(), 1u);
            EXPECT_NE(cap.log.lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos)
                << cap.log.lines()[0];
            EXPECT_EQ(d.count("prefs.json.corrupt-"), 1);
            EXPECT_FALSE(fs::exists(d.store()));
        }
    }
    // The loop checks only that a store was kept. This part checks the converted numbers as well.
    TempDir d;
    d.writeStore(R"("totalScore": {"float": 5000}, "sliderSlowMo": {"int": 1}, "level4": {"float": 1})");
    Prefs p(d.dir(), nullptr, kTable);
    EXPECT_EQ(p.get(kTotal), 5000);
    EXPECT_EQ(p.get(kSlowMo), 1.0f);
    EXPECT_EQ(p.get(bought("level4")), 1);
}

TEST(Prefs, AValueOutOfRangeIsBroughtIntoRangeWhenReadAndLeftAsStored) {
    TempDir d;
    // One value outside each kind of range: 9 above the maximum 4, 2 for a switch, a negative
    // index, and a float far below the minimum 1.
    d.writeStore(R"("open_icon": {"int": 9}, "sound": {"int": 2}, "curLevel": {"int": -3},)"
                 R"( "sliderSlowMo": {"float": -1e30})");
    Captured cap;
    Prefs p(d.dir(), &cap.log, kTable);
    EXPECT_EQ(p.get(kIcon), 4);
    EXPECT_EQ(p.find(kSound), std::nullopt) << "a switch other than 0 or 1 reads as missing";
    EXPECT_EQ(p.get(kSound), 0);
    EXPECT_EQ(p.find(kLevel), 0);
    EXPECT_FLOAT_EQ(p.get(kSlowMo), 1.0f);
    // A second read of the same bad value, to show that the message is not repeated.
    p.get(kIcon);
    for (const char* key : {"\"open_icon\"", "\"sound\"", "\"curLevel\"", "\"sliderSlowMo\""})
        EXPECT_EQ(cap.errorsNaming(key), 1) << key << ": one message, however often it is read";

    // Writing another key leaves them as they were stored.
    p.set(kTotal, 1);
    p.flush();
    const std::string text = d.read("prefs.json");
    // The file still says 9 although get returned 4: reading in range does not change the stored
    // entry, even when the whole store is written again.
    EXPECT_NE(text.find("\"open_icon\": {\"int\": 9}"), std::string::npos) << text;
    // The same number as -1e30 above. Only its spelling changes when the store is written.
    EXPECT_NE(text.find("\"sliderSlowMo\": {\"float\": -1e+30}"), std::string::npos) << text;
}

TEST(Prefs, SlidersThatAreNotNumbersOrInfiniteReadInRange) {
    struct Case {
        const char* text;  // as a replay restores it
        float read;
    };
    // NaN has no nearer end, so it gives the default 1.7, while the infinities go to the end on
    // their side. 1e39 is beyond the largest float, about 3.4e38, and so counts as infinite.
    // -3.4e38 is still finite and is simply below the minimum.
    const Case cases[] = {{"nan", 1.7f},     {"-nan", 1.7f},  {"inf", 1.95f}, {"-inf", 1.0f},
                          {"-3.4e38", 1.0f}, {"1e39", 1.95f}, {"1.5", 1.5f}};
    for (const Case& c : cases) {
        Prefs p;
        // An empty result means the entry was accepted, so odd values are let in here and dealt
        // with on reading.
        ASSERT_EQ(p.setEntry({"sliderSlowMo", "float", c.text}), "");
        EXPECT_FLOAT_EQ(p.get(kSlowMo), c.read) << c.text;
    }
    // From the file: beyond the float range is infinite.
    TempDir d;
    d.writeStore(R"("sliderSlowMo": {"float": 1e39})");
    EXPECT_FLOAT_EQ(Prefs(d.dir(), nullptr, kTable).get(kSlowMo), 1.95f);
    // Written: kept in range, and never a value the file cannot hold.
    Prefs p;
    p.set(kSlowMo, std::nanf(""));
    // Looks at the stored text itself: JSON has no spelling for NaN or infinity, so the default or
    // the nearer end is stored in their place.
    EXPECT_EQ(p.entries().at(0).value, "1.7");
    p.set(kSlowMo, -INFINITY);
    EXPECT_EQ(p.entries().at(0).value, "1");
}

TEST(Prefs, AnIndexIsBroughtIntoItsArray) {
    struct Case {
        std::optional<int32_t> saved;
        int32_t fallback;
        size_t count;
        int32_t used;
    };
    // The fallback is held to the array just like a saved value: with nothing saved, 9 of 4 gives
    // 3 and -1 gives 0. An empty array also gives 0, which is not a valid position in it, so the
    // caller has to check for an empty array before indexing.
    const Case cases[] = {{std::nullopt, 2, 4, 2},  {1, 2, 4, 1},  {1000, 0, 4, 3},
                          {2147483647, 0, 4, 3},    {-5, 0, 4, 0}, {std::nullopt, 9, 4, 3},
                          {std::nullopt, -1, 4, 0}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        Prefs p;
        if (c.saved) p.set(kLevel, *c.saved);
        EXPECT_EQ(p.index(kLevel, c.fallback, c.count), c.used)
            << (c.saved ? std::to_string(*c.saved) : "missing") << " / " << c.fallback << " of " << c.count;
    }
}

TEST(Prefs, ADamagedStoreIsSetAsideAndTheGameStartsFromTheBackup) {
    TempDir d;
    {
        Prefs p(d.dir(), nullptr, kTable);
        p.set(kTotal, 3000);
        p.flush();
        // The second write is what creates the backup wanted here: the store holding 3000 becomes
        // prefs.json.bak when 3100 replaces it.
        p.set(kTotal, 3100);
        p.flush();
    }
    EXPECT_NE(d.read("prefs.json.bak").find("3000"), std::string::npos) << "the store before the last write";
    d.write("prefs.json", "{\"values\": {\"totalScore\": {\"int\": 31");  // torn by a bad disk
    Captured cap;
    Prefs p(d.dir(), &cap.log, kTable);
    EXPECT_EQ(p.get(kTotal), 3000);
    // One line has to carry the whole story: the file, where it broke, where it was kept, and that
    // the backup was used.
    ASSERT_EQ(cap.log.lines().size(), 1u);
    const std::string& msg = cap.log.lines()[0];
    EXPECT_NE(msg.find("prefs.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("line 1"), std::string::npos) << "where it is broken: " << msg;
    EXPECT_NE(msg.find("kept it as"), std::string::npos) << msg;
    EXPECT_NE(msg.find("backup"), std::string::npos) << msg;
    ASSERT_EQ(d.count("prefs.json.corrupt-"), 1);
    for (auto& e : fs::directory_iterator(d.path))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            std::ifstream in(e.path());
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
                      "{\"values\": {\"totalScore\": {\"int\": 31")
                << "the damaged bytes are kept";
        }
    // After recovery the store must work as usual, so a new value is written and read back.
    p.set(kTotal, 3005);
    p.flush();
    EXPECT_EQ(Prefs(d.dir(), nullptr, kTable).get(kTotal), 3005);
}

TEST(Prefs, ADamagedStoreWithoutABackupStartsOnDefaults) {
    // Four kinds of damage: an empty file, valid JSON of the wrong shape, text that is not JSON,
    // and JSON cut off in the middle.
    for (const char* text :
         {"", "{\"values\": [1]}", "not json", "{\"values\": {\"totalScore\": {\"int\": 12"}) {
        TempDir d;
        d.write("prefs.json", text);
        d.write("prefs.json.bak", "{\"values\": {\"totalScore\": ");  // damaged too
        Captured cap;
        Prefs p(d.dir(), &cap.log, kTable);
        EXPECT_FALSE(p.has(kTotal)) << text;
        EXPECT_EQ(d.count("prefs.json.corrupt-"), 1) << text;
        EXPECT_EQ(cap.errorsNaming("started on defaults"), 1) << text;
        EXPECT_TRUE(p.writable());
    }
}

TEST(Prefs, StaleTemporaryFilesAreIgnored) {
    TempDir d;
    d.writeStore(R"("totalScore": {"int": 700})");
    // Well formed and with a tempting total, so a Prefs that picked up leftovers would show 999999
    // instead of 700.
    d.write("prefs.json.tmp", R"({"values": {"totalScore": {"int": 999999}}})");
    d.write("prefs.json.bak.tmp", "half a");
    ::chmod((d.path / "prefs.json.tmp").c_str(), 0444);
    Prefs p(d.dir(), nullptr, kTable);
    EXPECT_EQ(p.get(kTotal), 700);
    p.set(kTotal, 701);
    p.flush();
    // The read-only leftover must not block the write: the flush has to replace it and report no
    // error.
    EXPECT_TRUE(p.lastError().empty()) << p.lastError();
    EXPECT_EQ(Prefs(d.dir(), nullptr, kTable).get(kTotal), 701);
    // The backup is made from the store as it was, 700, and not from the broken "half a" file.
    EXPECT_NE(d.read("prefs.json.bak").find("700"), std::string::npos);
    EXPECT_FALSE(fs::exists(d.path / "prefs.json.tmp"));
}

TEST(Prefs, AnUnwritableFolderLosesNothingInMemoryAndSaysSo) {
    Captured cap;
    // No folder can be created under /proc, not even by root, so the write fails whoever runs the
    // test.
    Prefs p("/proc/wreckline-cannot-be-here", &cap.log, kTable);
    p.set(kTotal, 7);
    p.flush();
    EXPECT_EQ(p.get(kTotal), 7);
    EXPECT_FALSE(p.lastError().empty());
    EXPECT_EQ(cap.errorsNaming("not written"), 1);
    // The failed flush is not repeated while nothing new is set, which keeps a game that flushes
    // every frame from filling its log.
    p.flush();
    EXPECT_EQ(cap.errorsNaming("not written"), 1) << "tried again only when something changes";
}

namespace {

// Runs `body` in a child process that cannot read or change files it does not own (root drops to
// nobody, so the test means the same under either). Returns what the child wrote to `out`.
std::string asOtherUser(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit code 3 leaves the pipe empty, which fails the callers' checks on the text.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // The body runs in the child on a copy of the test's objects. The child must leave through
        // _exit, as a normal return would run the copied TempDir's destructor and delete the
        // folder the parent still uses.
        const std::string r = body();
        if (::write(fds[1], r.data(), r.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string r;
    char buf[4096];
    // Reading ends when no process holds the write end, which is why the parent closes its own
    // copy first. Otherwise this loop would wait forever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.append(buf, size_t(n));
    ::close(fds[0]);
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
    // exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return r;
}

// Opens the store in another process and reports what it saw and said, a field a line.
std::string openAndWrite(const std::string& dir) {
    Captured cap;
    Prefs p(dir, &cap.log, kTable);
    p.set(kTotal, 1);
    p.flush();
    // The callers match the start of this text, so the order counts: state, total, then the log
    // lines. The total comes from memory and is 1 even when nothing could be written.
    std::string out =
        std::string(p.writable() ? "writable" : "left alone") + "\n" + std::to_string(p.get(kTotal)) + "\n";
    for (auto& l : cap.log.lines()) out += l + "\n";
    return out;
}

}  // namespace

TEST(Prefs, AStoreThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    const std::string stored = "{\"values\": {\"totalScore\": {\"int\": 90000}}}";
    {
        // A folder where the store should be.
        TempDir d;
        // A directory under the store's name exists but cannot be read as a file. That is not
        // damage, so it must be neither renamed nor replaced.
        fs::create_directories(d.store());
        Captured cap;
        Prefs p(d.dir(), &cap.log, kTable);
        EXPECT_FALSE(p.writable());
        p.set(kTotal, 1);
        p.flush();
        EXPECT_TRUE(fs::is_directory(d.store()));
        EXPECT_EQ(d.count("prefs.json.corrupt-"), 0);
        EXPECT_EQ(cap.errorsNaming("cannot be read"), 1);
        EXPECT_EQ(cap.errorsNaming("kept it as"), 0);
    }
    {
        // A store the player may not read.
        TempDir d;
        // The store is intact and its folder is open to everyone, so the other process could
        // rename the file. It must decline because it cannot tell what is in it.
        d.write("prefs.json", stored);
        // Root reads anything: the other process runs as nobody, to whom 0600 denies it.
        ::chmod(d.store().c_str(), ::geteuid() == 0 ? 0600 : 0);
        ::chmod(d.path.c_str(), 0777);
        const std::string r = asOtherUser([&] { return openAndWrite(d.dir()); });
        EXPECT_EQ(r.rfind("left alone\n1\n", 0), 0u) << r;
        EXPECT_NE(r.find("Permission denied"), std::string::npos) << r;
        EXPECT_EQ(r.find("kept it as"), std::string::npos) << r;
        EXPECT_EQ(d.read("prefs.json"), stored) << "not renamed, not written over";
        EXPECT_EQ(d.count("prefs.json.corrupt-"), 0);
    }
}

TEST(Prefs, ADamagedStoreThatCannotBeMovedAsideIsLeftAloneAndSaysSo) {
    TempDir d;
    const std::string damaged = "{\"values\": {\"totalScore\": {\"int\": 12";
    // Here the file can be read, so the damage is noticed, but the folder refuses the rename.
    // Writing anyway would destroy the only copy of the damaged bytes.
    d.write("prefs.json", damaged);
    ::chmod(d.store().c_str(), 0644);
    ::chmod(d.path.c_str(), ::geteuid() == 0 ? 0755 : 0555);  // readable, not writable by the other user
    const std::string r = asOtherUser([&] { return openAndWrite(d.dir()); });
    EXPECT_EQ(r.rfind("left alone\n", 0), 0u) << r;
    EXPECT_EQ(r.find("kept it as"), std::string::npos) << "said only when the rename worked: " << r;
    EXPECT_NE(r.find("cannot be moved aside"), std::string::npos) << r;
    EXPECT_EQ(d.read("prefs.json"), damaged);
}

// Two games sharing one store, as two Prefs on one folder: each writes its own changes into the
// store as it stands, and changes the total as stored at that moment.
TEST(Prefs, TwoGamesSharingAStoreKeepEachOthersChanges) {
    TempDir d;
    d.writeStore(R"("totalScore": {"int": 1000})");
    Prefs a(d.dir(), nullptr, kTable), b(d.dir(), nullptr, kTable);
    a.set(kSlowMo, 1.2f);
    b.set(kSound, 1);
    a.flush();
    // b loaded the store before a wrote 1.2, so writing out b's whole memory would undo a's
    // change. Only the switch that b set may go in.
    b.flush();
    // The total passes between the two: 1000 + 108 = 1108, then 1108 + 143 = 1251, then 1251 -
    // 1200 = 51, which is too little for the price of 100.
    EXPECT_EQ(a.add(kTotal, 108), 1108);
    EXPECT_EQ(b.add(kTotal, 143), 1251) << "b read 1000 at its start, but adds to what is stored now";
    EXPECT_EQ(b.spend(kTotal, 1200), 51);
    EXPECT_EQ(a.spend(kTotal, 100), std::nullopt) << "refused: the stored total is below the price";
    EXPECT_EQ(a.get(kTotal), 51) << "and the refusal shows what is stored";
    // There was no flush after the last add or spend, so these write to the store by themselves.
    Prefs c(d.dir(), nullptr, kTable);
    EXPECT_EQ(c.get(kTotal), 51);
    EXPECT_FLOAT_EQ(c.get(kSlowMo), 1.2f);
    EXPECT_EQ(c.get(kSound), 1);
}

TEST(Prefs, AddStopsAtTheEndsOfTheRangeAndSpendNeverGoesBelowZero) {
    Prefs p;
    p.set(kTotal, 2147483600);
    // 2147483600 + 1000 is past the 32-bit limit and would wrap to a negative total, so it stops
    // at 2147483647.
    EXPECT_EQ(p.add(kTotal, 1000), 2147483647);
    // Spending exactly what is there is allowed and leaves 0. Only a price above the total is
    // refused.
    EXPECT_EQ(p.spend(kTotal, 2147483647), 0);
    EXPECT_EQ(p.spend(kTotal, 1), std::nullopt);
    EXPECT_EQ(p.spend(kTotal, -5), std::nullopt) << "a negative price is no purchase";
    EXPECT_EQ(p.get(kTotal), 0);
}

// Two processes finishing runs against one store at the same time: under the lock no change is lost.
TEST(Prefs, TwoProcessesAddingToOneTotalLoseNothing) {
    TempDir d;
    d.writeStore(R"("totalScore": {"int": 1000})");
    constexpr int kAdds = 20;
    // A starting gate: each child opens the store and then blocks on this pipe until the parent
    // lets it go, so that their adds overlap.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t kids[2];
    for (pid_t& kid : kids) {
        kid = ::fork();
        // The child must not run on into the rest of the test or its destructors, so each path in
        // it ends in _exit.
        if (kid == 0) {
            ::close(go[1]);
            Prefs p(d.dir(), nullptr, kTable);  // both read 1000 before either adds
            char c;
            if (::read(go[0], &c, 1) != 1) ::_exit(2);
            for (int i = 0; i < kAdds; ++i) p.add(kTotal, 1);
            ::_exit(p.lastError().empty() ? 0 : 1);
        }
    }
    ::close(go[0]);
    // Two bytes for two children, as each takes one.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]);
    // Both must have finished before the total is read. Exit code 0 also says that no add reported
    // an error.
    for (pid_t kid : kids) {
        int status = 0;
        ::waitpid(kid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 1000 + 2 * 20 = 1040. A smaller number means that one process wrote over an add made by the
    // other.
    EXPECT_EQ(Prefs(d.dir(), nullptr, kTable).get(kTotal), 1000 + 2 * kAdds);
}
