/*
 * Builds an item database from JSON text in two stages. Read walks the tree strictly, and each
 * reader passes down a path such as "categories[0].items[2]", so the first broken rule is thrown
 * as Rejected with its place. LoadFromText catches that, logs it and returns null, so a partly
 * read database is never handed out. Once the tree is accepted, ItemDatabaseCheck looks for broken
 * links between items; what it finds is logged as warnings, and the database is still returned.
 */
#include "game/items/ItemDatabaseLoader.h"

#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/items/ItemDatabaseCheck.h"
#include "engine/core/Log.h"

namespace Emberwild::ItemDatabaseLoader {
namespace {

using ItemProperty::Type;
using nlohmann::json;

// Carries the first problem up to the one place that logs it; nothing of
// this escapes the loader.
struct Rejected : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, which the readers depend on: ReadFloat, for one, uses its field pointer right
// after rejecting a null one.
[[noreturn]] void Reject(const std::string& where, const std::string& problem) {
    throw Rejected(where + ": " + problem);
}

// Refuses keys outside the allowed list. Many fields are optional, so a misspelt "stackSize" would
// otherwise pass as absent and quietly become the default of 1.
void RequireObject(const json& node, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!node.is_object()) Reject(where, "expected an object");
    for (const auto& [key, unused] : node.items()) {
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (!known) Reject(where, "unknown field '" + key + "'");
    }
}

// Null means the key is absent. A key whose value is JSON null is present, so it fails the
// caller's type check instead of taking the default. The pointer refers into the node and must not
// outlive it.
const json* Field(const json& node, const char* key) {
    auto found = node.find(key);
    return found == node.end() ? nullptr : &*found;
}

// An absent optional string reads as empty, the same as one written as "".
std::string ReadString(const json& node, const char* key, const std::string& where, bool required) {
    const json* field = Field(node, key);
    if (!field) {
        if (required) Reject(where, std::string("missing '") + key + "'");
        return {};
    }
    if (!field->is_string()) Reject(where, std::string("'") + key + "' must be a string");
    return field->get<std::string>();
}

int ReadInt(const json& node, const char* key, const std::string& where, int fallback, bool required = false) {
    const json* field = Field(node, key);
    if (!field) {
        if (required) Reject(where, std::string("missing '") + key + "'");
        return fallback;
    }
    // The parser stores 5.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!field->is_number_integer()) Reject(where, std::string("'") + key + "' must be a whole number");
    // Read as a wider type first, so that 3000000000 is reported as out of range instead of being
    // cut down to an int.
    auto value = field->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Reject(where, std::string("'") + key + "' is out of range");
    return static_cast<int>(value);
}

float ReadFloat(const json& node, const char* key, const std::string& where) {
    const json* field = Field(node, key);
    if (!field) Reject(where, std::string("missing '") + key + "'");
    if (!field->is_number()) Reject(where, std::string("'") + key + "' must be a number");
    return field->get<float>();
}

// Absent reads as false, and this also holds for the "value" of a Bool property, which is
// therefore the one payload field that may be left out.
bool ReadBool(const json& node, const char* key, const std::string& where) {
    const json* field = Field(node, key);
    if (!field) return false;
    if (!field->is_boolean()) Reject(where, std::string("'") + key + "' must be true or false");
    return field->get<bool>();
}

const json& ReadArray(const json& node, const char* key, const std::string& where) {
    // Static because the function returns a reference, which must stay valid after the call when
    // the field is absent.
    static const json empty = json::array();
    const json* field = Field(node, key);
    if (!field) return empty;
    if (!field->is_array()) Reject(where, std::string("'") + key + "' must be an array");
    return *field;
}

// Each kind has its own list of allowed fields, so a "min" on a plain Int is refused instead of
// ignored. The type must match the one in the node, as ReadProperty ensures.
ItemProperty::Payload ReadPayload(const json& node, Type type, const std::string& where) {
    switch (type) {
    // A None property has no value to read; false only fills the payload.
    case Type::None: RequireObject(node, where, {"name", "type"}); return false;
    case Type::Bool: RequireObject(node, where, {"name", "type", "value"}); return ReadBool(node, "value", where);
    case Type::Int:
        RequireObject(node, where, {"name", "type", "current", "default"});
        return ItemProperty::Int(ReadInt(node, "current", where, 0, true), ReadInt(node, "default", where, 0, true));
    case Type::IntRange: {
        RequireObject(node, where, {"name", "type", "current", "min", "max"});
        // Built with a current value of 0 so the bounds can be compared first; the real current
        // value is set only once they are known to be in order.
        ItemProperty::IntRange range(0, ReadInt(node, "min", where, 0, true), ReadInt(node, "max", where, 0, true));
        if (range.Min() > range.Max()) Reject(where, "'min' is above 'max'");
        range.SetCurrent(ReadInt(node, "current", where, 0, true));
        return range;
    }
    case Type::RandomInt:
        RequireObject(node, where, {"name", "type", "min", "max"});
        return ItemProperty::RandomInt(ReadInt(node, "min", where, 0, true), ReadInt(node, "max", where, 0, true));
    case Type::Float:
        RequireObject(node, where, {"name", "type", "current", "default"});
        return ItemProperty::Float(ReadFloat(node, "current", where), ReadFloat(node, "default", where));
    case Type::FloatRange: {
        RequireObject(node, where, {"name", "type", "current", "min", "max"});
        ItemProperty::FloatRange range(0, ReadFloat(node, "min", where), ReadFloat(node, "max", where));
        if (range.Min() > range.Max()) Reject(where, "'min' is above 'max'");
        range.SetCurrent(ReadFloat(node, "current", where));
        return range;
    }
    case Type::RandomFloat:
        RequireObject(node, where, {"name", "type", "min", "max"});
        return ItemProperty::RandomFloat(ReadFloat(node, "min", where), ReadFloat(node, "max", where));
    case Type::String:
        RequireObject(node, where, {"name", "type", "value"});
        return ReadString(node, "value", where, true);
    case Type::Sound:
        RequireObject(node, where, {"name", "type", "value"});
        // The wrapper gives a sound its own C++ type, apart from the plain string of the case
        // above, though both are read the same way.
        return ItemProperty::SoundRef{ReadString(node, "value", where, true)};
    }
    // Reached only by a type that none of the cases handles; the switch has no default, so
    // compilers can warn when a new kind is not covered.
    Reject(where, "unknown property type");
}

Type ReadType(const json& node, const std::string& where) {
    std::string typeName = ReadString(node, "type", where, true);
    auto type = ItemProperty::ParseType(typeName);
    if (!type) Reject(where, "unknown property type '" + typeName + "'");
    return *type;
}

std::shared_ptr<ItemProperty::Value> ReadProperty(const json& node, const std::string& where) {
    // Only the object check is done here, because the allowed fields depend on the type;
    // ReadPayload checks them once the type is known.
    if (!node.is_object()) Reject(where, "expected an object");
    std::string name = ReadString(node, "name", where, true);
    if (name.empty()) Reject(where, "a property needs a name");
    Type type = ReadType(node, where);
    return ItemProperty::Value::Make(name, type, ReadPayload(node, type, where + " '" + name + "'"));
}

// Both fields are optional: an empty object gives a recipe that takes 1 second and needs nothing.
// Whether the required names exist cannot be told yet, since later items are still unread; the
// database check does that.
Recipe ReadRecipe(const json& node, const std::string& where) {
    RequireObject(node, where, {"duration", "requires"});
    int duration = ReadInt(node, "duration", where, 1);
    if (duration < 1) Reject(where, "'duration' must be 1 second or more");
    std::vector<RequiredItem> required;
    const json& list = ReadArray(node, "requires", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = where + ".requires[" + std::to_string(i) + "]";
        RequireObject(list[i], at, {"name", "amount"});
        int amount = ReadInt(list[i], "amount", at, 0, true);
        if (amount < 1) Reject(at, "'amount' must be 1 or more");
        required.emplace_back(ReadString(list[i], "name", at, true), amount);
    }
    return Recipe(duration, std::move(required));
}

// The price must be given, while a missing amount means 1.
Purchase ReadPurchase(const json& node, const std::string& where) {
    RequireObject(node, where, {"price", "amount"});
    int price = ReadInt(node, "price", where, 0, true);
    int amount = ReadInt(node, "amount", where, 1);
    if (price < 0 || amount < 1) Reject(where, "a purchase needs a price of 0 or more and an amount of 1 or more");
    return Purchase(price, amount);
}

std::shared_ptr<ItemData> ReadItem(const json& node, const std::string& where) {
    RequireObject(node, where,
                  {"name", "displayName", "icon", "worldObject", "descriptions", "stackSize", "properties", "buildable",
                   "craftable", "recipe", "purchase"});
    ItemDataDef def;
    def.Name = ReadString(node, "name", where, true);
    if (def.Name.empty()) Reject(where, "an item needs a name");
    // The name is read first so that later messages can carry it, as in "categories[0].items[2]
    // 'Rope'"; problems found before this point show the position only.
    std::string at = where + " '" + def.Name + "'";
    def.DisplayName = ReadString(node, "displayName", at, false);
    def.Icon = ReadString(node, "icon", at, false);
    def.WorldObject = ReadString(node, "worldObject", at, false);
    for (const json& text : ReadArray(node, "descriptions", at)) {
        if (!text.is_string()) Reject(at, "descriptions must be strings");
        def.Descriptions.push_back(text.get<std::string>());
    }
    def.StackSize = ReadInt(node, "stackSize", at, 1);
    if (def.StackSize < 1) Reject(at, "'stackSize' must be 1 or more");
    const json& properties = ReadArray(node, "properties", at);
    for (std::size_t i = 0; i < properties.size(); ++i)
        def.PropertyValues.push_back(ReadProperty(properties[i], at + ".properties[" + std::to_string(i) + "]"));
    def.IsBuildable = ReadBool(node, "buildable", at);
    def.IsCraftable = ReadBool(node, "craftable", at);
    // An absent recipe or purchase stays null in the definition. One that is present must be an
    // object, so writing null for "none" is refused.
    if (const json* recipe = Field(node, "recipe")) def.Recipe = ReadRecipe(*recipe, at + ".recipe");
    if (const json* purchase = Field(node, "purchase")) def.Purchase = ReadPurchase(*purchase, at + ".purchase");
    return std::make_shared<ItemData>(std::move(def));
}

// The order of categories and items in the JSON becomes the order of ids, because the ItemDatabase
// constructor numbers them as they stand. Moving an entry therefore changes the ids of others.
std::shared_ptr<ItemDatabase> Read(const json& root) {
    RequireObject(root, "root", {"itemProperties", "categories"});
    std::vector<ItemProperty::Definition> definitions;
    const json& catalogue = ReadArray(root, "itemProperties", "root");
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        std::string at = "itemProperties[" + std::to_string(i) + "]";
        RequireObject(catalogue[i], at, {"name", "type"});
        // The catalogue uses the same type names as the item properties. The two are not compared
        // here but in the database check.
        definitions.emplace_back(ReadString(catalogue[i], "name", at, true), ReadType(catalogue[i], at));
    }
    std::vector<ItemCategory> categories;
    const json& list = ReadArray(root, "categories", "root");
    for (std::size_t c = 0; c < list.size(); ++c) {
        std::string at = "categories[" + std::to_string(c) + "]";
        RequireObject(list[c], at, {"name", "items"});
        std::string name = ReadString(list[c], "name", at, true);
        std::vector<std::shared_ptr<ItemData>> items;
        const json& entries = ReadArray(list[c], "items", at);
        for (std::size_t i = 0; i < entries.size(); ++i)
            items.push_back(ReadItem(entries[i], at + ".items[" + std::to_string(i) + "]"));
        categories.emplace_back(std::move(name), std::move(items));
    }
    return std::make_shared<ItemDatabase>(std::move(categories), std::move(definitions));
}

} // namespace

