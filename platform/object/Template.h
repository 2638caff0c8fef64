#pragma once
#include <functional>
#include <string>


namespace engine {

class SceneObject;

// A named factory for an object tree (a prefab). build fills in the root it is handed: its
// components, children and values. Instantiate wakes the whole tree after build returns.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    // Destroyed copies kept for reuse (0: none); see Keep.
    int keep = 0;

    explicit operator bool() const { return static_cast<bool>(build); }

    // Keeps up to `copies` destroyed copies for reuse, so that a steady stream of short-lived
    // copies (effects, pickups) allocates nothing once the shelf is stocked. A copy whose root
    // is destroyed is parked at the end of the frame instead of leaving: made inactive
    // (OnDisable), its tweens, routines and delayed calls ended, taken off its parent. Instantiate
    // hands the copy parked last in the same scene out again: the root's scale (and rect, for
    // a UI root) as the template made it, the new parent and place, then made active (OnEnable).
    // Awake and Start do not run again, so a kept template's components restart in OnEnable,
    // as pooled objects do. No OnDestroy runs for a parked copy until it really leaves (with its
    // scene, when the shelf is full, or when it is destroyed again while parked). A Ref to a
    // parked copy still reads it: what holds one across a Destroy must let it go. A copy that
    // lost or gained a component is not kept. A kept template instantiated inside another
    // build is built fresh, to wake with that tree. Copies are kept per engine and per template
    // name (the shelf's room is the first Keep met for the name), so templates built again and
    // again for the same thing share one shelf, and two kept templates must not share a name.
    Template& Keep(int copies) {
        keep = copies > 0 ? copies : 0;
        return *this;
    }
};

}  // namespace engine
