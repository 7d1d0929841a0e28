// Cross-promotion: the icon and the package id come from a server on 127.0.0.1; only a well-formed
// id ever reaches the address handler.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "services/link_button.h"
#include "run/pref_keys.h"
#include "services/services_rig.h"
#include "services/url_button.h"
#include "support/loopback_server.h"

namespace wl {
namespace {

using test::LoopbackServer;
using test::ServicesRig;

std::string pngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // SDL_RWFromMem cannot grow its memory, so the encoded picture has to fit in these 65536
    // bytes; the stream position after saving tells how many were used.
    std::string buf(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    // The 0 leaves the stream open, because its position is still read on the next line.
    IMG_SavePNG_RW(s, rw, 0);
    buf.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buf;
}

constexpr const char* kScene = R"({ "objects": [ { "name": "Promo",
  "components": [ { "type": "Image", "sprite": "ui/buttonRound" }, { "type": "UrlButton" },
                  { "type": "Button", "onClick": [ { "target": "#Promo:UrlButton", "method": "OpenUrl" } ] } ] } ] })";

// Routes and the server address are in place before the scene starts, since the button begins its
// downloads from them by itself. One frame then runs before the button is looked up.
struct Promo {
    Promo(LoopbackServer::Reply icon, LoopbackServer::Reply id) {
        server.route("/promo/ico.png", std::move(icon));
        server.route("/promo/url.txt", std::move(id));
        rig.prefs().set(keys::crossPromoAddress, server.url("/promo/"));
        rig.scenes[1] = kScene;
        rig.start(1);
        rig.frame();
        button = rig.scene().find<UrlButton>();
    }
    void settle() {
        // The id is requested only once a frame has handed over the icon, so one wait for an idle
        // worker covers just the first download; the second pass covers the id.
        for (int i = 0; i < 2; ++i) rig.settle();  // one request after the other
    }
    Image* image() { return rig.scene().findPath("Promo")->get<Image>(); }
    Button* btn() { return rig.scene().findPath("Promo")->get<Button>(); }
    // Declared before the rig, so it is destroyed after it and outlives the platform that sends it
    // requests.
    LoopbackServer server;
    ServicesRig rig;
    UrlButton* button = nullptr;
};

TEST(CrossPromotion, OpensTheStoreOnlyForAWellFormedIdAndShowsWhateverCameOnce) {
    const std::string icon = pngBytes(16, 12);
    struct Case {
        const char* name;
        LoopbackServer::Reply icon, id;
        bool picture;
        // What the button keeps of the id reply, unchanged: the line break stays in, and even a
        // 404 leaves its body here.
        std::string s1;
        bool opens;
    };
    // Reply fields are given in order, so the last case's false, true mean no hold and a
    // connection closed without a reply. The large icon is a 1 by 1 PNG with header bytes
    // overwritten; its replacement string takes an explicit length because it contains zero bytes.
    const Case cases[] = {
        {"icon and id", {200, icon}, {200, "com.example.crashgame"}, true, "com.example.crashgame", true},
        {"id with a line break", {200, icon}, {200, "com.example.crashgame\n"}, true, "com.example.crashgame\n", false},
        {"shell characters", {200, icon}, {200, "com.x;touch /tmp/wl-pwned $(reboot) `id`|sh"}, true,
         "com.x;touch /tmp/wl-pwned $(reboot) `id`|sh", false},
        {"an option", {200, icon}, {200, "--help"}, true, "--help", false},
        {"empty id", {200, icon}, {200, ""}, true, "", false},
        {"one name only", {200, icon}, {200, "crashgame"}, true, "crashgame", false},
        {"no PNG", {200, "GIF89a not really"}, {200, "org.example.game_2"}, false, "org.example.game_2", true},
        {"icon too large", {200, pngBytes(1, 1).replace(16, 8, std::string("\x00\x01\x00\x00\x00\x00\x00\x01", 8))},
         {200, "org.example.game"}, false, "org.example.game", true},
        {"icon missing", {404, "gone"}, {200, "org.example.game"}, false, "org.example.game", true},
        {"id missing", {200, icon}, {404, "<html>"}, true, "<html>", false},
        {"id closed early", {200, icon}, {200, "", {}, false, true}, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Promo p(c.icon, c.id);
        p.settle();
        // Failed downloads count as finished too: the button becomes visible and tappable in all
        // these cases, and a bad id is stopped only at the click.
        ASSERT_TRUE(p.button->ready());
        EXPECT_TRUE(p.btn()->interactable);
        EXPECT_TRUE(p.image()->enabled());
        EXPECT_EQ(bool(p.image()->picture), c.picture);
        if (c.picture) {
            EXPECT_EQ(p.image()->picture->width(), 16);
            EXPECT_EQ(p.image()->picture->height(), 12);
        }
        EXPECT_EQ(p.image()->sprite.name, "ui/buttonRound") << "its own picture stays underneath";
        EXPECT_EQ(p.button->s1, c.s1);
        p.btn()->click();
        if (c.opens) {
            EXPECT_EQ(p.rig.opener->opened, std::vector<std::string>{"market://details?id=" + c.s1});
        } else {
            EXPECT_TRUE(p.rig.opener->opened.empty());
        }
    }
}

TEST(CrossPromotion, HiddenAndUntappableUntilBothDownloadsOneAfterTheOther) {
    LoopbackServer::Reply heldIcon{200, pngBytes(4, 4)};
    heldIcon.hold = true;
    Promo p(heldIcon, {200, "com.example.game"});
    // Without this wait the checks below could pass merely because the icon request had not yet
    // reached the server.
    p.server.waitForRequests("/promo/ico.png", 1);
    p.rig.frames(30);
    EXPECT_FALSE(p.button->ready());
    EXPECT_FALSE(p.image()->enabled());
    EXPECT_FALSE(p.btn()->interactable);
    p.btn()->click();
    EXPECT_TRUE(p.rig.opener->opened.empty());
    EXPECT_EQ(p.server.requests("/promo/url.txt"), 0) << "the id waits for the icon";
    p.server.release();
    p.settle();
    EXPECT_TRUE(p.button->ready());
    auto order = p.server.received();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].path, "/promo/ico.png");
    EXPECT_EQ(order[1].path, "/promo/url.txt");
}

