/*
 * Turns JSON text into objects and components in a Scene, for whole scene files as well as for
 * templates. The loader reads and parses the text, then a FileBuild creates the tree detached from
 * the scene, queues its "#" references and resolves them once the objects exist. Only a tree
 * without errors is attached; otherwise it is destroyed and the first error is passed up as text.
 * FileBuild is also the BindContext handed to the field readers, so their errors, references and
 * template lookups come back to it. A template loaded by path is cached, and gets one trial build
 * in a scratch scene before it is handed out. While it lives, the loader is registered in Services
 * as the spawner through which templates are instantiated.
 */
#include "content/content_loader.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

namespace {

std::string where(const std::string& file, const JsonValue& at) {
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

// A parsed file as a template, or null with the parse error as file:line:column.
std::shared_ptr<TemplateData> parseFile(std::string_view text, const std::string& file, std::string path,
                                        std::string& error) {
    // A parse failure leaves no JsonValue to point at, so the position comes from JsonError
    // instead of where().
    JsonError je;
    auto doc = parseJson(text, je);
    if (!doc) {
        error = file + ":" + std::to_string(je.line) + ":" + std::to_string(je.column) + ": " + je.message;
        return nullptr;
    }
    auto t = std::make_shared<TemplateData>();
    t->file = file;
    t->path = std::move(path);
    t->root = std::move(*doc);
    return t;
}

// The complete set of members an object may have; anything else is an error, so a misspelt key
// can't be silently ignored. The message in build() repeats this list and has to change with it.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "template", "fields"};

}  // namespace

// Builds the objects of one file (a scene or a template) detached from the scene, binds their fields,
// then resolves the file's references. The first error wins and is reported with file:line:column.
class ContentLoader::FileBuild : public BindContext {
public:
    // One FileBuild serves one file. isScene selects how find() looks up names, and depth is 0 for
    // the file being loaded and one more for each level of template nested in it.
    FileBuild(ContentLoader& loader, Scene& scene, std::string file, bool isScene, int depth)
        : loader_(loader), scene_(scene), file_(std::move(file)), isScene_(isScene), depth_(depth) {}

    // Empty means no error so far. The build steps test it to stop early, and callers must look at
    // it even when build() returned an object.
    std::string err;
    // Neither tops nor root is freed by FileBuild itself: whoever started the build attaches them
    // on success or destroys them on error.
    std::vector<SceneObject*> tops;  // scene files
    SceneObject* root = nullptr;     // template files

    // Later errors are dropped, because they are often only consequences of the first.
    void error(const JsonValue& at, const std::string& message) override {
        if (err.empty()) err = where(file_, at) + message;
    }
    // The target may come later in the file than the reference, so only the text, its position and
    // the bind callback are kept here until resolve().
    void deferRef(const JsonValue& at, std::function<std::string(SceneObject&, std::string_view)> bind) override {
        refs_.push_back(Pending{at.line, at.column, at.string, std::move(bind)});
    }
    // A failure is reported at the place of the reference with the loader's own message behind it,
    // so the text names both the referring file and the template's file.
    TemplateRef loadTemplate(const JsonValue& at, std::string_view path) override {
        std::string e;
        auto data = loader_.loadTemplate(path, e);
        if (!data) {
            error(at, e);
            return {};
        }
        return TemplateRef{std::string(path), data};
    }
    // With no lookup function installed in the services, any name is accepted; the same holds for
    // clips and materials below.
    bool spriteExists(std::string_view n) override {
        auto& f = scene_.services().assets.sprite;
        return !f || f(n);
    }
    bool clipExists(std::string_view n) override {
        auto& f = scene_.services().assets.clip;
        return !f || f(n);
    }
    bool materialExists(std::string_view n) override {
        auto& f = scene_.services().assets.material;
        return !f || f(n);
    }

