/*
 * Holds setup's message texts in four language tables of SETUP_MESSAGE_COUNT entries and fills a
 * text's % conversions from a SETUP_MessageValues. SETUP_Message picks one entry by language and
 * number. Both SETUP_FormatMessage overloads run the same Format pass into a Sink, which either
 * writes into a caller's buffer of fixed room, truncating while still counting the full length, or
 * appends to a std::string. Format consumes the values in order of appearance: up to two numbers,
 * one text and one letter.
 */
#include "setup/messages/MessageTables.h"

#include <cstdio>

namespace {

// The tables as this edition carries them (see the header for the code
// pages). Entries 34-59 hold no text (null); 79 and 80 are empty texts.
// German
const char* const kGerman[SETUP_MESSAGE_COUNT] = {
    /*  0 */ "Keine VGA-Karte vorhanden.",
    /*  1 */ "Setup erlaubt maximal einen Parameter.",
    /*  2 */ "Kann Scriptfile nicht \x94" "ffnen:%s.",
    /*  3 */ "Kann Script nicht lesen:%s.",
    /*  4 */ "Nicht genug erweiterter Speicherplatz.",
    /*  5 */ "Falsche Speicherplatzanforderung.",
    /*  6 */ "Unbekanntes Token in Zeile %li:%s.",
    /*  7 */ "Sprung zu unbekanntem Label in Zeile %li:%s.",
    /*  8 */ "Fehler bei DSA_InitSystem.",
    /*  9 */ "Kann Bild nicht laden:%s",
    /* 10 */ "Token wurde nicht eingebaut in Zeile %li:%s.",
    /* 11 */ "Offener String in Zeile %li:%s.",
    /* 12 */ "Falsche Parameter-Anzahl in Zeile %li:%s.",
    /* 13 */ "Kann nicht nach Laufwerk %c wechseln.",
    /* 14 */ "Kann nicht in Verzeichnis %s wechseln.",
    /* 15 */ "Kann copy-Datei nicht \x94" "ffnen: %s.",
    /* 16 */ "Kann %s nicht schreiben. Speicherplatz ?",
    /* 17 */ "Kann Datei nicht umbenennen in Zeile %i:%s",
    /* 18 */ "Kann leere Datei %s nicht erzeugen.",
    /* 19 */ "Integer erwartet in Zeile %li.",
    /* 20 */ "Falsche Sprache angegeben in Zeile %li:%s.",
    /* 21 */ "ELSE ohne IF in Zeile %li:%s.",
    /* 22 */ "ENDIF ohne IF in Zeile %li:%s.",
    /* 23 */ "Zweites ELSE in Zeile %li gefunden:%s",
    /* 24 */ "EOF statt ENDIF gefunden.",
    /* 25 */ "Konnte Verzeichnis %s nicht anlegen.",
    /* 26 */ "<ERROR>-Text zu lang",
    /* 27 */ "Kein Men\x81 definiert in Zeile %li:%s",
    /* 28 */ "Zu viele Men\x81" "eintr\x84ge in Zeile %li:%s",
    /* 29 */ "Kann %s nicht anzeigen.",
    /* 30 */ "Syntax Error in Zeile %li:%s",
    /* 31 */ "Fehler beim Dateizugriff",
    /* 32 */ "Kein CD-Laufwerk installiert!",
    /* 33 */ "Men\x81 ohne Optionen in Zeile %li:%s",
    /* 34 */ nullptr,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ nullptr,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ nullptr,
    /* 42 */ nullptr,
    /* 43 */ nullptr,
    /* 44 */ nullptr,
    /* 45 */ nullptr,
    /* 46 */ nullptr,
    /* 47 */ nullptr,
    /* 48 */ nullptr,
    /* 49 */ nullptr,
    /* 50 */ nullptr,
    /* 51 */ nullptr,
    /* 52 */ nullptr,
    /* 53 */ nullptr,
    /* 54 */ nullptr,
    /* 55 */ nullptr,
    /* 56 */ nullptr,
    /* 57 */ nullptr,
    /* 58 */ nullptr,
    /* 59 */ nullptr,
    /* 60 */ "Ja",
    /* 61 */ "Nein",
    /* 62 */ "O.K.",
    /* 63 */ "Laufwerk",
    /* 64 */ "Beenden",
    /* 65 */ "Dateien werden kopiert...",
    /* 66 */ "Seite %li/%li",
    /* 67 */ "Abbrechen",
    /* 68 */ "Hinweis",
    /* 69 */ "Frage",
    /* 70 */ "Fehler!",
    /* 71 */ "Bitte w\x84hlen Sie ein Ziellaufwerk:",
    /* 72 */ "Bitte w\x84hlen Sie Ihr CD-Laufwerk:",
    /* 73 */ "Sie brauchen mindestens %liKb Festplattenspeicher zur Installation!",
    /* 74 */ "Bitte Zielpfad angeben:",
    /* 75 */ "Laufwerk %c ist schreibgesch\x81tzt. Installation wird abgebrochen.",
    /* 76 */ "In Laufwerk %c kann kein Datentr\x84ger gefunden werden. Installation wird abgebrochen.",
    /* 77 */ "Fehler beim Zugriff auf Laufwerk %c. Installation wird abgebrochen.",
    /* 78 */ "Wenn es sich bei dem Daten~tr\x84ger um eine CD handelt, reinigen Sie diese bitte vor~sichtig von m\x94glichen Finger~ab~dr\x81" "cken oder anderen Ver~un~reinigungen.",
    /* 79 */ "",
    /* 80 */ "",
};

// English
const char* const kEnglish[SETUP_MESSAGE_COUNT] = {
    /*  0 */ "No VGA-card detected.",
    /*  1 */ "Setup allows one command-line parameter only.",
    /*  2 */ "Cannot open scriptfile:%s.",
    /*  3 */ "Cannot read script:%s.",
    /*  4 */ "Not enough memory.",
    /*  5 */ "Invalid memory requirement.",
    /*  6 */ "Unknown token in line %li:%s.",
    /*  7 */ "Jump to unknown label in line %li:%s.",
    /*  8 */ "Error at DSA_InitSystem.",
    /*  9 */ "Cannot load picture:%s",
    /* 10 */ "Token has not been implemented in line %li:%s.",
    /* 11 */ "Open string in line %li:%s.",
    /* 12 */ "Invalid number of parameters in line %li:%s.",
    /* 13 */ "Cannot change to drive %c.",
    /* 14 */ "Canot change to directory %s.",
    /* 15 */ "Cannot open copy-file: %s.",
    /* 16 */ "Cannot write %s . Capacity?",
    /* 17 */ "Cannot rename file in line %i:%s",
    /* 18 */ "Cannot create empty file %s.",
    /* 19 */ "Integer expected in line %li.",
    /* 20 */ "Invalid language entry in line %li:%s.",
    /* 21 */ "ELSE without IF in line %li:%s.",
    /* 22 */ "ENDIF without IF in line %li:%s.",
    /* 23 */ "Found second ELSE in line %li :%s",
    /* 24 */ "EOF found instead of ENDIF.",
    /* 25 */ "Could not create directory %s.",
    /* 26 */ "<ERROR>-text too long.",
    /* 27 */ "No menu defined in line %li:%s.",
    /* 28 */ "Too many menu entries in line %li:%s",
    /* 29 */ "Cannot display %s.",
    /* 30 */ "Syntax error in line %li:%s.",
    /* 31 */ "Read error.",
    /* 32 */ "No CD-ROM drive could be found!",
    /* 33 */ "Menu without options in line %li:%s.",
    /* 34 */ nullptr,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ nullptr,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ nullptr,
    /* 42 */ nullptr,
    /* 43 */ nullptr,
    /* 44 */ nullptr,
    /* 45 */ nullptr,
    /* 46 */ nullptr,
    /* 47 */ nullptr,
    /* 48 */ nullptr,
    /* 49 */ nullptr,
    /* 50 */ nullptr,
    /* 51 */ nullptr,
    /* 52 */ nullptr,
    /* 53 */ nullptr,
    /* 54 */ nullptr,
    /* 55 */ nullptr,
    /* 56 */ nullptr,
    /* 57 */ nullptr,
    /* 58 */ nullptr,
    /* 59 */ nullptr,
    /* 60 */ "Yes",
    /* 61 */ "No",
    /* 62 */ "O.K.",
    /* 63 */ "Drive",
    /* 64 */ "O.K.",
    /* 65 */ "Copying files...",
    /* 66 */ "\x8d\xae\xac\xa5\xe0%li/%li",
    /* 67 */ "\x8e\xe2\xac\xa5\xad\xa0",
    /* 68 */ "\x88\xe2\xae\xa3",
    /* 69 */ "\x8f\xe0\xae\xa1\xab\xa5\xac\xeb",
    /* 70 */ "\x8e\x98\x88\x81\x8a\x80",
    /* 71 */ "\x8f\xae\xa6\xa0\xab\xe3\xa9\xe1\xe2\xa0 \xa2\xeb\xa1\xa5\xe0\xa8\xe2\xa5 \xa4\xa8\xe1\xaa",
    /* 72 */ "\x82\xeb\xa1\xa5\xe0\xa5\xe2\xa5 \xa2\xa0\xe8 CD-ROM \xa4\xa8\xe1\xaa:",
    /* 73 */ "\x82\xa0\xac \xad\xe3\xa6\xad\xae %li \x8a\xa1 \xe1\xa2\xae\xa1\xae\xa4\xad\xae\xa3\xae \xaf\xe0\xae\xe1\xe2\xe0\xa0\xad\xe1\xe2\xa2\xa0 \xad\xa0 \xa4\xa8\xe1\xaa\xa5!    ",
    /* 74 */ "\x8f\xae\xa6\xa0\xab\xe3\xa9\xe1\xe2\xa0 \xa2\xa2\xa5\xa4\xa8\xe2\xa5 \xaf\xe3\xe2\xec: ",
    /* 75 */ "\x84\xa8\xe1\xaa %c \xa7\xa0\xe9\xa8\xe9\xa5\xad \xae\xe2\xa7\xa0\xaf\xa8\xe1\xa8. \x93\xe1\xe2\xa0\xad\xae\xa2\xaa\xa0 \xaf\xe0\xa5\xe0\xa2\xa0\xad\xa0.     ",
    /* 76 */ "No disk found in drive %c . Installation aborted.",
    /* 77 */ "Cannot read from drive %c. Installation aborted.",
    /* 78 */ "If you are installing from a CD, please carefully remove fingerprints and other stains.",
    /* 79 */ "",
    /* 80 */ "",
};

// French
const char* const kFrench[SETUP_MESSAGE_COUNT] = {
    /*  0 */ "Carte VGA non d\x82tect\x82" "e.",
    /*  1 */ "Setup n'admet qu'un seul param\x8atre.",
    /*  2 */ "Ouverture du fichier script %s impossible.",
    /*  3 */ "Impossible de lire le script %s.",
    /*  4 */ "M\x82moire insuffisante.",
    /*  5 */ "Exigence m\x82moire non valide.",
    /*  6 */ "Token inconnu \x85 la ligne %li:%s.",
    /*  7 */ "Saut \x85 un label inconnu \x85 la ligne %li:%s.",
    /*  8 */ "Error at DSA_InitSystem.",
    /*  9 */ "Impossible de charger l'image :%s",
    /* 10 */ "Token non impl\x82ment\x82 \x85 la ligne %li:%s.",
    /* 11 */ "Cha\x8cne de caract\x8ares ouverte \x85 la ligne %li:%s.",
    /* 12 */ "Nombre de param\x8atres incorrect \x85 la ligne %li:%s.",
    /* 13 */ "Impossible d'acc\x82" "der au lecteur %c.",
    /* 14 */ "Impossible d'acc\x82" "der au r\x82pertoire %s.",
    /* 15 */ "Ouverture impossible du fichier de copie : %s.",
    /* 16 */ "Impossible d'\x82" "crire %s . Disque plein?",
    /* 17 */ "Impossible de renommer le fichier \x85 la ligne %i:%s",
    /* 18 */ "Impossible de cr\x82" "er le fichier vide %s.",
    /* 19 */ "Nombre entier inattendu \x85 la ligne %li.",
    /* 20 */ "Param\x8atre de langage non valide \x85 la ligne %li:%s.",
    /* 21 */ "ELSE without IF in line %li:%s.",
    /* 22 */ "ENDIF without IF in line %li:%s.",
    /* 23 */ "Found second ELSE in line %li :%s",
    /* 24 */ "EOF found instead of ENDIF.",
    /* 25 */ "Cr\x82" "ation du r\x82pertoire %s impossible.",
    /* 26 */ "<ERREUR>-texte trop long.",
    /* 27 */ "Aucun menu d\x82" "fini \x85 la ligne %li:%s.",
    /* 28 */ "Trop d'entr\x82" "es de menu \x85 la ligne %li:%s",
    /* 29 */ "Impossible d'afficher %s.",
    /* 30 */ "Erreur de syntaxe \x85 la ligne %li:%s.",
    /* 31 */ "Erreur de lecture.",
    /* 32 */ "Lecteur de CD-ROM non trouv\x82!",
    /* 33 */ "Menu without options in line %li:%s.",
    /* 34 */ nullptr,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ nullptr,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ nullptr,
    /* 42 */ nullptr,
    /* 43 */ nullptr,
    /* 44 */ nullptr,
    /* 45 */ nullptr,
    /* 46 */ nullptr,
    /* 47 */ nullptr,
    /* 48 */ nullptr,
    /* 49 */ nullptr,
    /* 50 */ nullptr,
    /* 51 */ nullptr,
    /* 52 */ nullptr,
    /* 53 */ nullptr,
    /* 54 */ nullptr,
    /* 55 */ nullptr,
    /* 56 */ nullptr,
    /* 57 */ nullptr,
    /* 58 */ nullptr,
    /* 59 */ nullptr,
    /* 60 */ "Oui",
    /* 61 */ "Non",
    /* 62 */ "O.K.",
    /* 63 */ "Lecteur",
    /* 64 */ "Termin\x82",
    /* 65 */ "Copie des fichiers en cours...",
    /* 66 */ "\x8d\xae\xac\xa5\xe0%li/%li",
    /* 67 */ "Annuler",
    /* 68 */ "Remarque",
    /* 69 */ "\x8f\xe0\xae\xa1\xab\xa5\xac\xeb",
    /* 70 */ "Erreur!",
    /* 71 */ "Choisissez le lecteur cible :",
    /* 72 */ "S\x82lectionnez votre lecteur de CD-ROM :",
    /* 73 */ "%li Ko d'espace disponible requis pour installer le jeu!",
    /* 74 */ "Entrez le chemin de destination :",
    /* 75 */ "Le lecteur %c est prot\x82g\x82 en \x82" "criture. Installation annul\x82" "e.",
    /* 76 */ "Unit\x82 %c non trouv\x82" "e. Installation annul\x82" "e.",
    /* 77 */ "Impossible de lire sur le lecteur %c. Installation annul\x82" "e.",
    /* 78 */ "Si vous installez le jeu \x85 partir du CD, essuyez d\x82licatement les empreintes digitales et la poussi\x8are.",
    /* 79 */ "",
    /* 80 */ "",
};

// Spanish
const char* const kSpanish[SETUP_MESSAGE_COUNT] = {
    /*  0 */ "No se puede encontrar tarjeta VGA.",
    /*  1 */ "Setup solamente permite un parametro en la l\xa1nea de comando.",
    /*  2 */ "No se puede abrir el fichero de gui\xa2n:%s.",
    /*  3 */ "No se puede leer el gui\xa2n:%s.",
    /*  4 */ "Insuficiente memoria expandida.",
    /*  5 */ "Petici\xa2n de memoria no v\xa0lida.",
    /*  6 */ "Identificador desconocido en l\xa1nea %li:%s.",
    /*  7 */ "Salto a etiqueta desconocida en l\xa1nea %li:%s.",
    /*  8 */ "Error en procedimiento DSA_InitSystem.",
    /*  9 */ "No se puede cargar la im\xa0gen:%s",
    /* 10 */ "Identificador no ha sido implementado en l\xa1nea %li:%s.",
    /* 11 */ "Cadena abierta en l\xa1nea %li:%s.",
    /* 12 */ "N\xa3mero incorrecto de par\xa0metros en l\xa1nea %li:%s.",
    /* 13 */ "No se puede cambiar a unidad %c.",
    /* 14 */ "No se puede cambiar a directorio %s.",
    /* 15 */ "No se puede abrir el fichero de copia: %s.",
    /* 16 */ "No se puede escribir %s . Memoria ?",
    /* 17 */ "No se puede renombrar fichero en l\xa1nea %i:%s",
    /* 18 */ "No se puede crear fichero vac\xa1o %s.",
    /* 19 */ "Se espera un tipo Integer en l\xa1nea %li.",
    /* 20 */ "Idioma equivocado en l\xa1nea %li:%s.",
    /* 21 */ "ELSE sin IF en l\xa1nea %li:%s.",
    /* 22 */ "ENDIF sin IF en l\xa1nea %li:%s.",
    /* 23 */ "Segundo ELSE encontrado en l\xa1nea %li:%s",
    /* 24 */ "EOF encontrado en lugar de ENDIF.",
    /* 25 */ "No se puede crear directorio %s.",
    /* 26 */ "<ERROR>-texto demasiado largo",
    /* 27 */ "Men\xa3 no definido en l\xa1nea %li:%s",
    /* 28 */ "Demasiadas entradas de men\xa3 en l\xa1nea %li:%s",
    /* 29 */ "%s no se puede mostrar.",
    /* 30 */ "Error de sint\xa0xis en l\xa1nea %li:%s",
    /* 31 */ "Error en el acceso a fichero",
    /* 32 */ "Unidad de CD-ROM no encontrado!",
    /* 33 */ "Men\xa3 sin opciones en l\xa1nea %li:%s",
    /* 34 */ nullptr,
    /* 35 */ nullptr,
    /* 36 */ nullptr,
    /* 37 */ nullptr,
    /* 38 */ nullptr,
    /* 39 */ nullptr,
    /* 40 */ nullptr,
    /* 41 */ nullptr,
    /* 42 */ nullptr,
    /* 43 */ nullptr,
    /* 44 */ nullptr,
    /* 45 */ nullptr,
    /* 46 */ nullptr,
    /* 47 */ nullptr,
    /* 48 */ nullptr,
    /* 49 */ nullptr,
    /* 50 */ nullptr,
    /* 51 */ nullptr,
    /* 52 */ nullptr,
    /* 53 */ nullptr,
    /* 54 */ nullptr,
    /* 55 */ nullptr,
    /* 56 */ nullptr,
    /* 57 */ nullptr,
    /* 58 */ nullptr,
    /* 59 */ nullptr,
    /* 60 */ "Si",
    /* 61 */ "No",
    /* 62 */ "O.K.",
    /* 63 */ "Unidad",
    /* 64 */ "Terminar",
    /* 65 */ "Copiando ficheros...",
    /* 66 */ "P\xa0gina %li/%li",
    /* 67 */ "Cancelar",
    /* 68 */ "Nota",
    /* 69 */ "Pregunta",
    /* 70 */ "\x8e\x98\x88\x81\x8a\x80",
    /* 71 */ "Por favor, elija la unidad de destino:",
    /* 72 */ "Por favor, elija su unidad CD-ROM:",
    /* 73 */ "Se necesita un m\xa1nimo de %liKb de espacio libre en el disco duro para la instalaci\xa2n!",
    /* 74 */ "Por favor, introduzca el directorio de destino:",
    /* 75 */ "Unidad %c est\xa0 protegida contra escritura. Se cancela la instalaci\xa2n.",
    /* 76 */ "No se encuentra ning\xa3n disco en unidad %c. Se cancela la instalaci\xa2n.",
    /* 77 */ "Error de acceso en unidad %c. Se cancela la instalaci\xa2n.",
    /* 78 */ "Si est\xa0 instalando el juego desde un disco CD-ROM, por favor, l\xa1mpielo con cuidado para quitar huellas y otra suciedad.",
    /* 79 */ "",
    /* 80 */ "",
};

// The position here is the language number SETUP_Message takes: 0 gives kGerman, 1 kEnglish, 2
// kFrench and 3 kSpanish.
const char* const* const kTables[SETUP_LANGUAGES] = {kGerman, kEnglish, kFrench, kSpanish};

// Where the formatted text goes: a buffer of a given room, or a string.
class Sink {
public:
    // Buffer mode: out must hold room bytes. With room 0 nothing is ever written, not even the
    // terminator, though characters are still counted.
    Sink(char* out, std::size_t room) : out_(out), room_(room) {}
    // String mode: out_ and room_ keep their defaults, so Put appends to the string and Finish
    // writes nothing.
    explicit Sink(std::string* text) : text_(text) {}

