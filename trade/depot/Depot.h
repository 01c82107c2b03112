// A station's shop: what it offers at which price, and the depot screen on
// which the player buys, sells, exchanges and repairs the ship's equipment.
//
// The offer is the station description's section Depot, keys numbered from
// 0 up to the first missing number:
//   Entry<n>       the item code offered (99999: an empty slot)
//   Entry<n>Cost   its price factor; the depot keeps float32(value x 0.9)
// Each listed code puts 128 units into the stock and one entry into the
// price table (only the first entry of a code is ever used). A price is
// trunc(catalogue cost x factor); an item the depot does not list costs its
// catalogue cost.
//
// The stock never changes: each time a mounting of another type is chosen,
// and each time the depot opens, the offer list is rebuilt from it, so
// purchases and sales change only the offer list of the moment.
//
// The screen (DepotScreen.cpp, DepotStrips.cpp, DepotTrade.cpp,
// DepotRepair.cpp): Open builds six windows (the main window with the exit
// button, the offer strip, the ship view with the turning films, the
// mountings' labels and the repair panel, the info panel with its film and
// the buy, sell and text buttons, the mounting strip, and an error window
// off the screen), Run takes one event of each window per pass and answers
// 1 when the player leaves, Close takes everything down. The credit and the
// ship are the game's (TradeGame); while the screen is closed the trading
// and repair operations still work and draw nothing.
//
// Faults of the original mended here:
// - With no fitted item of the compared kind the exchange difference is the
//   full price, and with no armour on the hull (where the ship reports the
//   steel armour as fitted) the credit test uses the full price, which is
//   what the purchase charges: the credit never falls below 0.
// - A component without fitted item costs 0 to repair; no repair happens at
//   a credit of 0 or below (the error effect plays), where the proportional
//   repair would have lowered the condition and lifted the credit to 0.
// - An item without film shows its info text once when it is shown.
// - A description beyond 74 distinct codes or 80 priced entries keeps the
//   first ones; an item sold into a full offer list is paid but not offered.
// - The selection frame stands on the item whose name and text the info
//   panel shows, in both strips: a fitted item's selection shows its strip;
//   the fitted strip is drawn from its first visible entry after a purchase
//   or a sale, starts at entry 0 whenever a mounting is selected (after a
//   turn too), keeps its place when the selected mounting's label is
//   clicked and moves back only as far as a sale leaves it short; an offer
//   whose last unit is bought takes the selection with it.
#pragma once

#include "base/strings/TextString.h"
#include "trade/lists/ItemList.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class DescriptionReader;
class FramedWindow;
class Image;
class LibraryImage;
class MiniMovie;
class Mounting;
class MountingSide;
class MouseArea;
class Palette;
class PushButton;
class SoundEffects;
class SoundSample;
class Thing;
class Thing_Ship;
class TradeGame;
class Widget;
class WindowCanvas;

class Depot {
public:
    static constexpr int PriceCapacity = 80;
    static constexpr std::int32_t EmptySlot = 99999;
    static constexpr std::int32_t UnitsPerEntry = 128;
    static constexpr std::int32_t NoOfferType = 5;
    static constexpr int StripCells = 8;
    static constexpr std::int32_t CellWidth = 54;
    static constexpr std::int32_t CellHeight = 48;

    // Widget ids.
    enum Id : std::int32_t {
        ExitId = 4, OfferAreaId = 5, MountingAreaId = 6, OfferBackId = 7, OfferOnId = 8, MountingBackId = 9,
        MountingOnId = 10, TurnId = 11, BuyId = 12, SellId = 13, TextId = 14, RepairPanelId = 15,
        FirstLabelId = 40, RepairGunId = 1005, RepairMagazineId = 1006, RepairArmourId = 1007,
        RepairTurret1Id = 1008, RepairTurret2Id = 1009, RepairAllId = 1010,
    };
    enum Selection : std::int32_t { NothingSelected = 0, OfferSelected = 1, MountingItemSelected = 2 };

