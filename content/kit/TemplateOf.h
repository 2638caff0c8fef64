#pragma once
#include <string>
#include <utility>

#include "content/kit/SceneKit.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

namespace content {

// A template whose editor values sit in one struct: build receives a kit that builds under the
// root, the root itself and the values the template was made with. Copies made from it get
// those values; make another template (or change a copy after Instantiate) for other ones.
template <class Values>
engine::Template TemplateOf(std::string name, Values values,
                            void (*build)(SceneKit& kit, engine::SceneObject& root, const Values& values)) {
    return {std::move(name), [values = std::move(values), build](engine::SceneObject& root) {
                SceneKit kit(root);
                build(kit, root, values);
            }};
}

}  // namespace content