// Built without the Promo helper, which would set the address: with none stored, no request is
// queued and the button does not become ready.
TEST(CrossPromotion, WithoutAPromotionHostItStaysHiddenAndAsksNobody) {
    ServicesRig rig;
    rig.scenes[1] = kScene;
    rig.start(1);
    rig.frames(10);
    auto* b = rig.scene().find<UrlButton>();
    EXPECT_FALSE(b->ready());
    EXPECT_FALSE(rig.scene().findPath("Promo")->get<Image>()->enabled());
    EXPECT_EQ(rig.platform->web.pending(), 0u);
}

TEST(CrossPromotion, PackageIdsAreCheckedByTheirShape) {
    struct Case {
        const char* id;
        bool ok;
    };
    // An id needs parts joined by single dots, each starting with a letter and going on with ASCII
    // letters, digits or underscores. Thus com.1app fails on its second part and com..app on an
    // empty one.
    for (const Case& c : {Case{"com.example.app", true}, Case{"A.b", true}, Case{"com.example.app_2", true},
                          Case{"com..app", false}, Case{".com.app", false}, Case{"com.app.", false},
                          Case{"com.1app", false}, Case{"com.app-x", false}, Case{"com.app\r", false},
                          Case{"com.app id", false}, Case{"ком.приложение", false}})
        EXPECT_EQ(UrlButton::wellFormedPackageId(c.id), c.ok) << c.id;
    // Correct in shape but 302 characters long, so only the length can reject it.
    EXPECT_FALSE(UrlButton::wellFormedPackageId("a." + std::string(300, 'b')));
}

// Unlike the promotion button, this one does not hold back an empty address: a missing URL still
// reaches the opener.
TEST(LinkButtonTest, OpensItsAddressEvenWhenEmpty) {
    ServicesRig rig;
    rig.scenes[1] = R"({ "objects": [ { "name": "Site", "components": [ { "type": "LinkButton", "URL": "https://wreckline.example/" } ] },
                                      { "name": "Blank", "components": [ { "type": "LinkButton" } ] } ] })";
    rig.start(1);
    rig.scene().findPath("Site")->get<LinkButton>()->OnClick();
    rig.scene().findPath("Blank")->get<LinkButton>()->OnClick();
    EXPECT_EQ(rig.opener->opened, (std::vector<std::string>{"https://wreckline.example/", ""}));
}

}  // namespace
}  // namespace wl
