/*
 * Walks a built database once and gathers a line of text for each broken rule instead of stopping
 * at the first. FindProblems checks ids, names, stack sizes and purchases itself, then hands each
 * item to CheckProperties and CheckRecipe, which append to the same list. Names are resolved
 * through the database's own search, so the database must already be numbered and complete.
 * Nothing is changed.
 */
#include "game/items/ItemDatabaseCheck.h"

#include <array>
#include <map>
#include <set>
#include <utility>

namespace Emberwild::ItemDatabaseCheck {
namespace {

using ItemProperty::Type;

// The size is written out, so a new pair needs a higher count; a count set too high would leave
// entries with an empty name.
constexpr std::array<std::pair<std::string_view, Type>, 11> kExpectedKinds{{
    {"Durability", Type::Float},
    {"Defense", Type::Int},
    {"Health Change", Type::RandomInt},
    {"Thirst Change", Type::RandomInt},
    {"Hunger Change", Type::RandomInt},
    {"Consume Sound", Type::Sound},
    {"Magazine", Type::IntRange},
    {"Fuel Time", Type::Float},
    {"Burn Time", Type::Float},
    {"Burn Result", Type::String},
    {"Can Aim", Type::Bool},
}};

std::string Where(const ItemData& item) { return "item '" + item.Name() + "' (id " + std::to_string(item.Id()) + ")"; }

void CheckProperties(const ItemData& item, const std::map<std::string, Type>& catalogue, const ItemDatabase& database,
                     std::vector<std::string>& problems) {
    for (const auto& value : item.PropertyValues()) {
        if (!value) continue;
        auto expected = ExpectedKind(value->Name());
        // This test and the catalogue test below are independent, so one property can give two
        // lines: an Int "Fuel Time" under a Float catalogue entry fails both.
        if (expected && *expected != value->Type())
            problems.push_back(Where(item) + ": property '" + value->Name() + "' is " +
                               std::string(TypeName(value->Type())) + ", readers expect " +
                               std::string(TypeName(*expected)));
        auto declared = catalogue.find(value->Name());
        if (declared == catalogue.end())
            problems.push_back(Where(item) + ": property '" + value->Name() + "' is not in the property catalogue");
        else if (declared->second != value->Type())
            problems.push_back(Where(item) + ": property '" + value->Name() + "' differs from its catalogue kind");
        ItemDataPtr result;
        if (value->Name() == "Burn Result" && !database.FindItemByName(value->String(), result))
            problems.push_back(Where(item) + ": burn result '" + value->String() + "' is not an item");
    }
}

void CheckRecipe(const ItemData& item, const ItemDatabase& database, std::vector<std::string>& problems) {
    const Recipe* recipe = item.Recipe();
    // A recipe on an item that is not craftable is still checked below, because FindRecipeById
    // returns it all the same.
    if (item.IsCraftable() && !recipe) problems.push_back(Where(item) + ": craftable but has no recipe");
    if (!recipe) return;
    if (recipe->Duration() < 1) problems.push_back(Where(item) + ": recipe duration below 1 second");
    for (const RequiredItem& required : recipe->RequiredItems()) {
        ItemDataPtr found;
        if (!database.FindItemByName(required.Name(), found))
            problems.push_back(Where(item) + ": recipe needs '" + required.Name() + "', which is not an item");
        if (required.Amount() < 1)
            problems.push_back(Where(item) + ": recipe needs a non-positive amount of '" + required.Name() + "'");
    }
}

} // namespace

// The name must match exactly, including case and spaces. Null means no fixed kind is known, and
// CheckProperties then leaves out that comparison.
std::optional<Type> ExpectedKind(std::string_view propertyName) {
    for (const auto& [name, type] : kExpectedKinds)
        if (name == propertyName) return type;
    return std::nullopt;
}

std::vector<std::string> FindProblems(const ItemDatabase& database) {
    std::vector<std::string> problems;
    std::map<std::string, Type> catalogue;
    // emplace keeps the first definition of a name, so a repeated one later in the catalogue has
    // no effect on the checks.
    for (const auto& definition : database.ItemProperties()) catalogue.emplace(definition.Name(), definition.Type());
    std::set<std::string> names;
    int expectedId = 0;
    for (const ItemCategory& category : database.Categories())
        for (const auto& item : category.Items()) {
            if (!item) continue;
            // The expected id advances on a mismatch too, so one wrong id does not make the rest
            // fail. One object listed first and third ends up with id 2, and is reported at its
            // first place, where 0 is expected.
            if (item->Id() != expectedId++) problems.push_back(Where(*item) + ": id out of flattened order");
            // Name lookups return the first match, so a second item with the same name could never
            // be found by name.
            if (!names.insert(item->Name()).second) problems.push_back(Where(*item) + ": duplicate name");
            if (item->StackSize() < 1) problems.push_back(Where(*item) + ": stack size below 1");
            if (item->Purchase() && (item->Purchase()->Amount() < 1 || item->Purchase()->Price() < 0))
                problems.push_back(Where(*item) + ": purchase needs a price of 0 or more and an amount of 1 or more");
            CheckProperties(*item, catalogue, database, problems);
            CheckRecipe(*item, database, problems);
        }
    return problems;
}

} // namespace Emberwild::ItemDatabaseCheck
