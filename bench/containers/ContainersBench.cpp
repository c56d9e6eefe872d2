// Appends to Array and Array2 against std::vector; insertion and look-up in Map and Map2 against
// std::map, with random keys and with ascending keys (the unbalanced tree's worst case).
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Map.h"
#include "containers/Map2.h"
#include "platform/framework/base/String.h"

using Tavrel::Array;
using Tavrel::Array2;
using Tavrel::Map;
using Tavrel::Map2;
using Tavrel::String;

namespace {

// Values come from the memory manager, as every value an owning map checks must.
struct Item {
    // No benchmark reads this back: the appends and inserts store only an Item's address, and
    // mapLookup sets it to the key merely to give each Item a content.
    int value;

    // Takes effect for the `new Item{key}` in mapLookup. Elements of a std::vector<Item> come from
    // the vector's own allocator instead, so they may only go into containers that don't own them.
    TAVREL_DECLARE_ALLOCATOR("BenchItem")
};

// Holds each of 0..n-1 exactly once, in an order fixed by the constant seed: two calls with the
// same n give the same sequence. Runs are therefore comparable, and both sides of a comparison get
// identical keys.
std::vector<int> randomKeys(int n)
{
    std::vector<int> keys(n);
    std::iota(keys.begin(), keys.end(), 0);
    std::mt19937 random(42);
    std::shuffle(keys.begin(), keys.end(), random);
    return keys;
}

// For a tree that never rebalances, each new key would go below all earlier ones: 4096 keys would
// cost 4096 * 4095 / 2, about 8.4 million comparisons, against roughly 12 per key in a balanced
// tree.
std::vector<int> ascendingKeys(int n)
{
    std::vector<int> keys(n);
    std::iota(keys.begin(), keys.end(), 0);
    return keys;
}

// --- appends ---

void BM_Array_Append(benchmark::State& state)
{
    // Built once outside the timed loop and never resized, so the addresses handed out below stay
    // valid and creating the items isn't measured.
    std::vector<Item> items(state.range(0));
    for (auto _ : state) {
        // False because the vector owns the items; the array must not delete them. A new array in
        // each iteration means growth from empty and destruction are both timed.
        Array<Item> array(false);
        for (Item& item : items) {
            array.addItem(&item);
        }
        // Keeps the compiler from dropping the work as unused. Index 0 exists because the
        // registered sizes start at 1024.
        benchmark::DoNotOptimize(array.getItem(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The shift binds tighter than ==, so this tests for 16384, and only that run shows the goal.
    // The label is just text; nothing here enforces the ratio.
    state.SetLabel(state.range(0) == 1 << 14 ? "ours; goal <= 1.5" : "ours");
}

void BM_StdVector_Append(benchmark::State& state)
{
    std::vector<Item> items(state.range(0));
    for (auto _ : state) {
        // No reserve(), so the vector pays for its regrowth as well.
        std::vector<Item*> array;
        for (Item& item : items) {
            array.push_back(&item);
        }
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("anchor");
}

void BM_Array2_AppendInt(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Array2<int> array;
        for (int i = 0; i < n; ++i) {
            array.addItem(i);
        }
        benchmark::DoNotOptimize(array.getItem(0));
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("ours");
}

void BM_StdVector_AppendInt(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> array;
        for (int i = 0; i < n; ++i) {
            array.push_back(i);
        }
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("anchor");
}

void BM_Array2_AppendString(benchmark::State& state)
{
    // One String made before timing starts and appended repeatedly. BM_StdVector_AppendString uses
    // the same type and text, so the difference between the two lies in the containers.
    const String text(L"a value long enough to live on the heap");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Array2<String> array;
        for (int i = 0; i < n; ++i) {
            array.addItem(text);
        }
        benchmark::DoNotOptimize(array.getCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("ours");
}

void BM_StdVector_AppendString(benchmark::State& state)
{
    const String text(L"a value long enough to live on the heap");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<String> array;
        for (int i = 0; i < n; ++i) {
            array.push_back(text);
        }
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("anchor");
}

// --- Map: pointer values (non-owning, so only the tree is timed) ---

void mapInsert(benchmark::State& state, const std::vector<int>& keys, const char* label = "ours")
{
    // items[i] is the value for keys[i], so both need the same length.
    std::vector<Item> items(keys.size());
    for (auto _ : state) {
        Map<int, Item> map(false);
        for (size_t i = 0; i < keys.size(); ++i) {
            map.addItem(keys[i], &items[i]);
        }
        benchmark::DoNotOptimize(map.getCount());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.SetLabel(label);
}

void stdMapInsert(benchmark::State& state, const std::vector<int>& keys)
{
    std::vector<Item> items(keys.size());
    for (auto _ : state) {
        std::map<int, Item*> map;
        for (size_t i = 0; i < keys.size(); ++i) {
            // emplace leaves an existing entry alone when a key repeats, but the keys here are
            // distinct, so each call adds a node.
            map.emplace(keys[i], &items[i]);
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.SetLabel("anchor");
}

// Fills the map untimed, then times only the look-ups. The owning flag decides who frees the
// values: the map itself, or the loop at the end.
void mapLookup(benchmark::State& state, const std::vector<int>& keys, bool owning)
{
    Map<int, Item> map(owning);
    for (int key : keys) {
        map.addItem(key, new Item{key});
    }
    // Random order even when the map was filled in ascending order, so the two look-up benchmarks
    // differ only in how the tree was built. The probes are a permutation of the keys, so each
    // look-up hits; with random keys they even repeat the insertion order, as the seed is the
    // same.
    std::vector<int> probes = randomKeys(static_cast<int>(keys.size()));
    for (auto _ : state) {
        for (int key : probes) {
            benchmark::DoNotOptimize(map.getValueByKey(key));
        }
    }
    // A non-owning map leaves its values to the caller; doing this for an owning one would free
    // them twice. The map keeps the stale pointers afterwards, so it must not hand out values
    // after this point.
    if (!owning) {
        for (unsigned int i = 0; i < map.getCount(); ++i) {
            delete map.getValueByIndex(i);
        }
    }
    state.SetItemsProcessed(state.iterations() * probes.size());
    state.SetLabel("ours");
}

void stdMapLookup(benchmark::State& state, const std::vector<int>& keys)
{
    std::vector<Item> items(keys.size());
    std::map<int, Item*> map;
    for (size_t i = 0; i < keys.size(); ++i) {
        map.emplace(keys[i], &items[i]);
    }
    std::vector<int> probes = randomKeys(static_cast<int>(keys.size()));
    for (auto _ : state) {
        for (int key : probes) {
            auto it = map.find(key);
            // The end() test gives the anchor the same contract as a look-up that can miss, though
            // no probe here does.
            benchmark::DoNotOptimize(it == map.end() ? NULL : it->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * probes.size());
    state.SetLabel("anchor");
}

// The keys are generated before the helper enters its timed loop, and the temporary vector lives
// until the helper returns.
void BM_Map_PtrInsertRandom(benchmark::State& state) { mapInsert(state, randomKeys(state.range(0))); }
void BM_StdMap_PtrInsertRandom(benchmark::State& state) { stdMapInsert(state, randomKeys(state.range(0))); }
void BM_Map_PtrInsertAscending(benchmark::State& state)
{
    // Only the 4096-key run carries the goal.
    mapInsert(state, ascendingKeys(state.range(0)), state.range(0) == 1 << 12 ? "ours; goal <= 1.3" : "ours");
}
void BM_StdMap_PtrInsertAscending(benchmark::State& state) { stdMapInsert(state, ascendingKeys(state.range(0))); }
void BM_Map_PtrLookupRandom(benchmark::State& state) { mapLookup(state, randomKeys(state.range(0)), false); }
void BM_StdMap_PtrLookupRandom(benchmark::State& state) { stdMapLookup(state, randomKeys(state.range(0))); }
void BM_Map_PtrLookupAscending(benchmark::State& state) { mapLookup(state, ascendingKeys(state.range(0)), false); }
void BM_StdMap_PtrLookupAscending(benchmark::State& state) { stdMapLookup(state, ascendingKeys(state.range(0))); }
// The owning map as the system uses it: every look-up also passes the value to the pointer check.
void BM_Map_PtrLookupRandomOwning(benchmark::State& state) { mapLookup(state, randomKeys(state.range(0)), true); }

// --- Map2: int values ---

void map2Insert(benchmark::State& state, const std::vector<int>& keys)
{
    for (auto _ : state) {
        Map2<int, int> map;
        for (int key : keys) {
            // The key doubles as the value, so no Item or pointer is involved, unlike in
            // mapInsert.
            map.addItem(key, key);
        }
        benchmark::DoNotOptimize(map.getCount());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.SetLabel("ours");
}

void stdMapValueInsert(benchmark::State& state, const std::vector<int>& keys)
{
    for (auto _ : state) {
        std::map<int, int> map;
        for (int key : keys) {
            map.emplace(key, key);
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.SetLabel("anchor");
}

void map2Lookup(benchmark::State& state, const std::vector<int>& keys)
{
    Map2<int, int> map;
    for (int key : keys) {
        map.addItem(key, key);
    }
    // Same probe order as in stdMapValueLookup, and again each probe hits.
    std::vector<int> probes = randomKeys(static_cast<int>(keys.size()));
    for (auto _ : state) {
        for (int key : probes) {
            benchmark::DoNotOptimize(map.getValueByKey(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * probes.size());
    state.SetLabel("ours");
}

void stdMapValueLookup(benchmark::State& state, const std::vector<int>& keys)
{
    std::map<int, int> map;
    for (int key : keys) {
        map.emplace(key, key);
    }
    std::vector<int> probes = randomKeys(static_cast<int>(keys.size()));
    for (auto _ : state) {
        for (int key : probes) {
            auto it = map.find(key);
            benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * probes.size());
    state.SetLabel("anchor");
}

void BM_Map2_ValInsertRandom(benchmark::State& state) { map2Insert(state, randomKeys(state.range(0))); }
void BM_StdMap_ValInsertRandom(benchmark::State& state) { stdMapValueInsert(state, randomKeys(state.range(0))); }
void BM_Map2_ValInsertAscending(benchmark::State& state) { map2Insert(state, ascendingKeys(state.range(0))); }
void BM_StdMap_ValInsertAscending(benchmark::State& state) { stdMapValueInsert(state, ascendingKeys(state.range(0))); }
void BM_Map2_ValLookupRandom(benchmark::State& state) { map2Lookup(state, randomKeys(state.range(0))); }
void BM_StdMap_ValLookupRandom(benchmark::State& state) { stdMapValueLookup(state, randomKeys(state.range(0))); }
void BM_Map2_ValLookupAscending(benchmark::State& state) { map2Lookup(state, ascendingKeys(state.range(0))); }
void BM_StdMap_ValLookupAscending(benchmark::State& state) { stdMapValueLookup(state, ascendingKeys(state.range(0))); }

} // namespace

// Each pair is registered with equal sizes, ours before its std counterpart, so the ratio can be
// read from neighbouring rows. BM_Array_Append compares its size with 1 << 14 to show the goal;
// changing the size here loses that label.
BENCHMARK(BM_Array_Append)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_StdVector_Append)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_Array2_AppendInt)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_StdVector_AppendInt)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_Array2_AppendString)->Arg(1 << 10)->Arg(1 << 14);
BENCHMARK(BM_StdVector_AppendString)->Arg(1 << 10)->Arg(1 << 14);

BENCHMARK(BM_Map_PtrInsertRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_PtrInsertRandom)->Arg(1 << 10)->Arg(1 << 12);
// The 1 << 12 must match the test in BM_Map_PtrInsertAscending for its goal to appear.
BENCHMARK(BM_Map_PtrInsertAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_PtrInsertAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_Map_PtrLookupRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_PtrLookupRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_Map_PtrLookupAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_PtrLookupAscending)->Arg(1 << 10)->Arg(1 << 12);
// Has no std::map twin; compare it with BM_Map_PtrLookupRandom, which uses the same keys and
// probes, to see what ownership adds.
BENCHMARK(BM_Map_PtrLookupRandomOwning)->Arg(1 << 10)->Arg(1 << 12);

BENCHMARK(BM_Map2_ValInsertRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_ValInsertRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_Map2_ValInsertAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_ValInsertAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_Map2_ValLookupRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_ValLookupRandom)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_Map2_ValLookupAscending)->Arg(1 << 10)->Arg(1 << 12);
BENCHMARK(BM_StdMap_ValLookupAscending)->Arg(1 << 10)->Arg(1 << 12);

// Supplies main(), which runs the benchmarks registered above and accepts the library's flags,
// such as --benchmark_filter.
BENCHMARK_MAIN();