    void Put(char c)
    {
        // Buffer mode keeps one byte back for the terminator: with room 8 only the first 7
        // characters are stored and the rest are only counted.
        if (text_ != nullptr)
            text_->push_back(c);
        else if (room_ > 0 && length_ + 1 < room_)
            out_[length_] = c;
        // length_ counts every character offered, stored or not, so Finish reports the length the
        // whole text needs, as snprintf does.
        ++length_;
    }
    void Put(const char* s)
    {
        // Each character goes through Put(char), so the truncation rule also holds inside a value.
        for (; *s != '\0'; ++s)
            Put(*s);
    }
    std::size_t Finish()
    {
        // The terminator lands after the last stored character. Five characters into room 8 end at
        // out_[5]; twelve characters into room 8 end at out_[7], and 12 is returned, which tells
        // the caller the text was cut.
        if (text_ == nullptr && room_ > 0)
            out_[length_ < room_ ? length_ : room_ - 1] = '\0';
        return length_;
    }

private:
    // Buffer mode's target and its size in bytes, terminator included.
    char* out_ = nullptr;
    std::size_t room_ = 0;
    // When set, the string takes every character and the buffer fields are not used.
    std::string* text_ = nullptr;
    std::size_t length_ = 0;
};

// The conversions the tables use: %li, %ld, %i, %d (a number), %s (a text),
// %c (a character) and %%; any other sequence is copied as it stands.
void Format(Sink& sink, const char* format, const SETUP_MessageValues& values)
{
    // Numbers are taken in order: the first number conversion prints numbers[0] and the second
    // numbers[1]. Each conversion advances the count even when it prints nothing, so '%li/%li'
    // with Number(3) gives '3/'.
    int nextNumber = 0;
    // The text and the letter are used once each: with Text("A"), '%s-%s' gives 'A-'.
    bool textUsed = false;
    bool letterUsed = false;
    // Plain characters are copied one by one; a '%' starts a conversion, whose letter decides
    // which value is put.
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            sink.Put(*p);
            continue;
        }
        // conversion looks ahead without moving p, so a case that does not recognise it can leave
        // p on the '%' and let the loop copy what follows as plain text.
        const char* conversion = p + 1;
        // An optional 'l' is skipped, so %li reads like %i and %ld like %d.
        if (*conversion == 'l')
            ++conversion;
        switch (*conversion) {
        case 'i':
        case 'd':
            // At most two numbers are ever printed, whatever numberCount says.
            if (nextNumber < values.numberCount && nextNumber < 2) {
                char digits[16];
                // The number is widened to long and printed through %ld, so negative numbers keep
                // their sign.
                std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(values.numbers[nextNumber]));
                sink.Put(digits);
            }
            ++nextNumber;
            // p moves to the conversion letter, and the loop's ++p then steps past it.
            p = conversion;
            break;
        case 's':
            // A null text prints nothing but still counts as used.
            if (values.text != nullptr && !textUsed)
                sink.Put(values.text);
            textUsed = true;
            p = conversion;
            break;
        case 'c':
            // hasLetter, not the letter's value, tells whether a letter was given: with
            // Letter('C'), 'drive %c.' gives 'drive C.'.
            if (values.hasLetter && !letterUsed)
                sink.Put(values.letter);
            letterUsed = true;
            p = conversion;
            break;
        case '%':
            // Only '%%' gives a single '%' with both characters consumed. In '%l%d' the first '%'
            // is copied alone, the 'l' follows as plain text, and '%d' is then converted.
            if (conversion == p + 1) {
                sink.Put('%');
                p = conversion;
                break;
            }
            sink.Put('%');
            break;
        // A '%' at the very end is kept as it stands: '50%' gives '50%'.
        case '\0':
            sink.Put('%');
            return;
        default:
            // An unknown conversion keeps its '%', and since p is not moved, the characters after
            // it are copied as plain text: '%x' stays '%x'.
            sink.Put('%');
            break;
        }
    }
}

} // namespace