// Returns null after logging one error, or a database that may still have warnings. The source
// name is used only in the log lines.
std::shared_ptr<ItemDatabase> LoadFromText(std::string_view text, std::string_view sourceName) {
    const std::string source(sourceName);
    // With exceptions off, a syntax error gives a discarded value, which is tested next, so the
    // try block below covers only the reading of a well-formed tree.
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Engine::Log::Error("[ItemDatabaseLoader] - " + source + " is not valid JSON; no item database was loaded.");
        return nullptr;
    }
    std::shared_ptr<ItemDatabase> database;
    try {
        database = Read(root);
    } catch (const Rejected& rejected) {
        Engine::Log::Error("[ItemDatabaseLoader] - " + source + ": " + rejected.what() +
                           "; no item database was loaded.");
        return nullptr;
    } catch (const json::exception& error) {
        Engine::Log::Error("[ItemDatabaseLoader] - " + source + ": " + error.what() + "; no item database was loaded.");
        return nullptr;
    }
    // Runs only on a complete database, since recipes and burn results may name items that come
    // later in the text.
    for (const std::string& problem : ItemDatabaseCheck::FindProblems(*database))
        Engine::Log::Warning("[ItemDatabaseLoader] - " + source + ": " + problem);
    return database;
}

std::shared_ptr<ItemDatabase> LoadFromFile(const std::filesystem::path& path) {
    // Binary mode passes the bytes on as stored, without line-end translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Log::Error("[ItemDatabaseLoader] - Cannot open " + path.string() + "; no item database was loaded.");
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file arrives here as empty text, which is not valid JSON, so it ends in the same
    // logged error and null as broken text. Both temporary strings live until the call returns, so
    // the views made from them stay valid throughout.
    return LoadFromText(text.str(), path.string());
}

} // namespace Emberwild::ItemDatabaseLoader