    // The refusals' texts, printed into the error window.
    static constexpr const char* TooExpensive = "SPASST, ZU WENIG KOHLE !";
    static constexpr const char* MagazineFull = "SCHEISSE, DAS MAGAZIN ISS VOLL !";
    static constexpr const char* Defective = "SPINNER, DEFEKTER KRAM WIRD NICHT VERKAUFT !";
    static constexpr const char* MagazineTooSmall = "SPINNER, MAGAZIN ZU KLEIN !";
    static constexpr const char* NoMagazine = "KRUEPPEL, ERST EIN MAGAZIN !";
    static constexpr const char* OneGun = "EUMEL, NUR EIN GUN !";
    static constexpr const char* OneSoftware = "DRECKSACK, NUR EINE SOFTWARE !";
    static constexpr const char* OneNrSkin = "SPINNER, HAST SCHON EINE NRS !";
    static constexpr const char* OneFixer = "SPINNER, HAST SCHON EINEN FIXER !";
    static constexpr const char* TooManyBuzzers = "SCHWEIN, NICHT SO VIELE BUZZER!";
    static constexpr const char* OneBooster = "SPINNER, HAST SCHON EINEN BOOSTER !";
    static constexpr const char* OneSilator = "SPINNER, HAST SCHON EINEN SILATOR !";

    struct Price {
        std::int32_t id = 0;
        float factor = 0.0f;
    };

    // Both lists empty with separate entries, no prices, no screen; the
    // depot's samples and palettes empty until the first Open.
    Depot();
    ~Depot();
    Depot(const Depot&) = delete;
    Depot& operator=(const Depot&) = delete;

    // --- stock and prices (Depot.cpp) ---------------------------------------------
    // Reads the reader's section Depot (selected without testing it, so a
    // description without one reads the keys of the section selected before).
    // In a section of its own, an entry with an empty code, or a code without
    // its price (Entry<n>Cost missing or empty), ends the program with the key
    // error naming the description, the section and the key: the description
    // was cut inside the entry.
    void ParseDescriptin(DescriptionReader& reader);
    std::int32_t GetPrice(const Thing& thing) const;
    // 1 and the new thing's price minus the fitted one's for the exchange
    // kinds (magazines, generators, armour, sonars, and anything on a gun
    // mounting); the full price when nothing of the kind is fitted. 0 for
    // other items.
    std::int32_t GetExchangeDifference(const Thing& thing, std::int32_t& difference) const;
    // The offer list from the stock for a mounting type (nothing when it is
    // already built for that type).
    void FillOfferList(std::int32_t mountingType);
    // Whether the thing counts as damaged on the selected mounting.
    std::int32_t IsDefective(const Thing& thing) const;
    // The exchange kinds: their sale is never offered.
    bool IsExchangeKind(const Thing& thing) const;

    // --- the screen (DepotScreen.cpp) ---------------------------------------------
    // Builds and shows the screen for the game's ship and credit. 1.
    int Open(TradeGame& game);
    // One pass; 1 when the player leaves, else 0.
    int Run();
    // Takes the screen down. 1.
    int Close();
    bool IsOpen() const { return main_ != nullptr; }
    // The trading and repair rules without the screen (tests, tools): the
    // game whose credit and ship they change.
    void Attach(TradeGame& game) { game_ = &game; }
    void DiscardEvents();
    void DisableButton(FramedWindow* window, std::int32_t id);
    void EnableButton(FramedWindow* window, std::int32_t id);

    // --- strips, selection, info panel, credit (DepotStrips.cpp) ---------------------
    void SelectMounting(Mounting* mounting);
    void SelectOffer(std::int32_t index);
    void SelectMountingItem(Thing* thing);
    void ReselectMountingItem();
    void ShowInfoItem(Thing* thing);
    void DrawInfoText();
    void DrawCredit(std::int32_t show, std::int32_t restore, std::int32_t erase);
    void DrawMountingStrip(float pause, std::int32_t selected);
    void ScrollStripLeft(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t selected);
    void ScrollStripRight(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t selected);
    void UpdateOfferArrows();
    void UpdateMountingArrows();
    // One step of a slide: nine cells of the list from the entry at the x
    // offset (the canvas clips them), the offer list with its marks, shown.
    void SlideStep(ItemList& list, WindowCanvas& canvas, std::int32_t first, std::int32_t offset,
                   std::int32_t selected);

    // --- buying and selling (DepotTrade.cpp) -------------------------------------
    // The selected offer on the selected mounting; the selected mounting
    // item sold.
    void Buy();
    void Sell();
    // The refusal's text in the error window, the error effect, every
    // pending event dropped.
    void ShowRefusal(const char* text);