    // Creates one object with its components and children, recursively. Null means nothing was
    // created. An error in the header, components, children or overrides still returns the object,
    // with err set, so that the caller can destroy it.
    SceneObject* build(const JsonValue& o, SceneObject* parent) {
        if (!err.empty()) return nullptr;
        if (!o.isObject()) {
            error(o, std::string("expected an object description {\"name\": ...}, found ") + o.typeName());
            return nullptr;
        }
        for (auto& [key, value] : o.object) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || key == k;
            if (!known) {
                error(value, "unknown member \"" + key +
                                 "\" of an object (expected name, tag, layer, active, position, rotation, scale, "
                                 "components, children, template, fields)");
                return nullptr;
            }
        }
        // An instance starts as a finished copy of the template, so the header, components,
        // children and overrides below are applied on top of it. A plain object has no such base
        // and must bring a name.
        SceneObject* obj = nullptr;
        const JsonValue* tmpl = o.find("template");
        if (tmpl) {
            obj = buildInstance(*tmpl);
            if (!obj) return nullptr;
        } else {
            const JsonValue* name = o.find("name");
            if (!name || !name->isString()) {
                error(name ? *name : o, "an object needs a \"name\" string");
                return nullptr;
            }
            obj = scene_.createDetached(name->string);
        }
        // Linked to the parent before anything else can fail, so destroying the top object on an
        // error also takes this one along.
        if (parent) obj->setParent(parent, false);
        applyHeader(o, *obj);
        if (const JsonValue* comps = o.find("components")) {
            if (!comps->isArray()) error(*comps, "\"components\" must be an array");
            else
                for (auto& c : comps->array) addComponent(c, *obj);
        }
        if (const JsonValue* kids = o.find("children")) {
            if (!kids->isArray()) error(*kids, "\"children\" must be an array");
            else
                for (auto& k : kids->array) build(k, obj);
        }
        // Done last, so override paths can also reach children and components that this instance
        // added above.
        if (const JsonValue* fields = o.find("fields")) {
            if (!tmpl) error(*fields, "\"fields\" overrides only apply to a \"template\" instance");
            else applyOverrides(*fields, *obj);
        }
        return obj;
    }

    // Runs once the whole file is built, so forward references work. The first reference that
    // can't be found or bound ends it.
    void resolve() {
        for (auto& p : refs_) {
            if (!err.empty()) return;
            // Only the position was kept from the original value, which is all error() needs.
            JsonValue at;
            at.line = p.line;
            at.column = p.column;
            // Relies on the queued text starting with '#'. "#A/B:Body" gives path "A/B" and type
            // "Body"; "#A/B" leaves the type empty, and the bind callback receives it that way.
            std::string_view text = std::string_view(p.text).substr(1);  // after '#'
            std::string_view path = text, type;
            if (size_t colon = text.find(':'); colon != std::string_view::npos) {
                path = text.substr(0, colon);
                type = text.substr(colon + 1);
            }
            SceneObject* target = find(path);
            if (!target) {
                error(at, "no object \"" + std::string(path) + "\" in this file for reference \"" + p.text + "\"");
                return;
            }
            std::string e = p.bind(*target, type);
            if (!e.empty()) error(at, e + " (reference \"" + p.text + "\")");
        }
    }

private:
    struct Pending {
        int line, column;
        std::string text;
        std::function<std::string(SceneObject&, std::string_view)> bind;
    };

    // In a template an empty path is the root and other paths start below it. In a scene the first
    // segment names a top-level object, so an empty path finds nothing.
    SceneObject* find(std::string_view path) {
        if (!isScene_) {
            if (path.empty()) return root;
            return root ? root->findChild(path) : nullptr;
        }
        if (path.empty()) return nullptr;
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        // Top-level names may repeat. For "A" the first match wins, but for "A/B" the search goes
        // on to the next "A" if this one has no child "B".
        for (auto* t : tops) {
            if (t->name() != first) continue;
            if (slash == std::string_view::npos) return t;
            if (auto* o = t->findChild(path.substr(slash + 1))) return o;
        }
        return nullptr;
    }

