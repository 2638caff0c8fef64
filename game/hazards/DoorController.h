#pragma once
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

// The pair of doors over the shaft. They slide apart (game time stopped for the one real
// second it takes) when a run starts and together when it ends.
class DoorController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> LavaDoor;
    engine::Ref<engine::SceneObject> IceDoor;
    engine::Template DoorVFX;
    static engine::Ref<DoorController> Instance;
    // true: the doors have finished opening; false: they start closing.
    static engine::Event<bool> DOOR_EVENT;

    void OpenDoor();
    void CloseDoor();

    // Opens and closes when the controller says so (GameManager's OPEN_DOOR_EVENT and
    // CLOSE_DOOR_EVENT), from when it is created until it is destroyed; only the live one moves.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnOpenDoor();
    void OnCloseDoor();
    bool subscribed_ = false;
};
