/*
 * Builds the gameplay scene's HUD under one canvas: the in-play controls, the pause page, the
 * resume countdown and the end page with its revive offer. GameUIController is added to the canvas
 * first and is then handed the elements as they are made, so the order of the build follows the
 * order of the wiring. Pages, the countdown and the controls that are not wanted at once are built
 * complete and then switched off. Buttons reach the controller or the offer through references
 * checked at each press. The death feedback stands apart from the canvas, because its mark is made
 * of world sprites.
 */
#include "content/gameplay/GameplayHud.h"

#include <functional>
#include <string>

#include "content/gameplay/HudTexts.h"
#include "content/gameplay/GameplayValues.h"
#include "content/gameplay/HudValues.h"
#include "content/kit/SceneKit.h"
#include "content/kit/TemplateOf.h"
#include "game/core/AudioManager.h"
#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "game/hud/DeathFeedback.h"
#include "game/hud/DeathMark.h"
#include "game/hud/GameUIController.h"
#include "game/hud/PageEntrance.h"
#include "game/hud/ResumeController.h"
#include "game/hud/ReviveOffer.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/text/Font.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLayer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "game/rescue/MiniPenguin.h"
#include "game/rescue/PenguinsOnBar.h"

namespace content {

namespace {

using engine::Vec2;
using namespace hud;

// Looks are numbered 0 to 5, and the number written as text is the skin name asked of the
// skeleton. Raising this to 7 therefore needs a skin named "6" in the skeleton data.
constexpr int kMiniPenguinSkins = 6;

// The value that tells one template from the next: TemplateOf passes it to BuildMiniPenguin, so
// one builder serves every look.
struct MiniPenguinLook {
    int skin = 0;
};

// A small rescued penguin: a canvas skeleton standing on its feet at its anchored position,
// measured from the bar's left end.
void BuildMiniPenguin(SceneKit& kit, engine::SceneObject& root, const MiniPenguinLook& look) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({64, 72});
    // The root's scale is separate from the skeleton's own scale set below. The pivot is at the
    // bottom centre, so resizing the root grows or shrinks the penguin from its feet and leaves
    // them on the bar.
    root.transform().SetLocalScale({kMiniPenguinStartScale, kMiniPenguinStartScale});
    auto* skeleton = root.AddComponent<engine::UISkeleton>();
    skeleton->SetSkeletonData(kit.Load<engine::SkeletonData>("skeletons/mini_penguin"), std::to_string(look.skin));
    skeleton->scale = kMiniPenguinScale;
    skeleton->SetAnimation(0, "walk", true);
    root.AddComponent<MiniPenguin>();
}

// Plays the click and runs the action, for as long as owner lives.
void OnClick(engine::Button& button, const engine::Object& owner, std::function<void()> action) {
    button.onClick.AddListener(owner, [action = std::move(action)] {
        // The managers are looked up at each press rather than when the button is built, so the
        // sound comes from whichever are live then. If one of them or the sound data is missing,
        // only the click is skipped and the action still runs.
        if (GameManager* gm = GameManager::Instance.Get())
            if (AudioManager* audio = AudioManager::Instance.Get())
                if (gm->_SFX) audio->PlaySFX(gm->_SFX->UIclick);
        action();
    });
}

// What ended a run, marked over the closing doors: a glow, a rim of eight copies of the
// killer's picture, and the picture itself on top.
engine::Template DeathMarkTemplate() {
    engine::Template t{"DeathMark", [](engine::SceneObject& root) {
                           SceneKit kit(root);
                           auto* mark = root.AddComponent<DeathMark>();
                           mark->lifetime = kDeathMarkSeconds;
                           mark->flashes = kDeathMarkFlashes;
                           mark->rimWidth = kDeathMarkRim;
                           // The glow is built at the killer's size, so a melt death needs the
                           // ratio of the two sizes, not a size. Were they 2 for the killer and 3
                           // for the melt, the scale would be 1.5.
                           mark->meltGlowScale = kMeltGlowSize / kKillerGlowSize;
                           // Makes one sprite of the mark, sorted a number of steps above the
                           // doors. The glow takes 3, the rim 4 and the picture 5, so they stack
                           // in that order from back to front; the rim must stay under the picture
                           // or its copies would cover it.
                           auto layer = [&kit](const std::string& name, int above) {
                               auto* r = kit.Object(name)->AddComponent<engine::SpriteRenderer>();
                               r->sortingLayer = gameplay::kDoorSort + above;
                               return r;
                           };
                           engine::SpriteRenderer* glow = layer("Glow", 3);
                           glow->sprite = kit.Load<engine::Sprite>("effects/particle_soft");
                           glow->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
                           glow->size = {kKillerGlowSize, kKillerGlowSize};
                           mark->glow = glow;
                           // The count comes from the array in DeathMark, so the two can't
                           // disagree. Rim and picture start disabled because they have no sprite
                           // yet: what killed the penguin isn't known when the template is built,
                           // and the mark keeps pointers to them.
                           for (size_t k = 0; k < mark->rim.size(); ++k) {
                               engine::SpriteRenderer* r = layer("Rim", 4);
                               r->SetEnabled(false);
                               mark->rim[k] = r;
                           }
                           engine::SpriteRenderer* body = layer("Picture", 5);
                           body->SetEnabled(false);
                           mark->body = body;
                       }};
    return t.Keep(1);  // one death a run
}

// Holds the kit through which the HUD's elements are made, and adds the compound pieces that
// several parts of the HUD share. BuildGameplayHud uses the kit directly by reference, so the
// builder has to live until the whole HUD is built.
class HudBuilder {
public:
    explicit HudBuilder(engine::Scene& scene) : kit(scene) {}

