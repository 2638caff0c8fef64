#include "platform/object/ComponentType.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/object/Component.h"

namespace engine {

const ComponentType& ComponentType::Of(const Component& component) {
    // The engine's registry of classes: filled as classes are first met, never emptied.
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
    const std::type_info& info = typeid(component);
    auto& slot = types[std::type_index(info)];
    if (!slot) slot.reset(new ComponentType(info));
    return *slot;
}

}  // namespace engine
