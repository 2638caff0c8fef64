#include "game/menus/OpenHyperLinks.h"

#include "platform/device/Device.h"

void OpenHyperLinks::Awake() { linkText = GetComponent<engine::RichText>(); }

void OpenHyperLinks::OnPointerClick(const engine::PointerEventData& event) {
    if (!linkText) return;
    int index = linkText->FindLinkAt(event.position);
    if (index == -1) return;
    if (engine::Device* device = engine::Device::Current()) device->OpenURL(linkText->LinkId(index));
}