    // An element carrying a picture with a label drawn over it (badges, the countdown).
    engine::Text* BadgeLabel(const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             const std::string& sprite, const std::string& text, const TextLook& look) {
        engine::Image* picture = kit.Panel(name, parent, place, {.sprite = sprite});
        // The text goes on the picture's own object, not on a child. The returned label therefore
        // stands for the whole badge: switching its object off hides the picture too, which the
        // resume countdown relies on.
        auto* label = picture->gameObject()->AddComponent<engine::Text>();
        label->text = text;
        label->fontSize = look.size;
        label->color = look.color;
        label->alignment = look.alignment;
        label->wrap = false;
        label->outlineWidth = look.outlineWidth;
        label->outlineColor = look.outlineColor;
        label->raycastTarget = false;
        return label;
    }

    // A round button with a white icon and a small caption under it.
    engine::Button* RoundButton(const std::string& name, engine::SceneObject* parent, Vec2 at, const std::string& face,
                                const std::string& icon, const menu::Words& caption) {
        // The icon and caption are children of the button, so they move and hide with it. The face
        // is 190 high and ends 95 below its centre; the caption is 60 high and centred at -130, so
        // it begins at -100, just clear of the face. No action is attached here, so the caller
        // must add one with OnClick.
        engine::Button* button = kit.Button(name, parent, {.position = at, .size = {190, 190}}, {.sprite = face});
        kit.Panel(name + "Icon", button->gameObject(), {.position = {0, 8}, .size = {104, 104}}, {.sprite = icon});
        LocalLabel(kit, name + "Caption", button->gameObject(), {.position = {0, -130}, .size = {300, 60}}, caption,
                   {.size = 40, .color = kIce, .wrap = false});
        return button;
    }

