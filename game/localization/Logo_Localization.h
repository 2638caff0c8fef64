#pragma once
#include <memory>

#include "platform/object/Component.h"
#include "platform/render/Sprite.h"

// A picture with one version per language (a logo with its words): the image on this object
// shows the stored language's picture, every frame. An unknown code changes nothing.
class Logo_Localization : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> Logo_EN, Logo_FR, Logo_PT, Logo_ES, Logo_DE;

    void Localize();
    void Update() override { Localize(); }
};
