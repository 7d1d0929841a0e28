// The mixer, the audio system without a device, the clip library and the synthesised sounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/audio/vehicle_synth.h"
#include "support/test_scene.h"

namespace wl {
namespace {

constexpr int kRate = 8000;

// One second of a constant level: its playing time is easy to see and its level easy to read.
ClipPtr flatClip(const char* name = "flat", float level = 0.25f, int samples = kRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->samples.assign(size_t(samples), level);
    return c;
}

float peakOf(Mixer& m, int frames) {
    std::vector<float> buf(static_cast<size_t>(frames));
    m.mix(buf.data(), frames);
    float p = 0;
    for (float x : buf) p = std::max(p, std::fabs(x));
    return p;
}

// Skipping a block moves the voices exactly as mixing it does: a headless run that never mixes its
// sound still starts, ramps, stops and ends its voices on the same frames.
TEST(MixerTest, SkippingMovesVoicesAsMixingDoes) {
    Mixer heard(kRate, 4), silent(kRate, 4);
    std::vector<Mixer::VoiceId> ids;
    auto both = [&](auto&& f) {
        f(heard);
        f(silent);
    };
    auto play = [&](float pitch, bool loop, int samples) {
        Mixer::Params p;
        p.pitch = pitch;
        p.loop = loop;
        ClipPtr c = flatClip("x", 0.25f, samples);
        Mixer::VoiceId a = heard.play(c, p), b = silent.play(c, p);
        ASSERT_EQ(a, b);
        ids.push_back(a);
    };
    play(1.3f, false, 3000);
    play(0.7f, true, 901);
    play(2.0f, false, 200);
    std::vector<float> buf(4096);
    const int blocks[] = {100, 1, 777, 2500, 64, 1500, 3000};
    for (size_t i = 0; i < std::size(blocks); ++i) {
        if (i == 2) both([&](Mixer& m) { m.stop(ids[1]); });  // ramps down over a few milliseconds
        if (i == 3) both([&](Mixer& m) { m.setMasterVolume(0.3f); });
        if (i == 4) play(1, true, 50);
        heard.mix(buf.data(), blocks[i]);
        silent.skip(blocks[i]);
        for (Mixer::VoiceId id : ids) {
            EXPECT_EQ(heard.playing(id), silent.playing(id)) << "block " << i;
            EXPECT_EQ(heard.position(id), silent.position(id)) << "block " << i;
        }
    }
    // From the same state, the same sound.
    std::vector<float> a(256), b(256);
    heard.mix(a.data(), 256);
    silent.mix(b.data(), 256);
    EXPECT_EQ(a, b);
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.0f) << "the looping voice still sounds";
}

// A skipped stretch is worked out in one go where that is exact; the positions must still match
// the mixed ones to the last bit, at pitches that change every block (slow motion), at clip rates
// that differ from the mixer's (where the shortcut must give way), looped and not.
TEST(MixerTest, SkippingLongStretchesAtChangingPitchesLandsOnTheSameSamples) {
    struct Case {
        int clipRate;
        std::vector<float> pitches;  // one per block, in turn
        bool loop;
        int samples;
    } cases[] = {
        {kRate, {1.0f, 0.37f, 1.61f, 0.05f, 1.0f}, true, 5000},
        {kRate, {0.3f, 0.3f, 2.7f}, false, 90000},
        {kRate / 2, {1.0f, 0.83f}, true, 3001},
        {11025, {1.0f, 0.4f, 1.3f}, true, 7000},  // 11025/8000: no common power of two
        {kRate, {3.3e-7f, 1.0f}, false, 400},      // almost standing still
        {kRate, {0.0f, 1.0f, 0.0f}, true, 100},
    };
    const int blocks[] = {4096, 735, 1, 2, 734, 4096, 4096, 3000, 736, 4095};
    for (const Case& c : cases) {
        Mixer heard(kRate, 2), silent(kRate, 2);
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = c.clipRate;
        clip->samples.assign(size_t(c.samples), 0.5f);
        Mixer::Params p;
        p.loop = c.loop;
        p.pitch = c.pitches[0];
        const Mixer::VoiceId a = heard.play(clip, p), b = silent.play(clip, p);
        ASSERT_EQ(a, b);
        std::vector<float> buf(4096);
        for (size_t i = 0; i < std::size(blocks); ++i) {
            p.pitch = c.pitches[i % c.pitches.size()];
            heard.set(a, p);
            silent.set(a, p);
            heard.mix(buf.data(), blocks[i]);
            silent.skip(blocks[i]);
            ASSERT_EQ(heard.playing(a), silent.playing(a)) << c.clipRate << " block " << i;
            ASSERT_EQ(heard.position(a), silent.position(a)) << c.clipRate << " block " << i;
        }
    }
}

TEST(MixerTest, PitchScalesThePlayingTime) {
    struct Case {
        float pitch;
        int endsAfter;  // output frames
    } cases[] = {{1, 8000}, {2, 4000}, {0.5f, 16000}, {1.25f, 6400}};
    for (auto& c : cases) {
        Mixer m(kRate);
        Mixer::Params p;
        p.pitch = c.pitch;
        Mixer::VoiceId v = m.play(flatClip(), p);
        std::vector<float> buf(static_cast<size_t>(c.endsAfter - 8));
        m.mix(buf.data(), int(buf.size()));
        EXPECT_TRUE(m.playing(v)) << c.pitch;
        m.mix(buf.data(), 16);
        EXPECT_FALSE(m.playing(v)) << c.pitch;
    }
    // Pitch 0 (a paused game) holds the sound where it is.
    Mixer m(kRate);
    Mixer::Params p;
    p.pitch = 0;
    Mixer::VoiceId v = m.play(flatClip(), p);
    peakOf(m, 20000);
    EXPECT_TRUE(m.playing(v));
    EXPECT_EQ(m.position(v), 0);
}

TEST(MixerTest, MasterVolumeZeroAndMuteGiveSilence) {
    struct Case {
        const char* what;
        float master;
        bool mute;
        float volume;
        bool silent;
    } cases[] = {
        {"all on", 1, false, 1, false},
        {"master 0", 0, false, 1, true},
        {"muted", 1, true, 1, true},
        {"volume 0", 1, false, 0, true},
    };
    for (auto& c : cases) {
        Mixer m(kRate);
        m.setMasterVolume(c.master);
        Mixer::Params p;
        p.mute = c.mute;
        p.volume = c.volume;
        p.loop = true;
        m.play(flatClip(), p);
        float peak = peakOf(m, 800);
        if (c.silent)
            EXPECT_EQ(peak, 0) << c.what;
        else
            EXPECT_NEAR(peak, 0.25f, 1e-4f) << c.what;
    }
    // Switching the master off while a sound plays fades out within a few milliseconds, then silence.
    Mixer m(kRate);
    Mixer::Params p;
    p.loop = true;
    m.play(flatClip(), p);
    peakOf(m, 100);
    m.setMasterVolume(0);
    EXPECT_GT(peakOf(m, 10), 0);
    peakOf(m, 40);
    EXPECT_EQ(peakOf(m, 400), 0);
    // Unmuting brings the level back.
    m.setMasterVolume(0.5f);
    peakOf(m, 100);
    EXPECT_NEAR(peakOf(m, 100), 0.125f, 1e-4f);
}

TEST(MixerTest, LowPriorityYieldsWhenVoicesRunOut) {
    Mixer m(kRate, 2);
    Mixer::Params normal, low, high;
    low.priority = 200;
    high.priority = 0;
    Mixer::VoiceId a = m.play(flatClip(), normal);
    Mixer::VoiceId b = m.play(flatClip(), normal);
    EXPECT_EQ(m.play(flatClip(), low), 0u);  // less important than everything playing: dropped
    Mixer::VoiceId c = m.play(flatClip(), high);
    ASSERT_NE(c, 0u);
    EXPECT_FALSE(m.playing(a));  // the oldest of the least important went
    EXPECT_TRUE(m.playing(b));
    EXPECT_TRUE(m.playing(c));
    Mixer::VoiceId d = m.play(flatClip(), normal);  // equal to b: takes b's place
    EXPECT_FALSE(m.playing(b));
    EXPECT_TRUE(m.playing(d));
    EXPECT_EQ(m.activeVoices(), 2);
}

TEST(MixerTest, SumIsLimitedAndLoopsWrap) {
    Mixer m(kRate, 8);
    Mixer::Params p;
    p.loop = true;
    for (int i = 0; i < 8; ++i) m.play(flatClip("loud", 0.9f), p);
    float peak = peakOf(m, 30000);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f);
    EXPECT_EQ(m.activeVoices(), 8);  // looping: still going after several lengths
}

class AudioSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lib = std::make_shared<ClipLibrary>(kRate);
        lib->add(flatClip());
        installClipLibrary(ts.services, lib);
        audio = AudioSystem::create(false);
        src = ts.object("Speaker")->add<AudioSource>();
        src->clip = ClipRef{"flat"};
    }
    // Frames of 1/100 s: the game's frame, then the audio system's update.
    void run(double seconds) {
        int n = int(std::lround(seconds * 100));
        for (int i = 0; i < n; ++i) {
            ts.frame(0.01f);
            audio->update(*ts.manager, 0.01);
        }
    }
    test::TestScene ts;
    std::shared_ptr<ClipLibrary> lib;
    std::unique_ptr<AudioSystem> audio;
    AudioSource* src = nullptr;
};

TEST_F(AudioSystemTest, PitchTwoHalvesTheTimeASourcePlays) {
    EXPECT_FALSE(audio->hasDevice());
    struct Case {
        float pitch;
        double stillPlaying, ended;
    } cases[] = {{1, 0.95, 1.05}, {2, 0.45, 0.55}};
    for (auto& c : cases) {
        src->pitch = c.pitch;
        src->play();
        run(c.stillPlaying);
        EXPECT_TRUE(src->isPlaying()) << c.pitch;
        run(c.ended - c.stillPlaying);
        EXPECT_FALSE(src->isPlaying()) << c.pitch;
    }
}

