/*
 * Holds the wording as constant data, apart from the code that lays it out. A scene passes a Words
 * value to LocalLabel, which gives all five strings to the label's language component, so a text
 * is chosen by constant and a language by field. The strings are matched to languages by position
 * alone, and the compiler can't notice two that are swapped. The Arabic pairs at the end are plain
 * C strings, because Words has no field for that language; EnglishArabicLabel takes them as two
 * separate arguments.
 */
#pragma once
#include "content/menu/MenuLook.h"

// Every text of the start-up, menu, leaderboard and shop screens, in English, French,
// Portuguese, Spanish and German.
namespace content::menu::texts {

// The order is en, fr, pt, es, de, so "Lädt..." lands in de. A string left out at the end compiles
// and leaves that language empty. The constants are inline so that all files including this header
// share one object; they hold std::string and so are built at start-up, which makes them unfit for
// use in another global's initialiser.
inline const Words kLoading{"Loading...", "Chargement...", "A carregar...", "Cargando...", "Lädt..."};
// Written in capitals in every language; kBestScore and kDailyBest are separate texts in ordinary
// case.
inline const Words kBest{"BEST", "RECORD", "RECORDE", "RÉCORD", "REKORD"};
// Portuguese and Spanish happen to agree here, yet both must be written, since position decides
// the language.
inline const Words kWatch{"WATCH", "REVOIR", "VER", "VER", "ANSEHEN"};
inline const Words kSettings{"Settings", "Paramètres", "Definições", "Ajustes", "Einstellungen"};
inline const Words kMusic{"Music", "Musique", "Música", "Música", "Musik"};
inline const Words kSound{"Sound", "Son", "Som", "Sonido", "Ton"};
inline const Words kVibration{"Vibration", "Vibration", "Vibração", "Vibración", "Vibration"};
inline const Words kLanguage{"Language", "Langue", "Idioma", "Idioma", "Sprache"};
inline const Words kAbout{"About", "À propos", "Sobre", "Acerca de", "Über"};
inline const Words kHowToPlay{"How to play", "Comment jouer", "Como jogar", "Cómo jugar", "Spielanleitung"};
// The shop's title, drawn at size 80 in a box 700 wide; a longer word would be shrunk to fit.
inline const Words kShop{"Skins", "Costumes", "Visuais", "Aspectos", "Skins"};
inline const Words kRecords{"Records", "Records", "Recordes", "Récords", "Rekorde"};
inline const Words kRewards{"Rewards", "Récompenses", "Recompensas", "Recompensas", "Belohnungen"};
// A single \n starts a new line and a double one leaves a blank line, giving three blocks of which
// the first has two lines. All five versions keep the same breaks, so the page has the same shape
// in each language. The text states rules of the game, so a change to how fish are earned or spent
// has to be made here five times.
inline const Words kRewardsBody{
    "Every penguin you rescue joins the bar.\nA full bar turns each of them into a fish!\n\nFish caught on the way count too.\n\nSpend your fish on new skins in the shop.",
    "Chaque pingouin sauvé rejoint la barre.\nUne barre pleine change chacun en poisson !\n\nLes poissons attrapés en route comptent aussi.\n\nDépense tes poissons en costumes dans la boutique.",
    "Cada pinguim salvo junta-se à barra.\nUma barra cheia transforma cada um num peixe!\n\nOs peixes apanhados pelo caminho também contam.\n\nGasta os teus peixes em visuais na loja.",
    "Cada pingüino rescatado se une a la barra.\n¡Una barra llena convierte a cada uno en un pez!\n\nLos peces que atrapes por el camino también cuentan.\n\nGasta tus peces en aspectos nuevos en la tienda.",
    "Jeder gerettete Pinguin kommt auf den Balken.\nEin voller Balken macht aus jedem einen Fisch!\n\nFische, die du unterwegs fängst, zählen auch.\n\nGib deine Fische im Laden für neue Skins aus."};
// Four paragraphs parted by blank lines: the jump, the two walls, spikes and penguins, orbs. Lines
// within a paragraph are not broken by hand, as the wrapping point differs with each language.
inline const Words kHowToPlayBody{
    "Tap to jump to the other wall.\n\nThe lava wall melts you, the ice wall lets you grow back.\n\nDodge the spikes and touch the frozen penguins to rescue them.\n\nGrab the glowing orbs for wild powers!",
    "Touche l'écran pour sauter sur l'autre paroi.\n\nLa lave te fait fondre, la glace te fait regrandir.\n\nÉvite les pics et touche les pingouins gelés pour les sauver.\n\nAttrape les orbes brillants pour des pouvoirs fous !",
    "Toca para saltar para a outra parede.\n\nA lava derrete-te, o gelo deixa-te crescer de novo.\n\nFoge dos espinhos e toca nos pinguins gelados para os salvar.\n\nApanha as esferas brilhantes para ganhar poderes!",
    "Toca para saltar a la otra pared.\n\nLa lava te derrite, el hielo te hace crecer de nuevo.\n\nEsquiva los pinchos y toca a los pingüinos congelados para rescatarlos.\n\n¡Atrapa los orbes brillantes para obtener poderes!",
    "Tippe, um zur anderen Wand zu springen.\n\nDie Lava schmilzt dich, das Eis lässt dich nachwachsen.\n\nWeiche den Stacheln aus und berühre die gefrorenen Pinguine, um sie zu retten.\n\nSchnapp dir die leuchtenden Kugeln für wilde Kräfte!"};
inline const Words kCredits{"Credits", "Crédits", "Créditos", "Créditos", "Mitwirkende"};
// Mind the commas between the strings: C++ joins neighbouring literals, so a lost comma still
// compiles, glues two languages together, shifts the later ones up a place and leaves German
// empty.
inline const Words kMadeBy{"Made by Vorn Games. Art and sounds were made for this game.",
                           "Créé par Vorn Games. Les images et les sons ont été faits pour ce jeu.",
                           "Feito pela Vorn Games. A arte e os sons foram feitos para este jogo.",
                           "Hecho por Vorn Games. El arte y los sonidos se hicieron para este juego.",
                           "Von Vorn Games. Grafik und Klänge wurden für dieses Spiel gemacht."};
// Ends in a colon and speaks of tapping, so it only makes sense above a list whose entries can be
// tapped.
inline const Words kFreeParts{"Fonts and libraries (tap to read their licences):",
                              "Polices et bibliothèques (touche pour lire leurs licences) :",
                              "Tipos de letra e bibliotecas (toca para ler as licenças):",
                              "Fuentes y bibliotecas (toca para leer sus licencias):",
                              "Schriften und Bibliotheken (tippe für ihre Lizenzen):"};
inline const Words kQuit{"Leave the shaft?", "Quitter le puits ?", "Sair do poço?", "¿Salir del pozo?",
                         "Den Schacht verlassen?"};
inline const Words kYes{"Yes", "Oui", "Sim", "Sí", "Ja"};
inline const Words kNo{"No", "Non", "Não", "No", "Nein"};
// The question in the shop's confirmation. Its answers there are kBuy and kCancel, not kYes and
// kNo, so the wording has to suit those two.
inline const Words kBuyThis{"Buy this skin?", "Acheter ce costume ?", "Comprar este visual?", "¿Comprar este aspecto?",
                            "Diesen Skin kaufen?"};
// This and kCancel label buttons with 260 units for the text at size 50, so translations should
// stay at one short word.
inline const Words kBuy{"Buy", "Acheter", "Comprar", "Comprar", "Kaufen"};
inline const Words kCancel{"Cancel", "Annuler", "Cancelar", "Cancelar", "Abbrechen"};
// Headline of the shop's pop-up for a purse that is too small; kCatchMore is the smaller hint
// beneath it, and the two are read together.
inline const Words kNotEnough{"Not enough fish!", "Pas assez de poissons !", "Peixes insuficientes!",
                              "¡No tienes suficientes peces!", "Nicht genug Fische!"};
inline const Words kCatchMore{"Rescue penguins to earn more.", "Sauve des pingouins pour en gagner.",
                              "Salva pinguins para ganhar mais.", "Rescata pingüinos para ganar más.",
                              "Rette Pinguine, um mehr zu verdienen."};
inline const Words kBestScore{"Best score", "Meilleur score", "Melhor pontuação", "Mejor puntuación", "Bestpunktzahl"};
inline const Words kLevel{"Level", "Niveau", "Nível", "Nivel", "Level"};
inline const Words kFish{"Fish", "Poissons", "Peixes", "Peces", "Fische"};
// The day's run: the menu's button and its best on the leaderboard.
inline const Words kDaily{"Daily", "Défi du jour", "Desafio diário", "Reto diario", "Tageslauf"};
// The world lists on the records page.
inline const Words kMine{"Mine", "Moi", "Meus", "Míos", "Meine"};
inline const Words kWorld{"World", "Monde", "Mundo", "Mundo", "Welt"};
inline const Words kToday{"Today", "Aujourd'hui", "Hoje", "Hoy", "Heute"};
// A complete sentence for when the lists can't be reached. The two refusal texts below end in a
// colon instead, since they introduce something that follows.
inline const Words kOffline{"Offline: the world lists cannot be reached.", "Hors ligne : les classements sont injoignables.",
                            "Sem rede: as listas mundiais não respondem.", "Sin conexión: las listas no responden.",
                            "Offline: die Weltlisten sind nicht erreichbar."};
inline const Words kListRefused{"The server refused:", "Le serveur a refusé :", "O servidor recusou:", "El servidor rechazó:",
                                "Der Server lehnte ab:"};
inline const Words kRunRefused{"A run was refused:", "Une partie a été refusée :", "Uma partida foi recusada:",
                               "Una partida fue rechazada:", "Ein Lauf wurde abgelehnt:"};
// Words an empty list, which is a different case from the offline and refusal messages above.
inline const Words kNoRuns{"No runs yet.", "Aucune partie encore.", "Ainda sem partidas.", "Aún no hay partidas.",
                           "Noch keine Läufe."};
inline const Words kYourPlace{"Your place", "Ta place", "O teu lugar", "Tu puesto", "Dein Platz"};
inline const Words kJoinTitle{"World lists", "Classements", "Listas mundiais", "Listas mundiales", "Weltlisten"};
// Asks for agreement and names both what is sent and under which name, so each translation must
// keep both parts. Like the other texts that speak to the player, it uses the informal form of
// address: tes, tuas, tus, deine.
inline const Words kJoinAsk{"Send your runs to the world lists under this name?", "Envoyer tes parties aux classements sous ce nom ?",
                            "Enviar as tuas partidas às listas com este nome?", "¿Enviar tus partidas a las listas con este nombre?",
                            "Deine Läufe unter diesem Namen an die Weltlisten senden?"};
inline const Words kNewName{"New name", "Autre nom", "Outro nome", "Otro nombre", "Neuer Name"};
// The translations follow the sense, not the words: the German one says to tap the name to change
// it.
inline const Words kTypeName{"Tap the name to type your own", "Touche le nom pour écrire le tien", "Toca no nome para escrever o teu",
                             "Toca el nombre para escribir el tuyo", "Tippe auf den Namen, um ihn zu ändern"};
inline const Words kDailyBest{"Daily best", "Record du jour", "Recorde do dia", "Récord del día", "Tagesrekord"};

// The story's four parts in the order they are told: the peaceful ice, the lava, the fall, the
// call for help. The array takes its length from the entries, so code that walks it should ask for
// its size instead of assuming four. Each inner brace is one Words value in the usual language
// order.
inline const Words kStory[] = {
    {"The penguins lived happily on the ice, high above the old shaft.",
     "Les pingouins vivaient heureux sur la glace, tout en haut du vieux puits.",
     "Os pinguins viviam felizes no gelo, lá no alto do velho poço.",
     "Los pingüinos vivían felices en el hielo, muy por encima del viejo pozo.",
     "Die Pinguine lebten glücklich auf dem Eis, hoch über dem alten Schacht."},
    {"One day the lava deep below woke up and cracked the ice.",
     "Un jour, la lave au fond s'est réveillée et a fendu la glace.",
     "Um dia, a lava lá no fundo acordou e rachou o gelo.",
     "Un día, la lava del fondo despertó y partió el hielo.",
     "Eines Tages erwachte die Lava tief unten und brach das Eis."},
    {"The little ones tumbled in and froze to the walls of the shaft.",
     "Les petits sont tombés et sont restés gelés aux parois du puits.",
     "Os pequenos caíram e ficaram congelados nas paredes do poço.",
     "Los pequeños cayeron y quedaron congelados en las paredes del pozo.",
     "Die Kleinen stürzten hinein und froren an den Wänden des Schachts fest."},
    {"Only you can dive between ice and lava and bring them home!",
     "Toi seul peux plonger entre glace et lave pour les ramener !",
     "Só tu podes mergulhar entre gelo e lava e trazê-los para casa!",
     "¡Solo tú puedes lanzarte entre hielo y lava y traerlos a casa!",
     "Nur du kannst zwischen Eis und Lava hinabtauchen und sie heimholen!"},
};

// The basic labels with their own English / Arabic switch.
inline constexpr const char* kTaglineEN = "Save the penguins!";
// Stored in reading order, first letter first; the right-to-left direction is a matter of drawing,
// so the letters must not be reversed here.
inline constexpr const char* kTaglineAR = "أنقذ البطاريق!";
inline constexpr const char* kArabicEN = "Arabic labels";
// The Arabic half of the pair with kArabicEN; change both together, since one label carries the
// two.
inline constexpr const char* kArabicAR = "عناوين عربية";

}  // namespace content::menu::texts
