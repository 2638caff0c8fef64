/*
 * Appends a scene's parentless objects to the caller's list without clearing it.
 */
#include "platform/object/Scene.h"

namespace engine {

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
}

}  // namespace engine