// Each factory starts from a default-constructed value and sets only the fields its message needs.
SETUP_MessageValues SETUP_MessageValues::Number(std::int32_t n)
{
    SETUP_MessageValues v;
    // Only the first slot is filled and numberCount is 1, so a second number conversion in the
    // same text prints nothing.
    v.numbers[0] = n;
    v.numberCount = 1;
    return v;
}

// For texts with two number conversions, filled in that order: Numbers(3, 5) turns '%li/%li' into
// '3/5'.
SETUP_MessageValues SETUP_MessageValues::Numbers(std::int32_t first, std::int32_t second)
{
    SETUP_MessageValues v;
    v.numbers[0] = first;
    v.numbers[1] = second;
    v.numberCount = 2;
    return v;
}

SETUP_MessageValues SETUP_MessageValues::Text(const char* text)
{
    SETUP_MessageValues v;
    v.text = text;
    return v;
}

SETUP_MessageValues SETUP_MessageValues::Letter(char letter)
{
    SETUP_MessageValues v;
    v.letter = letter;
    v.hasLetter = true;
    return v;
}

SETUP_MessageValues SETUP_MessageValues::Line(std::int32_t lineNumber, const char* text)
{
    // Line builds on Number, so in a text such as 'line %li:%s' the line number fills the number
    // conversion and the text fills the %s.
    SETUP_MessageValues v = Number(lineNumber);
    v.text = text;
    return v;
}

const char* SETUP_Message(int language, int number)
{
    // A number outside the tables gives null, as do entries 34 to 59, which hold no text;
    // SETUP_FatalText then prints only its first line.
    if (number < 0 || number >= SETUP_MESSAGE_COUNT)
        return nullptr;
    // An unknown language falls back to table 0: language 7 reads kGerman.
    if (language < 0 || language >= SETUP_LANGUAGES)
        language = 0;
    return kTables[language][number];
}

// Returns the full formatted length, which exceeds room - 1 when the text was cut.
std::size_t SETUP_FormatMessage(char* out, std::size_t room, const char* format, const SETUP_MessageValues& values)
{
    Sink sink(out, room);
    // With a null format nothing is put, so a buffer with room gets '\0' at out[0] and 0 is
    // returned.
    if (format != nullptr)
        Format(sink, format, values);
    return sink.Finish();
}

// The same formatting into a string, without a length limit.
std::string SETUP_FormatMessage(const char* format, const SETUP_MessageValues& values)
{
    std::string text;
    Sink sink(&text);
    if (format != nullptr)
        Format(sink, format, values);
    // No Finish here: the string carries its own length and needs no terminator.
    return text;
}
