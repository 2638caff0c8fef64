/*
 * Finds the link under a tap, starts a timed highlight on it and passes its id to the device to
 * open.
 */
#include "game/menus/OpenHyperLinks.h"

#include "platform/device/Device.h"

void OpenHyperLinks::Awake() { linkText = GetComponent<engine::RichText>(); }

void OpenHyperLinks::OnPointerClick(const engine::PointerEventData& event) {
    if (!linkText) return;
    int index = linkText->FindLinkAt(event.position);
    if (index == -1) return;
    // A flash still running is stopped first, or its end would clear the new link's highlight too
    // early.
    if (flash_) StopRoutine(flash_);
    flash_ = StartRoutine(Flash(index));
    if (engine::Device* device = engine::Device::Current()) device->OpenURL(linkText->LinkId(index));
}

engine::Routine OpenHyperLinks::Flash(int link) {
    if (engine::RichText* label = linkText.Get()) label->SetPressedLink(link);
    co_await engine::RealSeconds{kFlashSeconds};
    // The label is fetched again because it may have gone during the wait.
    if (engine::RichText* label = linkText.Get()) label->SetPressedLink(-1);
}
