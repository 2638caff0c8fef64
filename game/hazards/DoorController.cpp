/*
 * Turns the controller's open and close events into door slides, and reports back through
 * DOOR_EVENT and OnDoorOpened. Opening stops game time first, so the slides run on real time. The
 * report of an open door comes at the end of the ice door's slide, while the report of closing
 * comes before the doors move. This class doesn't set the time scale back itself.
 */
#include "game/hazards/DoorController.h"

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "game/core/ScreenBounds.h"

engine::Ref<DoorController> DoorController::Instance;
engine::Event<bool> DoorController::DOOR_EVENT;

void DoorController::Awake() {
    // The newest door takes over Instance, even when this one is already subscribed.
    Instance = this;
    if (subscribed_) return;
    GameManager::OPEN_DOOR_EVENT.Subscribe(this, &DoorController::OnOpenDoor);
    GameManager::CLOSE_DOOR_EVENT.Subscribe(this, &DoorController::OnCloseDoor);
    subscribed_ = true;
}

void DoorController::OnDestroy() {
    if (!subscribed_) return;
    GameManager::OPEN_DOOR_EVENT.Unsubscribe(this, &DoorController::OnOpenDoor);
    GameManager::CLOSE_DOOR_EVENT.Unsubscribe(this, &DoorController::OnCloseDoor);
    subscribed_ = false;
}

void DoorController::OnOpenDoor() {
    // An older door stays subscribed until it is destroyed, so it has to ignore events once
    // another one is the Instance.
    if (Instance.Get() == this) OpenDoor();
}

void DoorController::OnCloseDoor() {
    if (Instance.Get() == this) CloseDoor();
}

void DoorController::OpenDoor() {
    engine::Time::SetTimeScale(0);
    if (DoorVFX) engine().Instantiate(DoorVFX, {0, 0}, 0);
    AudioManager::Play(&SFXData::DoorOpen);
    const float e = ScreenBounds::GetScreenMaxEdgePoint();
    // On game time this slide would stand still, since the scale is now 0.
    if (engine::SceneObject* lava = LavaDoor.Get()) engine::Tween::MoveX(lava, -e, 1).SetRealTime();
    engine::SceneObject* ice = IceDoor.Get();
    // Captures nothing of this door, so the callback stays valid even if the door is destroyed
    // during the slide.
    auto opened = [] {
        DOOR_EVENT.Raise(true);
        if (GameManager* gm = GameManager::Instance.Get()) gm->OnDoorOpened();
    };
    // Without an ice door there is no slide to wait for, so the opening is reported at once;
    // otherwise the controller would never hear of it.
    if (ice)
        engine::Tween::MoveX(ice, e, 1).SetRealTime().OnComplete(opened);
    else
        opened();
}

void DoorController::CloseDoor() {
    DOOR_EVENT.Raise(false);
    AudioManager::Play(&SFXData::DoorClose);
    if (engine::SceneObject* lava = LavaDoor.Get()) engine::Tween::MoveX(lava, 0, 0.75f).SetRealTime();
    // The callback runs 0.75 seconds later, when this door may be gone, so it holds a Ref and
    // checks it instead of capturing this.
    engine::Ref<DoorController> me = this;
    if (engine::SceneObject* ice = IceDoor.Get())
        engine::Tween::MoveX(ice, 0, 0.75f).SetRealTime().OnComplete([me] {
            if (DoorController* self = me.Get())
                if (self->DoorVFX) self->engine().Instantiate(self->DoorVFX, {0, 0}, 0);
        });
}
