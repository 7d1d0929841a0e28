#pragma once
// Small shared pieces of the managers that build a level scene from saved choices.
#include <cstddef>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace wl {

class Log;
class Scene;
class SceneObject;

// A saved index into a list of `count` entries. Out of range (a template removed in an update, a
// hand-edited save): the nearest valid index, with an error line naming `owner` and `what`.
// An empty list gives -1 (with an error line): there is nothing to use.
int clampIndex(int index, size_t count, Log& log, std::string_view owner, std::string_view what);

// A copy of the template at `position`, keeping the template's own rotation. Null (with a log line)
// when the engine has no template loader or the template is empty.
SceneObject* spawnKeepingRotation(Scene& scene, const TemplateRef& t, Vec3 position);

}  // namespace wl
