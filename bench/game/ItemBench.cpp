// Item model costs: loading the shipped database, the linear lookups every
// reader uses (by id and by name, worst case = the last item), and filling
// and emptying a 24-slot inventory through the collection operations. The
// first lookup benchmark is the baseline the others are read against.
#include <benchmark/benchmark.h>

#include "content/items/ShippedItemDatabase.h"
#include "game/items/CollectionUtils.h"

namespace {

using namespace Emberwild;

const std::shared_ptr<ItemDatabase>& Database() {
    static std::shared_ptr<ItemDatabase> database = Content::LoadShippedItemDatabase();
    return database;
}

void BM_FindItemById_Last(benchmark::State& state) {
    const int last = Database()->GetItemCount() - 1;
    ItemDataPtr item;
    for (auto _ : state) benchmark::DoNotOptimize(Database()->FindItemById(last, item));
}
BENCHMARK(BM_FindItemById_Last);

void BM_FindItemByName_Last(benchmark::State& state) {
    const std::string last = Database()->GetAllItemNames().back();
    ItemDataPtr item;
    for (auto _ : state) benchmark::DoNotOptimize(Database()->FindItemByName(last, item));
}
BENCHMARK(BM_FindItemByName_Last);

void BM_InventoryFillAndEmpty(benchmark::State& state) {
    CollectionUtils::HolderList holders;
    for (int i = 0; i < 24; ++i) holders.push_back(std::make_shared<ItemHolder>());
    ItemDataPtr wood;
    Database()->FindItemByName("Wood", wood);
    const int capacity = 24 * wood->StackSize();
    for (auto _ : state) {
        int added = 0, removed = 0;
        CollectionUtils::AddItem(wood, capacity, holders, added);
        CollectionUtils::RemoveItems("Wood", capacity, holders, removed);
        benchmark::DoNotOptimize(added + removed);
    }
}
BENCHMARK(BM_InventoryFillAndEmpty);

void BM_LoadShippedDatabase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Content::LoadShippedItemDatabase());
}
BENCHMARK(BM_LoadShippedDatabase)->Unit(benchmark::kMicrosecond);

} // namespace
