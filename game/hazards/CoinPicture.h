#pragma once
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

class CoinController;

// Sits on the fish pickup's picture. The engine tells a renderer's leaving the view only to the
// components on the renderer's own object, and the picture is a child (it wobbles on its own),
// so this hands the news on to the pickup at the root.
class CoinPicture : public engine::Component {
public:
    engine::Ref<CoinController> coin;

    void OnBecameInvisible() override;
};
