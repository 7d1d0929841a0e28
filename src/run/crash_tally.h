#pragma once
// The itemised crash of a run: what the hits, fractures, lost parts and air time each brought, how
// often they came, and its moments (the first fracture, the biggest hit, the best moment: the frame
// of the largest single change of the crash score). It reads the game manager's counters once per
// frame, right after the game manager has turned them into the crash score (it sits after the game
// manager on the same object), so its items add up to that score; it stops with the finish, as the
// score does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class IGameManager;

struct CrashMoment {
    enum class Kind : uint8_t { hit, fracture, part, score };
    uint64_t frame = 0;  // frames since the scene began, 0 = its first
    Kind kind = Kind::hit;
    int32_t value = 0;  // points gained (a part: parts lost; score: the change of the crash score)
    static const char* name(Kind k);
};

// The items as a value, for the score table, the theatre and the kept runs' list.
struct CrashItems {
    int32_t hitPoints = 0, hits = 0;            // hits: frames in which hit points came
    int32_t fracturePoints = 0, fractures = 0;  // fractures: frames in which fracture points came
    int32_t lostParts = 0, partPoints = 0;
    float airTime = 0;  // the seconds the air points were counted from
    int32_t airPoints = 0;
    int32_t crashScore = 0;
    int64_t bestMomentFrame = -1;  // -1: the score never moved
    int32_t bestMomentPoints = 0;
    double bestMomentSeconds = 0;  // seconds of the run (real time) when that frame ended
    int64_t firstFractureFrame = -1;
    int64_t biggestHitFrame = -1;
    int32_t biggestHitPoints = 0;
    bool finished = false;
    // One line of JSON with every item.
    std::string json() const;
    bool operator==(const CrashItems&) const = default;
};

class CrashTally : public Component {
    WL_COMPONENT(CrashTally)
  public:
    Ref<IGameManager> _iManager;  // the game manager on this object, else the scene's

    const CrashItems& items() const { return items_; }
    // Every moment so far, in the order they came.
    const std::vector<CrashMoment>& moments() const { return moments_; }
    // Frames seen since the scene began.
    uint64_t frames() const { return frames_; }

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<CrashTally>& d);

  private:
    CrashItems items_;
    std::vector<CrashMoment> moments_;
    uint64_t frames_ = 0;
    double origin_ = 0;  // the real clock when the scene's first frame began
    float lastFly_ = 0;  // the air time of the frame before
};

}  // namespace wl
