/*
 * Turns the requests counted on audio sources into mixer voices, once per update. A State per
 * source remembers which counts were carried out, the voice ids and the settings last sent, so
 * comparing it with the source shows what is new. An update serves the enabled sources, clears up
 * after those it did not meet, moves time on, and last reports ended voices. With a device, SDL
 * pulls the sound through the callback; without one, advance() moves the same mixer.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace wl {

std::unique_ptr<AudioSystem> AudioSystem::create(bool wantDevice, int maxVoices) {
    std::unique_ptr<AudioSystem> a(new AudioSystem());
    int rate = 44100;
    if (wantDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            a->deviceError_ = std::string("no audio: ") + SDL_GetError();
        } else {
            SDL_AudioSpec want{}, have{};
            want.freq = 44100;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 512;  // about 12 ms: a crash is heard when it is seen
            want.callback = &AudioSystem::callback;
            want.userdata = a.get();
            // Only the rate and channel count may differ from the request, so both are read back
            // from have; the samples stay floats, which the callback relies on.
            a->device_ = SDL_OpenAudioDevice(
                nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (a->device_ == 0) {
                a->deviceError_ = std::string("no audio device: ") + SDL_GetError();
                // Balances the init here, because the destructor quits the subsystem only when a
                // device was opened.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                rate = have.freq;
                a->channels_ = std::max<int>(1, have.channels);
            }
        }
    }
    a->mixer_ = std::make_unique<Mixer>(rate, maxVoices);
    // SDL opens a device paused, so no callback runs before the mixer it uses exists.
    if (a->device_) SDL_PauseAudioDevice(a->device_, 0);
    return a;
}

AudioSystem::~AudioSystem() {
    if (device_) {
        // Closed first: the callback uses mixer_, which is destroyed only after this body.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::callback(void* user, unsigned char* stream, int len) {
    auto* self = static_cast<AudioSystem*>(user);
    // The length is in bytes: 4096 bytes of stereo floats are 4096 / 4 / 2 = 512 frames.
    int frames = len / int(sizeof(float)) / self->channels_;
    self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

ClipLibrary& AudioSystem::library(Services& s) {
    // An installed library wins. The fallback is made once, at the mixer's rate, and kept.
    if (ClipLibrary* lib = clipLibrary(s)) return *lib;
    if (!ownLibrary_) {
        ownLibrary_ = std::make_shared<ClipLibrary>(mixer_->sampleRate());
        ownLibrary_->addDirectory((s.dataDir.empty() ? std::string("data") : s.dataDir) + "/sounds");
    }
    return *ownLibrary_;
}

Mixer::VoiceId AudioSystem::voiceOf(const AudioSource* s) const {
    auto it = states_.find(s);
    return it == states_.end() ? 0 : it->second.main;
}

size_t AudioSystem::oneShotVoices(const AudioSource* s) const {
    auto it = states_.find(s);
    return it == states_.end() ? 0 : it->second.shots.size();
}

void AudioSystem::updateSource(AudioSource& src, State& st, ClipLibrary& lib, Services& s) {
    auto clipFor = [&](const ClipRef& c) -> ClipPtr {
        if (!c) return nullptr;
        std::string err;
        ClipPtr p = lib.get(c.name, &err);
        // A name is logged once across all sources, or a missing clip played often would fill the
        // log.
        if (!p && std::find(warned_.begin(), warned_.end(), c.name) == warned_.end()) {
            warned_.push_back(c.name);
            s.log.write("audio source on " + src.object().path() + ": " + err);
        }
        return p;
    };
    Mixer::Params p;
    p.pitch = src.pitch;
    p.volume = clampf(src.volume, 0, 1);
    p.mute = src.mute;
    p.loop = src.loop;
    p.priority = std::clamp(src.priority, 0, 256);

    // Stops are handled before plays, so stop() followed by play() in one frame leaves the new
    // voice running.
    if (src.stops() != st.stops) {
        st.stops = src.stops();
        mixer_->stop(st.main);
        for (const State::Shot& shot : st.shots) mixer_->stop(shot.id);
        st.main = 0;
        st.shots.clear();
    }
    if (src.playRequests() != st.plays) {
        st.plays = src.playRequests();
        mixer_->stop(st.main);  // play restarts
        st.main = 0;
        // lastPlayed() is the clip as it was at the call, and several calls in one frame start one
        // voice. Without a clip or a voice, main stays 0 and setPlaying takes back the true that
        // play() had set.
        if (ClipPtr c = clipFor(src.lastPlayed())) st.main = mixer_->play(c, p);
        st.mainSent = p;
        src.setPlaying(st.main != 0);
    }
    Mixer::Params once = p;
    once.loop = false;
    auto scaled = [&once](float volumeScale, float pitchScale) {
        Mixer::Params q = once;
        // A source volume of 0.5 with a scale of 3 gives 1.5, held at 1.
        q.volume = clampf(once.volume * volumeScale, 0, 1);
        q.pitch = once.pitch * pitchScale;
        return q;
    };
    for (auto& shot : src.takeOneShots()) {
        if (ClipPtr c = clipFor(shot.clip))
            if (Mixer::VoiceId id = mixer_->play(c, scaled(shot.volumeScale, shot.pitchScale))) {
                st.shots.push_back({id, shot.volumeScale, shot.pitchScale});
                st.shotsFresh = true;
            }
    }
    // The source's settings follow into its voices every frame (pitch with the time scale, mute).
    if (st.main && !(p == st.mainSent)) {
        mixer_->set(st.main, p);
        st.mainSent = p;
    }
    // The shots differ in their scales, so the unscaled settings are compared. shotsFresh forces a
    // pass after a start, since shotsSent may not yet hold these settings.
    if (!st.shots.empty() && (st.shotsFresh || !(once == st.shotsSent))) {
        for (const State::Shot& shot : st.shots) mixer_->set(shot.id, scaled(shot.volumeScale, shot.pitchScale));
        st.shotsSent = once;
        st.shotsFresh = false;
    }
}

void AudioSystem::advance(double seconds) {
    if (device_ || seconds <= 0) return;
    // The fraction of a sample is carried over, or the voices would lag behind real time. At 44100
    // Hz a frame of 1/144 s is 306.25 samples: three updates move 306 and the fourth 307.
    carry_ += seconds * mixer_->sampleRate();
    int frames = int(carry_);
    carry_ -= frames;
    // Kept, to mix this block if anyone asks how loud it was; the voices themselves only move on.
    if (!lastBlock_) lastBlock_ = std::make_unique<Mixer>(mixer_->sampleRate(), mixer_->maxVoices());
    // Copied before the voices move, so that lastPeak() can mix the very block that is skipped
    // below.
    lastBlock_->copyFrom(*mixer_);
    lastFrames_ = frames;
    peakKnown_ = false;
    while (frames > 0) {
        int n = std::min(frames, kBlock);
        mixer_->skip(n);
        frames -= n;
    }
}

float AudioSystem::lastPeak() const {
    // Mixing moves the copied voices on, so the result is kept and the block is mixed only once.
    // Before the first advance the answer is 0.
    if (peakKnown_) return peak_;
    float peak = 0;  // a local: the buffer's floats could otherwise be the member itself
    for (int frames = lastFrames_; frames > 0 && lastBlock_;) {
        int n = std::min(frames, kBlock);
        peakBuffer_.resize(size_t(n));
        lastBlock_->mix(peakBuffer_.data(), n, 1);
        for (float x : peakBuffer_) peak = std::max(peak, std::fabs(x));
        frames -= n;
    }
    peak_ = peak;
    peakKnown_ = true;
    return peak_;
}

void AudioSystem::update(SceneManager& scenes) {
    update(scenes, scenes.persistent().services().time.unscaledDeltaTime);
}

void AudioSystem::update(SceneManager& scenes, double realSeconds) {
    Services& services = scenes.persistent().services();
    ClipLibrary& lib = library(services);
    mixer_->setMasterVolume(std::max(0.0f, services.audio.masterVolume));
    for (auto& [k, st] : states_) st.seen = false;
    auto visit = [&](Scene& scene) {
        scene.findAll(sources_);
        for (AudioSource* src : sources_) {
            if (!src->enabled()) continue;
            State& st = states_[src];
            // The map is keyed by address, which a new source can reuse; the ref tells the two
            // apart. The fresh State counts from 0, so a play() made in onCreate still starts.
            if (st.ref.get() != src) {
                // A new source (or a new one where a removed one lived): its requests so far count.
                mixer_->stop(st.main);
                st = State{};
                st.ref = src;
            }
            st.seen = true;
            updateSource(*src, st, lib, services);
        }
    };
    visit(scenes.persistent());
    if (Scene* a = scenes.active()) visit(*a);

    for (auto it = states_.begin(); it != states_.end();) {
        State& st = it->second;
        AudioSource* src = st.ref.get();
        if (!st.seen) {
            // Removed, disabled or inactive: its own voice stops; one-shots ring out. An inactive
            // source drops what it is asked meanwhile, as if it had heard it.
            mixer_->stop(st.main);
            st.main = 0;
            st.shots.clear();
            if (!src) {
                it = states_.erase(it);
                continue;
            }
            // Levelling the counts keeps old requests from being carried out when the source is
            // enabled again.
            st.plays = src->playRequests();
            st.stops = src->stops();
            src->takeOneShots();
            src->setPlaying(false);
        }
        ++it;
    }

    advance(realSeconds);

    for (auto& [k, st] : states_) {
        // Checked after advance(), so a voice that ran out during this frame is reported in the
        // same update.
        if (st.main && !mixer_->playing(st.main)) {
            st.main = 0;
            if (AudioSource* src = st.ref.get()) src->setPlaying(false);
        }
        st.shots.erase(std::remove_if(st.shots.begin(), st.shots.end(),
                                      [&](const State::Shot& shot) { return !mixer_->playing(shot.id); }),
                       st.shots.end());
    }
}

}  // namespace wl