    // --- repairs (DepotRepair.cpp) ---------------------------------------------------
    std::int32_t GunRepairCost() const;
    std::int32_t MagazineRepairCost() const;
    std::int32_t ArmourRepairCost() const;
    std::int32_t Turret1RepairCost() const;
    std::int32_t Turret2RepairCost() const;
    std::int32_t TotalRepairCost() const;
    void RepairGun(std::int32_t playSound, std::int32_t redraw);
    void RepairMagazine(std::int32_t playSound, std::int32_t redraw);
    void RepairArmour(std::int32_t playSound, std::int32_t redraw);
    void RepairTurret1(std::int32_t playSound, std::int32_t redraw);
    void RepairTurret2(std::int32_t playSound, std::int32_t redraw);
    void RepairAll(std::int32_t playSound, std::int32_t redraw);
    void ShowRepairPanel(std::int32_t createButtons);
    void HideRepairPanel();

    // --- state, for the screen's users and tests ------------------------------------
    const ItemList& Stock() const { return stock_; }
    ItemList& Offers() { return offers_; }
    std::int32_t OfferType() const { return offerType_; }
    std::int32_t PriceCount() const { return priceCount_; }
    const Price& PriceAt(std::int32_t i) const { return prices_[i]; }
    std::int32_t SelectionMode() const { return selectionMode_; }
    std::int32_t ShownSide() const { return shownSide_; }
    MiniMovie* TurningFilm() const { return turningFilm_; }
    std::int32_t RepairPanelShown() const { return repairPanel_; }
    Mounting* SelectedMounting() const { return selectedMounting_; }
    MountingSide* SideMountings() const { return sideMountings_; }
    Thing* SelectedOffer() const { return selectedOffer_; }
    std::int32_t SelectedOfferIndex() const { return offerSelected_; }
    Thing* SelectedMountingItem() const { return selectedItem_; }
    std::int32_t SelectedMountingIndex() const { return itemSelected_; }
    std::int32_t OfferFirst() const { return offerFirst_; }
    std::int32_t MountingFirst() const { return mountingFirst_; }
    Thing* InfoItem() const { return infoItem_; }
    std::int32_t SavedFilmFrame() const { return savedFrame_; }
    std::int32_t DescriptionFlag() const { return descriptionFlag_; }
    std::int32_t LabelButtonCount() const { return labelCount_; }
    // The text of the last refusal ("" before the first).
    const TextString& LastRefusal() const { return lastRefusal_; }
    // The screen's windows while open: main, offer strip, ship view, info,
    // mounting strip, message (0..5).
    FramedWindow* ScreenWindow(int i) const;
    WindowCanvas* ShipCanvas() const { return shipCanvas_; }
    WindowCanvas* InfoCanvas() const { return infoCanvas_; }
    WindowCanvas* OfferCanvas() const { return offerCanvas_; }
    WindowCanvas* MountingCanvas() const { return mountingCanvas_; }

    // Test hooks for the selection the screen keeps.
    void SetSelectedMounting(Mounting* mounting) { selectedMounting_ = mounting; }
    void SetSelectedOffer(Thing* thing, std::int32_t index)
    {
        selectedOffer_ = thing;
        offerSelected_ = index;
    }
    void SetSelectedMountingItem(Thing* thing, std::int32_t index)
    {
        selectedItem_ = thing;
        itemSelected_ = index;
    }

private:
    Thing_Ship* Ship() const;
    std::int32_t Credit() const;
    void AddCredit(std::int64_t amount);
    // The fitted thing the exchange difference compares the new one with.
    Thing* FittedOfKind(const Thing& thing) const;

    // Screen pieces.
    void BuildWindows();
    void PlaceLabels();
    void RemoveLabelButtons();
    void RunTurningFilm();
    void HandleOfferStrip();
    void HandleShipView();
    void HandleInfo();
    void HandleMountingStrip();
    void StartTurn();
    void PrintShipName();
    // The info film's next frame (with the text after it); the slide waits
    // keep it running.
    void StepInfoFilm();
    void DrawOfferStrip(std::int32_t first, std::int32_t selected, float delay);
    void SlideStrip(ItemList& list, WindowCanvas& canvas, std::int32_t first, const std::int32_t* offsets,
                    std::int32_t selected);
    void UpdateArrows(FramedWindow* window, std::int32_t back, std::int32_t on, std::int32_t count,
                      std::int32_t first);
    // The turning film whose frame the credit line restores from.
    MiniMovie* CreditFilm() const;
    MiniMovie* SideFilm(int i) const;

