#pragma once
// Names of shared assets as they appear in data files. The layer that owns the asset (render for
// sprites, audio for clips, physics for materials) resolves the name; the loader checks it exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wl {

struct SpriteDef;  // owned by the render layer's sprite library

struct SpriteRef {
    std::string name;
    bool operator==(const SpriteRef& o) const { return name == o.name; }
    explicit operator bool() const { return !name.empty(); }
    // Where the name was found, kept by the sprite library that found it (SpriteLibrary::resolve),
    // so that drawing does not look the name up every frame.
    mutable const SpriteDef* resolved = nullptr;
    mutable uint64_t resolvedBy = 0;
};

struct ClipRef {
    std::string name;
    bool operator==(const ClipRef& o) const { return name == o.name; }
    explicit operator bool() const { return !name.empty(); }
};

struct MaterialRef {
    std::string name;
    bool operator==(const MaterialRef& o) const { return name == o.name; }
    explicit operator bool() const { return !name.empty(); }
};

// A value over time: keys (time, value), read with linear interpolation, held flat outside the keys.
struct Curve {
    struct Key {
        float time = 0, value = 0;
    };
    std::vector<Key> keys;
    float evaluate(float t) const;
};

class TemplateData;  // a parsed template file, owned by the content layer

struct TemplateRef {
    std::string path;
    std::shared_ptr<const TemplateData> data;
    explicit operator bool() const { return data != nullptr; }
};

}  // namespace wl