TEST_F(AudioSystemTest, PlayRestartsAndPlayOnceOverlaps) {
    src->play();
    run(0.5);
    Mixer::VoiceId first = audio->voiceOf(src);
    EXPECT_NEAR(audio->mixer().position(first), 0.5, 0.02);
    src->play();
    run(0.1);
    Mixer::VoiceId second = audio->voiceOf(src);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio->mixer().playing(first));
    EXPECT_NEAR(audio->mixer().position(second), 0.1, 0.02);  // from the start again
    EXPECT_EQ(audio->mixer().activeVoices(), 1);

    src->playOnce(ClipRef{"flat"});
    src->playOnce(ClipRef{"flat"});
    run(0.05);
    EXPECT_EQ(audio->oneShotVoices(src), 2u);
    EXPECT_EQ(audio->mixer().activeVoices(), 3);
    EXPECT_NEAR(audio->lastPeak(), 0.6f + 0.4f * std::tanh(0.15f / 0.4f),
                1e-3f);  // three at 0.25, past the knee
    // The source's own play() does not cut its one-shots.
    src->play();
    run(0.05);
    EXPECT_EQ(audio->oneShotVoices(src), 2u);
}

// A one-shot keeps the loudness and pitch it was asked for as the source's own settings go on
// reaching its voice frame after frame (a knock played softly stayed soft for its first frame only).
TEST_F(AudioSystemTest, AOneShotKeepsItsOwnVolumeAndPitchUnderTheSources) {
    struct Case {
        float volumeScale, pitchScale, sourceVolume;
        double stillPlaying, ended;
    } cases[] = {{0.5f, 1, 1, 0.95, 1.05}, {0.3f, 2, 0.5f, 0.45, 0.55}, {1, 0.5f, 1, 1.95, 2.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volumeScale);
        src->volume = c.sourceVolume;
        src->playOnce(ClipRef{"flat"}, c.volumeScale, c.pitchScale);
        run(0.1);
        EXPECT_NEAR(audio->lastPeak(), 0.25f * c.volumeScale * c.sourceVolume, 1e-4f);
        src->volume = c.sourceVolume * 0.5f;  // the source's own changes still apply on top
        run(0.1);
        EXPECT_NEAR(audio->lastPeak(), 0.125f * c.volumeScale * c.sourceVolume, 1e-4f);
        run(c.stillPlaying - 0.2);
        EXPECT_EQ(audio->oneShotVoices(src), 1u);
        run(c.ended - c.stillPlaying);
        EXPECT_EQ(audio->oneShotVoices(src), 0u);
    }
}

TEST_F(AudioSystemTest, MasterVolumeAndMuteSilenceTheOutput) {
    src->loop = true;
    src->play();
    run(0.1);
    EXPECT_NEAR(audio->lastPeak(), 0.25f, 1e-4f);
    src->mute = true;
    run(0.1);
    EXPECT_EQ(audio->lastPeak(), 0);
    EXPECT_TRUE(src->isPlaying());  // muted, not stopped
    src->mute = false;
    ts.services.audio.masterVolume = 0;
    run(0.1);
    EXPECT_EQ(audio->lastPeak(), 0);
    ts.services.audio.masterVolume = 1;
    run(0.1);
    EXPECT_NEAR(audio->lastPeak(), 0.25f, 1e-4f);
}

