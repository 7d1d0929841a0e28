#pragma once
// A parsed and checked template file: the JSON description of one object tree.
#include <string>

#include "engine/core/json.h"

namespace wl {

class TemplateData {
public:
    std::string file;  // as reported in errors, e.g. "data/templates/figures/stickman.json"
    std::string path;  // as referenced, e.g. "templates/figures/stickman"
    JsonValue root;    // the root object
    // Dynamic rigid bodies in the built tree, nested templates included (counted when it is checked):
    // what a level asks of the physics (see PhysicsWorld::kMaxLooseBodies).
    int dynamicBodies = 0;
};

}  // namespace wl
