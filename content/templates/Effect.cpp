/*
 * Builds a named template that puts the given particle preset on its root object, at the given
 * sorting layer.
 */
#include "content/templates/Effect.h"

#include "content/kit/TemplateOf.h"

namespace content {

engine::Template EffectTemplate(const std::string& name, const EffectValues& values) {
    return TemplateOf<EffectValues>(name, values, [](SceneKit& kit, engine::SceneObject& root, const EffectValues& v) {
        kit.AddParticles(root, v.particles, v.sortingLayer);
    });
}

}  // namespace content