TEST_F(AudioSystemTest, RemovedOrInactiveSourcesFallSilentAndDoNotReplay) {
    src->loop = true;
    src->play();
    run(0.1);
    EXPECT_EQ(audio->mixer().activeVoices(), 1);
    src->object().setActive(false);
    src->play();  // asked while inactive: dropped
    run(0.1);
    EXPECT_EQ(audio->mixer().activeVoices(), 0);
    EXPECT_FALSE(src->isPlaying());
    src->object().setActive(true);
    run(0.1);
    EXPECT_EQ(audio->mixer().activeVoices(), 0);

    src->play();
    run(0.1);
    EXPECT_EQ(audio->mixer().activeVoices(), 1);
    ts.scene->remove(&src->object());
    run(0.1);
    EXPECT_EQ(audio->mixer().activeVoices(), 0);
}

TEST_F(AudioSystemTest, UnknownClipIsLoggedOnceAndPlaysNothing) {
    src->clip = ClipRef{"nope"};
    src->play();
    src->playOnce(ClipRef{"nope"});
    run(0.05);
    src->play();
    run(0.05);
    EXPECT_EQ(audio->mixer().activeVoices(), 0);
    EXPECT_FALSE(src->isPlaying());
    int lines = 0;
    for (auto& l : ts.services.log.lines()) lines += l.find("\"nope\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Reads the dominant period of a stretch of samples by autocorrelation.
double dominantHz(const std::vector<float>& s, size_t from, size_t len, int rate, double lo, double hi) {
    double best = 0, bestHz = 0;
    for (int lag = int(rate / hi); lag <= int(rate / lo); ++lag) {
        double acc = 0;
        for (size_t i = from; i < from + len; ++i) acc += double(s[i]) * s[i + size_t(lag)];
        if (acc > best) best = acc, bestHz = double(rate) / lag;
    }
    return bestHz;
}

TEST(SynthTest, EveryBuiltInSoundIsMadeInRangeAndAlwaysTheSame) {
    for (const std::string& name : builtinClipNames()) {
        ClipPtr a = synthesizeClip(name), b = synthesizeClip(name);
        ASSERT_TRUE(a) << name;
        EXPECT_GT(a->seconds(), 0.02) << name;
        EXPECT_LT(a->seconds(), 3.0) << name;
        float peak = 0;
        for (float x : a->samples) peak = std::max(peak, std::fabs(x));
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_EQ(a->samples, b->samples) << name;
    }
    EXPECT_FALSE(synthesizeClip("silence"));
}

TEST(SynthTest, SoundsHaveTheirCharacter) {
    const int rate = 44100;
    // The engine loop joins itself: the step across the seam is no bigger than steps inside it.
    ClipPtr e = synthesizeClip("engine", rate);
    const auto& s = e->samples;
    float maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    EXPECT_NEAR(dominantHz(s, 0, 4410, rate, 40, 200), 60, 8);

    // A cry carries its voice's pitch, which wavers (vibrato) around it.
    ClipPtr cry = synthesizeClip("cryA", rate);
    double f1 = dominantHz(cry->samples, size_t(0.30 * rate), 1500, rate, 250, 600);
    double f2 = dominantHz(cry->samples, size_t(0.39 * rate), 1500, rate, 250, 600);
    EXPECT_GT(f1, 330);
    EXPECT_LT(f1, 450);
    EXPECT_NE(f1, f2);

    // The explosion is deep and long: most of its first half second is below 200 Hz energy, and
    // its tail is still heard after 1.5 s.
    ClipPtr x = synthesizeClip("explosion", rate);
    auto rms = [&](double t0, double t1) {
        double acc = 0;
        size_t a = size_t(t0 * rate), b = size_t(t1 * rate);
        for (size_t i = a; i < b; ++i) acc += double(x->samples[i]) * x->samples[i];
        return std::sqrt(acc / double(b - a));
    };
    EXPECT_GT(rms(1.5, 1.8), 0.005);
    EXPECT_GT(rms(0, 0.3), 10 * rms(1.8, 2.1));
    ClipPtr click = synthesizeClip("click", rate);
    EXPECT_LT(click->seconds(), 0.1);

    // The fire's crackle loops: its seam is no bigger a step than the steps inside it.
    ClipPtr burn = synthesizeClip("burn", rate);
    const auto& b = burn->samples;
    float burnStep = 0;
    for (size_t i = 1; i < b.size(); ++i) burnStep = std::max(burnStep, std::fabs(b[i] - b[i - 1]));
    EXPECT_LE(std::fabs(b.front() - b.back()), burnStep);
    EXPECT_GT(burn->seconds(), 1.0);

    // The press comes down low and short: its knock is below 120 Hz and it is over within a second.
    ClipPtr press = synthesizeClip("press", rate);
    EXPECT_LT(dominantHz(press->samples, size_t(0.04 * rate), 4410, rate, 25, 400), 120);
    EXPECT_LT(press->seconds(), 1.0);
}

// A 16-bit stereo WAV file written by hand.
void writeWav(const std::string& path, int rate, const std::vector<int16_t>& interleaved) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = uint32_t(interleaved.size() * 2);
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 4));
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(data);
    f.write(reinterpret_cast<const char*>(interleaved.data()), std::streamsize(data));
}