    // A full-screen page: a dimmed backdrop that keeps taps from the game below, and a body
    // (the card, its title and what the caller puts on it) that an entrance can move as one.
    struct PageParts {
        // The page is what gets switched on and off; the body is where the caller puts its
        // content. The dimmed backdrop belongs to the page and not to the body, so it keeps
        // covering the screen while an entrance moves the body.
        engine::SceneObject* page = nullptr;
        engine::SceneObject* body = nullptr;
    };
    // The body fills the screen, so the caller places its content from the middle of the screen
    // and not from the middle of the card. With a card that is off centre, cardAt has to be added
    // by hand, as the pause page does with kPauseY.
    PageParts Page(const std::string& name, engine::SceneObject* canvas, Vec2 cardSize, Vec2 cardAt,
                   const menu::Words& title) {
        engine::SceneObject* page = kit.Element(name, canvas, UIPlace::Fill());
        engine::Image* dim = kit.Panel(name + "Dim", page, UIPlace::Fill(), {.sprite = "ui/panel_dim"});
        dim->raycastTarget = true;
        dim->blocksWorldTaps = true;
        engine::SceneObject* body = kit.Element(name + "Body", page, UIPlace::Fill());
        // What the page holds lies on the card.
        kit.Panel(name + "Card", body, {.position = cardAt, .size = cardSize}, {.sprite = "ui/panel"})
            ->gameObject()->AddComponent<engine::LayoutLayer>();
        // The ribbon is centred 10 below the card's top edge, so it straddles that edge. For the
        // pause page, with its card at -180 and 760 high, the centre is -180 + 380 - 10 = 190 and
        // the ribbon reaches from 105 to 275, while the card ends at 200.
        engine::Image* ribbon = kit.Panel(name + "Ribbon", body,
                                          {.position = {cardAt.x, cardAt.y + cardSize.y / 2 - 10}, .size = {720, 170}},
                                          {.sprite = "ui/ribbon"});
        LocalLabel(kit, name + "Title", ribbon->gameObject(), {.position = {0, 12}, .size = {560, 110}}, title,
                   {.size = 74, .color = kSnow, .wrap = false});
        // The page is switched off before the caller has filled it; content is added to the
        // inactive body afterwards.
        page->SetActive(false);
        return {page, body};
    }

    SceneKit kit;
};

}  // namespace

