// Ordered dictionaries: insertion order, duplicate keys, removal by first equal value,
// out-of-range reads, sorting of the value list only, and the two-key variant.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LOrderDictionary.h"

namespace lframe::test {
namespace {

using Dict = LOrderDictionary<std::string, int>;

// Entries go through Add in list order, so a key listed twice would keep its first value. The 4 is
// no limit on how many entries may follow.
Dict Make(const std::vector<std::pair<std::string, int>>& entries) {
    Dict dict(4);
    for (const auto& [key, value] : entries) dict.Add(key, value);
    return dict;
}

// Reads by position rather than by key, so it shows the order of the value list, which can differ
// from what the key lookup says after Sort or Remove.
std::vector<int> ValuesByIndex(const Dict& dict) {
    std::vector<int> values;
    for (int i = 0; i < dict.Count(); ++i) values.push_back(dict[i]);
    return values;
}

TEST(LOrderDictionaryTest, AddKeepsInsertionOrderAndIgnoresKnownKeys) {
    Dict dict = Make({{"c", 3}, {"a", 1}, {"b", 2}});
    // A known key is dropped without an error: the value stays 1, not 100, and "a" keeps its
    // second place.
    dict.Add("a", 100);
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict.GetValue("a"), 1);
    EXPECT_EQ(ValuesByIndex(dict), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"c", "a", "b"}));

    int value = -1;
    EXPECT_TRUE(dict.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    // A failed lookup still writes the out parameter: value goes from 2 to 0, so a caller cannot
    // preload a default there.
    EXPECT_FALSE(dict.TryGetValue("zz", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(dict.GetValue("zz"), 0);
    EXPECT_TRUE(dict.ContainsKey("c"));
    EXPECT_FALSE(dict.ContainsKey("zz"));
}

TEST(LOrderDictionaryTest, ReadsOutOfRangeYieldTheEmptyValue) {
    LOrderDictionary<int, std::shared_ptr<int>> dict(2);
    dict.Add(1, std::make_shared<int>(7));
    // One entry is stored with a capacity of 2, so index 1 is inside the capacity but past the
    // last entry; the bound is the count.
    for (int index : {-1, 1, 2, -100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(dict[index], nullptr);
    }
    // ASSERT ends the test here on null, before the next line dereferences the pointer.
    ASSERT_NE(dict[0], nullptr);
    EXPECT_EQ(*dict[0], 7);
}

// Rows: entries, key to remove, expected result, values and keys afterwards.
TEST(LOrderDictionaryTest, RemoveTakesTheFirstEqualValue) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, int>> entries;
        std::string key;
        bool removed;
        std::vector<int> values;
        std::vector<std::string> keys;
    };
    // Remove drops the given key but erases the first value in the list that equals its value.
    // Removing "c" from a=5, b=7, c=5 takes the 5 at index 0 and leaves values 7, 5 with keys a,
    // b. Index 0 then reads 7 although the first key is "a", so positions in the two lists need
    // not match once values repeat.
    const std::vector<Row> rows = {
        {"plain", {{"a", 1}, {"b", 2}, {"c", 3}}, "b", true, {1, 3}, {"a", "c"}},
        {"absent key", {{"a", 1}, {"b", 2}}, "x", false, {1, 2}, {"a", "b"}},
        {"shared value, later key", {{"a", 5}, {"b", 7}, {"c", 5}}, "c", true, {7, 5}, {"a", "b"}},
        {"shared value, earlier key",
         {{"a", 5}, {"b", 7}, {"c", 5}},
         "a",
         true,
         {7, 5},
         {"b", "c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dict dict = Make(row.entries);
        EXPECT_EQ(dict.Remove(row.key), row.removed);
        EXPECT_EQ(ValuesByIndex(dict), row.values);
        EXPECT_EQ(dict.Keys(), row.keys);
        // The row with the absent key passes by the first operand; only successful removals need
        // the key to be gone.
        EXPECT_FALSE(row.removed && dict.ContainsKey(row.key));
    }
}

TEST(LOrderDictionaryTest, RemoveFailsWithoutChangesWhenTheValueIsGoneFromTheList) {
    // The lists are public; a caller that edits the value list behind the map's back must not
    // make Remove drop a key whose value it did not find.
    Dict dict = Make({{"a", 5}, {"b", 6}});
    // This takes the 6 out of the value list only; the map still holds "b" with 6.
    dict.mValueList.erase(dict.mValueList.begin() + 1);
    // The key is known but no 6 is left to erase, so Remove has to give up before it touches the
    // map or the key list.
    EXPECT_FALSE(dict.Remove("b"));
    EXPECT_TRUE(dict.ContainsKey("b"));
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ValuesByIndex(dict), (std::vector<int>{5}));
}

TEST(LOrderDictionaryTest, SortReordersValuesOnly) {
    Dict dict = Make({{"a", 3}, {"b", 1}, {"c", 2}});
    // These are references, not copies, so the checks below see what Sort and Add do to the lists
    // themselves.
    const auto& keys = dict.Keys();
    const auto& values = dict.Values();
    dict.Sort(LComparer<int>([](const int& x, const int& y) { return x - y; }));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    // Lookup by key does not go through the sorted list: dict[0] is now 1, while the first key,
    // "a", still yields 3.
    EXPECT_EQ(dict.GetValue("a"), 3);

    dict.Add("d", 0);  // live views see later changes
    EXPECT_EQ(keys.back(), "d");
    EXPECT_EQ(values.back(), 0);
}

TEST(LOrderDictionaryTest, SortWithAComparisonThatNeverAnswersEqualStaysInTheList) {
    // `*x > *y ? 1 : -1` is a common way to write a comparison; it calls equal values "before"
    // each other both ways round. The values are pointers, so a sort that strays outside the
    // list reads a stray pointer through the comparison.
    const std::vector<int> numbers(300, 7);
    // Each value points to a different element, though all the elements are 7. The comparison
    // therefore sees only equals, while the pointers can still be told apart afterwards.
    LOrderDictionary<int, const int*> dict(0);
    for (int i = 0; i < 300; ++i) dict.Add(i, &numbers[static_cast<std::size_t>(i)]);

    // For each pair this answers -1 in both directions, which is no strict weak ordering.
    // std::sort requires one and may run past the ends of its range without it, so Sort has to
    // cope with such an answer itself.
    dict.Sort(LComparer<const int*>(
        [](const int* const& x, const int* const& y) { return *x > *y ? 1 : -1; }));
    // The same records in some order.
    std::vector<const int*> sorted = dict.Values();
    // Ordering by address restores the order of the elements in numbers, so a pointer lost or
    // doubled by Sort would show up as a difference.
    std::sort(sorted.begin(), sorted.end());
    std::vector<const int*> original;
    for (const int& n : numbers) original.push_back(&n);
    EXPECT_EQ(sorted, original);
}

TEST(LOrderDictionaryTest, SortWithoutAUsableComparerChangesNothing) {
    Dict dict = Make({{"a", 3}, {"b", 1}, {"c", 2}});
    // A default-constructed comparer holds no comparison, and IsVaild reports that.
    const LComparer<int> invalid;
    EXPECT_FALSE(invalid.IsVaild());
    dict.Sort(invalid);
    // The cast gives the null a type, so the call selects the form of Sort that takes a pointer.
    dict.Sort(static_cast<const LComparer<int>*>(nullptr));
    EXPECT_EQ(ValuesByIndex(dict), (std::vector<int>{3, 1, 2}));
}

TEST(LOrderDictionaryTest, EntriesAppendedDuringAWalkAreVisited) {
    Dict dict = Make({{"a", 1}});
    std::vector<int> seen;
    // Count is read again before each pass, which is what lets the walk reach new entries. Value 1
    // adds 2, value 2 adds 3, and 3 adds nothing, so the walk ends after three passes.
    for (int i = 0; i < dict.Count(); ++i) {
        seen.push_back(dict[i]);
        // The index makes each key new ("k0", "k1"); a repeated key would be ignored and the walk
        // would stop early.
        if (dict[i] < 3) dict.Add("k" + std::to_string(i), dict[i] + 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(LOrderDictionaryTest, CapacityIsOnlyRemembered) {
    Dict dict(16);
    EXPECT_EQ(dict.Capacity, 16);
    // Lowering the number below the coming five entries neither blocks nor drops any of them.
    dict.Capacity = 2;
    for (int i = 0; i < 5; ++i) dict.Add(std::to_string(i), i);
    EXPECT_EQ(dict.Count(), 5);
    dict.Clear();
    EXPECT_EQ(dict.Count(), 0);
    EXPECT_TRUE(dict.Keys().empty());
    // Clear has to empty the key lookup as well as the two lists, or later Adds of the same keys
    // would be ignored.
    EXPECT_FALSE(dict.ContainsKey("1"));
}

// The record can name its own two keys, yet the tests also pass both to Add and keep them equal to
// id and name. The price serves only as something to sort by.
struct Entry : IDicValueKey<int, std::string> {
    Entry(int id, std::string name, int price = 0) : id(id), name(std::move(name)), price(price) {}
    int KeyFirst() const override { return id; }
    std::string KeySecond() const override { return name; }
    int id;
    std::string name;
    int price;
};

using Dict3 = LOrderDictionary<int, std::string, std::shared_ptr<Entry>>;

struct Dict3Test : ::testing::Test {
    // Members are initialised before this body runs, so the records and dict are ready although
    // they are declared below.
    Dict3Test() {
        dict.Add(1, "one", one);
        dict.Add(2, "two", two);
        dict.Add(3, "three", three);
    }
    std::shared_ptr<Entry> one = std::make_shared<Entry>(1, "one", 30);
    std::shared_ptr<Entry> two = std::make_shared<Entry>(2, "two", 10);
    std::shared_ptr<Entry> three = std::make_shared<Entry>(3, "three", 20);
    Dict3 dict{4};
};

TEST_F(Dict3Test, DuplicateKeysFailWithoutChangingTheDictionary) {
    struct Row {
        const char* name;
        int keyA;
        std::string keyB;
    };
    // The second row is the telling one: 9 is free but "two" is taken, so an Add that stored the
    // first key before checking the second would leave 9 behind.
    for (const Row& row : {Row{"first key present", 2, "new"}, Row{"second key present", 9, "two"},
                           Row{"both present", 1, "one"}}) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(dict.Add(row.keyA, row.keyB, std::make_shared<Entry>(row.keyA, row.keyB)),
                     LDuplicateKeyException);
        EXPECT_EQ(dict.Count(), 3);
        std::shared_ptr<Entry> found;
        // The fixture holds keys 1 to 3, so only 9 must be missing; likewise "new" is the only
        // unknown second key.
        EXPECT_EQ(dict.TryGetValueA(row.keyA, found), row.keyA <= 3);
        EXPECT_EQ(dict.TryGetValueB(row.keyB, found), row.keyB != "new");
    }
    // The count alone would not reveal a key left in just one of the maps, so both sizes are
    // checked.
    EXPECT_EQ(dict.mKeyADataDict.size(), 3u);
    EXPECT_EQ(dict.mKeyBDataDict.size(), 3u);
}

TEST_F(Dict3Test, RemovingByEitherKeyDropsTheOtherKey) {
    std::shared_ptr<Entry> found;
    EXPECT_TRUE(dict.RemoveA(2));
    EXPECT_FALSE(dict.TryGetValueB("two", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(dict.RemoveB("one"));
    EXPECT_FALSE(dict.TryGetValueA(1, found));
    EXPECT_EQ(dict.Count(), 1);
    // With the first two entries gone, the third has moved down to index 0.
    EXPECT_EQ(dict[0], three);
    EXPECT_EQ(dict[1], nullptr);
    EXPECT_EQ(dict[-1], nullptr);

    EXPECT_FALSE(dict.RemoveA(2));
    EXPECT_FALSE(dict.RemoveB("nothing"));
    EXPECT_TRUE(dict.TryGetValueA(3, found));
    EXPECT_EQ(found, three);
    dict.Add(2, "two", two);  // its keys are free again
    EXPECT_EQ(dict.Count(), 2);
}

TEST_F(Dict3Test, SortAndClear) {
    // The sign of the difference gives ascending price: two at 10, three at 20, one at 30.
    dict.Sort(LComparer<std::shared_ptr<Entry>>(
        [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
            return a->price - b->price;
        }));
    EXPECT_EQ(dict[0], two);
    EXPECT_EQ(dict[1], three);
    EXPECT_EQ(dict[2], one);
    EXPECT_EQ(dict.Capacity(), 4);
    dict.Clear();
    std::shared_ptr<Entry> found;
    EXPECT_EQ(dict.Count(), 0);
    // Both key lookups must be emptied along with the list, so each is tried once.
    EXPECT_FALSE(dict.TryGetValueA(1, found));
    EXPECT_FALSE(dict.TryGetValueB("one", found));
}

}  // namespace
}  // namespace lframe::test
