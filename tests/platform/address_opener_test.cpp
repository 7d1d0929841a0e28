// The address opener starts the handler with one argument vector: nothing in an address runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/address_opener.h"

namespace wl {
namespace {

namespace fs = std::filesystem;

// A stand-in handler that writes how many arguments it got and each one on its own line.
struct FakeHandler {
    fs::path dir = fs::temp_directory_path() / ("wl-opener-" + std::to_string(::getpid()));
    fs::path program = dir / "handler.sh", out = dir / "args.txt";
    FakeHandler() {
        fs::create_directories(dir);
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"" << out.string() << "\"\n"
                               << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" << out.string() << "\"; done\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    ~FakeHandler() { fs::remove_all(dir); }
    std::string args() const {
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST(AddressOpener, HandsTheAddressOverAsOneArgumentThatNeverRuns) {
    FakeHandler h;
    const fs::path pwned = h.dir / "pwned";
    const std::string nasty = "market://details?id=a;touch " + pwned.string() + " $(touch " + pwned.string() +
                              ") `touch " + pwned.string() + "` | touch " + pwned.string() + " && x\n' \"";
    SystemAddressOpener opener(h.program.string());
    std::string err;
    ASSERT_TRUE(opener.open(nasty, err)) << err;
    opener.waitChildren();
    EXPECT_EQ(h.args(), "1\n" + nasty + "\n");
    EXPECT_FALSE(fs::exists(pwned));
}

TEST(AddressOpener, RefusesWhatWouldReadAsAnOptionAndReportsAMissingHandler) {
    FakeHandler h;
    SystemAddressOpener opener(h.program.string());
    std::string err;
    EXPECT_FALSE(opener.open("--help", err));
    EXPECT_NE(err.find("'-'"), std::string::npos);
    opener.waitChildren();
    EXPECT_FALSE(fs::exists(h.out)) << "the handler never ran";
    // The empty address is passed on as it is.
    ASSERT_TRUE(opener.open("", err));
    opener.waitChildren();
    EXPECT_EQ(h.args(), "1\n\n");

    SystemAddressOpener missing((h.dir / "no-such-program").string());
    err.clear();
    EXPECT_FALSE(missing.open("https://example.org/", err));
    EXPECT_NE(err.find("cannot start"), std::string::npos) << err;
}

}  // namespace
}  // namespace wl