// Builds the HUD into the scene. The default font is set before the first label is made, and the
// controller exists before any element is handed to it.
void BuildGameplayHud(engine::Scene& scene) {
    HudBuilder b(scene);
    SceneKit& kit = b.kit;
    engine::Engine& e = kit.engine();
    if (auto font = kit.Load<engine::Font>("Default_Font")) {
        // The loaded font can be one that an earlier build has already set up, so the fallback is
        // added only to an empty list and doesn't pile up with each new scene. If the main font
        // fails to load, the default font stays as it was.
        if (auto latin = kit.Load<engine::Font>("OtherLanguageFont"))
            if (font->fallbacks.empty()) font->fallbacks.push_back(latin);
        e.Service<engine::UISystem>().SetDefaultFont(font);
    }
    engine::SceneObject* canvas = kit.Canvas("GameplayCanvas", 0.5f);
    auto* hud = canvas->AddComponent<GameUIController>();
    if (GameManager* gm = GameManager::Instance.Get()) hud->gameState = gm->gameState;
    // Tried when there is no live instance or it has no state: a GameManager may be in the scene
    // without being the registered one. If this finds none either, the controller is left without
    // a game state.
    if (!hud->gameState)
        if (auto* gm = e.FindObjectOfType<GameManager>(true)) hud->gameState = gm->gameState;

    // --- in play: the top of the screen -------------------------------------------------------
    engine::Button* pause = kit.Button("pauseButton", canvas, {.position = {120, -130}, .size = {150, 150}, .anchor = {0, 1}},
                                       {.sprite = "ui/button_blue"});
    kit.Panel("PauseIcon", pause->gameObject(), {.position = {0, 6}, .size = {84, 84}}, {.sprite = "ui/icon_pause"});
    // The listener keeps a checked reference, not the bare pointer, so a press after the
    // controller is gone does nothing. The other buttons on this HUD follow the same pattern.
    OnClick(*pause, *hud, [h = engine::Ref<GameUIController>(hud)] {
        if (GameUIController* ui = h.Get()) ui->Pause();
    });
    hud->pauseButton = pause->gameObject();
    // The in-run controls come in when the doors have opened.
    pause->gameObject()->SetActive(false);

    // The fish counter sits where the fish fly to, the top right corner of the shaft.
    engine::Image* fishIcon = kit.Panel("CurrencyIcon", canvas, {.position = {-195, -144}, .size = {120, 80}, .anchor = {1, 1}},
                                        {.sprite = "pickups/fish"});
    hud->currencyIMG = fishIcon->gameObject();
    // Aligned left, so the number keeps its start beside the fish and grows to the right as digits
    // are added.
    hud->CurrencyTextUI = kit.Label("CurrencyTextUI", canvas, {.position = {-70, -144}, .size = {130, 100}, .anchor = {1, 1}},
                                    "0", {.size = 76, .color = kSnow, .alignment = engine::TextAnchor::MiddleLeft, .wrap = false,
                                          .outlineWidth = kLabelRim, .outlineColor = kTextRim});
    // Sparks where the counter is in the world, over the doors.
    hud->currencyEFX = kit.Particles("CurrencyBurst",
                                     {.maxParticles = 24, .texture = "effects/spark", .color = kGold, .lifetime = 0.5f,
                                      .speed = 3, .size = 0.12f, .rate = 0, .burst = 14, .spreadAngle = 360, .loop = false,
                                      .duration = 0.05f},
                                     kCurrencyBurstAt, 0, kCurrencyBurstLayer);
    // The burst must wait to be played, or sparks would fly as soon as the HUD appears. With a
    // rate of 0 and no loop, one play gives a single burst of 14 sparks.
    hud->currencyEFX->playOnAwake = false;

    // The level bar: its children 1 and 2 are the current and the next level.
    engine::Image* barBack = kit.Panel("LevelProgressBar", canvas, {.position = {0, -300}, .size = kBarSize, .anchor = {0.5f, 1}},
                                       {.sprite = "ui/bar_back"});
    engine::SceneObject* bar = barBack->gameObject();
    // Child 0 holds the fill and the knob, so the level badges are drawn over the knob at the
    // bar's ends.
    engine::SceneObject* body = kit.Element("LevelBarBody", bar, UIPlace::Fill());
    body->AddComponent<engine::LayoutLayer>()->partsOverlap = true;  // the knob rides the fill, under the badges
    // Smaller than the bar by 24 in each direction, which leaves 12 of the back picture showing as
    // a border all round.
    engine::Image* fill = kit.Panel("LevelFill", body, {.size = {kBarSize.x - 24, kBarSize.y - 24}}, {.sprite = "ui/bar_fill"});
    fill->fillAmount = 0;
    // Anchored to the lower left corner, so its x is a distance from the bar's left end. It starts
    // at 0, in step with the empty fill.
    engine::Image* pointer = kit.Panel("ProgressPointer", body, {.position = {0, 50}, .size = {70, 70}, .anchor = {0, 0}},
                                       {.sprite = "ui/bar_pointer"});
    const TextLook levelLook{.size = 56, .color = kSnow, .wrap = false, .outlineWidth = kLabelRim, .outlineColor = kTextRim};
    b.BadgeLabel("LevelCurrentText", bar, {.size = {124, 124}, .anchor = {0, 0.5f}}, "ui/level_badge", "1", levelLook);
    b.BadgeLabel("LevelNextText", bar, {.size = {124, 124}, .anchor = {1, 0.5f}}, "ui/level_badge", "2", levelLook);
    // The controller gets the bar but not the badge labels, whose pointers are dropped above; it
    // can reach them only by their place among the bar's children.
    hud->levelProgressBar = bar;
    hud->progressBarIMG = fill;
    hud->progressPointer = pointer->rectTransform();

    // The rescued penguins walk along the top of the bar.
    engine::SceneObject* track = kit.Element("BarPenguins", bar, {.size = {0, 0}});
    auto* trackRect = track->GetComponent<engine::RectTransform>();
    // Stretches the track along the bar's top edge: as wide as the bar and with no height of its
    // own. Anchors at its left and right ends therefore land on the two ends of that edge,
    // whatever the bar's width.
    trackRect->SetAnchors({0, 1}, {1, 1});
    trackRect->SetSizeDelta({0, 0});
    auto* onBar = track->AddComponent<PenguinsOnBar>();
    // Templates are added in skin order, so an index in the list is also the look's number.
    for (int skin = 0; skin < kMiniPenguinSkins; ++skin)
        // Kept for reuse: penguins are rescued all run long. One name per look, one shelf each.
        onBar->penguinTemplates.push_back(
            TemplateOf("MiniPenguin" + std::to_string(skin), MiniPenguinLook{skin}, BuildMiniPenguin).Keep(kMiniPenguinsKept));
    onBar->readyPerLook = kMiniPenguinsReady;
    // The start and end points are set in by the same kBarInset from opposite ends, so the walk is
    // as long as the bar less twice the inset. Both use PenguinsOnBar::kRestY, which keeps the way
    // level.
    onBar->startPoint = kit.Element("BarStart", track, {.position = {kBarInset, PenguinsOnBar::kRestY}, .size = {10, 10},
                                                        .anchor = {0, 0.5f}})
                            ->GetComponent<engine::RectTransform>();
    onBar->endPoint = kit.Element("BarEnd", track, {.position = {-kBarInset, PenguinsOnBar::kRestY}, .size = {10, 10},
                                                    .anchor = {1, 0.5f}})
                          ->GetComponent<engine::RectTransform>();
    // The icon hangs on the canvas's corner and not on the track, so its anchored position can't
    // be compared directly with those of the start and end points.
    onBar->currencyPoint = fishIcon->rectTransform();
    hud->penguinsOnBar = onBar;

    hud->ScoreUI = kit.Label("ScoreUI", canvas, {.position = {0, -470}, .size = {800, 200}, .anchor = {0.5f, 1}}, "0",
                             {.size = 150, .color = kSnow, .wrap = false, .outlineWidth = kScoreRim, .outlineColor = kTextRim});
    hud->ScoreUI->gameObject()->SetActive(false);
    engine::Text* best = LocalLabel(kit, "NewHighScoreText", canvas, {.position = {0, -610}, .size = {640, 100}, .anchor = {0.5f, 1}},
                                    kNewBest,
                                    {.size = 68, .color = kGold, .wrap = false, .outlineWidth = kLabelRim, .outlineColor = kTextRim});
    // The stars are children of the label and appear and vanish with it. Centred at -270 and 270
    // and 70 wide, they reach 305 from the middle, inside the label's half width of 320.
    for (float side : {-1.0f, 1.0f})
        kit.Panel(side < 0 ? "NewBestStarLeft" : "NewBestStarRight", best->gameObject(),
                  {.position = {side * 270, 4}, .size = {70, 70}}, {.color = kGold, .sprite = "ui/icon_star"});
    best->gameObject()->SetActive(false);
    hud->NewHighScoreText = best->gameObject();
    engine::Text* bonus = kit.Label("BonusTextUI", canvas, {.position = {0, 300}, .size = {960, 160}}, "",
                                    {.size = 96, .color = kOrange, .wrap = false, .outlineWidth = kLabelRim, .outlineColor = kTextRim});
    bonus->gameObject()->SetActive(false);
    hud->BonusTextUI = bonus;

    // --- the pause page -----------------------------------------------------------------------
    // Low enough that its ribbon clears the score and the level bar at every shape down to 3:4,
    // so the paused run's numbers show whole above it.
    constexpr float kPauseY = -180;
    // Positions on the body include kPauseY because they count from the screen's middle. The card
    // covers -560 to 200, the resume button sits at -50 and the round buttons at -330, whose
    // captions end at -490, still on the card.
    auto [pausePage, pauseBody] = b.Page("PausePanel", canvas, {760, 760}, {0, kPauseY}, kPaused);
    engine::Button* resume = kit.Button("ResumeButton", pauseBody, {.position = {0, kPauseY + 130}, .size = {480, 172}},
                                        {.sprite = "ui/button_wide_green"});
    LocalLabel(kit, "ResumeButtonLabel", resume->gameObject(), UIPlace::Fill(), kResume,
               {.size = 70, .color = kSnow, .wrap = false});
    OnClick(*resume, *hud, [h = engine::Ref<GameUIController>(hud)] {
        if (GameUIController* ui = h.Get()) ui->ResumeFromPause();
    });
    engine::Button* pauseHome = b.RoundButton("PauseHome", pauseBody, {-150, kPauseY - 150}, "ui/button_blue", "ui/icon_home", kHome);
    engine::Button* pauseRestart =
        b.RoundButton("PauseRestart", pauseBody, {150, kPauseY - 150}, "ui/button_orange", "ui/icon_restart", kRestart);
    // The controller gets the page, not the body, so that switching it takes the backdrop along;
    // otherwise the dim would stay behind and go on blocking taps.
    hud->PausePanel = pausePage;

    // --- the resume countdown: a disc with the number on it, punched in each second ----------
    engine::Text* countdownText = b.BadgeLabel("ResumeCountdown", canvas, {.position = {0, 80}, .size = {320, 320}},
                                               "ui/countdown_ring", "3", {.size = 190, .color = kSnow});
    // This object carries the disc, the number and the ResumeController together, so one switch
    // brings in the whole countdown.
    engine::SceneObject* countdown = countdownText->gameObject();
    countdown->AddComponent<ResumeController>()->resumeTimeText = countdownText;
    countdown->SetActive(false);
    hud->resumeCountdown = countdown;

    // --- the end page -------------------------------------------------------------------------
    auto [endPage, endBody] = b.Page("EndPanel", canvas, kEndCardSize, kEndCardAt, kGameOver);
    {
        // The group is on the page and so covers the backdrop as well, while the entrance is given
        // only the body to move and scale.
        auto* group = endPage->AddComponent<engine::CanvasGroup>();
        auto* entrance = endPage->AddComponent<PageEntrance>();
        entrance->group = group;
        entrance->body = endBody->GetComponent<engine::RectTransform>();
        entrance->delay = kEndPageDelay;
        entrance->duration = kEndPageEntrance;
        entrance->startScale = kEndPageStartScale;
        entrance->rise = kEndPageRise;
    }
    LocalLabel(kit, "ScoreCaption", endBody, {.position = {0, kScoreCaptionY}, .size = {600, 70}}, kScore,
               {.size = 54, .color = kIce});
    hud->FinalScoreUI = kit.Label("FinalScoreUI", endBody, {.position = {0, kFinalScoreY}, .size = {700, 150}}, "0",
                                  {.size = 130, .color = kSnow, .wrap = false});
    // A daily run's end page shows the day's best under a longer caption: the pair moves left.
    const bool daily = DailySession::active();
    const float captionWidth = daily ? 420.0f : 220.0f;
    // Shifts the icon left by half of the extra width so that the icon and caption stay centred as
    // a pair. An ordinary run has the icon at -110 and the pair spanning -142 to 142. A daily run
    // adds 200 of width, which puts the icon at -210 and the pair at -242 to 242. The 32 used
    // below is half the icon's width, so the caption starts at its right edge.
    const float iconX = -110 - (captionWidth - 220) / 2;
    kit.Panel("BestIcon", endBody, {.position = {iconX, kBestCaptionY}, .size = {64, 64}},
              {.color = kGold, .sprite = "ui/icon_trophy"});
    LocalLabel(kit, "BestCaption", endBody, {.position = {iconX + 32 + captionWidth / 2, kBestCaptionY}, .size = {captionWidth, 70}},
               daily ? kDailyBest : kBest, {.size = 54, .color = kGold, .alignment = engine::TextAnchor::MiddleLeft});
    hud->HighScoreUI = kit.Label("HighScoreUI", endBody, {.position = {0, kBestScoreY}, .size = {600, 110}}, "0",
                                 {.size = 90, .color = kGold, .wrap = false});

    // The revive offer: paid with fish; its badge counts the seconds left.
    engine::Button* revive = kit.Button("WatchAdButton", endBody, {.position = kReviveAt, .size = kReviveSize},
                                        {.sprite = "ui/button_wide_green"});
    LocalLabel(kit, "ReviveCaption", revive->gameObject(), {.position = {-90, 36}, .size = {300, 80}}, kRevive,
               {.size = 62, .color = kSnow, .wrap = false});
    kit.Panel("RevivePriceIcon", revive->gameObject(), {.position = {-150, -38}, .size = {84, 56}}, {.sprite = "pickups/fish"});
    // Left empty here because the amount belongs to the offer, which receives both this label and
    // the price below.
    engine::Text* price = kit.Label("RevivePriceText", revive->gameObject(), {.position = {-20, -38}, .size = {160, 70}}, "",
                                    {.size = 54, .color = kSnow, .alignment = engine::TextAnchor::MiddleLeft, .wrap = false});
    hud->ReviveAdTextUI = b.BadgeLabel("ReviveAdTextUI", revive->gameObject(),
                                       {.position = {-100, 0}, .size = {140, 140}, .anchor = {1, 0.5f}}, "ui/level_badge",
                                       "5", {.size = 72, .color = kSnow});
    // Off until a revive is offered. The caption, price and seconds badge are its children and go
    // with it.
    revive->gameObject()->SetActive(false);
    hud->WatchAdButton = revive->gameObject();
    hud->EndPanel = endPage;

    // What the player sees of the hit, before the end page comes in.
    auto* feedback = kit.Object("DeathFeedback")->AddComponent<DeathFeedback>();
    feedback->mark = DeathMarkTemplate();
    feedback->holdSeconds = kDeathHold;
    feedback->shakeSeconds = kDeathShake;
    feedback->shakeAmplitude = kDeathShakeAmplitude;

    // Placed on the canvas and not on the revive button, so the offer isn't switched off together
    // with the button.
    auto* offer = canvas->AddComponent<ReviveOffer>();
    offer->price = kRevivePrice;
    offer->hud = hud;
    // The same countdown object the controller holds, so a resumed pause and a revive share one
    // countdown.
    offer->resumeCountdown = countdown;
    offer->priceText = price;
    // The offer, not the controller, owns this listener, because the action is the offer's and is
    // of no use without it.
    OnClick(*revive, *offer, [o = engine::Ref<ReviveOffer>(offer)] {
        if (ReviveOffer* r = o.Get()) r->Take();
    });

    engine::Button* endHome = b.RoundButton("EndHome", endBody, {-150, kEndButtonsY}, "ui/button_blue", "ui/icon_home", kHome);
    // The autoplay bot presses this button by its name. If the name changes here alone, the bot's
    // click fails and it loads the scene directly instead, so a recorded run would lack that
    // press.
    engine::Button* endRestart =
        b.RoundButton("EndRestart", endBody, {150, kEndButtonsY}, "ui/button_orange", "ui/icon_restart", kRestart);
    // The pause page and the end page each have their own home and restart buttons. Wiring them in
    // pairs gives both copies the same action, so a change to leaving or restarting a run holds
    // for both pages.
    for (engine::Button* home : {pauseHome, endHome})
        OnClick(*home, *hud, [h = engine::Ref<GameUIController>(hud)] {
            if (GameUIController* ui = h.Get()) ui->Home();
        });
    for (engine::Button* restart : {pauseRestart, endRestart})
        OnClick(*restart, *hud, [h = engine::Ref<GameUIController>(hud)] {
            if (GameUIController* ui = h.Get()) ui->Restart();
        });
}

}  // namespace content
