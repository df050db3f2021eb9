#pragma once
// A fair customer's cake order: three cream layers from the bottom up and a printed top layer. It
// travels from the order scene to the cooking scene and back through the scene-to-scene buffer as one
// shared object, never copied; nothing changes it after it is made.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "game_core/common/NameText.h"
#include "games/sorting/StackText.h"

namespace eng {
class GameObject;
class Sprite;
}  // namespace eng

// The sponge of a layer.
enum class FairSorterCorn { CORN_BLACK = 0, CORN_WHITE = 1 };
// The fruit of a layer.
enum class FairSorterIngredient {
    INGREDIENT_RASPBERRY = 0,
    INGREDIENT_BLUEBERRY = 1,
    INGREDIENT_CHERRY = 2,
    INGREDIENT_STRAWBERRY = 3,
    INGREDIENT_KIWI = 4,
    INGREDIENT_PINEAPPLE = 5,
};
// The cream colour of a layer.
enum class FairSorterCream { CREAM_RED = 0, CREAM_PURPLE = 1, CREAM_WHITE = 2, CREAM_BLACK = 3 };
// The picture of the top layer.
enum class FairSorterPrint { Print_1 = 0, Print_2 = 1, Print_3 = 2, Print_4 = 3, Print_5 = 4 };

// One layer; T is its topping: a cream for a cream layer, a print for the top layer.
template <class T>
struct CakeLayer {
    CakeLayer(FairSorterCorn corn_, FairSorterIngredient ingridient_, int ingridientsCount_, T creamChosen_)
        : corn(corn_),
          ingridient(ingridient_),
          ingridientsCount(ingridientsCount_),
          creamChosen(creamChosen_) {}

    FairSorterCorn corn;
    // The top layer has one too; nothing shows or checks it there.
    FairSorterIngredient ingridient;
    int ingridientsCount;  // 6 in every layer the game makes; nothing reads it
    T creamChosen;

    bool operator==(const CakeLayer&) const = default;
};

class FairSorterOrder {
public:
    FairSorterOrder(std::vector<CakeLayer<FairSorterCream>> creamLayers_,
                    CakeLayer<FairSorterPrint> printLayer_)
        : creamLayers(std::move(creamLayers_)), printLayer(printLayer_) {}

    std::vector<CakeLayer<FairSorterCream>> creamLayers;  // bottom first
    CakeLayer<FairSorterPrint> printLayer;
};

// How the scenes match the values to objects and sprites: member names without their prefix, in lower
// case ("black", "raspberry", "red"), and the whole print member name in lower case ("print_1").
namespace FairCake {

constexpr int kIngredientsCount = 6;

std::string_view CornName(FairSorterCorn corn);
std::string_view FruitName(FairSorterIngredient ingredient);
std::string_view CreamName(FairSorterCream cream);
std::string_view PrintName(FairSorterPrint print);

// The colour of a cream as "RRGGBBAA"; white for a value that is no member.
eng::Color CreamColor(FairSorterCream cream);

// One line per order for the log: "black raspberry red, ..., top white print_2".
std::string Describe(const FairSorterOrder& order);
// The same line appended to `out` (a std::string or a SortingText::StackText).
template <class Out>
void AppendDescription(const FairSorterOrder& order, Out& out);

// `text` in lower case (ASCII) appended to `out`.
template <class Out>
void AppendLower(std::string_view text, Out& out) {
    for (const char c : text) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        out.append(std::string_view(&lower, 1));
    }
}

// The pictures a cake is dressed with (held, not owned by the cake).
struct CakeSprites {
    std::shared_ptr<eng::Sprite> blackCorn;
    std::shared_ptr<eng::Sprite> whiteCorn;
    std::vector<std::shared_ptr<eng::Sprite>> prints;

    const std::shared_ptr<eng::Sprite>& Corn(FairSorterCorn corn) const {
        return corn == FairSorterCorn::CORN_WHITE ? whiteCorn : blackCorn;
    }
    // The first print whose lower-case name contains the print's name; none when nothing matches.
    std::shared_ptr<eng::Sprite> Print(FairSorterPrint print) const;
};

// The sprites named in `names` (an unknown name logs an error and is left out).
std::vector<std::shared_ptr<eng::Sprite>> FindSprites(const std::vector<std::string>& names,
                                                      std::string_view tag);
std::shared_ptr<eng::Sprite> FindSprite(const std::string& name, std::string_view tag);

// Dresses a cake object from an order: child i shows cream layer i (its sponge, its fruit under
// "Ingredients", its "Cream" coloured), the next child the top layer (sponge, "CreamOutline", "Cream"
// white with the print's picture). A print without a picture keeps the cream's picture as it is.
void DressCake(eng::GameObject& cake, const FairSorterOrder& order, const CakeSprites& sprites);

// Under `layer`'s "Ingredients", the first descendant whose lower-case name holds the fruit's name
// (direct children first); none when there is none.
eng::GameObject* FruitOf(eng::GameObject& layer, FairSorterIngredient ingredient);

// Lower-case copy of an ASCII name (the scenes' names are plain ASCII).
std::string Lower(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
using Extensions::ContainsLower;  // case-blind, `lowerPart` already lower case, no copy

template <class Out>
void AppendDescription(const FairSorterOrder& order, Out& out) {
    for (const auto& layer : order.creamLayers) {
        out.append(CornName(layer.corn)).append(" ").append(FruitName(layer.ingridient)).append(" ");
        out.append(CreamName(layer.creamChosen)).append(", ");
    }
    out.append("top ").append(CornName(order.printLayer.corn)).append(" ");
    out.append(PrintName(order.printLayer.creamChosen));
}

}  // namespace FairCake

template <>
struct eng::EnumNames<FairSorterCorn> {
    static const std::vector<std::pair<FairSorterCorn, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<FairSorterIngredient> {
    static const std::vector<std::pair<FairSorterIngredient, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<FairSorterCream> {
    static const std::vector<std::pair<FairSorterCream, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<FairSorterPrint> {
    static const std::vector<std::pair<FairSorterPrint, std::string_view>>& Get();
};
