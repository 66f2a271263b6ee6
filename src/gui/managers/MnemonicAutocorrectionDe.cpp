#include "gui/managers/MnemonicAutocorrectionDe.h"

#include <array>
#include <string_view>

namespace {

struct AutocorrectionDePair {
    std::string_view misspelling;
    std::string_view word;
};

// clang-format off
constexpr std::array<AutocorrectionDePair, 4> kAutocorrectionDeSymbols{{
    {"(c)", "\u00a9"}, {"(e)", "\u20ac"}, {"(r)", "\u00ae"}, {"(tm)", "\u2122"},
}};
// The misspellings, ordered by their lower-cased form in character-code order.
constexpr std::array<AutocorrectionDePair, 384> kAutocorrectionDeWords{{
    {"abeiten", "arbeiten"}, {"Abnachung", "Abmachung"}, {"abnds", "abends"}, {"Abned", "Abend"},
    {"abre", "aber"}, {"Accesoir", "Accessoire"}, {"Acksessoir", "Accessoire"}, {"acuh", "auch"},
    {"Addresse", "Adresse"}, {"adnere", "andere"}, {"Adrese", "Adresse"}, {"aebr", "aber"},
    {"afu", "auf"}, {"aggresiv", "aggressiv"}, {"agressiv", "aggressiv"},
    {"alerdings", "allerdings"}, {"algemein", "allgemein"}, {"allerdigns", "allerdings"},
    {"allgmein", "allgemein"}, {"allien", "allein"}, {"alos", "also"}, {"amchen", "machen"},
    {"anch", "nach"}, {"anedrs", "anders"}, {"Anfagn", "Anfang"}, {"Anfnag", "Anfang"},
    {"Antowrt", "Antwort"}, {"Antwrot", "Antwort"}, {"Aparat", "Apparat"}, {"Apetit", "Appetit"},
    {"Apparrat", "Apparat"}, {"Appettit", "Appetit"}, {"arbeitne", "arbeiten"},
    {"arbieten", "arbeiten"}, {"aslo", "also"}, {"asu", "aus"}, {"Athmosphäre", "Atmosphäre"},
    {"Atmosfäre", "Atmosphäre"}, {"Aufgbae", "Aufgabe"}, {"Augenblik", "Augenblick"},
    {"auhc", "auch"}, {"ausserdem", "außerdem"}, {"außerdme", "außerdem"}, {"badl", "bald"},
    {"Beispeil", "Beispiel"}, {"bekomen", "bekommen"}, {"Berfu", "Beruf"}, {"beser", "besser"},
    {"besodners", "besonders"}, {"bestimt", "bestimmt"}, {"Betireb", "Betrieb"},
    {"Biespiel", "Beispiel"}, {"bischen", "bisschen"}, {"bitet", "bitte"}, {"bißchen", "bisschen"},
    {"bkeommen", "bekommen"}, {"blos", "bloß"}, {"brauchne", "brauchen"}, {"breeits", "bereits"},
    {"Breif", "Brief"}, {"brigen", "bringen"}, {"bruachen", "brauchen"}, {"btite", "bitte"},
    {"bveor", "bevor"}, {"Bürro", "Büro"}, {"dafrü", "dafür"}, {"dan", "dann"},
    {"dancah", "danach"}, {"daruaf", "darauf"}, {"darübre", "darüber"}, {"dbaei", "dabei"},
    {"deise", "diese"}, {"deisem", "diesem"}, {"deisen", "diesen"}, {"deiser", "dieser"},
    {"denne", "denen"}, {"desahlb", "deshalb"}, {"desewgen", "deswegen"}, {"deshlab", "deshalb"},
    {"Deustchland", "Deutschland"}, {"Deutchland", "Deutschland"}, {"deutlcih", "deutlich"},
    {"diees", "diese"}, {"dien", "dein"}, {"dihc", "dich"}, {"dmait", "damit"}, {"dmals", "damals"},
    {"dnan", "dann"}, {"dneken", "denken"}, {"dnen", "denn"}, {"dnenoch", "dennoch"},
    {"dohc", "doch"}, {"drausen", "draußen"}, {"dreen", "deren"}, {"drot", "dort"},
    {"druch", "durch"}, {"dsas", "dass"}, {"durhc", "durch"}, {"dürfne", "dürfen"},
    {"ebenfals", "ebenfalls"}, {"ebne", "eben"}, {"ecuh", "euch"}, {"eien", "eine"},
    {"eienm", "einem"}, {"eienn", "einen"}, {"eienr", "einer"}, {"eigentlcih", "eigentlich"},
    {"eigntlich", "eigentlich"}, {"eimnal", "einmal"}, {"einaml", "einmal"}, {"eineige", "einige"},
    {"einfahc", "einfach"}, {"Eltenr", "Eltern"}, {"endlcih", "endlich"}, {"enie", "eine"},
    {"enifach", "einfach"}, {"entwedre", "entweder"}, {"Erfahurng", "Erfahrung"},
    {"Ergbenis", "Ergebnis"}, {"Ergebnsi", "Ergebnis"}, {"erklräen", "erklären"}, {"erts", "erst"},
    {"erzählne", "erzählen"}, {"erzälen", "erzählen"}, {"esen", "essen"}, {"etwsa", "etwas"},
    {"ewta", "etwa"}, {"ewtas", "etwas"}, {"Fahrad", "Fahrrad"}, {"Familei", "Familie"},
    {"Famlie", "Familie"}, {"Farge", "Frage"}, {"Fentser", "Fenster"}, {"fetrig", "fertig"},
    {"Freudn", "Freund"}, {"frueen", "freuen"}, {"frühre", "früher"}, {"fsat", "fast"},
    {"Fussball", "Fußball"}, {"gbeen", "geben"}, {"gbit", "gibt"}, {"Gebeude", "Gebäude"},
    {"Gechichte", "Geschichte"}, {"gegn", "gegen"}, {"gehörne", "gehören"}, {"genua", "genau"},
    {"gerdae", "gerade"}, {"Geschcihte", "Geschichte"}, {"Gesellshcaft", "Gesellschaft"},
    {"Geselschaft", "Gesellschaft"}, {"gesetrn", "gestern"}, {"gewesne", "gewesen"},
    {"gheen", "gehen"}, {"gliech", "gleich"}, {"gluaben", "glauben"}, {"gnaz", "ganz"},
    {"gneau", "genau"}, {"gneug", "genug"}, {"gren", "gern"}, {"grene", "gerne"},
    {"habne", "haben"}, {"hbae", "habe"}, {"hbaen", "haben"}, {"heir", "hier"}, {"hetue", "heute"},
    {"Hifle", "Hilfe"}, {"hintre", "hinter"}, {"hire", "hier"}, {"hlat", "halt"},
    {"hofentlich", "hoffentlich"}, {"hoffentlcih", "hoffentlich"}, {"hröen", "hören"},
    {"htate", "hatte"}, {"hueute", "heute"}, {"hätet", "hätte"}, {"Iede", "Idee"},
    {"ihenn", "ihnen"}, {"imemr", "immer"}, {"imer", "immer"}, {"Informaiton", "Information"},
    {"Infromation", "Information"}, {"interesant", "interessant"}, {"Interese", "Interesse"},
    {"intressant", "interessant"}, {"Intresse", "Interesse"}, {"irgendwei", "irgendwie"},
    {"jedohc", "jedoch"}, {"jedre", "jeder"}, {"jetz", "jetzt"}, {"Jhar", "Jahr"},
    {"jmeand", "jemand"}, {"jtezt", "jetzt"}, {"kalr", "klar"}, {"kaput", "kaputt"},
    {"kelin", "klein"}, {"kenen", "kennen"}, {"Kidner", "Kinder"}, {"kien", "kein"},
    {"kiene", "keine"}, {"komen", "kommen"}, {"kommne", "kommen"}, {"komt", "kommt"},
    {"krzu", "kurz"}, {"kuam", "kaum"}, {"könen", "können"}, {"lagne", "lange"},
    {"langsma", "langsam"}, {"lasen", "lassen"}, {"Lbeen", "Leben"}, {"leidre", "leider"},
    {"lenren", "lernen"}, {"Letue", "Leute"}, {"liebre", "lieber"}, {"liecht", "leicht"},
    {"lsen", "lesen"}, {"Luete", "Leute"}, {"Machine", "Maschine"}, {"mahcen", "machen"},
    {"manchaml", "manchmal"}, {"manchmla", "manchmal"}, {"Maschiene", "Maschine"},
    {"Menchen", "Menschen"}, {"mher", "mehr"}, {"mien", "mein"}, {"miene", "meine"},
    {"mienen", "meinen"}, {"mihc", "mich"}, {"Mnesch", "Mensch"}, {"Mneschen", "Menschen"},
    {"Monemt", "Moment"}, {"mrogen", "morgen"}, {"Muter", "Mutter"}, {"möchet", "möchte"},
    {"möglcih", "möglich"}, {"möglihc", "möglich"}, {"mögte", "möchte"}, {"müsen", "müssen"},
    {"müssne", "müssen"}, {"nachdme", "nachdem"}, {"natrülich", "natürlich"},
    {"natürlcih", "natürlich"}, {"nbeen", "neben"}, {"ncah", "nach"}, {"Ncaht", "Nacht"},
    {"ncht", "nicht"}, {"ncoh", "noch"}, {"nehmne", "nehmen"}, {"neimand", "niemand"},
    {"nemen", "nehmen"}, {"nichst", "nichts"}, {"nien", "nein"}, {"nihct", "nicht"},
    {"nihcts", "nichts"}, {"nohc", "noch"}, {"nähmlich", "nämlich"}, {"nämlcih", "nämlich"},
    {"odre", "oder"}, {"oedr", "oder"}, {"ohen", "ohne"}, {"Ordnugn", "Ordnung"},
    {"Paltz", "Platz"}, {"Peroson", "Person"}, {"plötzlcih", "plötzlich"},
    {"plözlich", "plötzlich"}, {"Pnukt", "Punkt"}, {"Porblem", "Problem"}, {"Probelm", "Problem"},
    {"Projket", "Projekt"}, {"rdeen", "reden"}, {"Rechnugn", "Rechnung"}, {"rehct", "recht"},
    {"richitg", "richtig"}, {"rihctig", "richtig"}, {"Scahe", "Sache"}, {"schelcht", "schlecht"},
    {"schenll", "schnell"}, {"schlehct", "schlecht"}, {"schnel", "schnell"},
    {"schreibne", "schreiben"}, {"schweirig", "schwierig"}, {"schwirig", "schwierig"},
    {"scohn", "schon"}, {"selbts", "selbst"}, {"sfoort", "sofort"}, {"sgaen", "sagen"},
    {"sgate", "sagte"}, {"shcon", "schon"}, {"Shcule", "Schule"}, {"shcwer", "schwer"},
    {"shcön", "schön"}, {"sheen", "sehen"}, {"sher", "sehr"}, {"sidn", "sind"}, {"sien", "sein"},
    {"siene", "seine"}, {"siet", "seit"}, {"sihc", "sich"}, {"sihcer", "sicher"},
    {"slebst", "selbst"}, {"snid", "sind"}, {"snost", "sonst"}, {"sodnern", "sondern"},
    {"sogra", "sogar"}, {"solen", "sollen"}, {"Spracje", "Sprache"}, {"späetr", "später"},
    {"spähter", "später"}, {"Statd", "Stadt"}, {"Stdat", "Stadt"}, {"sthene", "stehen"},
    {"Stlele", "Stelle"}, {"Stnude", "Stunde"}, {"ständgi", "ständig"}, {"suhcen", "suchen"},
    {"tatsächlcih", "tatsächlich"}, {"tatsälich", "tatsächlich"}, {"Tehma", "Thema"},
    {"Thmea", "Thema"}, {"uaf", "auf"}, {"Unterscheid", "Unterschied"}, {"untre", "unter"},
    {"Vatre", "Vater"}, {"veil", "viel"}, {"veile", "viele"}, {"verstehne", "verstehen"},
    {"verstheen", "verstehen"}, {"vieleicht", "vielleicht"}, {"vielelicht", "vielleicht"},
    {"vorhre", "vorher"}, {"wahrscheinlcih", "wahrscheinlich"}, {"warscheinlich", "wahrscheinlich"},
    {"Waser", "Wasser"}, {"wedren", "werden"}, {"weill", "weil"}, {"weing", "wenig"},
    {"weis", "weiß"}, {"welhce", "welche"}, {"wgeen", "wegen"}, {"whol", "wohl"},
    {"wichitg", "wichtig"}, {"wiedre", "wieder"}, {"wiel", "weil"}, {"wiet", "weit"},
    {"wieter", "weiter"}, {"wihctig", "wichtig"}, {"wirklcih", "wirklich"}, {"wirlich", "wirklich"},
    {"wisen", "wissen"}, {"wleche", "welche"}, {"wnan", "wann"}, {"wnen", "wenn"},
    {"Wohce", "Woche"}, {"wolen", "wollen"}, {"wraen", "waren"}, {"wraum", "warum"},
    {"wreden", "werden"}, {"Wrot", "Wort"}, {"wrude", "wurde"}, {"wräe", "wäre"},
    {"wrüde", "würde"}, {"währned", "während"}, {"wärend", "während"}, {"würed", "würde"},
    {"zegien", "zeigen"}, {"zeimlich", "ziemlich"}, {"Zeti", "Zeit"}, {"ziemlcih", "ziemlich"},
    {"Ziet", "Zeit"}, {"zrück", "zurück"}, {"zuetst", "zuerst"}, {"Zukufnt", "Zukunft"},
    {"zurükc", "zurück"}, {"zusamen", "zusammen"}, {"zusmamen", "zusammen"},
    {"zwichen", "zwischen"}, {"zwra", "zwar"}, {"zwsichen", "zwischen"}, {"überal", "überall"},
    {"überhaupr", "überhaupt"}, {"überhuapt", "überhaupt"}, {"übertreibn", "übertreiben"},
    {"übirgens", "übrigens"}, {"übre", "über"}, {"übrigesn", "übrigens"},
}};
// clang-format on

void appendAutocorrectionDeEntry(std::string& out, const AutocorrectionDePair& pair)
{
    out += "{\"text\":\"";
    out += pair.word;
    out += "\",\"mnemonic\":\"";
    out += pair.misspelling;
    out += "\"},\n";
}

}  // namespace

std::string buildAutocorrectionDePreset()
{
    std::string out = "\n[";
    for (const AutocorrectionDePair& pair : kAutocorrectionDeSymbols) {
        appendAutocorrectionDeEntry(out, pair);
    }
    for (const AutocorrectionDePair& pair : kAutocorrectionDeWords) {
        appendAutocorrectionDeEntry(out, pair);
    }
    out += "{\"text\":\"\"}]\n";
    return out;
}