    // Builds a nested template with a FileBuild of its own, so that "#" references written in the
    // template resolve inside it. They are bound before the outer file renames or overrides
    // anything, so renaming an object in the instance can't break them.
    SceneObject* buildInstance(const JsonValue& tmpl) {
        if (!tmpl.isString() || tmpl.string.size() < 2 || tmpl.string[0] != '@') {
            error(tmpl, "expected a template \"@templates/...\"");
            return nullptr;
        }
        // Stops endless recursion. A template under check is already in the cache, so one that
        // contains itself would be found and built again and again; depths 0 to 24 may include
        // another template, and the attempt at depth 25 fails here.
        if (depth_ > 24) {
            error(tmpl, "templates include each other too deeply (a template that contains itself?)");
            return nullptr;
        }
        TemplateRef t = loadTemplate(tmpl, std::string_view(tmpl.string).substr(1));
        if (!t) return nullptr;
        FileBuild inner(loader_, scene_, t.data->file, false, depth_ + 1);
        inner.root = inner.build(t.data->root, nullptr);
        if (inner.err.empty()) inner.resolve();
        // The inner tree has no parent yet, so nobody else would destroy it. The inner message
        // already carries its own file position and is appended to the position of the reference
        // here.
        if (!inner.err.empty()) {
            if (inner.root) scene_.destroyDetached(inner.root);
            if (err.empty()) err = where(file_, tmpl) + "in template \"" + tmpl.string + "\": " + inner.err;
            return nullptr;
        }
        return inner.root;
    }

    // Sets only the members that are present, so an instance keeps the template's values for the
    // rest. It also serves overrides of objects inside an instance.
    void applyHeader(const JsonValue& o, SceneObject& obj) {
        if (const JsonValue* v = o.find("name")) {
            if (!v->isString()) error(*v, "\"name\" must be a string");
            else obj.setName(v->string);
        }
        if (const JsonValue* v = o.find("tag")) {
            if (!v->isString()) error(*v, "\"tag\" must be a string");
            else obj.setTag(v->string);
        }
        if (const JsonValue* v = o.find("layer")) {
            // The whole-number and range tests come first, so the cast to int below is exact.
            if (!v->isNumber() || !v->integral || v->number < 0 || v->number > 31)
                error(*v, "\"layer\" must be a whole number from 0 to 31");
            else obj.setLayer(int(v->number));
        }
        if (const JsonValue* v = o.find("active")) {
            if (!v->isBool()) error(*v, "\"active\" must be true or false");
            else obj.setActive(v->boolean);
        }
        if (const JsonValue* v = o.find("position")) {
            Vec3 p;
            // The codec gets this FileBuild as its context; if the read fails, the object keeps
            // its previous position.
            if (FieldCodec<Vec3>::read(p, *v, *this)) obj.setLocalPosition(p);
        }
        if (const JsonValue* v = o.find("rotation")) {
            float r = 0;
            if (FieldCodec<float>::read(r, *v, *this)) obj.setLocalRotation(r);
        }
        if (const JsonValue* v = o.find("scale")) {
            // Preset to 1 so that a missing third number leaves z unscaled: [2, 3] gives {2, 3,
            // 1}.
            float s[3] = {1, 1, 1};
            if (readFloats(s, 2, 3, *v, *this, "a scale [sx, sy(, sz)]")) obj.setLocalScale({s[0], s[1], s[2]});
        }
    }

    void addComponent(const JsonValue& c, SceneObject& obj) {
        if (!err.empty()) return;
        if (!c.isObject()) {
            error(c, "expected a component {\"type\": ...}");
            return;
        }
        const JsonValue* type = c.find("type");
        if (!type || !type->isString()) {
            error(type ? *type : c, "a component needs a \"type\" string");
            return;
        }
        const TypeInfo* ti = scene_.services().types.find(type->string);
        if (!ti) {
            error(*type, "unknown component type \"" + type->string + "\"");
            return;
        }
        // The component belongs to the object before its fields are read, so a bad field leaves
        // nothing extra to free: it goes away with the object.
        Component* comp = obj.addComponent(ti->create());
        readFields(c, *ti, *comp, true);
    }

