#pragma once
#include <string>

#include "content/kit/SceneKit.h"
#include "content/menu/MenuLook.h"

namespace engine {
class RichText;
}

// Every text of the gameplay HUD and the tutorial pop-ups, in English, French, Portuguese,
// Spanish and German (the language table's order).
namespace content::hud {

inline const menu::Words kPaused{"PAUSED", "PAUSE", "PAUSA", "PAUSA", "PAUSE"};
inline const menu::Words kResume{"RESUME", "REPRENDRE", "CONTINUAR", "CONTINUAR", "WEITER"};
inline const menu::Words kHome{"HOME", "ACCUEIL", "INÍCIO", "INICIO", "MENÜ"};
inline const menu::Words kRestart{"RESTART", "REJOUER", "REINICIAR", "REINICIAR", "NEUSTART"};
inline const menu::Words kGameOver{"GAME OVER", "PERDU !", "FIM DE JOGO", "FIN DEL JUEGO", "SPIELENDE"};
inline const menu::Words kScore{"SCORE", "SCORE", "PONTOS", "PUNTOS", "PUNKTE"};
inline const menu::Words kBest{"BEST", "RECORD", "RECORDE", "RÉCORD", "REKORD"};
inline const menu::Words kRevive{"REVIVE", "REVIVRE", "REVIVER", "REVIVIR", "WEITER"};
// The end page of a daily run shows the day's best, not the all-time one.
inline const menu::Words kDailyBest{"DAILY BEST", "RECORD DU JOUR", "RECORDE DO DIA", "RÉCORD DEL DÍA", "TAGESREKORD"};
inline const menu::Words kReplay{"REPLAY", "REDIFFUSION", "REPETIÇÃO", "REPETICIÓN", "WIEDERHOLUNG"};
inline const menu::Words kNewBest{"NEW BEST!", "NOUVEAU RECORD !", "NOVO RECORDE!", "¡NUEVO RÉCORD!", "NEUER REKORD!"};

inline const menu::Words kHowToPlay{"HOW TO PLAY", "COMMENT JOUER", "COMO JOGAR", "CÓMO JUGAR", "SO GEHT'S"};
inline const menu::Words kTapToJump{"Tap to jump to the other wall", "Touche pour sauter sur l'autre paroi",
                                    "Toca para saltar para a outra parede", "Toca para saltar a la otra pared",
                                    "Tippe, um zur anderen Wand zu springen"};
inline const menu::Words kIceGrows{"Ice lets you grow back", "La glace te fait regrandir", "O gelo faz-te crescer de novo",
                                   "El hielo te hace crecer de nuevo", "Eis lässt dich nachwachsen"};
inline const menu::Words kLavaMelts{"Lava melts you away", "La lave te fait fondre", "A lava derrete-te",
                                    "La lava te derrite", "Lava lässt dich schmelzen"};
inline const menu::Words kDodge{"Dodge the falling spikes!", "Évite les pics qui tombent !", "Foge dos espinhos que caem!",
                                "¡Esquiva los pinchos que caen!", "Weiche den fallenden Stacheln aus!"};
inline const menu::Words kRescueTitle{"RESCUE!", "SAUVETAGE !", "RESGATE!", "¡RESCATE!", "RETTUNG!"};
inline const menu::Words kTouchToSave{"Touch trapped penguins to save them", "Touche les pingouins piégés pour les sauver",
                                      "Toca nos pinguins presos para os salvar",
                                      "Toca a los pingüinos atrapados para salvarlos",
                                      "Berühre gefangene Pinguine, um sie zu retten"};
inline const menu::Words kBarToFish{"A full bar turns each one\ninto a fish", "Une barre pleine change chacun\nen poisson",
                                    "Uma barra cheia torna cada um\nnum peixe", "Una barra llena convierte a cada uno\nen un pez",
                                    "Ein voller Balken macht aus jedem\neinen Fisch"};

// A label in the given look that shows `words` in the stored language, switched with the menu's
// language arrows (RichText_Localization); it keeps its size, shrinking a long text to fit.
engine::RichText* LocalLabel(SceneKit& kit, const std::string& name, engine::SceneObject* parent, const UIPlace& place,
                             const menu::Words& words, const TextLook& look);

}  // namespace content::hud