    // Plays a sample of the depot's own on the voice; nothing before the
    // first Open loaded it.
    static void PlaySample(SoundSample& sample, int voice);

    // Trade pieces.
    void Install(Mounting& mounting, const Thing& offer);
    void TradeIn(Mounting& mounting, std::int32_t code);
    // The first of first..last that the mounting holds, 0 for none.
    static std::int32_t FirstHeld(const Mounting& mounting, std::int32_t first, std::int32_t last);
    void BuyOnMagazine(Mounting& mounting, const Thing& offer);
    void BuyOnHull(Mounting& mounting, const Thing& offer);
    void BuyOnGenerator(Mounting& mounting, const Thing& offer);
    // The offer selection ended when its entry is gone: nothing selected,
    // the offer strip drawn anew.
    void DropSelectedOffer();

    // Repair pieces: the cost of a fitted thing at a condition and factor.
    std::int32_t RepairCost(const Thing* fitted, double condition, double factor) const;
    // Pays the cost from the credit and restores the condition values: to
    // 1.0 when the credit covers it, in proportion when not, not at all at a
    // credit of 0 or below; then the credit line and the panel.
    void RepairComponent(std::int32_t cost, std::initializer_list<int> conditions, std::int32_t playSound,
                         std::int32_t redraw);
    void DrawRepairRow(std::int32_t& y, const char* label, float condition, std::int32_t cost, std::int32_t id,
                       std::int32_t createButtons, std::int64_t& total);

    TradeGame* game_ = nullptr;

    std::int32_t selectionMode_ = NothingSelected;
    std::int32_t shownSide_ = 0;
    MiniMovie* turningFilm_ = nullptr;
    std::int32_t repairPanel_ = 0;

    WindowCanvas* offerCanvas_ = nullptr;
    WindowCanvas* mountingCanvas_ = nullptr;
    WindowCanvas* infoCanvas_ = nullptr;
    WindowCanvas* shipCanvas_ = nullptr;
    FramedWindow* main_ = nullptr;
    FramedWindow* offerWindow_ = nullptr;
    FramedWindow* shipWindow_ = nullptr;
    FramedWindow* infoWindow_ = nullptr;
    FramedWindow* mountingWindow_ = nullptr;
    FramedWindow* messageWindow_ = nullptr;

    PushButton* labelButtons_[8] = {};
    std::int32_t labelCount_ = 0;
    Widget* turnButton_ = nullptr;
    Widget* repairButton_ = nullptr;
    MouseArea* offerArea_ = nullptr;
    MouseArea* mountingArea_ = nullptr;

    Thing* selectedItem_ = nullptr;
    std::int32_t itemSelected_ = -1;
    MountingSide* sideMountings_ = nullptr;
    Mounting* selectedMounting_ = nullptr;

    ItemList stock_;
    std::int32_t offerFirst_ = 0;
    Thing* selectedOffer_ = nullptr;
    std::int32_t offerSelected_ = -1;
    ItemList offers_;
    std::int32_t offerType_ = NoOfferType;
    std::int32_t mountingFirst_ = 0;

    Thing* infoItem_ = nullptr;
    std::int32_t savedFrame_ = -1;

    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<SoundSample> turnSample_;
    std::unique_ptr<SoundSample> cashSample_;
    std::unique_ptr<SoundSample> changeSample_;
    std::unique_ptr<Palette> torpedoPalette_;
    std::unique_ptr<Palette> gunPalette_;
    std::unique_ptr<Palette> specsPalette_;
    std::unique_ptr<LibraryImage> horizontalLine_;
    std::unique_ptr<LibraryImage> verticalLine_;
    std::unique_ptr<LibraryImage> selectionFrame_;
    std::unique_ptr<LibraryImage> greenCheck_;
    std::unique_ptr<LibraryImage> redCheck_;
    MiniMovie* turningFilms_[2] = {nullptr, nullptr};

    std::int32_t descriptionFlag_ = 1;
    Price prices_[PriceCapacity];
    std::int32_t priceCount_ = 0;
    TextString lastRefusal_;
};