    // Shared by new components and overrides. skipType is true for a component description, where
    // "type" has already been used to choose the class; in an override "type" gets no special
    // treatment and is looked up like any other field name.
    void readFields(const JsonValue& c, const TypeInfo& ti, Component& comp, bool skipType) {
        for (auto& [key, value] : c.object) {
            if (!err.empty()) return;
            if (skipType && key == "type") continue;
            // "enabled" is handled before the type's field table, so it works for components of
            // any type and a field of that name would not be reached.
            if (key == "enabled") {
                if (!value.isBool()) error(value, "\"enabled\" must be true or false");
                else comp.setEnabled(value.boolean);
                continue;
            }
            const FieldInfo* f = ti.field(key);
            if (!f) {
                std::string known;
                for (auto& fi : ti.fields) known += (known.empty() ? "" : ", ") + fi.name;
                error(value, "unknown field \"" + key + "\" of " + ti.name +
                                 (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
                return;
            }
            // A reader may already have reported something more exact through the context; the
            // general message is the fallback when it only returned false.
            if (!f->read(comp, value, *this) && err.empty())
                error(value, "field \"" + key + "\" of " + ti.name + " expects " + f->kind);
        }
    }

    // Keys without a colon change an object's own header values, keys with one change a
    // component's fields. References in these values are queued in this FileBuild, so they resolve
    // against the file that wrote the override, not against the template.
    void applyOverrides(const JsonValue& fields, SceneObject& obj) {
        if (!fields.isObject()) {
            error(fields, "\"fields\" must map \"Path:Type\" to field values");
            return;
        }
        for (auto& [key, value] : fields.object) {
            if (!err.empty()) return;
            size_t colon = key.rfind(':');
            if (colon == std::string::npos) {
                // "Path/In/Template": the object's own name, tag, layer, active flag and transform.
                SceneObject* target = key.empty() ? &obj : obj.findChild(key);
                if (!target) {
                    error(value, "no object \"" + key + "\" in this template instance");
                    return;
                }
                if (!value.isObject()) {
                    error(value, "expected object values {\"position\": ..., \"rotation\": ..., \"active\": ...}");
                    return;
                }
                // Checked against a shorter list than kObjectKeys: components, children and nested
                // templates can't be given through an override, and applyHeader() would skip them
                // without a word.
                for (auto& [k, v] : value.object) {
                    static const char* const allowed[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};
                    bool ok = false;
                    for (const char* a : allowed) ok = ok || k == a;
                    if (!ok) {
                        error(v, "an object override takes name, tag, layer, active, position, rotation, scale; not \"" +
                                     k + "\"");
                        return;
                    }
                }
                applyHeader(value, *target);
                continue;
            }
            // Split at the last colon: "Arm/Hand:Body" gives path "Arm/Hand" and type "Body",
            // while ":Body" gives an empty path, which means the instance's root.
            std::string path = key.substr(0, colon), type = key.substr(colon + 1);
            SceneObject* target = path.empty() ? &obj : obj.findChild(path);
            if (!target) {
                error(value, "no object \"" + path + "\" in this template instance");
                return;
            }
            Component* comp = nullptr;
            // If the object has several components of this type, the override goes to the first.
            for (auto& c : target->components())
                if (type == c->typeName()) {
                    comp = c.get();
                    break;
                }
            const TypeInfo* ti = scene_.services().types.find(type);
            if (!comp || !ti) {
                error(value, "object \"" + target->path() + "\" has no component " + type);
                return;
            }
            if (!value.isObject()) {
                error(value, "expected field values {\"field\": value}");
                return;
            }
            readFields(value, *ti, *comp, false);
        }
    }

    ContentLoader& loader_;
    Scene& scene_;
    std::string file_;
    bool isScene_;
    // How many templates enclose this file; buildInstance() checks it against its limit.
    int depth_;
    // References of this file only; each nested template resolves its own before it is returned.
    std::vector<Pending> refs_;
};

// The services must outlive the loader, which keeps a reference to them and registers itself
// there. The scratch scene is used only for trial builds.
ContentLoader::ContentLoader(Services& services, std::string dataDir)
    : services_(services), dataDir_(std::move(dataDir)), scratch_(std::make_unique<Scene>(services, -1, "check")) {
    services_.spawner = this;
}

ContentLoader::~ContentLoader() {
    // If another loader has registered since, its entry must stay.
    if (services_.spawner == this) services_.spawner = nullptr;
}

// Null for an index outside 0 to 2, so callers have to test the result.
const char* ContentLoader::scenePath(int buildIndex) {
    switch (buildIndex) {
        case 0: return "scenes/start";
        case 1: return "scenes/menu";
        case 2: return "scenes/level";
        default: return nullptr;
    }
}

// Sets `file` even on failure, for use in messages. An empty file and a failed open both return
// empty text; only `error` tells them apart.
std::string ContentLoader::readFile(std::string_view relPath, std::string& file, std::string& error) {
    file = dataDir_ + "/" + std::string(relPath) + ".json";
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open the file";
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<const TemplateData> ContentLoader::check(std::shared_ptr<TemplateData> t, std::string& error) {
    // Build once where nobody sees it: every type, field, reference and nested template is checked.
    FileBuild b(*this, *scratch_, t->file, false, 0);
    b.root = b.build(t->root, nullptr);
    // Destroying the tree further down comes after this and the count, since both work on its live
    // objects.
    if (b.err.empty()) b.resolve();
    if (b.root && b.err.empty()) {
        // Each comparison adds 0 or 1: two dynamic bodies and one of another type give 2. Bodies
        // from nested templates are part of the built tree and count as well.
        t->dynamicBodies = 0;
        for (const RigidBody* rb : b.root->getAllInChildren<RigidBody>(true))
            t->dynamicBodies += rb->bodyType() == BodyType::Dynamic;
    }
    if (b.root) scratch_->destroyDetached(b.root);
    if (!b.err.empty()) {
        error = b.err;
        return nullptr;
    }
    return t;
}

// `error` must be empty on entry, because it is what tells a failed read from a good one.
std::shared_ptr<const TemplateData> ContentLoader::loadTemplate(std::string_view path, std::string& error) {
    // Only paths that passed the checks below get into the cache, so a hit needs no second look at
    // them.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    // Refuses ".." anywhere, even inside a name such as "a..b", as well as an empty path or a
    // leading slash.
    if (path.find("..") != std::string_view::npos || path.empty() || path.front() == '/') {
        error = "template path \"" + std::string(path) + "\" must stay inside the data folder";
        return nullptr;
    }
    std::string file;
    std::string text = readFile(path, file, error);
    if (!error.empty()) return nullptr;
    auto t = parseFile(text, file, std::string(path), error);
    if (!t) return nullptr;
    // In the cache while it is checked, so templates that name each other (a figure that spawns its
    // own kind) resolve.
    cache_[t->path] = t;
    auto checked = check(t, error);
    // A template that fails is removed again, so the next request reads the file afresh and
    // reports its error instead of finding a bad entry.
    if (!checked) cache_.erase(t->path);
    return checked;
}

// The result is checked like a loaded template but not cached; the file name also stands in as its
// path.
std::shared_ptr<const TemplateData> ContentLoader::parseTemplate(std::string_view text, std::string fileName,
                                                                 std::string& error) {
    auto t = parseFile(text, fileName, fileName, error);
    return t ? check(t, error) : nullptr;
}

// Returns the error text itself, so an empty string means success.
std::string ContentLoader::loadScene(Scene& scene, std::string_view path) {
    std::string file, error;
    std::string text = readFile(path, file, error);
    if (!error.empty()) return error;
    return loadSceneText(scene, text, file);
}

std::string ContentLoader::loadSceneText(Scene& scene, std::string_view text, std::string fileName) {
    JsonError je;
    auto doc = parseJson(text, je);
    if (!doc) return fileName + ":" + std::to_string(je.line) + ":" + std::to_string(je.column) + ": " + je.message;
    // Nothing has been created when the shape checks below return, so they need no cleanup. A
    // "name" member is accepted but not used.
    FileBuild b(*this, scene, fileName, true, 0);
    const JsonValue* objects = doc->isObject() ? doc->find("objects") : nullptr;
    if (!objects || !objects->isArray()) return where(fileName, *doc) + "a scene file is {\"objects\": [ ... ]}";
    for (auto& [key, v] : doc->object)
        if (key != "objects" && key != "name") return where(fileName, v) + "unknown member \"" + key + "\" of a scene";
    for (auto& o : objects->array) {
        SceneObject* top = b.build(o, nullptr);
        // Stored before the error test, since build() can return a half-built object that the
        // cleanup below has to destroy.
        if (top) b.tops.push_back(top);
        if (!b.err.empty()) break;
    }
    if (b.err.empty()) b.resolve();
    if (!b.err.empty()) {
        for (auto* t : b.tops) scene.destroyDetached(t);
        return b.err;
    }
    // The objects enter the scene together, after the references between them are bound.
    scene.attach(b.tops);
    return {};
}

// A given position and rotation are world values. The tree is built anew from the JSON for each
// copy, and `error` is written only on failure.
SceneObject* ContentLoader::instantiate(Scene& scene, const TemplateData& t, std::optional<Vec3> position,
                                        std::optional<float> rotation, SceneObject* parent, std::string& error) {
    FileBuild b(*this, scene, t.file, false, 0);
    b.root = b.build(t.root, nullptr);
    if (b.err.empty()) b.resolve();
    if (!b.err.empty()) {
        if (b.root) scene.destroyDetached(b.root);
        error = b.err;
        return nullptr;
    }
    SceneObject* root = b.root;
    // Without an argument the template's own root values are used, and under a parent these too
    // are read as world values and converted below.
    Vec3 wp = position ? *position : root->localPosition();
    float wr = rotation ? *rotation : root->localRotation();
    if (parent) {
        // attach() gets a root whose transform is relative to the parent, so the world values are
        // converted first. The z value is only offset: world 7 under a parent at 2 gives 5.
        Vec2 l = parent->inverseTransformPoint(wp.xy());
        Vec3 ps = parent->lossyScale();
        float d = wr - parent->rotation();
        root->setLocalPosition({l.x, l.y, wp.z - parent->position().z});
        // A parent mirrored on one axis reverses the sense of rotation. World 90 under a parent at
        // 30 gives 60, or -60 if the parent's scale is (-1, 1); mirrored on both axes the product
        // is positive and it stays 60.
        root->setLocalRotation(ps.x * ps.y < 0 ? -d : d);
    } else {
        root->setLocalPosition(wp);
        root->setLocalRotation(wr);
    }
    scene.attach(root, parent);
    return root;
}

// An empty template reference returns null without a log entry, while a failed build is logged and
// also returns null.
SceneObject* ContentLoader::spawn(Scene& scene, const TemplateRef& t, std::optional<Vec3> position,
                                  std::optional<float> rotation, SceneObject* parent) {
    if (!t.data) return nullptr;
    std::string error;
    SceneObject* o = instantiate(scene, *t.data, position, rotation, parent, error);
    if (!o) services_.log.error("cannot spawn \"" + t.path + "\": " + error);
    return o;
}

}  // namespace wl
