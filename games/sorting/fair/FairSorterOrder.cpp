#include "games/sorting/fair/FairSorterOrder.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game_core/common/Extensions.h"

const std::vector<std::pair<FairSorterCorn, std::string_view>>& eng::EnumNames<FairSorterCorn>::Get() {
    static const std::vector<std::pair<FairSorterCorn, std::string_view>> names{
        {FairSorterCorn::CORN_BLACK, "CORN_BLACK"}, {FairSorterCorn::CORN_WHITE, "CORN_WHITE"}};
    return names;
}

const std::vector<std::pair<FairSorterIngredient, std::string_view>>&
eng::EnumNames<FairSorterIngredient>::Get() {
    using I = FairSorterIngredient;
    static const std::vector<std::pair<I, std::string_view>> names{
        {I::INGREDIENT_RASPBERRY, "INGREDIENT_RASPBERRY"},
        {I::INGREDIENT_BLUEBERRY, "INGREDIENT_BLUEBERRY"},
        {I::INGREDIENT_CHERRY, "INGREDIENT_CHERRY"},
        {I::INGREDIENT_STRAWBERRY, "INGREDIENT_STRAWBERRY"},
        {I::INGREDIENT_KIWI, "INGREDIENT_KIWI"},
        {I::INGREDIENT_PINEAPPLE, "INGREDIENT_PINEAPPLE"}};
    return names;
}

const std::vector<std::pair<FairSorterCream, std::string_view>>& eng::EnumNames<FairSorterCream>::Get() {
    using C = FairSorterCream;
    static const std::vector<std::pair<C, std::string_view>> names{{C::CREAM_RED, "CREAM_RED"},
                                                                   {C::CREAM_PURPLE, "CREAM_PURPLE"},
                                                                   {C::CREAM_WHITE, "CREAM_WHITE"},
                                                                   {C::CREAM_BLACK, "CREAM_BLACK"}};
    return names;
}

const std::vector<std::pair<FairSorterPrint, std::string_view>>& eng::EnumNames<FairSorterPrint>::Get() {
    using P = FairSorterPrint;
    static const std::vector<std::pair<P, std::string_view>> names{{P::Print_1, "Print_1"},
                                                                   {P::Print_2, "Print_2"},
                                                                   {P::Print_3, "Print_3"},
                                                                   {P::Print_4, "Print_4"},
                                                                   {P::Print_5, "Print_5"}};
    return names;
}

namespace FairCake {

namespace {
template <class E, std::size_t N>
std::string_view Pick(E value, const std::string_view (&table)[N]) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? table[i] : std::string_view{};
}
}  // namespace

std::string_view CornName(FairSorterCorn corn) {
    static constexpr std::string_view names[] = {"black", "white"};
    return Pick(corn, names);
}
std::string_view FruitName(FairSorterIngredient ingredient) {
    static constexpr std::string_view names[] = {"raspberry",  "blueberry", "cherry",
                                                 "strawberry", "kiwi",      "pineapple"};
    return Pick(ingredient, names);
}
std::string_view CreamName(FairSorterCream cream) {
    static constexpr std::string_view names[] = {"red", "purple", "white", "black"};
    return Pick(cream, names);
}
std::string_view PrintName(FairSorterPrint print) {
    static constexpr std::string_view names[] = {"print_1", "print_2", "print_3", "print_4", "print_5"};
    return Pick(print, names);
}

eng::Color CreamColor(FairSorterCream cream) {
    static constexpr std::string_view hex[] = {"923131FF", "BB99DDFF", "F8E8BEFF", "492817FF"};
    const std::string_view h = Pick(cream, hex);
    return Extensions::Extensions::HexToColor(h.empty() ? std::string_view("FFFFFFFF") : h);
}

std::string Describe(const FairSorterOrder& order) {
    std::string out;
    AppendDescription(order, out);
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::shared_ptr<eng::Sprite> CakeSprites::Print(FairSorterPrint print) const {
    const std::string_view name = PrintName(print);
    if (name.empty()) return nullptr;
    for (const auto& sprite : prints)
        if (sprite && ContainsLower(sprite->Name(), name)) return sprite;
    return nullptr;
}

std::shared_ptr<eng::Sprite> FindSprite(const std::string& name, std::string_view tag) {
    if (name.empty()) return nullptr;
    std::shared_ptr<eng::Sprite> sprite = eng::Sprites().Find(name);
    if (!sprite) eng::Log::Error("no sprite \"" + name + "\"", tag);
    return sprite;
}

std::vector<std::shared_ptr<eng::Sprite>> FindSprites(const std::vector<std::string>& names,
                                                      std::string_view tag) {
    std::vector<std::shared_ptr<eng::Sprite>> out;
    for (const std::string& name : names)
        if (auto sprite = FindSprite(name, tag)) out.push_back(std::move(sprite));
    return out;
}

eng::GameObject* FruitOf(eng::GameObject& layer, FairSorterIngredient ingredient) {
    eng::GameObject* ingredients = layer.FindChild("Ingredients");
    const std::string_view fruit = FruitName(ingredient);
    if (!ingredients || fruit.empty()) return nullptr;
    eng::Transform* t =
        Extensions::Extensions::FindByNamePartToLowerInChildren(ingredients->transform(), fruit);
    return t ? &t->gameObject() : nullptr;
}

namespace {
eng::SpriteRenderer* RendererOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void ShowLayerBase(eng::GameObject& layer, FairSorterCorn corn, const CakeSprites& sprites) {
    layer.SetActive(true);
    if (eng::SpriteRenderer* sponge = RendererOf(&layer))
        if (const auto& picture = sprites.Corn(corn)) sponge->SetSprite(picture);
}
}  // namespace

void DressCake(eng::GameObject& cake, const FairSorterOrder& order, const CakeSprites& sprites) {
    const int creamCount = static_cast<int>(order.creamLayers.size());
    for (int i = 0; i < creamCount && i < cake.ChildCount(); ++i) {
        const CakeLayer<FairSorterCream>& layer = order.creamLayers[static_cast<std::size_t>(i)];
        eng::GameObject& part = *cake.Child(i);
        ShowLayerBase(part, layer.corn, sprites);
        if (eng::GameObject* fruit = FruitOf(part, layer.ingridient)) fruit->SetActive(true);
        if (eng::GameObject* cream = part.FindChild("Cream")) {
            cream->SetActive(true);
            if (eng::SpriteRenderer* r = RendererOf(cream)) r->SetColor(CreamColor(layer.creamChosen));
        }
    }
    if (creamCount >= cake.ChildCount()) {
        eng::Log::Error("the cake \"" + cake.Name() + "\" has no layer for the top", "FairSorter");
        return;
    }
    eng::GameObject& top = *cake.Child(creamCount);
    ShowLayerBase(top, order.printLayer.corn, sprites);
    if (eng::GameObject* outline = top.FindChild("CreamOutline")) outline->SetActive(true);
    if (eng::GameObject* cream = top.FindChild("Cream")) {
        cream->SetActive(true);
        if (eng::SpriteRenderer* r = RendererOf(cream)) {
            r->SetColor(eng::Color::White());
            // A print without a picture keeps the cream's own one, so the top is never blank.
            if (auto picture = sprites.Print(order.printLayer.creamChosen)) r->SetSprite(std::move(picture));
        }
    }
}

}  // namespace FairCake
