/*
 * Runs the Box2D side of a scene: it owns the b2World, keeps the lists of bodies, colliders and
 * joints, and turns raw fixture contacts into contact and trigger events for components. A step
 * brings code-made moves, forces and move targets into Box2D, steps the world, writes the poses
 * back to the objects and then hands out events. The Box2D callbacks just record into a table of
 * collider pairs; the hand-out after the step reads that table, so handlers run when Box2D is no
 * longer stepping. Bodies are handled parents first, and colliders are told apart by ids that are
 * never given twice.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace wl {

namespace {

// The fixture's user data is read back as a Collider pointer, so whoever creates a fixture must
// store exactly that there, or leave it zero. Callers check for null.
Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 0x0000000300000007. Sorting by key therefore sorts by the lower id first,
// then by the higher.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Open addressing from a pair key (never 0: collider ids start at 1) to a slot.
class PairIndex {
  public:
    // The size starts at 256 and doubles from there, so it stays a power of two and masking with
    // size - 1 gives a valid cell.
    PairIndex() { rehash(256); }
    // Probes from the home cell until it meets the key or an empty cell, which proves the key
    // absent (-1). The loop has no other way out, so it relies on insert keeping free cells in the
    // table.
    int find(uint64_t key) const {
        size_t m = keys_.size() - 1;
        for (size_t i = hash(key) & m;; i = (i + 1) & m) {
            if (keys_[i] == key) return int(vals_[i]);
            if (keys_[i] == 0) return -1;
        }
    }
    void insert(uint64_t key, uint32_t val) {
        // Keeps the table at most half full. With 256 cells the 129th key gives 129 * 2 = 258 >
        // 256 and the table grows to 512 before the key goes in.
        if ((count_ + 1) * 2 > keys_.size()) rehash(keys_.size() * 2);
        size_t m = keys_.size() - 1;
        size_t i = hash(key) & m;
        while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & m;
        // A key that is already present gets its value replaced and must not be counted twice.
        if (keys_[i] == 0) ++count_;
        keys_[i] = key;
        vals_[i] = val;
    }
    void erase(uint64_t key) {
        size_t m = keys_.size() - 1;
        size_t i = hash(key) & m;
        while (keys_[i] != key) {
            if (keys_[i] == 0) return;
            i = (i + 1) & m;
        }
        // Backward shift so that probe runs stay unbroken.
        size_t j = i;
        // Walks the rest of the run and pulls entries back into the hole at i. Simply emptying the
        // cell would make find stop there and miss keys stored further on.
        for (;;) {
            j = (j + 1) & m;
            if (keys_[j] == 0) break;
            size_t home = hash(keys_[j]) & m;
            // True when the entry's home lies after the hole and up to j, going round the end of
            // the table; such an entry is reached without crossing the hole and stays. With the
            // hole at 5 and an entry at 7, home 6 stays, while home 4 moves to 5 and leaves the
            // new hole at 7. The second form handles wrapping: with the hole at 254 and j = 1,
            // homes 255, 0 and 1 stay.
            bool between = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            keys_[i] = keys_[j];
            vals_[i] = vals_[j];
            i = j;
        }
        keys_[i] = 0;
        --count_;
    }

  private:
    // The mask uses just the low bits, which in a raw key come from the higher id alone. Mixing
    // the high half in keeps pairs that share that id from all starting at the same cell.
    static size_t hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return size_t(k);
    }
    void rehash(size_t n) {
        std::vector<uint64_t> oldK = std::move(keys_);
        std::vector<uint32_t> oldV = std::move(vals_);
        keys_.assign(n, 0);
        vals_.assign(n, 0);
        // Reset because insert counts each moved key again. The new table is large enough that
        // these inserts do not trigger another rehash.
        count_ = 0;
        for (size_t i = 0; i < oldK.size(); ++i)
            if (oldK[i]) insert(oldK[i], oldV[i]);
    }
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> vals_;
    size_t count_ = 0;
};

// The events that the components of an object take (bodies, colliders and joints take none).
unsigned objectEvents(const SceneObject& o) {
    unsigned m = 0;
    for (auto& c : o.components()) m |= c->events();
    return m;
}

// The row is picked by trigger or contact, the column by the event kind: eventBit(true, 2) is
// kTriggerEnd.
unsigned eventBit(bool trigger, int kind) {
    static constexpr unsigned kBits[2][3] = {
        {Component::kContactBegin, Component::kContactStay, Component::kContactEnd},
        {Component::kTriggerBegin, Component::kTriggerStay, Component::kTriggerEnd}};
    return kBits[trigger ? 1 : 0][kind];
}

}  // namespace

// The values are cast to int and used as columns in eventBit, so Begin, Stay and End must stay 0,
// 1 and 2.
enum class EventKind { Begin, Stay, End };

// Listens to Box2D and keeps the pair table. A pair lives in a slot of pairs; index finds the slot
// by key, active lists the slots in use in key order, and freeSlots holds those to reuse. These
// four must change together, which is what acquire and release are for.
struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Impl(PhysicsWorld& world) : w(world) {}

    // One touching pair of colliders (however many fixture pairs touch), for pairs that someone hears.
    struct Pair {
        uint64_t key = 0;
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        // Null once that contact has ended, even if other fixtures of the pair still touch;
        // dispatch then looks for another one.
        b2Contact* rep = nullptr;  // one touching fixture contact, for fresh data
        // Fixture contacts counted up in BeginContact and down in EndContact. The colliders have
        // parted when it reaches 0.
        int touching = 0;
        bool reported = false;  // begin handed out, end not yet
        bool began = false;     // started touching since the last hand-out
        bool trigger = false;
        // False marks a freed slot, which dispatch skips when a handler made the pair go away
        // during the hand-out.
        bool used = false;
        // Valid up to npts. Triggers have no points, so npts stays 0 for them.
        ContactPoint pts[b2_maxManifoldPoints];
        int npts = 0;  // normals point from a toward b
        // Velocities of the two bodies at the moment of the last capture.
        Vec2 velA, velB;
    };

    PhysicsWorld& w;
    // Growing this vector moves its elements, so the other tables refer to pairs by slot number
    // and not by pointer.
    std::vector<Pair> pairs;
    std::vector<uint32_t> freeSlots;
    PairIndex index;
    std::vector<uint32_t> active;  // slots by key, which is creation order of the colliders
    // The copy of active that dispatch walks; a member so that its memory is reused from step to
    // step.
    std::vector<uint32_t> scratch;
    // Pair keys of colliders told not to collide. Each key is mirrored by an id in the ignored_
    // list of both colliders.
    std::unordered_set<uint64_t> ignored;
    // Colliders whose last fixture went away together with its body. They wait here because
    // SayGoodbye runs in the middle of that body's destruction; physicsStep builds them again
    // later.
    std::vector<Collider*> lostFixtures;
    // Material names already reported as missing, so that each is logged once and not for every
    // collider using it.
    std::unordered_set<std::string> reportedMaterials;
    // Set while retryPendingJoints runs, so that a build which leads back into it returns at once.
    bool retrying = false;

    // The events that anyone on the collider's object or on its body's object takes.
    unsigned wants(Collider* c) {
        SceneObject& o = c->object();
        SceneObject* bo = c->rigidBody_ ? &c->rigidBody_->object() : nullptr;
        // A collider on the same object as its body needs that object looked at once, not twice.
        if (bo == &o) bo = nullptr;
        int stamp = int(o.components().size()) + (bo ? 1000 * int(bo->components().size()) : 0);
        if (stamp != c->listenStamp_) {
            c->listenStamp_ = stamp;
            c->wants_ = objectEvents(o) | (bo ? objectEvents(*bo) : 0);
        }
        return c->wants_;
    }
    bool listens(Collider* c) { return wants(c) != 0; }
    // Goes by the event masks alone, so a disabled component still counts here. It is a cheap
    // first filter; sideTakesNow makes the exact test.
    bool anyoneTakes(const Pair& p, EventKind kind) {
        return ((wants(p.a) | wants(p.b)) & eventBit(p.trigger, int(kind))) != 0;
    }

    uint32_t acquire(uint64_t key, Collider* a, Collider* b) {
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = uint32_t(pairs.size());
            pairs.emplace_back();
        }
        Pair& p = pairs[slot];
        // A reused slot still holds the previous pair; without the reset its touching count and
        // flags would leak into the new one.
        p = Pair{};
        p.key = key;
        p.a = a;
        p.b = b;
        p.used = true;
        index.insert(key, slot);
        // Inserting at the sorted place makes events go out in order of collider ids, not in the
        // order in which Box2D happened to find the contacts.
        auto pos = std::lower_bound(active.begin(), active.end(), key,
                                    [&](uint32_t s, uint64_t k) { return pairs[s].key < k; });
        active.insert(pos, slot);
        return slot;
    }

    // Leaves the slot number in active. Both callers sweep active right afterwards, before the
    // slot can be handed out again; otherwise it could be listed twice.
    void release(uint32_t slot) {
        Pair& p = pairs[slot];
        index.erase(p.key);
        p.used = false;
        freeSlots.push_back(slot);
    }

    void capture(Pair& p, b2Contact* c) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        // Box2D decides which fixture is A, while p.a is the collider with the lower id. When the
        // two disagree, the normal is flipped and the velocities are swapped: a normal of (0, 1)
        // is stored as (0, -1).
        bool aFirst = colliderOf(fa) == p.a;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.npts = 0;
        // Sensor contacts have no manifold, so there is nothing to read for a trigger.
        if (!p.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            int n = c->GetManifold()->pointCount;
            Vec2 nab = aFirst ? Vec2{wm.normal.x, wm.normal.y} : Vec2{-wm.normal.x, -wm.normal.y};
            for (int i = 0; i < n; ++i) p.pts[i] = {{wm.points[i].x, wm.points[i].y}, nab, wm.separations[i]};
            p.npts = n;
        }
        // These are velocities of the centres of mass; what spin adds at the contact point is not
        // included.
        const b2Vec2 va = (aFirst ? fa : fb)->GetBody()->GetLinearVelocity();
        const b2Vec2 vb = (aFirst ? fb : fa)->GetBody()->GetLinearVelocity();
        p.velA = {va.x, va.y};
        p.velB = {vb.x, vb.y};
    }

    // Box2D callbacks: record only, never touch the world.
    void BeginContact(b2Contact* c) override {
        Collider* ca = colliderOf(c->GetFixtureA());
        Collider* cb = colliderOf(c->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        // A pair that nobody listens to gets no slot, which is why EndContact has to accept a
        // failed lookup.
        if (!listens(ca) && !listens(cb)) return;
        if (ca->id_ > cb->id_) std::swap(ca, cb);
        uint64_t key = pairKey(ca->id_, cb->id_);
        int found = index.find(key);
        uint32_t slot = found >= 0 ? uint32_t(found) : acquire(key, ca, cb);
        Pair& p = pairs[slot];
        // Only the first fixture contact starts the pair. If two fixtures of one collider land on
        // the same floor, touching goes to 1 and then 2, and components hear a single Begin.
        if (++p.touching == 1) {
            p.began = true;
            p.rep = c;
            // Captured here and not at the hand-out, because by then the solver has changed the
            // velocities and the speed of the impact would be lost.
            capture(p, c);
        }
    }

    // Lowers the count and nothing more; dispatch sends the End when it finds a reported pair with
    // a count of 0.
    void EndContact(b2Contact* c) override {
        Collider* ca = colliderOf(c->GetFixtureA());
        Collider* cb = colliderOf(c->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        int found = index.find(pairKey(ca->id_, cb->id_));
        if (found < 0) return;
        Pair& p = pairs[size_t(found)];
        if (p.touching > 0) --p.touching;
        // The contact may be destroyed after this callback, so the pointer must not be kept.
        if (p.rep == c) p.rep = nullptr;
    }

    // Takes the place of Box2D's default filter, so the fixtures' category and mask bits have no
    // say in contacts; layers and ignored pairs decide. Fixtures without a collider collide with
    // everything.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* ca = colliderOf(fa);
        Collider* cb = colliderOf(fb);
        if (!ca || !cb) return true;
        if (!w.settings_.layersCollide(ca->object().layer(), cb->object().layer())) return false;
        // The two list checks spare most colliders the hash lookup. ignoreCollision fills both
        // lists, so one empty list already proves that the pair is not ignored.
        if (!ca->ignored_.empty() && !cb->ignored_.empty() && ignored.count(pairKey(ca->id_, cb->id_)))
            return false;
        return true;
    }

    // Box2D calls this when a joint dies because one of its bodies was destroyed, so the Joint
    // component learns that its pointer is no longer valid.
    void SayGoodbye(b2Joint* j) override {
        if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) joint->lostJoint();
    }

    // Called when a fixture dies along with its body. The collider forgets the fixture, and is
    // queued for rebuilding once it has none left.
    void SayGoodbye(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        if (!c) return;
        std::erase(c->fixtures_, f);
        if (c->fixtures_.empty()) lostFixtures.push_back(c);
    }

    // Finds a touching fixture contact of the pair when the remembered one has ended.
    b2Contact* findTouching(const Pair& p) {
        // Box2D links a contact into the lists of both its bodies, so walking the list of one side
        // is enough.
        b2Body* body = p.a->body_;
        if (!body) return nullptr;
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching()) continue;
            Collider* x = colliderOf(c->GetFixtureA());
            Collider* y = colliderOf(c->GetFixtureB());
            if ((x == p.a && y == p.b) || (x == p.b && y == p.a)) return c;
        }
        return nullptr;
    }

    // A missing or static body counts as resting, so a box asleep on the ground is at rest. One
    // awake dynamic or kinematic body is enough to make this false.
    static bool resting(const Pair& p) {
        for (const Collider* c : {p.a, p.b})
            if (c->body_ && c->body_->GetType() != b2_staticBody && c->body_->IsAwake()) return false;
        return true;
    }

    // Builds the contact as seen from one side, so that handlers on either collider can read
    // collider and body as their own and the other fields as the opponent's.
    Contact makeContact(const Pair& p, bool sideB, bool withPoints) const {
        Contact c;
        Collider* me = sideB ? p.b : p.a;
        Collider* other = sideB ? p.a : p.b;
        c.collider = me;
        c.body = me->rigidBody_;
        c.otherCollider = other;
        c.otherObject = &other->object();
        c.otherBody = other->rigidBody_;
        Vec2 vMe = sideB ? p.velB : p.velA;
        Vec2 vOther = sideB ? p.velA : p.velB;
        c.impactVelocity = vMe;
        // The other side's velocity as seen from this one: with this side at (3, 0) and the other
        // at (-1, 0) it is (-4, 0), while impactVelocity stays (3, 0).
        c.relativeVelocity = vOther - vMe;
        c.mass = c.body ? c.body->mass() : 0;
        // Each side gets normals that point toward itself. With the floor as a and a ball on top
        // as b the stored normal is (0, 1): the ball receives (0, 1) and the floor (0, -1).
        if (withPoints)
            for (int i = 0; i < p.npts; ++i)
                c.points.push(
                    {p.pts[i].point, sideB ? p.pts[i].normal : -p.pts[i].normal, p.pts[i].separation});
        return c;
    }

    static void deliverTo(SceneObject& o, EventKind kind, bool trigger, const Contact& c, Collider& other) {
        if (o.removing()) return;
        auto& comps = o.components();
        // Fixed before the first handler, so components added by a handler do not hear this event.
        // The second test in the loop covers a list that shrinks meanwhile.
        const size_t n = comps.size();
        const unsigned bit = eventBit(trigger, int(kind));
        for (size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* comp = comps[i].get();
            // Asked before every component, because the handler just called may have removed the
            // object.
            if (o.removing()) return;
            if (!(comp->events() & bit) || comp->removing() || !comp->isActiveAndEnabled()) continue;
            if (trigger) {
                switch (kind) {
                    case EventKind::Begin:
                        comp->onTriggerBegin(other);
                        break;
                    case EventKind::Stay:
                        comp->onTriggerStay(other);
                        break;
                    case EventKind::End:
                        comp->onTriggerEnd(other);
                        break;
                }
            } else {
                switch (kind) {
                    case EventKind::Begin:
                        comp->onContactBegin(c);
                        break;
                    case EventKind::Stay:
                        comp->onContactStay(c);
                        break;
                    case EventKind::End:
                        comp->onContactEnd(c);
                        break;
                }
            }
        }
    }

    // Whether some component on the object would take the event now (deliverTo's own test).
    static bool takesNow(SceneObject& o, unsigned bit) {
        if (o.removing()) return false;
        for (const auto& comp : o.components())
            if ((comp->events() & bit) && !comp->removing() && comp->isActiveAndEnabled()) return true;
        return false;
    }

    // A side is the collider's object plus, if it is a different one, the object of its rigid
    // body. A body that is already gone is not asked.
    static bool sideTakesNow(const Pair& p, bool sideB, unsigned bit) {
        Collider* me = sideB ? p.b : p.a;
        SceneObject& o = me->object();
        if (takesNow(o, bit)) return true;
        RigidBody* rb = me->rigidBody_;
        return rb && !rb->gone_ && &rb->object() != &o && takesNow(rb->object(), bit);
    }

    void emitSide(const Pair& p, bool sideB, EventKind kind) {
        // Most pairs' events go to nobody at the moment (a switched-off controller on the car, a
        // disabled hazard): the contact is not put together for them.
        if (sideTakesNow(p, sideB, eventBit(p.trigger, int(kind)))) deliverSide(p, sideB, kind);
    }

    // One side's event, to a side just found to take it.
    void deliverSide(const Pair& p, bool sideB, EventKind kind) {
        Collider* me = sideB ? p.b : p.a;
        Collider* other = sideB ? p.a : p.b;
        // An End event carries no points, since the last captured ones belong to a contact that is
        // over.
        Contact c = makeContact(p, sideB, kind != EventKind::End);
        SceneObject& o = me->object();
        deliverTo(o, kind, p.trigger, c, *other);
        // Read after the first delivery, because handlers on the collider's object may have
        // changed or removed the body.
        RigidBody* rb = me->rigidBody_;
        if (rb && !rb->gone_ && &rb->object() != &o) deliverTo(rb->object(), kind, p.trigger, c, *other);
    }

    void emit(uint32_t slot, EventKind kind) {
        const unsigned bit = eventBit(pairs[slot].trigger, int(kind));
        // Each side is asked once before anything runs; the second side again after the first
        // side's handlers, which may have switched it on or off.
        if (sideTakesNow(pairs[slot], false, bit)) {
            Pair copy = pairs[slot];  // handlers may end contacts while we hand this one out
            deliverSide(copy, false, kind);
            emitSide(copy, true, kind);
        } else if (sideTakesNow(pairs[slot], true, bit)) {
            Pair copy = pairs[slot];
            deliverSide(copy, true, kind);
        }
    }

    // Turns the recorded state into events, at most one kind per pair and step except for the
    // short touch below. A ball that lands, lies on a trigger for two steps and leaves gives
    // Begin, Stay, Stay, End, and its slot is then freed.
    void dispatch() {
        // Handlers may remove colliders, and colliderGone then erases from active; walking a copy
        // keeps the loop valid.
        scratch.assign(active.begin(), active.end());
        for (uint32_t slot : scratch) {
            Pair& p = pairs[slot];
            if (!p.used) continue;
            bool began = p.began;
            p.began = false;
            // A pair that let go and touched again between two hand-outs is still reported, so it
            // falls through to Stay and gets no extra End and Begin.
            if (began && !p.reported) {
                // Set before the handlers run: if one of them removes a collider, colliderGone
                // sees a reported pair and can send the matching End.
                p.reported = true;
                emit(slot, EventKind::Begin);
                // Touched and let go within one step: both ends are still heard.
                if (pairs[slot].used && pairs[slot].touching == 0 && pairs[slot].reported) {
                    // Cleared before the End goes out, so that a handler removing one of the
                    // colliders does not cause a second End through colliderGone.
                    pairs[slot].reported = false;
                    emit(slot, EventKind::End);
                }
            } else if (p.reported && p.touching > 0) {
                // Bodies at rest say nothing until they move again (triggers keep reporting, so
                // that a field switched on over sleeping bodies still finds them).
                if (!p.trigger && resting(p)) continue;
                // Nobody takes stay events for most pairs (limbs in a pile): no points worked out.
                if (!anyoneTakes(p, EventKind::Stay)) continue;
                // If no touching contact turns up, the Stay goes out with the points and
                // velocities of the last capture.
                if (!p.rep) p.rep = findTouching(p);
                if (p.rep) capture(p, p.rep);
                emit(slot, EventKind::Stay);
            } else if (p.reported) {
                p.reported = false;
                emit(slot, EventKind::End);
            }
        }
        // Slots are freed after the loop, when no more handlers run. A pair must have stopped
        // touching, have had its End and have no Begin waiting.
        bool any = false;
        for (uint32_t slot : active) {
            Pair& p = pairs[slot];
            if (p.used && p.touching == 0 && !p.reported && !p.began) {
                release(slot);
                any = true;
            }
        }
        if (any) std::erase_if(active, [&](uint32_t s) { return !pairs[s].used; });
    }

    // A collider leaves: its pairs end now. When it was removed on purpose, both sides hear the end
    // while the collider still exists.
    void colliderGone(Collider* c, bool tellEnd) {
        std::vector<uint32_t> mine;
        for (uint32_t slot : active)
            if (pairs[slot].used && (pairs[slot].a == c || pairs[slot].b == c)) mine.push_back(slot);
        if (mine.empty()) return;
        // The pairs are copied and the tables fully cleaned up before any handler runs, so a
        // handler that removes another collider finds them consistent. Without tellEnd the pairs
        // vanish silently.
        std::vector<Pair> ended;
        for (uint32_t slot : mine) {
            if (pairs[slot].reported) ended.push_back(pairs[slot]);
            release(slot);
        }
        std::erase_if(active, [&](uint32_t s) { return !pairs[s].used; });
        if (!tellEnd) return;
        for (auto& p : ended) {
            emitSide(p, false, EventKind::End);
            emitSide(p, true, EventKind::End);
        }
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    const std::string& dir = scene.services().dataDir;
    if (!dir.empty()) {
        std::string path = dir + "/physics.json";
        std::error_code ec;
        // The overload with an error code reports a file system failure as false instead of
        // throwing, so an unreadable path ends up with the defaults, like a missing file.
        if (std::filesystem::exists(path, ec)) {
            auto r = loadPhysicsSettings(path);
            if (r)
                settings_ = std::move(*r.settings);
            else
                scene.services().log.error("physics settings: " + r.error + " (using the defaults)");
        }
    }
    // Created after the settings are read, because the world takes its gravity from them.
    world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y));
    world_->SetContactListener(impl_.get());
    world_->SetContactFilter(impl_.get());
    world_->SetDestructionListener(impl_.get());
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    // Forces last for a single step, so prepare has to apply them anew each time.
    world_->SetAutoClearForces(true);
    b2BodyDef def;
    def.type = b2_staticBody;
    // A static body at the origin with no fixture, so nothing can collide with it.
    ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    // Components have let go of their Box2D objects in onRemove; the world frees whatever is left.
    world_->SetDestructionListener(nullptr);
    // Impl serves as all three listeners; once unhooked, no callback can reach it while the
    // members are being destroyed.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Log& PhysicsWorld::log() const {
    return scene_.services().log;
}

void PhysicsWorld::applySettings(PhysicsSettings s) {
    settings_ = std::move(s);
    world_->SetGravity(b2Vec2(settings_.gravity.x, settings_.gravity.y));
    // The new settings may lack other materials, so names reported before may be reported again.
    impl_->reportedMaterials.clear();
}

Vec2 PhysicsWorld::gravity() const {
    return settings_.gravity;
}

void PhysicsWorld::setGravity(Vec2 g) {
    // A bad value is refused and the old gravity stays in force, as a NaN here would spread to
    // every dynamic body that gravity acts on.
    if (!finite(g)) {
        log().error("physics: gravity must be finite");
        return;
    }
    settings_.gravity = g;
    world_->SetGravity(b2Vec2(g.x, g.y));
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    settings_.setLayersCollide(a, b, collide);
    // Existing contacts between those layers are looked at again at the next step.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider* c = colliderOf(f);
            // One fixture on either layer is enough to have its contacts filtered again, so both
            // layers are checked.
            if (c && (c->object().layer() == a || c->object().layer() == b)) f->Refilter();
        }
}

// Looks up the collider's own material name, or the default name if it has none, and falls back to
// fixed values. If fifty colliders name a missing "ice", one error is logged; a missing default
// material is not logged at all.
const PhysicsMaterial& PhysicsWorld::materialFor(const Collider& c) {
    static const PhysicsMaterial kFallback{"", 0.4f, 0};
    const std::string& name =
        c.sharedMaterial().name.empty() ? settings_.defaultMaterial : c.sharedMaterial().name;
    if (const PhysicsMaterial* m = settings_.material(name)) return *m;
    if (!c.sharedMaterial().name.empty() && impl_->reportedMaterials.insert(name).second)
        log().error("physics: no material \"" + name + "\" in the physics settings (collider on \"" +
                    c.object().path() + "\"); using friction 0.4, bounciness 0");
    return kFallback;
}

// Counts tracked pairs, so touching colliders that nobody listens to are not in the number.
size_t PhysicsWorld::touchingPairCount() const {
    size_t n = 0;
    for (uint32_t s : impl_->active)
        if (impl_->pairs[s].touching > 0) ++n;
    return n;
}

void PhysicsWorld::addBody(RigidBody* b) {
    // Breaks ties between bodies of equal depth when they are sorted. Colliders draw their ids
    // from the same counter.
    b->serial_ = nextSerial_++;
    bodies_.push_back(b);
    bodiesSorted_ = false;
}

void PhysicsWorld::removeBody(RigidBody* b) {
    std::erase(bodies_, b);
    // finish reads the ancestor's wrote_ flag, so no other body may keep a pointer to the one
    // leaving.
    for (RigidBody* o : bodies_)
        if (o->ancestor_ == b) o->ancestor_ = nullptr;
}

void PhysicsWorld::addCollider(Collider* c) {
    // The id is given once and kept, so a collider that is registered again keeps its place in the
    // event order and its ignored pairs still match.
    if (c->id_ == 0) c->id_ = nextSerial_++;
    c->world_ = this;
}

void PhysicsWorld::removeCollider(Collider* c) {
    // Both sides hear the End if the collider or its object is being removed. In other cases, such
    // as switching it off, the pairs are dropped without an event.
    impl_->colliderGone(c, c->removing() || c->object().removing());
    for (uint32_t other : c->ignored_) impl_->ignored.erase(pairKey(c->id_, other));
    c->ignored_.clear();
    std::erase(staticColliders_, c);
    std::erase(impl_->lostFixtures, c);
}

void PhysicsWorld::addPendingJoint(Joint* j) {
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) == pendingJoints_.end())
        pendingJoints_.push_back(j);
    j->pending_ = true;
}

// Takes the joint out of both queues so that neither keeps a pointer to it. Also used by
// retryPendingJoints once a joint has been built. The flag saves searching the motor queue for
// joints that are not in it.
void PhysicsWorld::removeJoint(Joint* j) {
    std::erase(pendingJoints_, j);
    j->pending_ = false;
    if (j->motorQueued_) {
        std::erase(motorQueue_, j);
        j->motorQueued_ = false;
    }
}

void PhysicsWorld::retryPendingJoints() {
    if (pendingJoints_.empty() || impl_->retrying) return;
    impl_->retrying = true;
    // Works on a copy, because a successful build takes the joint out of pendingJoints_ during the
    // loop.
    std::vector<Joint*> list = pendingJoints_;
    for (Joint* j : list) {
        // Building an earlier joint may have removed this one, so it must be found in the live
        // list before its pointer is used.
        if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) == pendingJoints_.end()) continue;
        if (!j->isActiveAndEnabled()) continue;
        if (j->tryBuild()) removeJoint(j);
    }
    impl_->retrying = false;
}

// Checks the built, active colliders from this object down and rebuilds those whose nearest rigid
// body is no longer the one they are attached to.
void PhysicsWorld::reattachUnder(SceneObject& o) {
    o.visit(
        [&](SceneObject& x) {
            if (!x.activeInHierarchy()) return false;
            for (auto& comp : x.components()) {
                auto* c = dynamic_cast<Collider*>(comp.get());
                if (!c || !c->built_ || !c->isActiveAndEnabled()) continue;
                // Searches from the collider's own object upward and takes the first body that is
                // not gone. If an arm hangs under a torso under a car and the torso's body goes,
                // the arm's collider moves to the car's body; with no body left it gets none.
                RigidBody* want = nullptr;
                for (SceneObject* p = &x; p && !want; p = p->parent())
                    for (auto& pc : p->components())
                        if (auto* rb = dynamic_cast<RigidBody*>(pc.get()); rb && !rb->gone_) {
                            want = rb;
                            break;
                        }
                if (want != c->rigidBody_) c->build();
            }
            return true;
        },
        false);
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask) const {
    std::vector<Collider*> out;
    overlapCircle(center, radius, out, layerMask);
    return out;
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                                 uint32_t layerMask) const {
    // Emptied before the input is checked, so a bad centre or a radius of zero gives an empty
    // result and not the previous one.
    out.clear();
    if (!finite(center) || !std::isfinite(radius) || radius <= 0) return;
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        uint32_t mask = 0;
        std::vector<Collider*>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            // Layer n answers to bit n: a mask of 0b1001 takes layers 0 and 3. Returning true
            // tells Box2D to go on with the query.
            if (!c || !((mask >> c->object().layer()) & 1u)) return true;
            // A collider with several fixtures is reported several times but listed once.
            if (std::find(out->begin(), out->end(), c) != out->end()) return true;
            const b2Shape* s = f->GetShape();
            // The query compares bounding boxes alone, so every child shape is tested against the
            // real circle. A chain shape has one child per edge.
            for (int32 i = 0; i < s->GetChildCount(); ++i)
                if (b2TestOverlap(&circle, 0, s, i, xf, f->GetBody()->GetTransform())) {
                    out->push_back(c);
                    break;
                }
            return true;
        }
    } q;
    q.circle.m_radius = radius;
    q.xf.Set(b2Vec2(center.x, center.y), 0);
    q.mask = layerMask;
    q.out = &out;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    world_->QueryAABB(&q, box);
    // Box2D reports in the order of its internal tree; sorting by id makes the result independent
    // of that.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
}

void PhysicsWorld::ignoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    // The pair key needs ids, and a collider may be told to ignore another before it has been
    // registered; this gives it one.
    addCollider(a);
    addCollider(b);
    uint64_t key = pairKey(a->id_, b->id_);
    if (ignore) {
        // Asking for what is already so changes nothing and skips the refresh below.
        if (!impl_->ignored.insert(key).second) return;
        // Both lists and the set change together: ShouldCollide trusts an empty list, and
        // removeCollider finds the keys to erase through it.
        a->ignored_.push_back(b->id_);
        b->ignored_.push_back(a->id_);
    } else {
        if (!impl_->ignored.erase(key)) return;
        std::erase(a->ignored_, b->id_);
        std::erase(b->ignored_, a->id_);
    }
    a->refreshFilter();
    b->refreshFilter();
}

bool PhysicsWorld::isIgnoring(const Collider* a, const Collider* b) const {
    // An id of 0 means the collider was never registered, so no ignored pair can exist for it.
    if (!a || !b || a->id_ == 0 || b->id_ == 0) return false;
    return impl_->ignored.count(pairKey(a->id_, b->id_)) > 0;
}

// A body whose object code moved (or whose ancestor it moved) jumps to the object's pose.
void PhysicsWorld::syncMoved(RigidBody* b) {
    SceneObject& o = b->object();
    // Noted before the checks, so that one bad move is handled once and not again every step.
    b->seenMoves_ = o.codeMoves();
    Vec3 p = o.position();
    float r = o.rotation();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
        b->takeOut("its object was moved to a position that is not a finite number");
        return;
    }
    // Objects keep degrees and Box2D radians: 90 becomes about 1.571. The same pose goes into the
    // last-pose fields, so that finish has nothing to write back if the step leaves the body
    // there.
    b->body_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    b->body_->SetAwake(true);
    b->lastX_ = p.x;
    b->lastY_ = p.y;
    b->lastAngle_ = r * kDeg2Rad;
    // The move may have come with a new parent, so depth and nearest body above are worked out
    // again. A changed depth only marks the list; physicsStep sorts before it gets here, so the
    // new order counts from the next step.
    int depth = 0;
    for (SceneObject* q = o.parent(); q; q = q->parent()) ++depth;
    if (depth != b->depth_) {
        b->depth_ = depth;
        bodiesSorted_ = false;
    }
    b->ancestor_ = nullptr;
    for (SceneObject* q = o.parent(); q && !b->ancestor_; q = q->parent())
        if (auto* rb = q->get<RigidBody>(); rb && rb->body_ && !rb->gone_) b->ancestor_ = rb;
    if (b->constraint_) b->rebuildConstraint();
}

void PhysicsWorld::syncMovedStatics() {
    for (Collider* c : staticColliders_) {
        if (!c->ownStatic_) continue;
        SceneObject& o = c->object();
        if (o.codeMoves() == c->seenMoves_) continue;
        // Marked as seen even if the position turns out bad, so the error is logged once per move
        // and not every step.
        c->seenMoves_ = o.codeMoves();
        Vec3 p = o.position();
        float r = o.rotation();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
            log().error(
                "physics: \"" + o.path() +
                "\" was moved to a position that is not a finite number; its collider stays where it was");
            continue;
        }
        c->ownStatic_->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
    }
}

// Forces and move targets for this step; bodies whose numbers have gone bad are taken out before
// Box2D sees them.
void PhysicsWorld::prepare(RigidBody* b, float dt) {
    b2Body* body = b->body_;
    // Relies on dt being above zero and finite, which physicsStep checks before anything else.
    const float inv = 1.0f / dt;
    b->pushSpeed_ = 0;
    if (b->hasForce_) {
        b->hasForce_ = false;
        // Forces beyond 1e30 are refused although finite: a float ends near 3.4e38, and the step
        // goes on multiplying.
        if (!finite(b->force_) || !std::isfinite(b->torque_) || std::fabs(b->force_.x) > 1e30f ||
            std::fabs(b->force_.y) > 1e30f || std::fabs(b->torque_) > 1e30f) {
            b->force_ = {};
            b->torque_ = 0;
            b->takeOut("a force on it is not a finite number");
            return;
        }
        // Kinematic and static bodies do not answer to forces; what was gathered for them is
        // dropped below.
        if (b->type_ == BodyType::Dynamic) {
            body->ApplyForceToCenter(b2Vec2(b->force_.x, b->force_.y), true);
            if (b->torque_ != 0) body->ApplyTorque(b->torque_, true);
            const float m = body->GetMass(), i = body->GetInertia();
            // The most speed this step's push can add, for couldPassThrough. With dt 0.02, a force
            // of 100 on a mass of 2 gives 0.02 * 50 = 1; the torque part is the angular
            // acceleration times reach_. Zero mass or inertia adds nothing.
            b->pushSpeed_ = dt * ((m > 0 ? b->force_.length() / m : 0) +
                                  (i > 0 ? std::fabs(b->torque_) / i * b->reach_ : 0));
        }
        b->force_ = {};
        b->torque_ = 0;
    }
    // A move target is reached by lending the body the velocity that covers the distance in one
    // step, so it still pushes what is in its way. finish then gives back the old velocity.
    if (b->hasMoveTarget_ || b->hasRotTarget_) {
        b2Vec2 v = body->GetLinearVelocity();
        b->savedVelocity_ = {v.x, v.y};
        b->savedAngular_ = body->GetAngularVelocity();
        b2Vec2 pos = body->GetPosition();
        float ang = body->GetAngle();
        Vec2 nv{v.x, v.y};
        float nw = b->savedAngular_;
        bool teleport = false;
        Vec2 tp{pos.x, pos.y};
        float ta = ang;
        if (b->hasMoveTarget_) {
            Vec2 d{b->moveTarget_.x - pos.x, b->moveTarget_.y - pos.y};
            // Box2D caps a step's travel; a longer move is a teleport.
            if (d.sqrLength() > 1.9f * 1.9f) {
                teleport = true;
                tp = b->moveTarget_;
            } else {
                nv = d * inv;
                // With dt 0.02, damping 1, gravity -10 and 0.1 to climb, the wanted speed is 5 and
                // nv.y becomes 5 * 1.02 + 0.2 = 5.3. Box2D turns that into (5.3 - 0.2) / 1.02 = 5,
                // which lands on the target.
                if (b->type_ == BodyType::Dynamic) {
                    // Box2D adds gravity and then damps before it moves the body: allow for both.
                    nv = nv * (1 + dt * body->GetLinearDamping()) -
                         settings_.gravity * (dt * body->GetGravityScale());
                }
            }
        }
        if (b->hasRotTarget_) {
            float d = b->rotTarget_ * kDeg2Rad - ang;
            // 0.45 pi is 81 degrees, just under the quarter turn at which Box2D caps a step's
            // rotation. A turn of 60 degrees becomes a spin, one of 90 a jump.
            if (std::fabs(d) > 0.45f * b2_pi) {
                teleport = true;
                ta = b->rotTarget_ * kDeg2Rad;
            } else {
                nw = d * inv;
                if (b->type_ == BodyType::Dynamic) nw *= 1 + dt * body->GetAngularDamping();
            }
        }
        // The part that does not jump keeps its current value here: with a far move and a small
        // turn the position is set at once, while the angle is still reached by spinning.
        if (teleport) body->SetTransform(b2Vec2(tp.x, tp.y), ta);
        body->SetLinearVelocity(b2Vec2(nv.x, nv.y));
        body->SetAngularVelocity(nw);
        body->SetAwake(true);
        // Storing the difference keeps what collisions do during the step. At speed 1 with a lent
        // 5 this is -4: an undisturbed body ends at 5 - 4 = 1, and one that lost 2 to a hit ends
        // at 3 - 4 = -1. After a jump nv is the old velocity, so nothing is added.
        b->savedVelocity_ = b->savedVelocity_ - Vec2{nv.x, nv.y};  // what to add back after the step
        b->savedAngular_ = b->savedAngular_ - nw;
    }
    // Checked last, so that it also catches bad values set by code or by the move target above.
    b2Vec2 v = body->GetLinearVelocity();
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(body->GetAngularVelocity()))
        b->takeOut("its velocity is not a finite number");
}

// After the step: finish move targets, check the numbers, write the pose to the object (bodies are
// in parent-first order, so a child is placed against its parent's new pose).
void PhysicsWorld::finish(RigidBody* b) {
    // Cleared before any early return, because bodies further down read this flag to learn whether
    // their ancestor moved in this step.
    b->wrote_ = false;
    b2Body* body = b->body_;
    if (!body || b->takenOut_ || !body->IsEnabled() || b->type_ == BodyType::Static) return;
    if (b->hasMoveTarget_ || b->hasRotTarget_) {
        b2Vec2 v = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(v.x + b->savedVelocity_.x, v.y + b->savedVelocity_.y));
        body->SetAngularVelocity(body->GetAngularVelocity() + b->savedAngular_);
        b->hasMoveTarget_ = b->hasRotTarget_ = false;
    }
    const bool parentMoved = b->ancestor_ && b->ancestor_->wrote_;
    // A kinematic body at rest below a body that moved is carried along, keeping its place against
    // it, as if code had moved it there (a runner's frozen parts go where its root runs).
    if (parentMoved && b->type_ == BodyType::Kinematic && body->GetLinearVelocity() == b2Vec2_zero &&
        body->GetAngularVelocity() == 0) {
        // The ancestor's new pose is already written, so the object's world position here includes
        // it.
        const Vec3 p = b->object().position();
        const float r = b->object().rotation() * kDeg2Rad;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)) {
            body->SetTransform(b2Vec2(p.x, p.y), r);
            b->lastX_ = p.x;
            b->lastY_ = p.y;
            b->lastAngle_ = r;
            b->poseWritten_ = true;
            b->wrote_ = true;
            return;
        }
    }
    const b2Transform& xf = body->GetTransform();
    const float angle = body->GetAngle();
    // A body that did not move is left alone, which saves the write for sleeping ones. If the
    // ancestor moved, the pose must be written even when unchanged, or the object would be dragged
    // along with its parent.
    if (!parentMoved && b->poseWritten_ && xf.p.x == b->lastX_ && xf.p.y == b->lastY_ &&
        angle == b->lastAngle_)
        return;
    b2Vec2 v = body->GetLinearVelocity();
    if (!std::isfinite(xf.p.x) || !std::isfinite(xf.p.y) || !std::isfinite(angle) || !std::isfinite(v.x) ||
        !std::isfinite(v.y) || !std::isfinite(body->GetAngularVelocity())) {
        b->takeOut("its position or velocity stopped being a finite number");
        return;
    }
    b->object().setWorldPoseFromPhysics(Vec2{xf.p.x, xf.p.y}, angle * kRad2Deg);
    b->lastX_ = xf.p.x;
    b->lastY_ = xf.p.y;
    b->lastAngle_ = angle;
    b->poseWritten_ = true;
    b->wrote_ = true;
}

// The bodies' components, objects and Box2D bodies lie all over the heap, and a step over a crowd
// otherwise waits on memory for each of them in turn: ask for the ones a few places ahead early.
void PhysicsWorld::prefetchAhead(size_t i) const {
    // Works in two stages: the component is fetched eight places ahead, and four places ahead it
    // is read to find the Box2D body and the object. At i = 0 bodies_[8] is requested, and at i =
    // 4 its fields can be read without a long wait.
    if (i + 8 < bodies_.size()) __builtin_prefetch(bodies_[i + 8]);
    if (i + 4 < bodies_.size()) {
        const RigidBody* b = bodies_[i + 4];
        if (b->body_) __builtin_prefetch(b->body_);
        b->object().prefetchPose();
    }
}

// Whether this step could carry the body more than a tenth of its thinnest shape: the speed it has,
// what gravity and this step's force add, and how fast turning carries its far edge (not a disc's
// rim about its own middle: a spinning wheel sweeps nothing). Half would be enough not
// to pass through anything; a tenth keeps fast landings from sinking visibly into the ground.
bool PhysicsWorld::couldPassThrough(RigidBody* b, float dt) const {
    const b2Body* body = b->body_;
    // Set by prepare, which therefore has to run for this body first.
    const float push = b->pushSpeed_;
    if (!body || !body->IsEnabled() || !body->IsAwake() || body->GetType() == b2_staticBody || b->thinnest_ <= 0)
        return false;
    const b2Vec2 v = body->GetLinearVelocity();
    const float g = body->GetType() == b2_dynamicBody
                        ? std::fabs(body->GetGravityScale()) * settings_.gravity.length() * dt
                        : 0.0f;
    const float speed = v.Length() + std::fabs(body->GetAngularVelocity()) * b->turnReach_ + g + push;
    // With a thinnest part of 0.5 the limit is 0.05 a step; at dt 0.02 anything faster than 2.5
    // turns the swept pass on.
    return speed * dt > 0.1f * b->thinnest_;
}

// The order matters: joints and motors first, then moves made by code, then forces and targets,
// then Box2D, then poses, and events last, so that handlers see objects where this step has put
// them.
void PhysicsWorld::physicsStep(float dt) {
    // Written as a negation so that a NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++steps_;
    retryPendingJoints();
    for (Joint* j : motorQueue_) {
        j->motorQueued_ = false;
        if (j->joint_) j->applyMotor();
    }
    motorQueue_.clear();
    if (!bodiesSorted_) {
        // Parents come before children, and bodies of equal depth go by serial number. No two
        // bodies tie completely, so the order does not depend on how the list was arranged before.
        std::stable_sort(bodies_.begin(), bodies_.end(), [](RigidBody* a, RigidBody* b) {
            return a->depth_ < b->depth_ || (a->depth_ == b->depth_ && a->serial_ < b->serial_);
        });
        bodiesSorted_ = true;
    }
    syncMovedStatics();
    bool swept = false;
    const size_t nb = bodies_.size();
    for (size_t i = 0; i < nb; ++i) {
        prefetchAhead(i);
        RigidBody* b = bodies_[i];
        if (!b->body_ || b->takenOut_) continue;
        // Comes before prepare, which measures move targets from the body's position and would
        // otherwise start from the old one.
        if (b->object().codeMoves() != b->seenMoves_) {
            syncMoved(b);
            if (b->takenOut_) continue;
        }
        if (b->body_->IsEnabled()) prepare(b, dt);
        // One fast body is enough, so the test is skipped for the rest once it has been met.
        if (!swept && !b->takenOut_) swept = couldPassThrough(b, dt);
    }
    // Box2D's swept pass walks every contact once for each time-of-impact it finds, and in a pile
    // resting bodies pressed into the ground find one every step: it runs only on steps where some
    // body moves far enough to sink into or pass through something.
    world_->SetContinuousPhysics(swept);
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    for (size_t i = 0; i < nb; ++i) {
        prefetchAhead(i);
        finish(bodies_[i]);
    }
    sleepStillGroups(dt);
    impl_->dispatch();
    // Done after the hand-out, so colliders that lost their fixtures because a handler destroyed a
    // body are rebuilt in this same step.
    if (!impl_->lostFixtures.empty()) {
        std::vector<Collider*> lost;
        lost.swap(impl_->lostFixtures);
        for (Collider* c : lost)
            if (c->isActiveAndEnabled() && !c->removing()) c->build();
    }
}

}  // namespace wl
