#include "trade/items/ItemTable.h"

namespace {

// Pictures and films: torpedoes 1, 2, 15 and 16 show the picture and film
// one number above their text ("stanley2.img" with "stanley1.txt"); the
// two symbol items borrow the films of 1032 and 7177.
constexpr ItemRow kRows[ItemTable::RowCount] = {
    {1, 0, "\x91\x92\x9d\x8d\x8b\x88 I ", "stanley2.img", "stanley1.txt", 136, 0}, // СТЭНЛИ I 
    {2, 0, "\x91\x92\x9d\x8d\x8b\x88 II ", "stanley3.img", "stanley2.txt", 137, 0}, // СТЭНЛИ II 
    {3, 0, "\x8c\x8e\x8b\x8e\x92\x88\x8b\x8e I", "threshr1.img", "threshr1.txt", 138, 0}, // МОЛОТИЛО I
    {4, 0, "\x8c\x8e\x8b\x8e\x92\x88\x8b\x8e II", "threshr2.img", "threshr2.txt", 139, 0}, // МОЛОТИЛО II
    {5, 0, "\x80\x8a\x93\x8b\x80-\x81\x9b\x8a I ", "bull1.img", "bull1.txt", 140, 0}, // АКУЛА-БЫК I 
    {6, 0, "\x80\x8a\x93\x8b\x80-\x81\x9b\x8a II ", "bull2.img", "bull2.txt", 141, 0}, // АКУЛА-БЫК II 
    {7, 0, "\x80\x8a\x93\x8b\x80-\x92\x88\x83\x90 I ", "tiger1.img", "tiger1.txt", 142, 0}, // АКУЛА-ТИГР I 
    {8, 0, "\x80\x8a\x93\x8b\x80-\x92\x88\x83\x90 II ", "tiger2.img", "tiger2.txt", 143, 0}, // АКУЛА-ТИГР II 
    {9, 0, "\x8b\x9e\x84\x8e\x85\x84 I   ", "maneatr1.img", "maneatr1.txt", 144, 0}, // ЛЮДОЕД I   
    {10, 0, "\x8b\x9e\x84\x8e\x85\x84 II   ", "maneatr2.img", "maneatr2.txt", 145, 0}, // ЛЮДОЕД II   
    {11, 0, "\x90\x9b\x81\x80-\x8c\x8e\x8b\x8e\x92", "hammerhd.img", "hammerhd.txt", 146, 0}, // РЫБА-МОЛОТ
    {12, 0, "\x80\x8a\x93\x8b\x88\x99\x80 I    ", "flash1.img", "flash1.txt", 147, 0}, // АКУЛИЩА I    
    {13, 0, "\x80\x8a\x93\x8b\x88\x99\x80 II    ", "flash2.img", "flash2.txt", 148, 0}, // АКУЛИЩА II    
    {14, 0, "\x80\x8a\x93\x8b\x88\x99\x80 III    ", "flash3.img", "flash3.txt", 149, 0}, // АКУЛИЩА III    
    {15, 0, "\x82\x87\x90\x9b\x82 I   ", "bigbang2.img", "bigbang1.txt", 151, 0}, // ВЗРЫВ I   
    {16, 0, "\x82\x87\x90\x9b\x82 II   ", "bigbang3.img", "bigbang2.txt", 152, 0}, // ВЗРЫВ II   
    {17, 0, "\x84\x8e\x87\x82\x93\x8a\x8e\x82.I", "subsonc1.img", "subsonc1.txt", 155, 0}, // ДОЗВУКОВ.I
    {18, 0, "\x84\x8e\x87\x82\x93\x8a\x8e\x82.II", "subsonc2.img", "subsonc2.txt", 156, 0}, // ДОЗВУКОВ.II
    {19, 0, "\x8a\x80\x90\x92\x85\x97\x9c     ", "ripper.img", "ripper.txt", 157, 0}, // КАРТЕЧЬ     
    {20, 0, "\x8f\x88\x9f\x82\x8a\x80I", "leech1.img", "leech1.txt", 158, 0}, // ПИЯВКАI
    {21, 0, "\x8f\x88\x9f\x82\x8a\x80II", "leech2.img", "leech2.txt", 159, 0}, // ПИЯВКАII
    {22, 0, "\x94\x80\x8a\x85\x8b", "estroker.img", "estroker.txt", 160, 0}, // ФАКЕЛ
    {1025, 1, "\x8c\x80\x83\x80\x87\x88\x8d I ", "s02_mag.img", "s02_mag.txt", 161, 4}, // МАГАЗИН I 
    {1026, 1, "\x8c\x80\x83\x80\x87\x88\x8d II ", "s04_mag.img", "s04_mag.txt", 162, 6}, // МАГАЗИН II 
    {1027, 1, "\x8c\x80\x83\x80\x87\x88\x8d III ", "s06_mag.img", "s06_mag.txt", 163, 8}, // МАГАЗИН III 
    {1028, 1, "\x8c\x80\x83\x80\x87\x88\x8d IV ", "s08_mag.img", "s08_mag.txt", 164, 10}, // МАГАЗИН IV 
    {1029, 1, "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90I", "f04_mag.img", "f04_mag.txt", 165, 6}, // РЕВОЛЬВЕРI
    {1030, 1, "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90II", "f06_mag.img", "f06_mag.txt", 166, 8}, // РЕВОЛЬВЕРII
    {1031, 1, "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90III", "f08_mag.img", "f08_mag.txt", 167, 10}, // РЕВОЛЬВЕРIII
    {1032, 1, "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90IV", "f10_mag.img", "f10_mag.txt", 168, 12}, // РЕВОЛЬВЕРIV
    {3073, 3, "\x8f\x8b\x80\x87\x8c\x8e\x91\x92\x90\x85\x8bI", "plasgun1.img", "plasgun1.txt", 169, 10}, // ПЛАЗМОСТРЕЛI
    {3074, 3, "\x8f\x8b\x80\x87\x8c\x8e\x91\x92\x90\x85\x8bII", "plasgun2.img", "plasgun2.txt", 170, 10}, // ПЛАЗМОСТРЕЛII
    {3075, 3, "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 I", "plasdth1.img", "plasdth1.txt", 171, 10}, // ПЛАЗМО-КОПЕЦ I
    {3076, 3, "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 II", "plasdth2.img", "plasdth2.txt", 172, 10}, // ПЛАЗМО-КОПЕЦ II
    {3077, 3, "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 III", "plasdth3.img", "plasdth3.txt", 173, 10}, // ПЛАЗМО-КОПЕЦ III
    {3078, 3, "\x81\x8e\x90\x92. \x8f\x93\x98\x8a\x80", "d-mortar.img", "d-mortar.txt", 174, 10}, // БОРТ. ПУШКА
    {3079, 3, "\x8c\x80\x8a\x91. \x93\x84\x80\x90 I ", "maximp1.img", "maximp1.txt", 175, 10}, // МАКС. УДАР I 
    {3080, 3, "\x8c\x80\x8a\x91. \x93\x84\x80\x90 II ", "maximp2.img", "maximp2.txt", 176, 10}, // МАКС. УДАР II 
    {3081, 3, "\x82\x85\x8d\x84\x85\x92\x92\x80 I", "vendett1.img", "vendett1.txt", 177, 10}, // ВЕНДЕТТА I
    {3082, 3, "\x82\x85\x8d\x84\x85\x92\x92\x80 II", "vendett2.img", "vendett2.txt", 178, 10}, // ВЕНДЕТТА II
    {3083, 3, "\x82\x85\x8d\x84\x85\x92\x92\x80 III", "vendett3.img", "vendett3.txt", 179, 10}, // ВЕНДЕТТА III
    {4097, 4, "\x8c\xa0\xab\xeb\xa9 \x81\xab\xae\xaa ", "generat1.img", "generat1.txt", 193, 0}, // Малый Блок 
    {4098, 4, "\x91\xe0\xa5\xa4\xad\xa8\xa9 \x81\xab\xae\xaa", "generat2.img", "generat2.txt", 194, 0}, // Средний Блок
    {4099, 4, "\x81\xae\xab. \x81\xab\xae\xaa", "generat3.img", "generat3.txt", 195, 0}, // Бол. Блок
    {4100, 4, "\x93\xe1\xa8\xab\xa8\xe2.", "booster.img", "booster.txt", 196, 0}, // Усилит.
    {4101, 4, "\x83\xab\xe3\xe8\xa0\xaa ", "silator.img", "silator.txt", 197, 0}, // Глушак 
    {5121, 5, "\x91\xe2\xa0\xab. \x81\xe0\xae\xad\xef", "armor1.img", "armor1.txt", 198, 0}, // Стал. Броня
    {5122, 5, "\x8a\xa5\xe0\xa0\xac. \x81\xe0\xae\xad\xef ", "armor2.img", "armor2.txt", 199, 0}, // Керам. Броня 
    {5123, 5, "\x93\xa3\xab\xa5\xe0. \x81\xe0\xae\xad\xef", "armor3.img", "armor3.txt", 200, 0}, // Углер. Броня
    {5124, 5, "\x92\xa8\xe2\xa0\xad\xae\xa2. \x81\xe0\xae\xad\xef", "armor4.img", "armor4.txt", 201, 0}, // Титанов. Броня
    {5126, 5, "\x8d\x90-\x8a\xae\xa6\xa0", "nrskin.img", "nrskin.txt", 202, 0}, // НР-Кожа
    {6145, 6, "\x98\xaf. I", "sonar1.img", "sonar1.txt", 203, 0}, // Шп. I
    {6146, 6, "\x98\xaf. II", "sonar2.img", "sonar2.txt", 204, 0}, // Шп. II
    {6147, 6, "\x98\xaf. III", "sonar3.img", "sonar3.txt", 205, 0}, // Шп. III
    {6148, 6, "\x98\xaf. IV", "sonar4.img", "sonar4.txt", 206, 0}, // Шп. IV
    {7169, 7, "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V1.6", "softw11.img", "softw11.txt", 180, 0}, // ТОРП. КРЮК V1.6
    {7170, 7, "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V2.1", "softw12.img", "softw12.txt", 181, 0}, // ТОРП. КРЮК V2.1
    {7171, 7, "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V3.6", "softw13.img", "softw13.txt", 182, 0}, // ТОРП. КРЮК V3.6
    {7172, 7, "\x8c\x91\x92\x88\x92\x85\x8b\x9c V1.0", "softw21.img", "softw21.txt", 183, 0}, // МСТИТЕЛЬ V1.0
    {7173, 7, "\x8c\x91\x92\x88\x92\x85\x8b\x9c V1.4", "softw22.img", "softw22.txt", 184, 0}, // МСТИТЕЛЬ V1.4
    {7174, 7, "\x8c\x91\x92\x88\x92\x85\x8b\x9c V2.2", "softw23.img", "softw23.txt", 185, 0}, // МСТИТЕЛЬ V2.2
    {7175, 7, "\x8a\x88\x8b\x8b\x85\x90 V0.8", "softw31.img", "softw31.txt", 186, 0}, // КИЛЛЕР V0.8
    {7176, 7, "\x8a\x88\x8b\x8b\x85\x90 V1.0", "softw32.img", "softw32.txt", 187, 0}, // КИЛЛЕР V1.0
    {7177, 7, "\x8a\x88\x8b\x8b\x85\x90 V1.4", "softw33.img", "softw33.txt", 188, 0}, // КИЛЛЕР V1.4
    {8193, 8, "TOMA SYMBOL", "magsym.img", "magsym.txt", 168, 0}, // TOMA SYMBOL
    {8194, 8, "SOFTWARE SYMBOL", "softsym.img", "softsym.txt", 188, 0}, // SOFTWARE SYMBOL
    {9217, 9, "\x87\xa2\xae\xad\xae\xaa", "buzzer1.img", "buzzer1.txt", 207, 0}, // Звонок
    {9218, 9, "\x97\xa8\xad\xa8.", "repair.img", "repair.txt", 208, 0}, // Чини.
};

} // namespace

const ItemRow* ItemTable::Find(std::int32_t code)
{
    for (const ItemRow& row : kRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

const ItemRow& ItemTable::Row(int index)
{
    return kRows[index];
}