TEST(ClipLibraryTest, WavFilesLoadAsMonoAndReplaceBuiltInsByName) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "wl_sounds";
    fs::remove_all(dir);
    fs::create_directories(dir / "hits");
    std::vector<int16_t> pcm;
    for (int i = 0; i < 2205; ++i) pcm.insert(pcm.end(), {16384, 0});  // left half, right silent
    writeWav((dir / "click.wav").string(), 22050, pcm);
    writeWav((dir / "hits" / "bonk.wav").string(), 22050, pcm);
    std::ofstream(dir / "broken.wav") << "not a wav";

    ClipLibrary lib;
    lib.addDirectory(dir.string());
    EXPECT_TRUE(lib.has("hits/bonk"));
    EXPECT_TRUE(lib.has("engine"));
    ClipPtr c = lib.get("click");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sampleRate, 22050);
    EXPECT_EQ(c->samples.size(), 2205u);
    EXPECT_NEAR(c->samples[100], 0.25f, 0.01f);  // the two channels averaged
    std::string err;
    EXPECT_FALSE(lib.get("broken", &err));
    EXPECT_NE(err.find("broken.wav"), std::string::npos) << err;
    EXPECT_FALSE(lib.get("missing", &err));
    EXPECT_NE(err.find("no sound clip named \"missing\""), std::string::npos) << err;
}

TEST(ClipLibraryTest, InstalledLibraryAnswersTheCatalogue) {
    Services s;
    s.dataDir = "/nonexistent";
    loadClipLibrary(s);
    ASSERT_TRUE(s.assets.clip);
    EXPECT_TRUE(s.assets.clip("explosion"));
    EXPECT_TRUE(s.assets.clip("cryOuch"));
    EXPECT_FALSE(s.assets.clip("boom"));
    ASSERT_NE(clipLibrary(s), nullptr);
}

// A deferred clip is timed by its length alone: skipped through to its end it is never made;
// mixed (or asked how loud it was) it is made once, and sounds as the clip made at once does.
TEST(ClipLibraryTest, DeferredClipsAreMadeOnlyWhenHeardAndKnowTheirLengths) {
    for (int rate : {44100, 22050, 8000, 48000}) {
        ClipLibrary lib(rate);
        lib.deferSynthesis(true);
        std::vector<std::string> names = builtinClipNames();
        for (const std::string& n : vehicleClipNames()) names.push_back(n);
        for (const std::string& name : names) {
            ClipPtr eager = synthesizeClip(name, rate);
            if (!eager) eager = synthesizeVehicleClip(name, rate);
            ASSERT_TRUE(eager) << name;
            ClipPtr late = lib.get(name);
            ASSERT_TRUE(late) << name;
            EXPECT_TRUE(late->deferred()) << name;
            EXPECT_EQ(late->frames(), eager->samples.size()) << name << " at " << rate;
            EXPECT_EQ(late->sampleRate, eager->sampleRate) << name;
            EXPECT_EQ(late->sound(), eager->samples) << name << " at " << rate;
        }
    }

    int made = 0;
    auto clip = std::make_shared<AudioClip>("late", kRate, 800, [&made] {
        ++made;
        return std::vector<float>(800, 0.5f);
    });
    Mixer silent(kRate), heard(kRate);
    Mixer::VoiceId a = silent.play(clip, {});
    ASSERT_NE(a, 0u);
    silent.skip(400);
    EXPECT_TRUE(silent.playing(a));
    silent.skip(401);
    EXPECT_FALSE(silent.playing(a)) << "ended after its 800 samples";
    EXPECT_EQ(made, 0);
    heard.play(clip, {});
    EXPECT_NEAR(peakOf(heard, 100), 0.5f, 1e-6f);
    heard.play(clip, {});
    peakOf(heard, 100);
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace wl
